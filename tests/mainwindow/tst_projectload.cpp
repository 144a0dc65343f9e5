#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "pipewatch.h"
#include "player.h"
#include "scripteddialogservice.h"
#include "testhooks.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(content) == content.size();
}

// A project of ours: tracks video tracks of clips colour clips each, or,
// when resource is given, one video track with one clip of that file.
QByteArray project(int tracks, int clips, const QString& resource = QString())
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mlt LC_NUMERIC=\"C\" root=\"\">\n"
                     "  <producer id=\"black\" in=\"0\" out=\"0\">\n"
                     "    <property name=\"length\">1</property>\n"
                     "    <property name=\"mlt_service\">color</property>\n"
                     "    <property name=\"resource\">black</property>\n"
                     "  </producer>\n"
                     "  <playlist id=\"background\"><entry producer=\"black\" in=\"0\" out=\"0\"/></playlist>\n";
    if (!resource.isEmpty()) {
        tracks = 1;
        clips = 1;
        xml += "  <producer id=\"c0_0\" in=\"0\" out=\"24\">\n"
               "    <property name=\"length\">25</property>\n"
               "    <property name=\"mlt_service\">avformat</property>\n"
               "    <property name=\"resource\">" + resource.toUtf8() + "</property>\n"
               "  </producer>\n";
    }
    for (int t = 0; t < tracks; ++t) {
        QByteArray playlist = "  <playlist id=\"v" + QByteArray::number(t) + "\">\n"
                              "    <property name=\"orvanta:video\">1</property>\n";
        for (int c = 0; c < clips; ++c) {
            const QByteArray id = "c" + QByteArray::number(t) + "_" + QByteArray::number(c);
            if (resource.isEmpty()) {
                xml += "  <producer id=\"" + id + "\" in=\"0\" out=\"24\">\n"
                       "    <property name=\"length\">25</property>\n"
                       "    <property name=\"mlt_service\">color</property>\n"
                       "    <property name=\"resource\">#ff" + QByteArray::number(0x100000 + c, 16)
                       + "</property>\n  </producer>\n";
            }
            playlist += "    <entry producer=\"" + id + "\" in=\"0\" out=\"24\"/>\n";
        }
        xml += playlist + "  </playlist>\n";
    }
    xml += "  <tractor id=\"tractor0\">\n    <property name=\"orvanta\">1</property>\n"
           "    <track producer=\"background\"/>\n";
    for (int t = 0; t < tracks; ++t)
        xml += "    <track producer=\"v" + QByteArray::number(t) + "\"/>\n";
    return xml + "  </tractor>\n</mlt>\n";
}

QProgressDialog* loadDialog(MainWindow& window)
{
    for (QProgressDialog* dialog : window.findChildren<QProgressDialog*>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestProjectLoad : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fixture;

    MainWindow& window() { return m_fixture->window(); }
    QString path(const QString& name) const { return QDir(m_fixture->folder()).filePath(name); }
    QString statusText() { return window().player()->statusButton()->toolTip(); }
    int trackCount() { return window().timelineDock()->model().trackList().size(); }
    QString engineUrl() { return Mlt::Controller::singleton()->URL(); }

private slots:
    void initTestCase()
    {
        m_fixture.reset(new WindowFixture);
        QVERIFY(writeFile(path("large.ovp"), project(60, 60)));
        QVERIFY(writeFile(path("small.ovp"), project(3, 2)));
        QVERIFY(::mkfifo(QFile::encodeName(path("pipe.mp4")).constData(), 0600) == 0);
        QVERIFY(::mkfifo(QFile::encodeName(path("pipe.ovp")).constData(), 0600) == 0);
        QVERIFY(writeFile(path("pipe-inside.ovp"), project(1, 1, path("pipe.mp4"))));
        QVERIFY(QDir(m_fixture->folder()).mkdir("folder.mp4"));
    }

    void cleanup()
    {
        TestHooks::releaseProjectLoads();
        if (!m_fixture)
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!window().isLoadingProject(), 20000);
        m_fixture->dialogs().clear();
    }

    void cleanupTestCase() { m_fixture.reset(); }

    // A named pipe given as a file, on its own or inside a project, is
    // refused with a message naming it, and nothing ever reads it.
    void namedPipesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asked");
        QTest::newRow("media") << "pipe.mp4" << false;
        QTest::newRow("project") << "pipe.ovp" << true;
        QTest::newRow("resource in a project") << "pipe-inside.ovp" << true;
    }

    void namedPipesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, asked);
        m_fixture->dialogs().answerNextMessage(QMessageBox::Ok);
        PipeWatch watch(path("pipe.mp4"));
        PipeWatch projectWatch(path("pipe.ovp"));
        window().open(path(name));
        watch.stop();
        projectWatch.stop();
        QCOMPARE(watch.readers() + projectWatch.readers(), 0);
        QVERIFY(engineUrl().isEmpty());
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());
        const QString pipe = QDir::toNativeSeparators(path(name.contains("inside") ? "pipe.mp4" : name));
        if (asked) {
            QCOMPARE(m_fixture->dialogs().messages().size(), 1);
            const MessageBoxRequest request = m_fixture->dialogs().messages().first();
            QVERIFY2(request.informativeText.contains(pipe + " is not a regular file"),
                     qPrintable(request.informativeText));
        } else {
            QVERIFY2(statusText().contains(pipe + " is not a regular file"), qPrintable(statusText()));
        }
    }

    void folderIsNoMedia()
    {
        window().open(path("folder.mp4"));
        QVERIFY2(statusText().contains(path("folder.mp4") + " is a folder"), qPrintable(statusText()));
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());
    }

    // The window keeps running while the project loads: timers fire, the
    // progress dialog with its Cancel button shows, a second open is
    // refused, and the project opens once the load ends.
    void loadRunsOffTheWindow()
    {
        TestHooks::holdProjectLoads();
        bool fired = false;
        bool dialogShown = false;
        bool cancellable = false;
        QString refusal;
        QTimer::singleShot(0, this, [&] {
            fired = true;
            QProgressDialog* dialog = loadDialog(window());
            dialogShown = dialog && dialog->labelText() == QLatin1String("Loading project...");
            cancellable = dialog && dialog->findChild<QPushButton*>();
            window().open(path("small.ovp"));
            refusal = statusText();
            TestHooks::releaseProjectLoads();
        });
        window().open(path("large.ovp"));
        QVERIFY(fired);
        QVERIFY(dialogShown);
        QVERIFY(cancellable);
        QVERIFY2(refusal.contains("still loading"), qPrintable(refusal));
        QVERIFY(!window().isLoadingProject());
        QVERIFY(!loadDialog(window()));
        QCOMPARE(window().currentFile(), path("large.ovp"));
        QCOMPARE(engineUrl(), path("large.ovp"));
        QCOMPARE(trackCount(), 60);
        QVERIFY(m_fixture->dialogs().messages().isEmpty());
    }

    // Cancel gives the window back at once as after a failed open; the
    // worker's project, when it comes, is dropped.
    void cancelLeavesNoProject()
    {
        window().open(path("small.ovp"));
        QCOMPARE(trackCount(), 3);
        TestHooks::holdProjectLoads();
        bool cancelled = false;
        QTimer::singleShot(0, this, [&] {
            QProgressDialog* dialog = loadDialog(window());
            QPushButton* button = dialog ? dialog->findChild<QPushButton*>() : nullptr;
            if (button) {
                button->click();
                cancelled = true;
            }
        });
        window().open(path("large.ovp"));
        QVERIFY(cancelled);
        QVERIFY(!loadDialog(window()));
        QVERIFY(window().currentFile().isEmpty());
        QVERIFY(!window().isWindowModified());
        QVERIFY(engineUrl().isEmpty());
        // The worker is still held: the window waits for it, refusing opens.
        QVERIFY(window().isLoadingProject());
        window().open(path("small.ovp"));
        QVERIFY(window().currentFile().isEmpty());

        TestHooks::releaseProjectLoads();
        QTRY_VERIFY_WITH_TIMEOUT(!window().isLoadingProject(), 20000);
        QVERIFY(window().isEnabled());
        QVERIFY(window().currentFile().isEmpty());
        QVERIFY(engineUrl().isEmpty());
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());
        QCOMPARE(Mlt::Controller::singleton()->producer()->get_producer(),
                 window().multitrack()->get_producer());
        QVERIFY(trackCount() < 60);
        QVERIFY(m_fixture->dialogs().messages().isEmpty());

        // And the next project opens as ever.
        window().open(path("small.ovp"));
        QCOMPARE(window().currentFile(), path("small.ovp"));
        QCOMPARE(trackCount(), 3);
    }

    // The window going while a cancelled load's worker still runs, as at
    // the end of the program: the worker is waited for before the engine
    // goes, and its project is dropped. The last case: the window is gone.
    void windowGoesDuringLoad()
    {
        TestHooks::holdProjectLoads();
        QTimer::singleShot(0, this, [&] {
            if (QProgressDialog* dialog = loadDialog(window()))
                emit dialog->canceled();
        });
        window().open(path("large.ovp"));
        QVERIFY(window().currentFile().isEmpty());
        QVERIFY(window().isLoadingProject());
        m_fixture.reset();
    }
};

ORVANTA_TEST_MAIN(TestProjectLoad)
#include "tst_projectload.moc"
