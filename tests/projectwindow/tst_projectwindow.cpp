#include "addtrackcommand.h"
#include "appendclipcommand.h"
#include "attachedfiltersmodel.h"
#include "filtercontroller.h"
#include "glwidget.h"
#include "timespinbox.h"
#include "player.h"
#include "logcapture.h"
#include "projectpreload.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "scripteddialogservice.h"
#include "securitybookmark.h"
#include "shownmainwindow.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "timelineinvariant.h"
#include "unlinkedfilesdialog.h"
#include "viewinvariant.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QtTest/QtTest>

#include <functional>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// The main window's projects: saving, closing, quitting, autosave and
// recovery, and the opening road of project files, driven through the
// window's own actions with scripted answers.
namespace {

// Scripted answers, with a hook that runs while a question or a file
// dialog is "on screen": the moment a person would be looking at it, when
// the window must not hold anything the rest of the program waits for.
class HookedDialogs : public ScriptedDialogService
{
public:
    std::function<void(const MessageBoxRequest&)> onMessage;
    std::function<void()> onSaveDialog;

    QMessageBox::StandardButton message(const MessageBoxRequest& request) override
    {
        if (onMessage)
            onMessage(request);
        return ScriptedDialogService::message(request);
    }
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override
    {
        if (onSaveDialog)
            onSaveDialog();
        return ScriptedDialogService::getSaveFileName(parent, caption, folder, filter);
    }
};

// One line per track (its clips' resources with in and out points), read
// from the engine's own objects. A resource counts by its last path
// segment, which keeps the lines short; fullResources gives the whole text.
QStringList summary(Mlt::Tractor& tractor, bool fullResources = false)
{
    QStringList lines;
    for (int i = 0; i < tractor.count(); ++i) {
        QScopedPointer<Mlt::Producer> track(tractor.track(i));
        Mlt::Playlist playlist(*track);
        QStringList clips;
        for (int j = 0; j < playlist.count(); ++j) {
            QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(j));
            clips << QStringLiteral("%1[%2-%3]")
                         .arg(fullResources ? QString::fromUtf8(info->resource)
                                            : QString::fromUtf8(info->resource).section('/', -1))
                         .arg(info->frame_in)
                         .arg(info->frame_out);
        }
        lines << clips.join(' ');
    }
    return lines;
}

QStringList summaryOfFile(const QString& path)
{
    Mlt::Producer producer(Mlt::Controller::singleton()->profile(), "xml",
                           path.toUtf8().constData());
    if (!producer.is_valid())
        return {};
    // As the timeline takes a loaded project over.
    producer.set("mlt_type", "mlt_producer");
    producer.set("resource", "<tractor>");
    Mlt::Tractor tractor(producer);
    return tractor.is_valid() ? summary(tractor) : QStringList();
}

QString autosavePath(const QString& project)
{
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(project.toUtf8(), QCryptographicHash::Md5).toHex());
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
           + "/autosave/" + digest + ".ovp";
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of every "resource" property of a document, in order.
QStringList resourceTexts(const QString& path)
{
    QStringList texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("property")
            && reader.attributes().value(QLatin1String("name")) == QLatin1String("resource"))
            texts << reader.readElementText();
    }
    return texts;
}

bool writeAll(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// While it lives, this thread is refused the files its user may not read,
// also when the test runs as root: the override of file permissions is
// taken out of the thread's effective capabilities (they are per thread on
// Linux) and given back at the end.
class PermissionsHonoured
{
public:
    PermissionsHonoured()
    {
        m_saved = syscall(SYS_capget, &m_header, m_data) == 0;
        if (!m_saved)
            return;
        __user_cap_data_struct reduced[2] = {m_data[0], m_data[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &m_header, reduced);
    }
    ~PermissionsHonoured()
    {
        if (m_saved)
            syscall(SYS_capset, &m_header, m_data);
    }
    PermissionsHonoured(const PermissionsHonoured&) = delete;
    PermissionsHonoured& operator=(const PermissionsHonoured&) = delete;

private:
    __user_cap_header_struct m_header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_data[2] {};
    bool m_saved = false;
};

// The shown windows of that object name.
QList<QWidget*> shownWindows(const QString& name)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            found << widget;
    }
    return found;
}

} // namespace

class TestProjectWindow : public QObject
{
    Q_OBJECT

private:
    HookedDialogs* m_dialogs = nullptr;
    MainWindow* m_window = nullptr;
    QTemporaryDir m_dir;

    MultitrackModel& model() { return m_window->timelineDock()->model(); }
    QAction* action(const char* name)
    {
        return m_window->findChild<QAction*>(QString::fromLatin1(name));
    }

    QStringList trackNames()
    {
        QStringList names;
        for (int row = 0; row < model().rowCount(); ++row)
            names << model().index(row, 0).data(MultitrackModel::NameRole).toString();
        return names;
    }

    QStringList timeline() { return model().tractor() ? summary(*model().tractor()) : QStringList(); }
    QString resources()
    {
        return model().tractor() ? summary(*model().tractor(), true).join('\n') : QString();
    }

    // A colour clip of the given length on a track row of the timeline,
    // appended as the user appends one: through the undo stack.
    void appendColour(int row, const char* colour, int length)
    {
        Mlt::Producer clip(Mlt::Controller::singleton()->profile(), "color", colour);
        clip.set("length", length);
        clip.set_in_and_out(0, length - 1);
        const QString xml = Mlt::Controller::singleton()->XML(&clip);
        m_window->pushCommand(new Timeline::AppendClipCommand(model(), row, xml));
    }

    void addVideoTrack()
    {
        m_window->pushCommand(new Timeline::AddTrackCommand(model(), TrackTypeVideo));
    }

    void autosaveNow()
    {
        QVERIFY(QMetaObject::invokeMethod(m_window, "onAutosaveTimeout"));
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
    }

    // Back to the empty untitled project whatever the window held.
    void reset()
    {
        m_dialogs->clear();
        m_dialogs->onMessage = nullptr;
        m_dialogs->onSaveDialog = nullptr;
        m_dialogs->answerNextMessage(QMessageBox::Discard);
        action("actionClose")->trigger();
        m_dialogs->clear();
        QVERIFY(!m_window->isWindowModified());
        QCOMPARE(trackNames(), (QStringList {"V2", "V1", "A1", "A2"}));
    }

    QString saveAs(const QString& name)
    {
        m_dialogs->answerNextFileDialog({name});
        action("actionSave_As")->trigger();
        return m_window->currentFile();
    }

    // The state every timeline close leaves.
    void verifyUntitled()
    {
        QCOMPARE(trackNames(), (QStringList {"V2", "V1", "A1", "A2"}));
        QCOMPARE(model().tractor()->count(), 5);
        QCOMPARE(m_window->timelineDock()->currentTrack(), 1);
        QVERIFY(m_window->currentFile().isEmpty());
        QCOMPARE(m_window->windowTitle(), QString("Untitled[*] - Orvanta"));
        QVERIFY(!m_window->isWindowModified());
        QCOMPARE(m_window->undoStack()->count(), 0);
        QVERIFY(Mlt::Controller::singleton()->URL().isEmpty());
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest& request : m_dialogs->messages())
            texts << request.text;
        return texts;
    }

    // Runs the action on the missing-files dialog when the window asks it,
    // through the dialog service like every other question.
    void whenMissingFilesShown(std::function<void(UnlinkedFilesDialog*)> action)
    {
        m_dialogs->answerNextDialog([action](QDialog& dialog) {
            auto missing = qobject_cast<UnlinkedFilesDialog*>(&dialog);
            QVERIFY2(missing, dialog.metaObject()->className());
            action(missing);
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_dialogs = new HookedDialogs;
        LogCapture::instance();
        // Shown as a person sees it, with the timeline view the program
        // lays out: every engine and view thread is at work while projects
        // open and close. Tests write the autosave copy by calling the
        // timeout; the window's timer waits an hour. The untitled project
        // does not exist yet.
        m_window = startShownMainWindow();
        QVERIFY(m_window);
        QVERIFY(m_dialogs->messages().isEmpty());
        verifyUntitled();
    }

    void cleanupTestCase()
    {
        delete m_window;
        delete m_dialogs;
        // A window that goes in order leaves no copy behind.
        const QDir autosave(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                            + "/autosave");
        QCOMPARE(autosave.entryList(QDir::Files), QStringList());
    }

    void saveCloseAndReopenGiveTheSameTimeline()
    {
        reset();
        appendColour(1, "red", 25);
        appendColour(1, "blue", 10);
        appendColour(2, "green", 40);
        addVideoTrack();
        QVERIFY(m_window->isWindowModified());
        const QStringList before = timeline();
        const QStringList names = trackNames();

        const QString path = m_dir.filePath("round trip.ovp");
        QCOMPARE(saveAs(path), path);
        QVERIFY(!m_window->isWindowModified());
        QVERIFY(m_window->undoStack()->isClean());
        QCOMPARE(m_window->windowTitle(), QString("round trip.ovp[*] - Orvanta"));
        QVERIFY(LogCapture::instance()->contains(Logger::Info, "Saved " + path));
        QCOMPARE(summaryOfFile(path), before);

        // Nothing unsaved: Close asks nothing.
        m_dialogs->clear();
        action("actionClose")->trigger();
        QVERIFY(m_dialogs->messages().isEmpty());
        verifyUntitled();

        m_window->open(path);
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(timeline(), before);
        QCOMPARE(trackNames(), names);
        QCOMPARE(m_window->currentFile(), path);
        QCOMPARE(m_window->windowTitle(), QString("round trip.ovp[*] - Orvanta"));
        QVERIFY(!m_window->isWindowModified());
        QCOMPARE(m_window->undoStack()->count(), 0);
        QVERIFY(has_access_permission(path.toUtf8().constData()));

        // Saved again, the reopened project writes the same timeline.
        const QString again = m_dir.filePath("round trip again.ovp");
        QCOMPARE(saveAs(again), again);
        QCOMPARE(summaryOfFile(again), summaryOfFile(path));
    }

    // Three clips on V1, the middle one selected, X: the timeline view, the
    // player's duration and the saved project all have the two outer clips
    // back to back.
    void rippleDeleteAgreesEverywhere()
    {
        reset();
        const int clip = 5 * 24;
        appendColour(1, "red", clip);
        appendColour(1, "lime", clip);
        appendColour(1, "blue", clip);
        TimelineDock& dock = *m_window->timelineDock();
        dock.setCurrentTrack(1);
        dock.setSelection({1}, 1);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : m_window;
        QTest::keyClick(focus, Qt::Key_X);
        QTRY_COMPARE(model().rowCount(model().index(1, 0)), 2);
        QCOMPARE(model().tractor()->get_length(), 2 * clip);
        VERIFY_VIEW(dock);
        QTRY_COMPARE(m_window->player()->duration(), 2 * clip);
        const QString path = m_dir.filePath("ripple.ovp");
        QCOMPARE(saveAs(path), path);
        Mlt::Producer saved(Mlt::Controller::singleton()->profile(), "xml",
                            path.toUtf8().constData());
        QVERIFY(saved.is_valid());
        QCOMPARE(saved.get_length(), 2 * clip);
        const QString shots = qEnvironmentVariable("ORVANTA_SCREENSHOTS");
        if (!shots.isEmpty())
            QVERIFY(m_window->grab().save(shots + "/ripple-delete.png"));
    }

    // A project of media and colour clips opened, played and closed again
    // and again in the shown window: the player moves between timelines
    // while it renders them.
    void openPlayAndCloseAHundredTimes()
    {
        reset();
        const QString media = OrvantaTest::Media::colourBarsVideo(m_dir.path(), "bars.avi", 3.0);
        QVERIFY(!media.isEmpty());
        m_window->open(media);
        QVERIFY(QMetaObject::invokeMethod(m_window->player(), "play"));
        m_window->timelineDock()->append(1);
        appendColour(1, "red", 25);
        m_window->timelineDock()->append(2);
        const QString path = m_dir.filePath("hundred.ovp");
        QCOMPARE(saveAs(path), path);
        const QStringList saved = timeline();
        action("actionClose")->trigger();

        Mlt::GLWidget* display = qobject_cast<Mlt::GLWidget*>(Mlt::Controller::singleton()->videoWidget());
        QVERIFY(display);
        int shown = 0;
        QMetaObject::Connection counting = connect(display, &Mlt::GLWidget::frameDisplayed, this,
                                                   [&shown] { ++shown; });
        for (int round = 0; round < 100; ++round) {
            m_dialogs->clear();
            m_window->open(path);
            QCOMPARE(m_window->currentFile(), path);
            m_window->player()->play();
            const int before = shown;
            // What counts is that frames come, not how soon: a loaded
            // machine opening the project's media (hashes, waveforms) on
            // other threads may take seconds.
            QVERIFY(QTest::qWaitFor([&] { return shown >= before + 2; }, 30000));
            if (round % 10 == 0)
                QCOMPARE(timeline(), saved);
            action("actionClose")->trigger();
            QVERIFY(m_dialogs->messages().isEmpty());
        }
        disconnect(counting);
        verifyUntitled();
    }

    // The player settles a producer it just opened a moment later (a pause
    // on a project's first frame, playback of a clip). A person's Play or
    // Pause in that moment is theirs: the settling step never undoes it.
    void transportRightAfterOpenHolds_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<bool>("playing");
        QTest::newRow("play a project") << true << true;
        QTest::newRow("pause a project") << true << false;
        QTest::newRow("play a clip") << false << true;
        QTest::newRow("pause a clip") << false << false;
    }

    void transportRightAfterOpenHolds()
    {
        QFETCH(bool, project);
        QFETCH(bool, playing);
        reset();
        const QString media = OrvantaTest::Media::colourBarsVideo(m_dir.path(), "settle.avi", 3.0);
        QVERIFY(!media.isEmpty());
        QString path = media;
        if (project) {
            m_window->open(media);
            m_window->timelineDock()->append(1);
            path = m_dir.filePath("settle.ovp");
            QCOMPARE(saveAs(path), path);
            action("actionClose")->trigger();
        }
        // A clip opened while the engine runs plays by itself, at once or a
        // moment later.
        QVERIFY(QMetaObject::invokeMethod(m_window->player(), "play"));

        m_window->open(path);
        Player* player = m_window->player();
        // A project pauses on its first frame a moment after it opened.
        if (project)
            QVERIFY(player->isSettlingAfterOpen());
        if (playing)
            player->play();
        else
            player->pause();
        QVERIFY(!player->isSettlingAfterOpen());

        Mlt::Producer* producer = Mlt::Controller::singleton()->producer();
        QVERIFY(producer && producer->is_valid());
        if (playing) {
            // A second of frames shown at the engine's real-time pace
            // outlasts the moment the settling step would have paused it in
            // (the producer itself runs ahead by the consumer's buffer).
            QVERIFY2(QTest::qWaitFor([&] { return player->position() >= 25; }, 30000),
                     qPrintable(QStringLiteral("playback shown up to frame %1, speed %2")
                                    .arg(player->position())
                                    .arg(producer->get_speed())));
            QCOMPARE(producer->get_speed(), 1.0);
        } else {
            QCOMPARE(producer->get_speed(), 0.0);
        }
        action("actionClose")->trigger();
    }

    // A project opened paused asks for its first frame as soon as the
    // window is free again, not after a fixed pause: the engine was
    // stopped by the open, and the seek starts it. One turn of the event
    // loop after the open is all the settling step takes.
    void projectAsksForItsFirstFrameAtOnce()
    {
        reset();
        const QString media = OrvantaTest::Media::colourBarsVideo(m_dir.path(), "first.avi", 2.0);
        QVERIFY(!media.isEmpty());
        m_window->open(media);
        m_window->timelineDock()->append(1);
        const QString path = m_dir.filePath("first.ovp");
        QCOMPARE(saveAs(path), path);
        action("actionClose")->trigger();

        m_window->open(path);
        Player* player = m_window->player();
        QVERIFY(player->isSettlingAfterOpen());
        QCoreApplication::processEvents();
        QVERIFY2(!player->isSettlingAfterOpen(),
                 "the player still waits before asking for the project's first frame");
        QVERIFY2(QTest::qWaitFor([&] { return player->framesShown() > 0; }, 30000),
                 "the project's first frame was never shown");
        Mlt::Producer* producer = Mlt::Controller::singleton()->producer();
        QVERIFY(producer && producer->is_valid());
        QCOMPARE(producer->get_speed(), 0.0);
        action("actionClose")->trigger();
    }

    // The project named on the command line is read while the window is
    // built, under a video mode of its own. The window takes that read when
    // it opens the same file unchanged, and reads the file itself otherwise;
    // either way it holds the file's project as an open without the
    // read-ahead gives it, in the file's video mode, and every service of
    // a taken read follows the engine's mode.
    void readAheadProjectOpens_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same file") << "none" << true;
        QTest::newRow("file rewritten since") << "rewritten" << false;
        QTest::newRow("another project opened") << "other" << false;
        // As the program reads it: the engine known before the read ends,
        // whose thread then moves the services itself. Last: the engine
        // stays known.
        QTest::newRow("same file, engine known") << "engine known" << true;
    }

    void readAheadProjectOpens()
    {
        QFETCH(QString, change);
        QFETCH(bool, taken);
        // Two projects in a mode other than the engine's: 30000/1001 fps at
        // 320x240, written by the window and set to that mode in the file.
        auto makeProject = [&](const QString& name, const QList<QPair<const char*, int>>& clips) {
            reset();
            for (const auto& clip : clips)
                appendColour(1, clip.first, clip.second);
            const QString path = m_dir.filePath(name);
            if (saveAs(path) != path)
                return QString();
            action("actionClose")->trigger();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QString();
            QString document = QString::fromUtf8(file.readAll());
            file.close();
            const QRegularExpression profile("<profile [^>]*/>");
            document.replace(profile, "<profile description=\"ntsc test\" width=\"320\" "
                                      "height=\"240\" progressive=\"1\" sample_aspect_num=\"1\" "
                                      "sample_aspect_den=\"1\" display_aspect_num=\"4\" "
                                      "display_aspect_den=\"3\" frame_rate_num=\"30000\" "
                                      "frame_rate_den=\"1001\" colorspace=\"601\"/>");
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || file.write(document.toUtf8()) <= 0)
                return QString();
            return path;
        };
        const QString first = makeProject("ahead one.ovp", {{"red", 25}, {"blue", 10}});
        const QString second = makeProject("ahead two.ovp", {{"green", 40}});
        QVERIFY(!first.isEmpty() && !second.isEmpty());

        // What an open without the read-ahead gives.
        auto openedState = [&](const QString& path) {
            m_window->open(path);
            const QStringList state = timeline()
                                      << Mlt::Controller::singleton()->XML(model().tractor());
            action("actionClose")->trigger();
            return state;
        };
        QByteArray secondDocument;
        {
            QFile file(second);
            QVERIFY(file.open(QIODevice::ReadOnly));
            secondDocument = file.readAll();
        }
        const QStringList firstState = openedState(first);
        const QStringList secondState = openedState(second);
        QVERIFY(firstState != secondState);

        reset();
        if (change == QLatin1String("engine known"))
            ProjectPreload::setEngine(*Mlt::Controller::singleton());
        ProjectPreload::start(first);
        QVERIFY(ProjectPreload::isPending());
        QString opened = first;
        QStringList expected = firstState;
        if (change == QLatin1String("rewritten")) {
            // Another project under the same name, as a save in between
            // leaves it: other bytes, a later time.
            QFile file(first);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.write(secondDocument) > 0);
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                     QFileDevice::FileModificationTime));
            file.close();
            expected = secondState;
        } else if (change == QLatin1String("other")) {
            opened = second;
            expected = secondState;
        }
        LogCapture::instance()->clear();
        m_window->open(opened);
        QVERIFY(!ProjectPreload::isPending());
        // The load's worker walks the services only when the read's thread
        // did not.
        const bool walkedByWorker = LogCapture::instance()->contains(
            Logger::Debug, "services moved onto the engine's video mode");
        QCOMPARE(walkedByWorker, taken && change != QLatin1String("engine known"));
        QCOMPARE(LogCapture::instance()->contains(Logger::Info, "the project read ahead is taken"),
                 taken);
        QCOMPARE(m_window->currentFile(), opened);
        QCOMPARE(timeline() << Mlt::Controller::singleton()->XML(model().tractor()), expected);
        Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        QCOMPARE(profile.frame_rate_num(), 30000);
        QCOMPARE(profile.frame_rate_den(), 1001);
        QCOMPARE(profile.width(), 320);
        QCOMPARE(profile.height(), 240);
        // The timeline's services read the engine's mode, the clips' own
        // producers included.
        const mlt_profile engine = profile.get_profile();
        Mlt::Tractor* tractor = model().tractor();
        QCOMPARE(mlt_service_profile(tractor->get_service()), engine);
        for (int track = 0; track < tractor->count(); ++track) {
            std::unique_ptr<Mlt::Producer> playlistProducer(tractor->track(track));
            Mlt::Playlist playlist(*playlistProducer);
            QCOMPARE(mlt_service_profile(playlist.get_service()), engine);
            for (int i = 0; i < playlist.count(); ++i) {
                std::unique_ptr<Mlt::Producer> clip(playlist.get_clip(i));
                // MLT makes some cuts, blanks among them, without a profile.
                const mlt_profile cut = mlt_service_profile(clip->get_service());
                QVERIFY(!cut || cut == engine);
                if (!clip->is_blank())
                    QCOMPARE(mlt_service_profile(clip->parent().get_service()), engine);
            }
        }
        std::unique_ptr<Mlt::Service> transition(tractor->producer());
        while (transition && transition->is_valid()
               && transition->type() == mlt_service_transition_type) {
            QCOMPARE(mlt_service_profile(transition->get_service()), engine);
            transition.reset(transition->producer());
        }
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::DefaultChecks);
        action("actionClose")->trigger();
    }

    // The waveforms of a project's files are read once its first picture
    // is shown, not while the window builds the timeline and the player
    // waits for that picture; every clip still gets its waveform.
    void waveformsComeAfterTheFirstFrame()
    {
        reset();
        TamselSettings& settings = TamselSettings::singleton();
        const bool showWaveforms = settings.timelineShowWaveforms();
        // Built without waveforms, so that the files' levels are first read
        // when the project opens.
        settings.setTimelineShowWaveforms(false);
        QStringList tones;
        for (int frequency : {310, 520, 730}) {
            tones << OrvantaTest::Media::toneWav(m_dir.path(), QString("levels%1.wav").arg(frequency),
                                                 1.5, frequency);
            QVERIFY(!tones.last().isEmpty());
        }
        // Two clips of every file.
        for (int round = 0; round < 2; ++round) {
            for (const QString& tone : tones) {
                m_window->open(tone);
                m_window->timelineDock()->append(2);
            }
        }
        const QString path = m_dir.filePath("levels.ovp");
        QCOMPARE(saveAs(path), path);
        action("actionClose")->trigger();
        settings.setTimelineShowWaveforms(true);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        LogCapture::instance()->clear();

        m_window->open(path);
        Player* player = m_window->player();
        QCOMPARE(player->framesShown(), 0);
        // Whatever the open handed to the thread pool runs now, while the
        // first frame cannot come (it is asked for in a later turn of the
        // event loop).
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QCOMPARE(player->framesShown(), 0);
        QCOMPARE(LogCapture::instance()->messages().filter("generating audio levels for").size(), 0);

        QVERIFY2(QTest::qWaitFor([&] { return player->framesShown() > 0; }, 30000),
                 "the project's first frame was never shown");
        const QModelIndex track = model().index(2, 0);
        QCOMPARE(model().rowCount(track), 6);
        auto levelsOfEveryClip = [&] {
            for (int row = 0; row < model().rowCount(track); ++row) {
                if (model().index(row, 0, track).data(MultitrackModel::AudioLevelsRole).toList().isEmpty())
                    return false;
            }
            return true;
        };
        QVERIFY2(QTest::qWaitFor(levelsOfEveryClip, 30000),
                 "a clip's waveform never came after the first frame");
        // One reading for each file, all clips of a file sharing it.
        QCOMPARE(LogCapture::instance()->messages().filter("generating audio levels for").size(), 3);
        settings.setTimelineShowWaveforms(showWaveforms);
        action("actionClose")->trigger();
    }

    void saveAsSuffix_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "plain" << "plain.ovp";
        QTest::newRow("project suffix") << "done.ovp" << "done.ovp";
        QTest::newRow("upper-case suffix") << "LOUD.OVP" << "LOUD.OVP.ovp";
        QTest::newRow("other suffix") << "notes.txt" << "notes.txt.ovp";
    }

    // Save on a new project is Save As; the chosen name gets the project
    // suffix unless it has exactly that one.
    void saveAsSuffix()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        reset();
        TamselSettings::singleton().setSavePath(m_dir.path());
        appendColour(1, "red", 5);
        const QString folder = m_dir.filePath("suffix");
        QVERIFY(QDir().mkpath(folder));
        m_dialogs->answerNextFileDialog({folder + "/" + chosen});
        action("actionSave")->trigger();
        QCOMPARE(m_dialogs->fileDialogCaptions(), QStringList {"Save OVP"});
        QCOMPARE(m_dialogs->fileDialogFolders(), QStringList {m_dir.path() + "/untitled.ovp"});
        QCOMPARE(m_window->currentFile(), folder + "/" + written);
        QVERIFY(QFile::exists(folder + "/" + written));
        if (chosen != written)
            QVERIFY(!QFile::exists(folder + "/" + chosen));
        QCOMPARE(TamselSettings::singleton().savePath(), folder);
        QVERIFY(!m_window->isWindowModified());
        QVERIFY(m_window->undoStack()->isClean());
    }

    void saveAsCancelledChangesNothing()
    {
        reset();
        appendColour(1, "red", 5);
        action("actionSave_As")->trigger();
        QCOMPARE(m_dialogs->fileDialogCaptions(), QStringList {"Save OVP"});
        QVERIFY(m_window->currentFile().isEmpty());
        QVERIFY(m_window->isWindowModified());
        QVERIFY(!m_window->undoStack()->isClean());
    }

    void saveFailureKeepsTheWindowModified_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("blocker");
        // A regular file where a folder must be stops the write even for
        // the super-user, for whom permissions stop nothing.
        QTest::newRow("save as: parent is a file") << false << "file";
        QTest::newRow("save as: target is a folder") << false << "folder";
        QTest::newRow("save: folder replaced by a file") << true << "file";
    }

    void saveFailureKeepsTheWindowModified()
    {
        QFETCH(bool, named);
        QFETCH(QString, blocker);
        reset();
        const QString base = m_dir.filePath(QStringLiteral("failure-%1").arg(QTest::currentDataTag()).replace(':', '_').replace(' ', '_'));
        QVERIFY(QDir().mkpath(base));
        QString target;
        QString copy;
        if (named) {
            const QString folder = base + "/project";
            QVERIFY(QDir().mkpath(folder));
            target = folder + "/p.ovp";
            appendColour(1, "red", 5);
            QCOMPARE(saveAs(target), target);
            appendColour(1, "blue", 5);
            autosaveNow();
            copy = autosavePath(target);
            QVERIFY(QFile::exists(copy));
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(writeAll(folder, "not a folder"));
        } else {
            appendColour(1, "red", 5);
            if (blocker == "file") {
                QVERIFY(writeAll(base + "/plain", "a file"));
                target = base + "/plain/p.ovp";
            } else {
                target = base + "/p.ovp";
                QVERIFY(QDir().mkpath(target));
            }
        }
        const QString shownBefore = m_window->currentFile();
        m_dialogs->clear();
        m_dialogs->answerNextFileDialog({target});
        LogCapture::instance()->clear();
        action(named ? "actionSave" : "actionSave_As")->trigger();

        QCOMPARE(messageTexts(), QStringList {QString("The project could not be saved to %1.").arg(target)});
        const MessageBoxRequest report = m_dialogs->messages().first();
        QCOMPARE(report.icon, QMessageBox::Warning);
        QCOMPARE(report.text, QString("The project could not be saved to %1.").arg(target));
        QVERIFY(m_window->isWindowModified());
        QVERIFY(!m_window->undoStack()->isClean());
        QCOMPARE(m_window->currentFile(), shownBefore);
        QVERIFY(!LogCapture::instance()->contains(Logger::Info, "Saved "));
        QVERIFY(!QFileInfo(target).isFile());
        // The copy is the only record of the edits now.
        if (named)
            QVERIFY(QFile::exists(copy));

        // So quitting still asks, and its Save, failing again, keeps the
        // window.
        m_dialogs->clear();
        QVERIFY(!m_window->continueModified());
        QCOMPARE(messageTexts().value(0),
                 QString("The project has been modified.\nDo you want to save your changes?"));
    }

    // The copy follows the project: written after the first change, named
    // by the project's path, overwritten in place, gone after a save.
    void autosaveFollowsTheProject()
    {
        reset();
        const QString untitledCopy = autosavePath(MainWindow::untitledFileName());
        autosaveNow();
        QVERIFY2(!QFile::exists(untitledCopy), "an unmodified window writes nothing");

        appendColour(1, "red", 25);
        autosaveNow();
        QVERIFY(QFile::exists(untitledCopy));
        QCOMPARE(summaryOfFile(untitledCopy), timeline());
        appendColour(1, "blue", 5);
        autosaveNow();
        QCOMPARE(summaryOfFile(untitledCopy), timeline());

        // Save As re-points the copy: the old one goes, the next autosave
        // writes the new project's.
        const QString path = m_dir.filePath("autosaved.ovp");
        QCOMPARE(saveAs(path), path);
        QVERIFY(!QFile::exists(untitledCopy));
        const QString copy = autosavePath(path);
        QVERIFY(copy != untitledCopy);
        QVERIFY(!QFile::exists(copy));
        addVideoTrack();
        autosaveNow();
        QVERIFY(QFile::exists(copy));
        QCOMPARE(summaryOfFile(copy), timeline());
        QVERIFY(summaryOfFile(copy) != summaryOfFile(path));

        // After Save the copy, older than the project, is never offered.
        action("actionSave")->trigger();
        QVERIFY(!m_window->isWindowModified());
        QVERIFY(!QFile::exists(copy));
        autosaveNow();
        QVERIFY(!QFile::exists(copy));

        // A copy taken after the timer fired but before the save was
        // written is dropped with the save.
        appendColour(1, "green", 5);
        QVERIFY(QMetaObject::invokeMethod(m_window, "onAutosaveTimeout"));
        action("actionSave")->trigger();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QVERIFY(!QFile::exists(copy));
    }

    // The window reset of the playlist side leaves the untitled project:
    // the closed project's copy goes, and later changes are copied as the
    // untitled project's.
    void playlistClosedCopiesAsUntitled()
    {
        reset();
        const QString path = m_dir.filePath("playlistclosed.ovp");
        appendColour(1, "red", 5);
        QCOMPARE(saveAs(path), path);
        appendColour(1, "blue", 7);
        autosaveNow();
        const QString copy = autosavePath(path);
        QVERIFY(QFile::exists(copy));
        const QString untitledCopy = autosavePath(MainWindow::untitledFileName());
        QFile::remove(untitledCopy);

        QVERIFY(QMetaObject::invokeMethod(m_window, "onPlaylistClosed"));
        QVERIFY(m_window->currentFile().isEmpty());
        QVERIFY(!m_window->isWindowModified());
        QCOMPARE(m_window->undoStack()->count(), 0);
        QVERIFY2(!QFile::exists(copy), "the closed project's copy is left");

        appendColour(1, "green", 3);
        autosaveNow();
        QVERIFY2(!QFile::exists(copy), "a change went into the closed project's copy");
        QVERIFY(QFile::exists(untitledCopy));
        QCOMPARE(summaryOfFile(untitledCopy), timeline());
    }

    void recovery_data()
    {
        QTest::addColumn<bool>("recover");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    // A copy left by a crash is offered when its project opens again.
    void recovery()
    {
        QFETCH(bool, recover);
        reset();
        const QString path = m_dir.filePath(recover ? "recover-yes.ovp" : "recover-no.ovp");
        appendColour(1, "red", 25);
        QCOMPARE(saveAs(path), path);
        const QStringList saved = timeline();
        addVideoTrack();
        appendColour(1, "blue", 10);
        const QStringList edited = timeline();
        autosaveNow();
        const QString copy = autosavePath(path);
        const QByteArray copied = readAll(copy);
        QVERIFY(!copied.isEmpty());
        // A crash: the copy outlives the window's reset.
        reset();
        QVERIFY(!QFile::exists(copy));
        QVERIFY(writeAll(copy, copied));

        // While the question waits, a background autosave does not wait for
        // it, and writes no copy at all.
        bool autosaveFinished = false;
        m_dialogs->onMessage = [&](const MessageBoxRequest&) {
            m_window->setWindowModified(true);
            QMetaObject::invokeMethod(m_window, "onAutosaveTimeout");
            autosaveFinished = QThreadPool::globalInstance()->waitForDone(5000);
            m_window->setWindowModified(false);
        };
        m_dialogs->answerNextMessage(recover ? QMessageBox::Yes : QMessageBox::No);
        m_window->open(path);
        m_dialogs->onMessage = nullptr;
        QCOMPARE(messageTexts(),
                 QStringList {"Auto-saved files exist. Do you want to recover them now?"});
        QVERIFY(!m_dialogs->messages().first().parent);
        QVERIFY(autosaveFinished);
        QCOMPARE(m_window->currentFile(), path);
        QCOMPARE(m_window->windowTitle(), QString("%1[*] - Orvanta").arg(QFileInfo(path).fileName()));
        QVERIFY(!has_access_permission(copy.toUtf8().constData()));
        QCOMPARE(summaryOfFile(path), saved);
        if (recover) {
            QCOMPARE(timeline(), edited);
            QVERIFY(m_window->isWindowModified());
            // The restored copy stays the project's copy and is written over
            // in place.
            QVERIFY(QFile::exists(copy));
            appendColour(1, "green", 5);
            autosaveNow();
            QCOMPARE(summaryOfFile(copy), timeline());
        } else {
            QCOMPARE(timeline(), saved);
            QVERIFY(!m_window->isWindowModified());
            QVERIFY(!QFile::exists(copy));
        }
    }

    // A recovered copy that cannot be loaded is all that is left of the
    // edits: the empty timeline shown instead never writes over it, and
    // closing the window leaves it for a later try.
    void unloadableCopyIsKept()
    {
        reset();
        const QString path = m_dir.filePath("recover-broken.ovp");
        appendColour(1, "red", 25);
        QCOMPARE(saveAs(path), path);
        reset();
        const QString copy = autosavePath(path);
        const QByteArray broken("this copy was cut by a full disk");
        QVERIFY(writeAll(copy, broken));

        m_dialogs->answerNextMessage(QMessageBox::Yes);
        m_window->open(path);
        QCOMPARE(messageTexts().value(0), QString("Auto-saved files exist. Do you want to recover them now?"));
        appendColour(1, "blue", 10);
        m_window->setWindowModified(true);
        autosaveNow();
        QCOMPARE(readAll(copy), broken);
        reset();
        QCOMPARE(readAll(copy), broken);
        QVERIFY(QFile::remove(copy));
    }

    // Saving from the save-changes question may ask for a file name; while
    // that dialog is up, the background autosave must not be blocked.
    void saveFromTheQuestionLeavesTheAutosaveFree()
    {
        reset();
        appendColour(1, "red", 5);
        bool autosaveFinished = false;
        m_dialogs->onSaveDialog = [&] {
            QMetaObject::invokeMethod(m_window, "onAutosaveTimeout");
            autosaveFinished = QThreadPool::globalInstance()->waitForDone(5000);
        };
        const QString path = m_dir.filePath("from question.ovp");
        m_dialogs->answerNextMessage(QMessageBox::Save);
        m_dialogs->answerNextFileDialog({path});
        action("actionClose")->trigger();
        m_dialogs->onSaveDialog = nullptr;
        QVERIFY(autosaveFinished);
        QCOMPARE(messageTexts(),
                 QStringList {"The project has been modified.\nDo you want to save your changes?"});
        QVERIFY(QFile::exists(path));
        verifyUntitled();
    }

    void closeAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true;
        QTest::newRow("save") << int(QMessageBox::Save) << true;
    }

    void closeAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        reset();
        const QString path = m_dir.filePath(QStringLiteral("close-%1.ovp").arg(answer));
        QCOMPARE(saveAs(path), path);
        appendColour(1, "red", 5);
        const QStringList edited = timeline();
        m_dialogs->answerNextMessage(QMessageBox::StandardButton(answer));
        action("actionClose")->trigger();
        QCOMPARE(m_dialogs->messages().size(), 1);
        const MessageBoxRequest question = m_dialogs->messages().first();
        QCOMPARE(question.buttons,
                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(question.defaultButton, QMessageBox::Save);
        QCOMPARE(question.escapeButton, QMessageBox::Cancel);
        if (closed) {
            verifyUntitled();
        } else {
            QCOMPARE(timeline(), edited);
            QVERIFY(m_window->isWindowModified());
            QCOMPARE(m_window->currentFile(), path);
        }
        // Only Save writes the edit.
        QCOMPARE(summaryOfFile(path) == edited, answer == int(QMessageBox::Save));
    }

    // Close leaves the player as a new window shows it (the empty
    // timeline's frame 0 and length, nothing of the closed project on the
    // display) and the filter pages listing nothing.
    void closeLeavesABlankPlayer()
    {
        reset();
        Player* player = m_window->player();
        const int startDuration = player->duration();
        const QString startDurationText = player->durationLabel()->text();
        appendColour(1, "red", 100);
        m_window->timelineDock()->setSelection({0}, 1);
        AttachedFiltersModel* attached = m_window->filterController()->attachedModel();
        QVERIFY(attached->producer() && attached->producer()->is_valid());

        auto display = qobject_cast<Mlt::GLWidget*>(Mlt::Controller::singleton()->videoWidget());
        QVERIFY(display);
        int shownPosition = -1;
        QColor shownColour;
        QMetaObject::Connection watching = connect(
            display, &Mlt::GLWidget::frameDisplayed, this, [&](const SharedFrame& frame) {
                shownPosition = frame.get_position();
                shownColour = QColor();
                const uint8_t* image = frame.get_image();
                if (image && frame.get_image_format() == mlt_image_yuv420p) {
                    // The luma of the middle of the picture: red is about 81,
                    // black 16.
                    const int y = image[(frame.get_image_height() / 2) * frame.get_image_width()
                                        + frame.get_image_width() / 2];
                    shownColour = QColor(y, y, y);
                }
            });
        player->seek(60);
        QVERIFY2(QTest::qWaitFor([&] { return player->position() == 60 && shownPosition == 60; },
                                 20000),
                 qPrintable(QStringLiteral("frame 60 shown: the player at %1, the display at %2")
                                .arg(player->position())
                                .arg(shownPosition)));
        QCOMPARE(player->duration(), 100);
        QVERIFY2(shownColour.isValid() && shownColour.red() > 60, qPrintable(shownColour.name()));

        m_dialogs->answerNextMessage(QMessageBox::Discard);
        action("actionClose")->trigger();
        verifyUntitled();
        QCOMPARE(player->position(), 0);
        QCOMPARE(player->positionSpinner()->value(), 0);
        QCOMPARE(player->duration(), startDuration);
        QCOMPARE(player->durationLabel()->text(), startDurationText);
        QVERIFY2(QTest::qWaitFor([&] { return shownPosition == 0; }, 20000),
                 qPrintable(QStringLiteral("the display still shows frame %1 of the closed project")
                                .arg(shownPosition)));
        QVERIFY2(shownColour.isValid() && shownColour.red() < 40, qPrintable(shownColour.name()));
        disconnect(watching);
        QVERIFY(!attached->producer());
        QCOMPARE(attached->rowCount(), 0);
        QVERIFY(!attached->isProducerSelected());
        QCOMPARE(m_window->filterController()->currentRow(), -1);
    }

    void newProjectClosesTheProject()
    {
        reset();
        appendColour(1, "red", 5);
        m_dialogs->answerNextMessage(QMessageBox::Discard);
        action("actionNewProject")->trigger();
        verifyUntitled();
    }

    void failedOpenKeepsTheProject_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // The reason shown under the message; "$PATH" stands for the file.
        QTest::addColumn<QString>("reason");
        // A saved project cut short after its twelfth line.
        QTest::newRow("truncated") << "truncated.ovp" << QByteArray("<cut>")
                                   << "line 12: Premature end of document.";
        QTest::newRow("not XML") << "garbage.ovp" << QByteArray("this is no XML\n")
                                 << "line 1: Start tag expected.";
        QTest::newRow("XML of another kind")
            << "page.ovp" << QByteArray("<html>\n<body/>\n</html>\n")
            << "line 1: The file is not a MLT XML file.";
        QTest::newRow("empty") << "empty.ovp" << QByteArray()
                               << "line 1: Premature end of document.";
        QTest::newRow("missing") << "missing.ovp" << QByteArray("<none>")
                                 << "The file $PATH cannot be opened: No such file or directory";
    }

    // A project that cannot be read leaves the open one as it was, unsaved
    // changes and all, and the message says why.
    void failedOpenKeepsTheProject()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        reset();
        const QString project = m_dir.filePath("kept.ovp");
        appendColour(1, "red", 5);
        QCOMPARE(saveAs(project), project);
        appendColour(1, "blue", 7);
        QVERIFY(m_window->isWindowModified());
        const QStringList edited = timeline();
        const int undoSteps = m_window->undoStack()->count();
        const int undoIndex = m_window->undoStack()->index();
        Mlt::Tractor* const tractor = model().tractor();

        const QString path = m_dir.filePath(name);
        if (content == "<cut>") {
            const QList<QByteArray> lines = readAll(project).split('\n');
            QVERIFY(lines.size() > 20);
            QVERIFY(writeAll(path, lines.mid(0, 12).join('\n')));
        } else if (content != "<none>") {
            QVERIFY(writeAll(path, content));
        }
        m_dialogs->clear();
        m_window->open(path);

        QCOMPARE(m_dialogs->messages().size(), 1);
        const MessageBoxRequest message = m_dialogs->messages().first();
        QCOMPARE(message.icon, QMessageBox::Warning);
        QCOMPARE(message.text, QString("Failed to open " + path));
        QCOMPARE(message.informativeText, QString(reason).replace("$PATH", path));
        QCOMPARE(model().tractor(), tractor);
        QCOMPARE(timeline(), edited);
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(m_window->currentFile(), project);
        QCOMPARE(m_window->undoStack()->count(), undoSteps);
        QCOMPARE(m_window->undoStack()->index(), undoIndex);
        QCOMPARE(trackNames(), (QStringList {"V2", "V1", "A1", "A2"}));
    }

    // A project file this user may not read, chosen with File > Open: the
    // notice says so in a window of its own, which OK closes, and the
    // project open stays as it was.
    void unreadableProjectShowsTheNotice()
    {
        reset();
        appendColour(1, "red", 5);
        const QStringList edited = timeline();
        Mlt::Tractor* const tractor = model().tractor();
        const QString path = m_dir.filePath("locked project.ovp");
        QVERIFY(writeAll(path, "<?xml version=\"1.0\"?>\n<mlt/>\n"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        m_dialogs->clear();
        {
            PermissionsHonoured honoured;
            QFile probe(path);
            QVERIFY2(!probe.open(QIODevice::ReadOnly), "the test cannot take the read right away");
            m_dialogs->answerNextFileDialog({path});
            action("actionOpen")->trigger();
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        QCOMPARE(messageTexts(), QStringList());
        const QList<QWidget*> notices = shownWindows(QStringLiteral("InvalidProjectDialog"));
        QCOMPARE(notices.size(), 1);
        QPointer<QWidget> notice = notices.first();
        QCOMPARE(notice->windowTitle(), QStringLiteral("Invalid Project File"));
        QVERIFY(notice->isWindow());
        auto text = notice->findChild<QTextEdit*>(QStringLiteral("textEdit"));
        QVERIFY(text);
        QVERIFY2(text->toPlainText().contains(path), qPrintable(text->toPlainText()));
        QVERIFY(text->toPlainText().contains(QStringLiteral("no permission to read")));
        // A picture for a person to look at, when asked for.
        const QString pictures = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
        if (!pictures.isEmpty())
            notice->grab().save(QDir(pictures).filePath(QStringLiteral("invalidproject.png")));
        QCOMPARE(model().tractor(), tractor);
        QCOMPARE(timeline(), edited);
        QVERIFY(m_window->isWindowModified());

        auto ok = notice->findChild<QPushButton*>(QStringLiteral("okButton"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_VERIFY2(notice.isNull(), "OK left the notice open");
        QCOMPARE(timeline(), edited);
    }

    // A project that uses GPU effects while GPU processing is off: No
    // leaves the current project as it is, and the save question, which
    // comes after, is not asked.
    void gpuProjectRefused()
    {
        reset();
        TamselSettings::singleton().setPlayerGPU(false);
        appendColour(1, "red", 5);
        const QStringList edited = timeline();
        const QString path = m_dir.filePath("gpu.ovp");
        QVERIFY(writeAll(path, "<?xml version=\"1.0\"?>\n<mlt>\n <producer id=\"p\">\n"
                               "  <property name=\"mlt_service\">color</property>\n"
                               "  <filter id=\"f\"><property name=\"mlt_service\">movit.blur"
                               "</property></filter>\n </producer>\n</mlt>\n"));
        m_dialogs->answerNextMessage(QMessageBox::No);
        m_window->open(path);
        QCOMPARE(messageTexts(),
                 QStringList {"The file you opened uses GPU effects, but GPU processing is not "
                              "enabled.\nDo you want to enable GPU processing and restart?"});
        QCOMPARE(timeline(), edited);
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(m_window->exitCode(), 0);
        QVERIFY(!TamselSettings::singleton().playerGPU());
    }

    void missingFile_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("replacement") << "replacement";
        QTest::newRow("ok without replacement") << "ok";
    }

    // A project whose clip has gone: the missing-files dialog, then the
    // project as repaired, as it is, or not at all.
    void missingFile()
    {
        QFETCH(QString, choice);
        reset();
        const QString folder = m_dir.filePath("missing-" + choice);
        QVERIFY(QDir().mkpath(folder));
        const QString clip = OrvantaTest::Media::solidPng(folder, "clip.png", 64, 48, "red");
        QVERIFY(!clip.isEmpty());
        {
            Mlt::Producer image(Mlt::Controller::singleton()->profile(), nullptr,
                                clip.toUtf8().constData());
            QVERIFY(image.is_valid());
            image.set_in_and_out(0, 24);
            m_window->pushCommand(new Timeline::AppendClipCommand(
                model(), 1, Mlt::Controller::singleton()->XML(&image)));
        }
        const QString path = folder + "/project.ovp";
        QCOMPARE(saveAs(path), path);
        const QByteArray original = readAll(path);
        action("actionClose")->trigger();
        const QString moved = folder + "/moved/clip.png";
        QVERIFY(QDir().mkpath(folder + "/moved"));
        QVERIFY(QFile::rename(clip, moved));

        QStringList rows;
        whenMissingFilesShown([&](UnlinkedFilesDialog* dialog) {
            auto view = dialog->findChild<QTableView*>("tableView");
            for (int row = 0; row < view->model()->rowCount(); ++row)
                rows << view->model()->index(row, 0).data().toString();
            if (choice == "cancel") {
                dialog->reject();
                return;
            }
            if (choice == "replacement") {
                m_dialogs->answerNextFileDialog({moved});
                emit view->doubleClicked(view->model()->index(0, 0));
            }
            dialog->accept();
        });
        m_window->open(path);
        QCOMPARE(rows, QStringList {clip});
        // The project file itself is never changed by the road.
        QCOMPARE(readAll(path), original);
        const QString repaired = folder + "/project - Repaired.ovp";
        if (choice == "cancel") {
            verifyUntitled();
            QVERIFY(!QFile::exists(repaired));
        } else if (choice == "replacement") {
            QVERIFY(QFile::exists(repaired));
            QCOMPARE(m_window->currentFile(), repaired);
            QVERIFY(resources().contains(moved + "["));
            QVERIFY(!resources().contains(clip + "["));
        } else {
            QVERIFY(!QFile::exists(repaired));
            QCOMPARE(m_window->currentFile(), path);
            QVERIFY(resources().contains(clip + "["));
        }
    }

    void cutShortProjectIsRefused_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::newRow("untitled project cut short") << true;
        QTest::newRow("cut short while the missing files are chosen") << false;
    }

    // A project read only in part, after a correction made on the way (a
    // web page of another installation, a replacement for a missing file),
    // is neither repaired nor opened: the reader's reason is shown, and no
    // "- Repaired" copy is written.
    void cutShortProjectIsRefused()
    {
        QFETCH(bool, untitled);
        reset();
        const QString folder = m_dir.filePath(untitled ? "cut-untitled" : "cut-missing");
        QVERIFY(QDir().mkpath(folder));
        const QString path = untitled ? MainWindow::untitledFileName() : folder + "/project.ovp";
        const QString replacement = OrvantaTest::Media::solidPng(folder, "moved.png", 64, 48, "red");
        QVERIFY(!replacement.isEmpty());
        QByteArray whole = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<mlt LC_NUMERIC=\"C\" version=\"7.12.0\">\n";
        if (untitled)
            whole += "<producer id=\"page\">\n<property name=\"resource\">"
                     "/other/place/share/Orvanta/html/a.html</property>\n"
                     "<property name=\"mlt_service\">webvfx</property>\n</producer>\n";
        whole += "<producer id=\"clip\">\n<property name=\"resource\">" + folder.toUtf8()
                 + "/gone.png</property>\n<property name=\"mlt_service\">qimage</property>\n"
                   "</producer>\n<playlist id=\"pl\">\n"
                   "<entry producer=\"clip\" in=\"0\" out=\"24\"/>\n</playlist>\n"
                   "<tractor id=\"t\">\n<track producer=\"pl\"/>\n</tractor>\n</mlt>\n";
        const QByteArray cut = whole.left(whole.indexOf("<tractor"));
        QVERIFY(writeAll(path, untitled ? cut : whole));
        const QString repaired =
            QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName() + " - Repaired.ovp");

        appendColour(1, "red", 5);
        const QStringList edited = timeline();
        m_dialogs->clear();
        // The changes are discarded, and the repair, were it offered, is
        // taken.
        m_dialogs->answerNextMessage(QMessageBox::Discard);
        m_dialogs->answerNextMessage(QMessageBox::Yes);
        if (!untitled) {
            whenMissingFilesShown([&](UnlinkedFilesDialog* dialog) {
                auto view = dialog->findChild<QTableView*>("tableView");
                m_dialogs->answerNextFileDialog({replacement});
                emit view->doubleClicked(view->model()->index(0, 0));
                // The project changes on disk while the dialog is open.
                QVERIFY(writeAll(path, cut));
                dialog->accept();
            });
        }
        m_window->open(path);
        const QString error = QFile::exists(repaired) ? QString("repaired") : QString();
        QFile::remove(repaired);
        if (untitled)
            QVERIFY(QFile::remove(path));

        QCOMPARE(error, QString());
        QVERIFY(!m_dialogs->messages().isEmpty());
        const MessageBoxRequest message = m_dialogs->messages().last();
        QCOMPARE(message.text, QString("Failed to open " + path));
        QVERIFY2(message.informativeText.startsWith("line ")
                     && message.informativeText.endsWith(": Premature end of document."),
                 qPrintable(message.informativeText));
        if (untitled) {
            // Refused before anything closed.
            QCOMPARE(m_dialogs->messages().size(), 1);
            QCOMPARE(timeline(), edited);
            QVERIFY(m_window->isWindowModified());
        } else {
            // The open project was closed, as the user agreed, before the
            // missing files were asked for; nothing took its place.
            verifyUntitled();
        }
    }

    void resourceTextSurvivesSaveAndOpen_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("resource");
        // Whether the clip's files are gone when the project is opened again.
        QTest::addColumn<bool>("gone");
        QTest::newRow("image sequence") << "" << "$DIR/img%05d.png" << false;
        QTest::newRow("image sequence gone") << "" << "$DIR/img%05d.png" << true;
        QTest::newRow("colour") << "color" << "#ff000000" << false;
        QTest::newRow("colour name") << "color" << "black" << false;
        QTest::newRow("file") << "" << "$DIR/still.png" << false;
    }

    // Save, open and save again, three times: every resource of the project,
    // the background's "black" too, keeps its text.
    void resourceTextSurvivesSaveAndOpen()
    {
        QFETCH(QString, service);
        QFETCH(QString, resource);
        QFETCH(bool, gone);
        reset();
        const QString folder = m_dir.filePath(QString("cycles-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        resource.replace("$DIR", folder);
        QStringList media;
        for (const char* name : {"img00001.png", "img00002.png", "img00003.png", "still.png"})
            media << OrvantaTest::Media::solidPng(folder, name, 64, 48, "red");
        QVERIFY(!media.contains(QString()));
        {
            Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
            Mlt::Producer clip(profile, service.isEmpty() ? nullptr : service.toUtf8().constData(),
                               resource.toUtf8().constData());
            QVERIFY(clip.is_valid());
            clip.set("length", 25);
            clip.set_in_and_out(0, 24);
            m_window->pushCommand(new Timeline::AppendClipCommand(
                model(), 1, Mlt::Controller::singleton()->XML(&clip)));
        }
        const QString path = folder + "/project.ovp";
        QCOMPARE(saveAs(path), path);
        const QStringList saved = resourceTexts(path);
        QVERIFY2(saved.contains(resource), qPrintable(saved.join(", ")));
        QVERIFY2(saved.contains("black"), qPrintable(saved.join(", ")));
        if (gone) {
            for (const QString& file : media)
                QVERIFY(QFile::remove(file));
        }

        for (int cycle = 1; cycle <= 3; ++cycle) {
            action("actionClose")->trigger();
            if (gone)
                whenMissingFilesShown([](UnlinkedFilesDialog* dialog) { dialog->accept(); });
            m_dialogs->clear();
            m_window->open(path);
            QCOMPARE(m_window->currentFile(), path);
            QCOMPARE(messageTexts(), QStringList());
            // Saved even when nothing changed: the document is written anew.
            m_window->setWindowModified(true);
            action("actionSave")->trigger();
            QVERIFY(!m_window->isWindowModified());
            QCOMPARE(resourceTexts(path), saved);
        }
    }

    void openXmlAsClip_data()
    {
        QTest::addColumn<bool>("loadable");
        QTest::newRow("project") << true;
        QTest::newRow("not a project") << false;
    }

    // "Open MLT XML As Clip": the project plays as one clip in the player;
    // the timeline stays as it was.
    void openXmlAsClip()
    {
        QFETCH(bool, loadable);
        reset();
        const QString path = m_dir.filePath(loadable ? "as clip.ovp" : "as clip garbage.ovp");
        if (loadable) {
            appendColour(1, "red", 25);
            QCOMPARE(saveAs(path), path);
            action("actionClose")->trigger();
        } else {
            QVERIFY(writeAll(path, "no XML"));
        }
        appendColour(1, "blue", 10);
        const QStringList edited = timeline();
        LogCapture::instance()->clear();
        m_dialogs->clear();
        m_dialogs->answerNextFileDialog({path});
        action("actionOpenXML")->trigger();
        QCOMPARE(m_dialogs->fileDialogCaptions(), QStringList {"Open File"});
        Mlt::Controller* engine = Mlt::Controller::singleton();
        QVERIFY(engine->producer());
        QCOMPARE(engine->producer()->get_int("orvanta:virtual"), loadable ? 1 : 0);
        QCOMPARE(engine->isMultitrack(), !loadable);
        QCOMPARE(LogCapture::instance()->contains(Logger::Info, "Failed to open " + path),
                 !loadable);
        QCOMPARE(timeline(), edited);
        QVERIFY(m_window->isWindowModified());
        m_window->setMultitrackAsCurrentProducer();
    }

    // Quitting with unsaved changes asks; Cancel keeps the window.
    void quitCancelledKeepsTheWindow()
    {
        reset();
        appendColour(1, "red", 5);
        m_dialogs->answerNextMessage(QMessageBox::Cancel);
        QVERIFY(!m_window->close());
        QCOMPARE(messageTexts(),
                 QStringList {"The project has been modified.\nDo you want to save your changes?"});
        QVERIFY(m_window->isWindowModified());
    }

    // Last: Discard lets the window close, which ends the event loop. An
    // autosave requested just before is over by then, and the copy goes
    // with the window (see cleanupTestCase).
    void quitDiscardedCloses()
    {
        QVERIFY(m_window->isWindowModified());
        QVERIFY(QMetaObject::invokeMethod(m_window, "onAutosaveTimeout"));
        m_dialogs->clear();
        m_dialogs->answerNextMessage(QMessageBox::Discard);
        QVERIFY(m_window->close());
        QCOMPARE(m_dialogs->messages().size(), 1);
    }
};

ORVANTA_TEST_MAIN(TestProjectWindow)

#include "tst_projectwindow.moc"
