// The actions of the advanced media panel: the file they work on (the media
// itself, also for a clip at another speed), the entries of the menu, the
// programs' argument lists, the media information shown, and the integrity
// check in the job queue, on media ffmpeg makes when the test starts.

#include "testsupport.h"

#include "abstractjob.h"
#include "avformatproducerwidget.h"
#include "jobhost.h"
#include "jobqueue.h"
#include "mainwindow.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <clocale>

namespace {

// Notes what the jobs would show or open instead of doing it.
class RecordingHost : public JobHost
{
public:
    // The host is registered from construction on, so a test declares it before it triggers the
    // action whose output it wants to catch.
    RecordingHost() { JobHost::setInstance(this); }
    // Clears the instance so that no pointer to this local object outlives the test, also when a
    // failing QVERIFY returns early.
    ~RecordingHost() override { JobHost::setInstance(nullptr); }

    void showText(const QString& title, const QString& text) override
    {
        // Both lists grow together, so the same index in titles and texts belongs to one call.
        titles << title;
        texts << text;
    }
    void openUrl(const QUrl& url) override { urls << url; }

    QStringList titles;
    QStringList texts;
    QList<QUrl> urls;
};

// Reduces actions to their object names in list order, so one comparison checks both which entries
// there are and their sequence.
QStringList objectNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (QAction* action : actions)
        names << action->objectName();
    return names;
}

// Column 1 holds the state the tests compare with "pending", "done" or "failed"; column 0 holds
// the job's label.
QString status(int row)
{
    JobQueue& queue = JobQueue::singleton();
    return queue.data(queue.index(row, 1)).toString();
}

} // namespace

// Works on two files made once in initTestCase, a whole video and its first half. Each test builds
// its own producer and panel, but the job queue and the engine are shared by all of them, so the
// checks count from the rows already there. mediaInformationShown expects an empty queue and must
// therefore stay declared before the tests that add checks, as Qt Test runs the slots in order of
// declaration.
class TestMediaFileActions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_good;
    // Holds the first half of m_good's bytes: a file that exists but fails the integrity check.
    QString m_broken;

    Mlt::Profile& profile() { return Mlt::Controller::singleton()->profile(); }

    // The name has to match the object name exactly: findChild gives null for an unknown one, and
    // the callers trigger the result directly.
    QAction* action(AvformatProducerWidget& panel, const char* name)
    {
        return panel.findChild<QAction*>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        // MLT exchanges many numbers as text; the C locale keeps the decimal point a dot whatever
        // the environment says.
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(m_dir.isValid());
        MainWindow::changeTheme(QStringLiteral("dark"));
        QVERIFY(Mlt::Controller::singleton());
        m_good = OrvantaTest::Media::colourBarsVideo(m_dir.path(), "good.mov", 1.0);
        QVERIFY(!m_good.isEmpty());
        // The same media cut short: its index is gone with the end.
        QFile good(m_good);
        QVERIFY(good.open(QIODevice::ReadOnly));
        m_broken = m_dir.filePath("broken.mov");
        QFile broken(m_broken);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The bytes reach the disk at the latest when the local QFile closes at the end of this
        // function, before the first test reads them.
        broken.write(good.read(good.size() / 2));
    }

    void cleanupTestCase()
    {
        JobQueue::singleton().cleanup();
        Mlt::Controller::destroy();
    }

    // Whole argument lists are compared because their order matters: ffmpeg applies "-err_detect"
    // to the input since it stands before "-i", and "-f null" to the output since it stands after
    // the input's name.
    void arguments_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("probe");
        QTest::addColumn<QStringList>("check");
        QTest::newRow("absolute path")
            << "/media/a b.mov"
            << QStringList {"-v", "quiet", "-print_format", "ini", "-pretty", "-show_format",
                            "-show_programs", "-show_streams", "/media/a b.mov"}
            << QStringList {"-xerror", "-err_detect", "+explode", "-v", "info", "-i",
                            "/media/a b.mov", "-f", "null", "pipe:"};
        // A bare name that looks like an option stays a file for ffprobe.
        QTest::newRow("name like an option")
            << "-show_data.mov"
            << QStringList {"-v", "quiet", "-print_format", "ini", "-pretty", "-show_format",
                            "-show_programs", "-show_streams", "./-show_data.mov"}
            << QStringList {"-xerror", "-err_detect", "+explode", "-v", "info", "-i",
                            "-show_data.mov", "-f", "null", "pipe:"};
    }

    void arguments()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, probe);
        QFETCH(QStringList, check);
        QCOMPARE(AvformatProducerWidget::probeArguments(file), probe);
        QCOMPARE(AvformatProducerWidget::checkArguments(file), check);
    }

    void menuEntries_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QStringList>("entries");
        const QStringList all {"actionOpenFolder", "actionCopyFullFilePath", "actionFFmpegInfo",
                               "actionFFmpegIntegrityCheck"};
        // "file" is a marker that menuEntries replaces with the path in m_good; it also selects
        // the label expected for the first entry.
        QTest::newRow("file") << "file" << all;
        // A stream has no folder to show, so mid(1) drops the first entry and the menu starts with
        // the copy action.
        QTest::newRow("stream") << "http://127.0.0.1:9/live.ts" << QStringList(all.mid(1));
    }

    // What the menu offers follows the clip's own file, whatever the
    // player shows.
    void menuEntries()
    {
        QFETCH(QString, resource);
        QFETCH(QStringList, entries);
        // The player gets a stream on purpose: in the "file" row, entries taken from the player
        // instead of the clip would lack the folder action and fail.
        Mlt::Controller::singleton()->setProducer(
            new Mlt::Producer(profile(), "http://127.0.0.1:9/other.ts"));
        // The clip is a colour producer whose resource is overwritten, so neither the file nor the
        // address has to be opened for it.
        Mlt::Producer clip(profile(), "color:");
        clip.set("resource", (resource == "file" ? m_good : resource).toUtf8().constData());
        AvformatProducerWidget panel;
        panel.setProducer(&clip);
        QCOMPARE(objectNames(panel.menuActions()), entries);
        QCOMPARE(panel.menuActions().first()->text(),
                 resource == "file" ? QStringLiteral("Show in Folder")
                                    : QStringLiteral("Copy Full File Path"));
    }

    // A clip at another speed: every action works on the media itself.
    void speedClipUsesMediaFile()
    {
        RecordingHost host;
        // The timewarp producer takes "speed:file", here "2:" and the path. mediaFile() has to
        // give the path back without that prefix.
        Mlt::Producer clip(profile(), "timewarp", QStringLiteral("2:%1").arg(m_good).toUtf8().constData());
        QVERIFY(clip.is_valid());
        AvformatProducerWidget panel;
        panel.setProducer(&clip);
        QCOMPARE(panel.mediaFile(), m_good);
        action(panel, "actionCopyFullFilePath")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), m_good);
        action(panel, "actionOpenFolder")->trigger();
        // The address goes to the recording host, so no file manager opens. It names the folder
        // that holds the media, not the media file.
        QCOMPARE(host.urls, QList<QUrl> {QUrl::fromLocalFile(m_dir.path())});
    }

    // ffprobe's ini format writes ":" in values as "\:"; the viewer shows
    // them plainly.
    void mediaInformationShown()
    {
        // Has to live until the end of the test, since the text arrives only after the trigger has
        // returned.
        RecordingHost host;
        Mlt::Producer clip(profile(), m_good.toUtf8().constData());
        AvformatProducerWidget panel;
        panel.setProducer(&clip);
        action(panel, "actionFFmpegInfo")->trigger();
        // Runs the event loop until the text has arrived, for at most 30 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(host.texts.size(), 1, 30000);
        QCOMPARE(host.titles, QStringList {"More Information"});
        const QString text = host.texts.first();
        QVERIFY2(text.contains("[streams.stream.0]"), qPrintable(text));
        QVERIFY(text.contains("[streams.stream.1]"));
        QVERIFY(text.contains("[format]"));
        // ffprobe writes this value as 4\:3, so finding 4:3 shows that the escape was undone.
        QVERIFY2(text.contains("display_aspect_ratio=4:3"), qPrintable(text));
        QVERIFY(!text.contains("\\:"));
        // Not a job of the queue.
        QCOMPARE(JobQueue::singleton().count(), 0);
    }

    void integrityCheck_data()
    {
        QTest::addColumn<bool>("good");
        QTest::addColumn<QString>("result");
        QTest::newRow("good file") << true << "done";
        QTest::newRow("broken file") << false << "failed";
    }

    void integrityCheck()
    {
        QFETCH(bool, good);
        QFETCH(QString, result);
        const QString file = good ? m_good : m_broken;
        // Only the resource property names the file. The colour producer does not read it, so the
        // broken file can be given to the panel too.
        Mlt::Producer clip(profile(), "color:");
        clip.set("resource", file.toUtf8().constData());
        AvformatProducerWidget panel;
        panel.setProducer(&clip);
        // Earlier checks may have left rows, so the new job's row is the count before the trigger.
        const int row = JobQueue::singleton().count();
        action(panel, "actionFFmpegIntegrityCheck")->trigger();
        QCOMPARE(JobQueue::singleton().count(), row + 1);
        QCOMPARE(JobQueue::singleton().data(JobQueue::singleton().index(row, 0)).toString(),
                 QStringLiteral("Check %1").arg(QFileInfo(file).fileName()));
        // The status is final only once the job has ended. Waiting for the whole queue also keeps
        // a running check from reaching into the next test.
        QTRY_VERIFY_WITH_TIMEOUT(!JobQueue::singleton().hasIncomplete(), 60000);
        QCOMPARE(status(row), result);
    }

    // Two checks are two jobs, the second waiting for the first.
    void checksQueue()
    {
        Mlt::Producer clip(profile(), m_good.toUtf8().constData());
        AvformatProducerWidget panel;
        panel.setProducer(&clip);
        JobQueue& queue = JobQueue::singleton();
        const int row = queue.count();
        action(panel, "actionFFmpegIntegrityCheck")->trigger();
        action(panel, "actionFFmpegIntegrityCheck")->trigger();
        QCOMPARE(queue.count(), row + 2);
        AbstractJob* first = queue.jobFromIndex(queue.index(row, 0));
        AbstractJob* second = queue.jobFromIndex(queue.index(row + 1, 0));
        // These states are read before any wait; later the first check could have ended and the
        // second begun.
        QVERIFY(first->isRunning());
        QVERIFY(!second->ran());
        QCOMPARE(status(row + 1), QStringLiteral("pending"));
        QTRY_VERIFY_WITH_TIMEOUT(!queue.hasIncomplete(), 60000);
        QCOMPARE(status(row), QStringLiteral("done"));
        QCOMPARE(status(row + 1), QStringLiteral("done"));
    }
};

ORVANTA_TEST_MAIN(TestMediaFileActions)
#include "tst_mediafileactions.moc"
