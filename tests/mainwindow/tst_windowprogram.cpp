#include "programhome.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest/QtTest>

// The built program as a person starts it, over several runs in one home.
class TestWindowProgram : public QObject
{
    Q_OBJECT

private slots:
    // Started with an MP4, the program shows it in the player; the window's
    // size is stored when it closes and comes back at the next start.
    void clipAndGeometryOverRuns()
    {
        ProgramHome home;
        QTemporaryDir media;
        const QString clip = WindowFixture::mp4Clip(media.path(), "start clip.mp4");
        QVERIFY(!clip.isEmpty());

        const QJsonObject first = home.run({clip});
        QVERIFY2(!first.isEmpty(), qPrintable(home.failure()));
        QCOMPARE(first.value("resource").toString(), clip);
        QCOMPARE(first.value("title").toString(), QString("Untitled - Orvanta"));
        QVERIFY(first.value("status").toString().isEmpty());
        {
            QSettings stored(home.settings(), QSettings::IniFormat);
            QVERIFY(!stored.value("geometry").toByteArray().isEmpty());
            QVERIFY(!stored.value("windowState").toByteArray().isEmpty());
            QVERIFY(!stored.value("geometryDefault").toByteArray().isEmpty());
        }

        // As if the user had made the window taller before closing it. The
        // docks' minimum sizes leave it no narrower than the test display.
        const int width = first.value("width").toInt();
        QWidget sized;
        sized.resize(width, 820);
        sized.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sized));
        const QByteArray geometry = sized.saveGeometry();
        {
            QSettings stored(home.settings(), QSettings::IniFormat);
            stored.setValue("geometry", geometry);
        }
        QVERIFY(first.value("height").toInt() != 820);

        const QJsonObject second = home.run({});
        QVERIFY2(!second.isEmpty(), qPrintable(home.failure()));
        QCOMPARE(second.value("width").toInt(), width);
        QCOMPARE(second.value("height").toInt(), 820);
    }

    // What a run keeps is all there after it quits: the window's layout in
    // the settings, the waveform it read in the thumbnail database (the
    // next run of the project reads no file's sound again) and no autosave
    // copy of a project that was saved.
    void quitKeepsWhatTheRunStored()
    {
        ProgramHome home;
        QTemporaryDir media;
        const QString clip = WindowFixture::mp4Clip(media.path(), "sound clip.mp4");
        QVERIFY(!clip.isEmpty());
        const QString project = media.filePath("kept.ovp");
        const QString log = home.dataFolder() + "/orvanta-log.txt";
        auto logText = [&log] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };

        const QJsonObject first =
            home.run({}, {{"ORVANTA_TEST_ACTIONS", "append:" + clip + ";wait-waveforms;save"},
                          {"ORVANTA_TEST_FILES", project}});
        QVERIFY2(!first.isEmpty(), qPrintable(home.failure()));
        QVERIFY(QFile::exists(project));
        QVERIFY2(logText().contains("generating audio levels for"), qPrintable(logText().right(3000)));
        {
            QSettings stored(home.settings(), QSettings::IniFormat);
            QVERIFY(!stored.value("windowState").toByteArray().isEmpty());
            QVERIFY(!stored.value("geometry").toByteArray().isEmpty());
        }
        QCOMPARE(QDir(home.dataFolder() + "/autosave").entryList(QDir::Files), QStringList());

        const QJsonObject second =
            home.run({project}, {{"ORVANTA_TEST_ACTIONS", "wait-shown;wait-waveforms"}});
        QVERIFY2(!second.isEmpty(), qPrintable(home.failure()));
        QVERIFY(second.value("title").toString().startsWith("kept.ovp"));
        QVERIFY2(!logText().contains("generating audio levels for"),
                 "the waveform read in the run before was not in the thumbnail database");
        QCOMPARE(QDir(home.dataFolder() + "/autosave").entryList(QDir::Files), QStringList());
    }

    // A file the program cannot open is reported where the user sees it.
    void unreadableFileIsReported()
    {
        ProgramHome home;
        QTemporaryDir media;
        const QString path = media.filePath("notes.mp4");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'n'));
        file.close();
        const QJsonObject shown = home.run({path});
        QVERIFY2(!shown.isEmpty(), qPrintable(home.failure()));
        QCOMPARE(shown.value("status").toString(), QString("Failed to open ") + path);
        QVERIFY(shown.value("resource").toString() != path);
    }
};

ORVANTA_TEST_MAIN(TestWindowProgram)

#include "tst_windowprogram.moc"
