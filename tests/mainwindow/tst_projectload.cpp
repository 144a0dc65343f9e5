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
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QProcess>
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

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs melt with the arguments; its error output when it fails.
QString runMelt(const QStringList& arguments)
{
    QProcess melt;
    melt.setStandardInputFile(QProcess::nullDevice());
    melt.start(QStringLiteral("melt"), arguments);
    if (!melt.waitForFinished(60000) || melt.exitStatus() != QProcess::NormalExit
        || melt.exitCode() != 0)
        return QStringLiteral("melt %1 failed: %2")
            .arg(arguments.join(' '), QString::fromLocal8Bit(melt.readAllStandardError()));
    return QString();
}

// The frames melt renders of a document, one checksum line per video frame
// and audio packet; empty with a warning when it cannot render it.
QStringList renderedFrames(const QString& document)
{
    const QString output = document + QStringLiteral(".framecrc");
    QFile::remove(output);
    const QString failure = runMelt({QStringLiteral("xml:") + document, "-consumer",
                                     QStringLiteral("avformat:") + output, "f=framecrc",
                                     "vcodec=rawvideo", "acodec=pcm_s16le", "real_time=-1",
                                     "terminate_on_pause=1"});
    if (!failure.isEmpty()) {
        qWarning("%s", qPrintable(failure));
        return {};
    }
    QStringList frames;
    for (const QByteArray& line : readFile(output).split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            frames << QString::fromLatin1(line);
    }
    return frames;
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

    // Documents another MLT tool wrote, under our file name: melt's own,
    // and two that carry our mark and so load as projects. Opening one and
    // saving never writes over a document the timeline was not loaded
    // from; a project that loaded renders the same after its save.
    void documentsOfOtherTools_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("melt");
        QTest::addColumn<bool>("project");
        const QStringList red = {"color:red", "out=49"};
        const QStringList blue = {"color:blue", "out=49"};
        QTest::newRow("luma mix") << "mix.ovp" << red + blue + QStringList {"-mix", "25", "-mixer", "luma"}
                                  << false;
        const QStringList multitrack = red + QStringList {"-track"} + blue
            + QStringList {"-transition", "composite", "a_track=0", "b_track=1",
                           "geometry=0=0/0:50%x50%;49=50%/50%:50%x50%"};
        QTest::newRow("multitrack with a composite") << "multitrack.ovp" << multitrack << false;
        QTest::newRow("keyframed filter")
            << "keyframes.ovp" << red + QStringList {"-attach", "brightness", "level=0=0.2;49=1.0"}
            << false;
        QTest::newRow("another video mode")
            << "mode.ovp" << QStringList {"-profile", "atsc_720p_2997", "color:green", "out=29"}
            << false;
        QTest::newRow("chain") << "chain.ovp" << QStringList {"-chain", "clip.mp4", "-link", "timeremap"}
                               << false;
        // Marked as ours by hand: the tractor's first track is melt's
        // playlist, not our background. MLT 7.12's composite renders some
        // frames differently from one run to the next, so the frames are
        // compared through affine.
        QTest::newRow("marked multitrack")
            << "marked.ovp"
            << red + QStringList {"-track"} + blue
                   + QStringList {"-transition", "affine", "a_track=0", "b_track=1",
                                  "rect=0=0/0:50%x50%;49=50%/50%:50%x50%"}
            << true;
        QTest::newRow("marked chain") << "markedchain.ovp"
                                      << QStringList {"-chain", "clip.mp4", "-link", "timeremap",
                                                      "-track", "color:blue", "out=24"}
                                      << true;
    }

    void documentsOfOtherTools()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, melt);
        QFETCH(bool, project);
        const QString clip = path("clip.mp4");
        if (!QFileInfo::exists(clip))
            QVERIFY(!WindowFixture::mp4Clip(m_fixture->folder(), "clip.mp4").isEmpty());
        const QString file = path(name);
        melt.replaceInStrings(QRegularExpression("^clip.mp4$"), clip);
        const QString failure = runMelt(melt + QStringList {"-consumer", "xml:" + file});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (project) {
            QByteArray xml = readFile(file);
            const int root = xml.lastIndexOf("<tractor ");
            const int end = xml.indexOf('>', root) + 1;
            QVERIFY(root >= 0 && end > root);
            xml.insert(end, "\n    <property name=\"orvanta\">1</property>");
            QVERIFY(writeFile(file, xml));
        }
        const QByteArray original = readFile(file);

        m_fixture->dialogs().clear();
        window().open(file);
        QVERIFY(!window().isWindowModified());
        QMenu* menu = window().findChild<QMenu*>("menuFile");
        QVERIFY(menu);
        QAction* save = nullptr;
        for (QAction* entry : menu->actions()) {
            if (entry->objectName() == QLatin1String("actionSave"))
                save = entry;
        }
        QVERIFY(save);

        if (project) {
            const QStringList frames = renderedFrames(file);
            QVERIFY(!frames.isEmpty());
            QCOMPARE(window().currentFile(), file);
            save->trigger();
            QVERIFY(m_fixture->dialogs().fileDialogCaptions().isEmpty());
            QVERIFY(readFile(file) != original);
            QCOMPARE(renderedFrames(file), frames);
            return;
        }

        // Untitled, and told so.
        QVERIFY2(window().currentFile().isEmpty(), qPrintable(window().currentFile()));
        QVERIFY2(statusText().contains("no Orvanta project"), qPrintable(statusText()));
        // File > Save and Ctrl+S ask for a name; cancelled, nothing is written.
        save->trigger();
        QCOMPARE(m_fixture->dialogs().fileDialogCaptions().size(), 1);
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QTest::keyClick(&window(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_fixture->dialogs().fileDialogCaptions().size(), 2);
        QCOMPARE(readFile(file), original);
        // Save As writes the timeline to the new name only.
        const QString copy = path("saved-" + name);
        m_fixture->dialogs().answerNextFileDialog({copy});
        QVERIFY(window().findChild<QAction*>("actionSave_As"));
        window().findChild<QAction*>("actionSave_As")->trigger();
        QCOMPARE(window().currentFile(), copy);
        QVERIFY(QFileInfo::exists(copy));
        QCOMPARE(readFile(file), original);
    }

    // Quitting while a cancelled load's worker runs: the untitled project
    // nobody edited is no modified one, and the window closes without a
    // question.
    void quitAfterCancel()
    {
        m_fixture->dialogs().answerNextMessage(QMessageBox::Discard);
        window().findChild<QAction*>("actionClose")->trigger();
        m_fixture->dialogs().clear();
        QVERIFY(!window().isWindowModified());
        TestHooks::holdProjectLoads();
        QTimer::singleShot(0, this, [&] {
            if (QProgressDialog* dialog = loadDialog(window()))
                emit dialog->canceled();
        });
        window().open(path("small.ovp"));
        QVERIFY(window().isLoadingProject());
        QVERIFY(window().currentFile().isEmpty());
        // What the cancel queued has run.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!window().isWindowModified());
        QVERIFY(window().close());
        QCOMPARE(m_fixture->dialogs().messages().size(), 0);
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
