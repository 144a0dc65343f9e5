// Media and panels of the timeline in the program's window with its real
// timeline view: a file dropped on a track, and the transition panel that
// selecting a transition clip brings up.
#include "commandtestutil.h"
#include "layoutcheck.h"
#include "mainwindow.h"
#include "player.h"
#include "multitrackmodel.h"
#include "scripteddialogservice.h"
#include "shownmainwindow.h"
#include "testsupport.h"
#include "treepaths.h"
#include "timelinedock.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"
#include "trackchangewatch.h"
#include "windowfixture.h"

#include <mltcontroller.h>

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QMovie>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUndoStack>
#include <QtTest>

#include <Mlt.h>

#include <memory>

using namespace CommandTest;

class TestTimelineMediaWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ScriptedDialogService* m_dialogs = nullptr;
    MainWindow* m_window = nullptr;
    // Every case here edits the timeline the player shows, through the
    // window and through the fixtures that set the tracks up; a change of
    // its tracks outside the engine's critical section races the render
    // threads and crashes now and then.
    TrackChangeWatch m_trackChanges;

    TimelineDock& dock() { return *m_window->timelineDock(); }
    MultitrackModel& model() { return dock().model(); }
    QUndoStack& stack() { return *m_window->undoStack(); }

    // The row of the first video track.
    int videoRow()
    {
        for (int row = 0; row < model().trackList().size(); ++row) {
            const Track& track = model().trackList().at(row);
            if (track.type == TrackTypeVideo && track.number == 0)
                return row;
        }
        return -1;
    }

    // The project, with the background's points as the window keeps them
    // after any edit.
    QString project()
    {
        WindowFixture::settleBackground(model());
        return projectXml(model());
    }

    // The window's project text, its background fitted first.
    CommandTest::ProjectText windowProject()
    {
        return [this](MultitrackModel&) { return project(); };
    }

    // A picture of the panel for a person to look at, when asked for with
    // ORVANTA_PANEL_SCREENSHOTS=<folder>.
    void shoot(QWidget* panel, const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
        if (!folder.isEmpty())
            panel->window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_dialogs = new ScriptedDialogService;
        m_window = startShownMainWindow();
        QVERIFY(m_window);
        QTRY_VERIFY(dock().rootObject());
    }

    void init()
    {
        Mlt::Controller* engine = Mlt::Controller::singleton();
        QVERIFY2(engine->consumer() && !engine->consumer()->is_stopped() && engine->producer()
                     && engine->producer()->get_producer() == model().tractor()->get_producer(),
                 "the player does not show the timeline");
        m_trackChanges.resetCount();
        m_trackChanges.watch(model().tractor());
    }

    void cleanup()
    {
        QCOMPARE(m_trackChanges.violations(), 0);
    }

    void cleanupTestCase()
    {
        m_trackChanges.watch(nullptr);
        delete m_window;
        delete m_dialogs;
    }

    // A file dragged from the desktop and dropped on the first video track
    // of the view is appended to it as one undo step.
    void droppedFileIsAppended()
    {
        const QString mp4 = WindowFixture::mp4Clip(m_dir.path(), QStringLiteral("drop.mp4"), 2.0);
        QVERIFY(!mp4.isEmpty());
        const int row = videoRow();
        QVERIFY(row >= 0);
        const QString before = project();
        const int steps = stack().count();

        QQuickItem* root = dock().rootObject();
        auto flick = root->findChild<QQuickItem*>(QStringLiteral("tracksFlick"));
        QVERIFY(flick);
        auto content = flick->property("contentItem").value<QQuickItem*>();
        QVERIFY(content);
        const double trackHeight = root->property("trackHeight").toDouble();
        QVERIFY(trackHeight > 0);
        const QPoint at =
            content->mapToScene(QPointF(40, trackHeight * (row + 0.5))).toPoint();
        QVERIFY(dock().quickView()->rect().contains(at));

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(mp4)});
        QWidget* view = dock().quickView();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &drop);

        QTRY_COMPARE(stack().count(), steps + 1);
        QCOMPARE(stack().text(stack().count() - 1), QString("Append to track"));
        std::unique_ptr<Mlt::Playlist> playlist = model().trackPlaylist(row);
        // Two seconds of the file, in the project's frames.
        QVERIFY(playlist->get_playtime() >= 2 * int(Mlt::Controller::singleton()->profile().fps()));
        QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(playlist->count() - 1));
        QCOMPARE(QString(info->producer->get("resource")), mp4);
        QCOMPARE(QString(info->producer->get("mlt_service")), QString("avformat-novalidate"));
        VERIFY_TIMELINE(model());
        VERIFY_UNDO_REDO(model(), stack(), before, windowProject());
        stack().undo();
    }

    // The window's slots that hand a playlist, a filter clip or a text clip
    // to the timeline: each lands on the timeline the view shows as one
    // undo step, and a whole playlist first pauses what plays.
    void windowSlotsAddToTimeline_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("step");
        QTest::newRow("playlist") << "onAddAllToTimeline" << "Append to track";
        QTest::newRow("filter clip") << "onFilterAddToTimeline" << "Add filter clip";
        QTest::newRow("text clip") << "onTextAddToTimeline" << "Add text clip";
    }

    void windowSlotsAddToTimeline()
    {
        QFETCH(QString, slot);
        QFETCH(QString, step);
        const int video = videoRow();
        QVERIFY(video >= 0);
        QVERIFY(TimelineFixture::setEntries(model(), video, QStringLiteral("B:0-9")));
        stack().clear();
        const bool whole = slot == QLatin1String("onAddAllToTimeline");
        const bool filterClip = slot == QLatin1String("onFilterAddToTimeline");
        // A filter clip goes to a filter track, which may come above: the
        // video track is found again.
        if (filterClip)
            dock().addFilterTrack();
        const int steps = stack().count();
        const int current = videoRow();
        dock().setCurrentTrack(current);
        const int row = filterClip ? model().filterClipRow(current) : current;
        QVERIFY(row >= 0);
        const int length = model().trackPlaylist(row)->get_playtime();
        const QString before = project();

        Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        Mlt::Producer red(profile, "color", "red");
        red.set("length", 200);
        Mlt::Playlist playlist(profile);
        playlist.append(red, 0, 9);
        playlist.blank(4);
        playlist.append(red, 10, 19);
        QSignalSpy paused(m_window->player(), &Player::paused);
        if (whole) {
            m_window->seekTimeline(0);
            m_window->player()->play();
            QVERIFY(QMetaObject::invokeMethod(m_window, "onAddAllToTimeline",
                                              Q_ARG(Mlt::Playlist*, &playlist)));
            QVERIFY2(!paused.isEmpty(), "the player was not paused");
            // The first video track keeps no gaps: the two clips alone.
            QCOMPARE(model().trackPlaylist(row)->get_playtime(), length + 20);
        } else {
            QVERIFY(QMetaObject::invokeMethod(m_window, slot.toLatin1().constData(),
                                              Q_ARG(void*, &red)));
            QVERIFY(model().trackPlaylist(row)->get_playtime() > length);
        }
        QCOMPARE(stack().count(), steps + 1);
        QCOMPARE(stack().text(steps), step);
        VERIFY_TIMELINE(model());
        VERIFY_UNDO_REDO(model(), stack(), before, windowProject());

        // Nothing to add: nothing happens.
        stack().undo();
        if (whole)
            QVERIFY(QMetaObject::invokeMethod(m_window, "onAddAllToTimeline",
                                              Q_ARG(Mlt::Playlist*, nullptr)));
        else
            QVERIFY(QMetaObject::invokeMethod(m_window, slot.toLatin1().constData(),
                                              Q_ARG(void*, nullptr)));
        QCOMPARE(stack().index(), steps);
        QCOMPARE(project(), before);
        while (stack().canUndo())
            stack().undo();
        stack().clear();
        QVERIFY(TimelineFixture::setEntries(model(), videoRow(), QString()));
    }

    // Selecting a transition clip shows its panel; a wipe chosen there is
    // one undo step and goes into the saved project.
    void transitionPanelEditsTheProject()
    {
        const int row = videoRow();
        QVERIFY(row >= 0);
        QVERIFY(TimelineFixture::setEntries(model(), row, QStringLiteral("R:0-99 ~10 B:0-99")));
        stack().clear();
        const QString before = project();

        dock().setSelection({1}, row);
        QWidget* panel = m_window->producerWidget();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QString("LumaMixTransition"));
        QCOMPARE(stack().count(), 0);
        shoot(panel, QStringLiteral("transition"));
        auto combo = panel->findChild<QComboBox*>(QStringLiteral("lumaCombo"));
        QVERIFY(combo);
        const int wipe = combo->findText(QStringLiteral("Barn Door Diagonal SW-NE"));
        QCOMPARE(wipe, 6);
        combo->setCurrentIndex(wipe);
        emit combo->activated(wipe);
        QCOMPARE(stack().count(), 1);
        QScopedPointer<Mlt::Transition> luma(model().getClipTransition(row, 1, QStringLiteral("luma")));
        QVERIFY(luma);
        QCOMPARE(QString(luma->get("resource")), QString("%luma05.pgm"));

        VERIFY_UNDO_REDO(model(), stack(), before, windowProject());
        const QString file = m_dir.filePath(QStringLiteral("wipe.ovp"));
        m_window->saveXML(file);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("%luma05.pgm"));

        // Undo rebuilds the panel from the project: the dissolve again.
        stack().undo();
        panel = m_window->producerWidget();
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QComboBox*>(QStringLiteral("lumaCombo"))->currentIndex(), 0);
        dock().setSelection();
    }

    // The transition panel reads whole, its animated preview included, at
    // the window's default size (its form's 1020 x 675, held to the
    // window's least size) and at 1280 x 720: nothing behind a scroll bar
    // or cut off.
    void transitionPanelReadsWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        QTest::newRow("default") << QSize(1366, 768) << "";
        QTest::newRow("1280x720") << QSize(1280, 720) << "";
        QTest::newRow("default in Chinese") << QSize(1366, 768) << "ov_zh_CN";
        QTest::newRow("1280x720 in Chinese") << QSize(1280, 720) << "ov_zh_CN";
    }

    void transitionPanelReadsWhole()
    {
        QFETCH(QSize, size);
        QFETCH(QString, language);
        // The panel is made anew for each selection, in the language
        // installed.
        QTranslator translator;
        if (!language.isEmpty()) {
            QVERIFY(translator.load(language, OrvantaTest::inBuildTree(ORVANTA_TRANSLATIONS)));
            QCoreApplication::installTranslator(&translator);
        }
        const QSize before = m_window->size();
        const int row = videoRow();
        QVERIFY(row >= 0);
        QVERIFY(TimelineFixture::setEntries(model(), row, QStringLiteral("R:0-99 ~10 B:0-99")));
        stack().clear();
        m_window->resize(size);
        QTRY_VERIFY(m_window->size() == size.expandedTo(m_window->minimumSizeHint())
                    || m_window->size() == size.expandedTo(m_window->minimumSize()));
        dock().setSelection({1}, row);
        QCoreApplication::removeTranslator(&translator);
        QWidget* panel = m_window->producerWidget();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QString("LumaMixTransition"));
        QTRY_VERIFY(panel->isVisible());
        QScrollArea* area = nullptr;
        for (QWidget* up = panel->parentWidget(); up && !area; up = up->parentWidget())
            area = qobject_cast<QScrollArea*>(up);
        QVERIFY(area);
        auto preview = panel->findChild<QLabel*>(QStringLiteral("label_preview"));
        QVERIFY(preview && preview->movie());
        QTRY_VERIFY(!preview->movie()->currentPixmap().isNull());
        QCoreApplication::processEvents();
        const QSize picture = preview->movie()->currentPixmap().size();
        const QRect shown(preview->mapTo(area->viewport(), QPoint(0, 0)), preview->size());
        const QString what = QStringLiteral("page %1 x %2, panel needs %3 x %4, preview %5 x %6 "
                                            "at %7,%8 for a %9 x %10 picture")
                                 .arg(area->viewport()->width())
                                 .arg(area->viewport()->height())
                                 .arg(panel->minimumSizeHint().width())
                                 .arg(panel->minimumSizeHint().height())
                                 .arg(preview->width())
                                 .arg(preview->height())
                                 .arg(shown.x())
                                 .arg(shown.y())
                                 .arg(picture.width())
                                 .arg(picture.height());
        const QStringList faults = LayoutCheck::faults(panel);
        shoot(panel, QStringLiteral("transition-%1x%2%3")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(language.isEmpty() ? "" : "-zh"));
        dock().setSelection();
        m_window->resize(before);
        QVERIFY2(!area->verticalScrollBar()->isVisible(), qPrintable(what));
        QVERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(what));
        QVERIFY2(preview->width() >= picture.width() && preview->height() >= picture.height(),
                 qPrintable(what));
        QVERIFY2(area->viewport()->rect().contains(shown), qPrintable(what));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // A track head shows the track's panel, the timeline's background the
    // timeline's; a blend mode chosen there is one undo step.
    void trackAndTimelinePanels()
    {
        const int row = videoRow();
        QVERIFY(row >= 0);
        stack().clear();
        dock().selectTrackHead(row);
        QWidget* panel = m_window->producerWidget();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QString("TrackPropertiesWidget"));
        shoot(panel, QStringLiteral("track"));
        auto modes = panel->findChild<QComboBox*>(QStringLiteral("blendModeCombo"));
        QVERIFY(modes);
        QVERIFY(modes->isVisibleTo(panel));
        const QString before = project();
        modes->setCurrentIndex(modes->findText(QStringLiteral("Multiply")));
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Change track blend mode"));
        VERIFY_UNDO_REDO(model(), stack(), before, windowProject());
        stack().undo();

        dock().selectMultitrack();
        panel = m_window->producerWidget();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QString("TimelinePropertiesWidget"));
        shoot(panel, QStringLiteral("timeline"));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("resolutionLabel"))->text(),
                 QStringLiteral("%1 x %2")
                     .arg(Mlt::Controller::singleton()->profile().width())
                     .arg(Mlt::Controller::singleton()->profile().height()));
        dock().setSelection();
    }
};

ORVANTA_TEST_MAIN(TestTimelineMediaWindow)
#include "tst_timelinemediawindow.moc"
