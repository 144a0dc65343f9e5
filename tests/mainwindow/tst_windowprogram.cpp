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
