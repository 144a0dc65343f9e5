// The timeline view as a person uses it: the real main window with its
// timeline dock shows the built timeline document, and the tests drive it
// with the mouse and the keyboard, then read the timeline model and the
// undo stack. Every edit must arrive as one undoable command of the dock.

#include "enginecriticalsection.h"
#include "glwidget.h"
#include "logcapture.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "quickitems.h"
#include "scripteddialogservice.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"
#include "treepaths.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWheelEvent>
#include <QtTest/QtTest>

#include <clocale>
#include <functional>
#include <memory>
#include <tuple>

using namespace TimelineFixture;
using PanelTest::findItems;

namespace {

// Rows of the test timeline: one video track and two audio tracks, so V1 is
// an ordinary video track whose gaps stay where the user leaves them.
const int kV1 = 0;
const int kA1 = 1;
const int kA2 = 2;

// Pixels per frame while the gestures run: whole frames are whole pixels.
const double kScale = 2.0;

QVariant itemProperty(QObject* object, const char* name)
{
    return object ? object->property(name) : QVariant();
}

// Counts the pixels of an image that have exactly the colour.
int countColour(const QImage& image, const QColor& colour)
{
    const QRgb wanted = colour.rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xff000000) == wanted)
                ++count;
    }
    return count;
}

int distinctColours(const QImage& image, const QRect& area)
{
    QSet<QRgb> colours;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

} // namespace

class TestTimelineQml : public QObject
{
    Q_OBJECT

private:
    ScriptedDialogService* m_dialogs = nullptr;
    MainWindow* m_window = nullptr;
    TimelineDock* m_dock = nullptr;
    QQuickWidget* m_view = nullptr;
    QTemporaryDir m_media;

    MultitrackModel& model() { return m_dock->model(); }
    QUndoStack& undoStack() { return *m_window->undoStack(); }
    QQuickItem* root() { return m_dock->rootObject(); }
    QQuickItem* tracksFlick()
    {
        return root() ? root()->findChild<QQuickItem*>(QStringLiteral("tracksFlick")) : nullptr;
    }

    // The delegate of an entry, as the view has it now.
    QQuickItem* clipItem(int track, int clip)
    {
        const QList<QQuickItem*> items = findItems(root(), [=](QQuickItem* item) {
            return item->objectName() == QLatin1String("clip")
                && item->property("trackIndex").toInt() == track
                && item->property("clipIndex").toInt() == clip;
        });
        return items.isEmpty() ? nullptr : items.first();
    }

    QQuickItem* trackHead(int track)
    {
        const QList<QQuickItem*> items = findItems(root(), [=](QQuickItem* item) {
            return item->objectName() == QLatin1String("trackHead")
                && item->property("trackIndex").toInt() == track;
        });
        return items.isEmpty() ? nullptr : items.first();
    }

    QString documentErrors()
    {
        QStringList errors;
        for (const QQmlError& error : m_view->errors())
            errors << error.toString();
        return errors.isEmpty() ? QStringLiteral("no document loaded") : errors.join('\n');
    }

    double scale() { return itemProperty(root(), "scaleFactor").toDouble(); }

    // The view's point over a frame of a track (vertically in the middle of
    // the track), from the layout the document publishes.
    QPointF pointAt(int track, double frame)
    {
        QQuickItem* r = root();
        const double x = itemProperty(r, "headerWidth").toDouble() + frame * scale()
            - itemProperty(tracksFlick(), "contentX").toDouble();
        const double trackHeight = itemProperty(r, "trackHeight").toDouble();
        const double y = itemProperty(r, "toolBarHeight").toDouble()
            + itemProperty(r, "rulerHeight").toDouble() + (track + 0.5) * trackHeight
            - itemProperty(tracksFlick(), "contentY").toDouble();
        return QPointF(x, y);
    }

    void moveMouse(const QPoint& pos, Qt::MouseButtons buttons)
    {
        QMouseEvent event(QEvent::MouseMove, pos, m_view->mapToGlobal(pos), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(m_view, &event);
    }

    // Presses at from, moves to to in steps, and releases there.
    void drag(const QPoint& from, const QPoint& to)
    {
        QTest::mousePress(m_view, Qt::LeftButton, Qt::NoModifier, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i)
            moveMouse(from + (to - from) * i / steps, Qt::LeftButton);
        QTest::mouseRelease(m_view, Qt::LeftButton, Qt::NoModifier, to);
        QCoreApplication::processEvents();
    }

    void click(const QPoint& at)
    {
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }

    void wheel(const QPoint& at, int delta, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent event(at, m_view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view, &event);
        QCoreApplication::processEvents();
    }

    // Asks the player for the frame and waits until the playhead is there
    // to stay: frames the player rendered before may still arrive and move
    // the playhead back for a moment, but the display shows frames in the
    // order they were rendered, so once a frame asked for afterwards has
    // been shown none of them is left.
    bool seek(int frame)
    {
        auto* display = qobject_cast<Mlt::GLWidget*>(Mlt::Controller::singleton()->videoWidget());
        if (!display)
            return false;
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_dock->setPosition(frame);
            if (!QTest::qWaitFor([=] { return m_dock->position() == frame; }, 5000))
                continue;
            // The paused player renders a frame when asked (a request the
            // engine's audio consumer loses is made again). Two such frames
            // in a row on the frame sought: whatever was rendered before
            // has been shown.
            QSignalSpy shown(display, &Mlt::GLWidget::frameDisplayed);
            int confirmed = 0;
            for (int request = 0; request < 100 && confirmed < 2; ++request) {
                const int before = shown.count();
                Mlt::Controller::singleton()->refreshConsumer(false);
                if (!shown.wait(100) && shown.count() == before)
                    continue;
                const SharedFrame last = shown.last().first().value<SharedFrame>();
                confirmed = last.get_position() == frame && m_dock->position() == frame
                    ? confirmed + 1
                    : 0;
            }
            if (confirmed >= 2)
                return true;
        }
        return false;
    }

    // A fresh content for V1 and A1 (A2 empty), zoom at kScale, scrolled to
    // the start, nothing selected, nothing to undo. An empty track holds
    // the model's one-frame placeholder.
    bool setTimeline(const QString& v1, const QString& a1 = QString())
    {
        const QString empty = QStringLiteral("_1");
        m_dock->setSelection({}, -1);
        // Straight in MLT, so out of the player's way as the commands are.
        Mlt::EngineCriticalSection::enter();
        const bool filled = setEntries(model(), kV1, v1.isEmpty() ? empty : v1)
            && setEntries(model(), kA1, a1.isEmpty() ? empty : a1)
            && setEntries(model(), kA2, empty);
        Mlt::EngineCriticalSection::leave();
        if (!filled)
            return false;
        model().setScaleFactor(kScale);
        tracksFlick()->setProperty("contentX", 0);
        tracksFlick()->setProperty("contentY", 0);
        root()->setProperty("snapping", true);
        root()->setProperty("ripple", false);
        undoStack().clear();
        // The view builds its clips from the model's reset.
        QCoreApplication::processEvents();
        return clipItem(kV1, 0) != nullptr || v1.isEmpty();
    }

private slots:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        LogCapture::instance();
        QVERIFY(m_media.isValid());
        TamselSettings::singleton().setTimelineShowWaveforms(true);
        TamselSettings::singleton().setTimelineShowThumbnails(true);
        TamselSettings::singleton().setPlayerGPU(false);
        Mlt::Controller::setFactory(&Mlt::GLWidget::create);
        m_dialogs = new ScriptedDialogService;
        m_window = &MainWindow::singleton();
        m_dock = m_window->findChild<TimelineDock*>();
        QVERIFY(m_dock);
        // The build's copy of the document: what the program loads from
        // its QML folder.
        m_dock->setQmlSource(QUrl::fromLocalFile(OrvantaTest::inBuildTree(ORVANTA_TIMELINE_QML)));
        m_window->resize(1400, 900);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_dock->show();
        m_dock->raise();
        m_view = m_dock->quickView();
        QVERIFY(m_view);
        QTRY_VERIFY2(m_dock->rootObject(),
                     qPrintable(documentErrors()));
        QVERIFY(m_view);
        QVERIFY2(m_view->errors().isEmpty(), qPrintable(m_view->errors().value(0).toString()));
        QVERIFY(m_view->height() >= 250);

        // V1, A1, A2: the window's new timeline without its upper video
        // track.
        // The new project's timeline, as the window makes it.
        QVERIFY(QMetaObject::invokeMethod(m_window, "createMultitrackModelIfNeeded"));
        QVERIFY(model().tractor());
        if (model().rowCount() == 4 && model().getTrackType(0) == TrackTypeVideo)
            model().removeTrack(0);
        QCOMPARE(model().rowCount(), 3);
        QCOMPARE(model().getTrackType(kV1), TrackTypeVideo);
        QCOMPARE(model().index(kV1, 0).data(MultitrackModel::NameRole).toString(), QStringLiteral("V1"));
        undoStack().clear();
    }

    void cleanupTestCase()
    {
        // The window asks nothing on the way out: the scripted dialogs
        // answer, and nothing is left to save.
        undoStack().clear();
        m_window->setWindowModified(false);
        delete m_window;
        delete m_dialogs;
    }

    // The document itself reports nothing: no script error, no binding
    // that cannot be assigned, no binding loop.
    void cleanup()
    {
        QStringList reports;
        for (const QString& message : LogCapture::instance()->messages())
            if (message.contains(QLatin1String("/qml/timeline/")))
                reports << message;
        LogCapture::instance()->clear();
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join('\n')));
    }

    // The gesture a person makes most: move a clip along its track, then
    // shorten it by its right edge; each step is one undo entry, and undo
    // takes both back.
    void dragMoveThenTrimThenUndo()
    {
        QVERIFY(setTimeline("A:0-99 _100 B:0-99"));
        QVERIFY(seek(0));

        const QPoint grab = pointAt(kV1, 50).toPoint();
        drag(grab, grab + QPoint(qRound(50 * kScale), 0));
        QCOMPARE(entries(model(), kV1), QStringLiteral("_50 A:0-99 _50 B:0-99"));
        QCOMPARE(undoStack().count(), 1);
        QCOMPARE(undoStack().text(0), QStringLiteral("Move clip"));
        // The view follows the model: the clip is drawn where it now is.
        QQuickItem* moved = clipItem(kV1, 1);
        QVERIFY(moved);
        QCOMPARE(moved->property("start").toInt(), 50);
        QCOMPARE(moved->x(), 50 * kScale);

        // The right edge, 10 frames to the left.
        const QPoint edge = (pointAt(kV1, 150) - QPointF(3, 0)).toPoint();
        drag(edge, edge - QPoint(qRound(10 * kScale), 0));
        QCOMPARE(entries(model(), kV1), QStringLiteral("_50 A:0-89 _60 B:0-99"));
        QCOMPARE(undoStack().count(), 2);
        QCOMPARE(undoStack().text(1), QStringLiteral("Trim clip out point"));
        QTRY_COMPARE(clipItem(kV1, 1)->width(), 90 * kScale);

        undoStack().undo();
        QCOMPARE(entries(model(), kV1), QStringLiteral("_50 A:0-99 _50 B:0-99"));
        undoStack().undo();
        QCOMPARE(entries(model(), kV1), QStringLiteral("A:0-99 _100 B:0-99"));
        QTRY_COMPARE(clipItem(kV1, 0)->x(), 0.0);
        VERIFY_TIMELINE(model());
    }

    // Edges snap to the clips of every track and to the playhead when they
    // come within the snap distance, and only while snapping is on.
    void gesturesSnap_data()
    {
        QTest::addColumn<QString>("v1");
        QTest::addColumn<QString>("a1");
        QTest::addColumn<int>("playhead");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("snapping");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("undoText");

        QTest::newRow("move: right edge onto the next clip")
            << "A:0-99 _100 B:0-99" << "" << 0 << "move" << 0 << 96 << true
            << "_100 A:0-99 B:0-99" << "Move clip";
        QTest::newRow("move: nothing near, no snap")
            << "A:0-99 _100 B:0-99" << "" << 0 << "move" << 0 << 30 << true
            << "_30 A:0-99 _70 B:0-99" << "Move clip";
        QTest::newRow("move: snapping off")
            << "A:0-99 _100 B:0-99" << "" << 0 << "move" << 0 << 96 << false
            << "_96 A:0-99 _4 B:0-99" << "Move clip";
        QTest::newRow("move: left edge onto the playhead")
            << "A:0-99 _200 B:0-99" << "" << 143 << "move" << 0 << 147 << true
            << "_143 A:0-99 _57 B:0-99" << "Move clip";
        QTest::newRow("out point onto the playhead")
            << "A:0-99 _100 B:0-99" << "" << 80 << "trimOut" << 0 << -18 << true
            << "A:0-79 _120 B:0-99" << "Trim clip out point";
        QTest::newRow("in point onto a clip of another track")
            << "_10 A:0-99 _100 B:0-99" << "C:0-59" << 0 << "trimIn" << 1 << 47 << true
            << "_60 A:50-99 _100 B:0-99" << "Trim clip in point";
    }

    void gesturesSnap()
    {
        QFETCH(QString, v1);
        QFETCH(QString, a1);
        QFETCH(int, playhead);
        QFETCH(QString, gesture);
        QFETCH(int, clip);
        QFETCH(int, frames);
        QFETCH(bool, snapping);
        QFETCH(QString, after);
        QFETCH(QString, undoText);

        QVERIFY(setTimeline(v1, a1));
        QVERIFY(seek(playhead));
        root()->setProperty("snapping", snapping);
        const int start = model().getStartPositionOfClip(kV1, clip);
        const int length = model().index(clip, 0, model().index(kV1, 0))
                               .data(MultitrackModel::DurationRole).toInt();
        QPoint from;
        if (gesture == QLatin1String("move"))
            from = pointAt(kV1, start + length / 2.0).toPoint();
        else if (gesture == QLatin1String("trimIn"))
            from = (pointAt(kV1, start) + QPointF(3, 0)).toPoint();
        else
            from = (pointAt(kV1, start + length) - QPointF(3, 0)).toPoint();
        drag(from, from + QPoint(qRound(frames * kScale), 0));

        QCOMPARE(entries(model(), kV1), after);
        QCOMPARE(undoStack().count(), 1);
        QCOMPARE(undoStack().text(0), undoText);
        undoStack().undo();
        QCOMPARE(entries(model(), kV1), v1);
        VERIFY_TIMELINE(model());
    }

    // A clip dragged down onto another track lands there, at the frame it
    // was dropped on.
    void dragToAnotherTrack()
    {
        QVERIFY(setTimeline("A:0-99", "C:0-59"));
        const QPoint grab = pointAt(kA1, 30).toPoint();
        const QPoint drop = pointAt(kA2, 30 + 20).toPoint();
        drag(grab, drop);
        QCOMPARE(entries(model(), kA1), QStringLiteral("_1"));
        QCOMPARE(entries(model(), kA2), QStringLiteral("_20 C:0-59"));
        QCOMPARE(undoStack().count(), 1);
        QCOMPARE(undoStack().text(0), QStringLiteral("Move clip"));
        undoStack().undo();
        QCOMPARE(entries(model(), kA1), QStringLiteral("C:0-59"));
        QCOMPARE(entries(model(), kA2), QStringLiteral("_1"));
        VERIFY_TIMELINE(model());
    }

    // With ripple on, an edge trim moves what follows on the track.
    void rippleTrim()
    {
        QVERIFY(setTimeline("A:0-99 _100 B:0-99"));
        root()->setProperty("ripple", true);
        const QPoint edge = (pointAt(kV1, 100) - QPointF(3, 0)).toPoint();
        drag(edge, edge - QPoint(qRound(10 * kScale), 0));
        QCOMPARE(entries(model(), kV1), QStringLiteral("A:0-89 _100 B:0-99"));
        QCOMPARE(undoStack().count(), 1);
        QCOMPARE(undoStack().text(0), QStringLiteral("Trim clip out point"));
        undoStack().undo();
        QCOMPARE(entries(model(), kV1), QStringLiteral("A:0-99 _100 B:0-99"));
        VERIFY_TIMELINE(model());
    }

    // A locked track keeps its clips: the gesture flashes the lock switch
    // and asks the dock for nothing.
    void lockedTrackRefusesGestures()
    {
        QVERIFY(setTimeline("A:0-99 _100 B:0-99"));
        model().setTrackLock(kV1, true);
        QTRY_VERIFY(trackHead(kV1)->property("locked").toBool());
        const int pulses = root()->property("pulseCount").toInt();

        const QPoint grab = pointAt(kV1, 50).toPoint();
        drag(grab, grab + QPoint(60, 0));
        const QPoint edge = (pointAt(kV1, 100) - QPointF(3, 0)).toPoint();
        drag(edge, edge - QPoint(40, 0));

        QCOMPARE(entries(model(), kV1), QStringLiteral("A:0-99 _100 B:0-99"));
        QCOMPARE(undoStack().count(), 0);
        QCOMPARE(root()->property("pulseCount").toInt(), pulses + 2);
        QCOMPARE(root()->property("pulsedTrack").toInt(), kV1);
        model().setTrackLock(kV1, false);
        VERIFY_TIMELINE(model());
    }

    // Clicking a clip selects it on its track and tells the window; the
    // clip is drawn selected. Clicking the empty track clears it.
    void clickSelects()
    {
        QVERIFY(setTimeline("A:0-99 _100 B:0-99", "C:0-59"));
        QSignalSpy clicked(m_dock, SIGNAL(clipClicked()));
        click(pointAt(kA1, 30).toPoint());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(model().selection().selectedTrack, kA1);
        QCOMPARE(model().selection().selectedClip, 0);
        QCOMPARE(root()->property("currentTrack").toInt(), kA1);
        QTRY_VERIFY(clipItem(kA1, 0)->property("selected").toBool());
        QVERIFY(!clipItem(kV1, 0)->property("selected").toBool());

        click(pointAt(kV1, 250).toPoint());
        QCOMPARE(model().selection().selectedTrack, kV1);
        QCOMPARE(model().selection().selectedClip, 2);

        click(pointAt(kV1, 150).toPoint()); // the gap
        QCOMPARE(model().selection().selectedClip, -1);
        QTRY_VERIFY(!clipItem(kV1, 2)->property("selected").toBool());
        QCOMPARE(undoStack().count(), 0);
    }

    // A double click on a clip selects it and asks for its editing panel
    // (a text template's words), once; it edits nothing.
    void doubleClickAsksForTheClipsPanel()
    {
        QVERIFY(setTimeline("A:0-99 _100 B:0-99", "C:0-59"));
        QSignalSpy edit(m_dock, &TimelineDock::clipEditRequested);
        QTest::mouseDClick(m_view, Qt::LeftButton, Qt::NoModifier, pointAt(kV1, 250).toPoint());
        QCoreApplication::processEvents();
        QCOMPARE(edit.count(), 1);
        QCOMPARE(model().selection().selectedTrack, kV1);
        QCOMPARE(model().selection().selectedClip, 2);
        QCOMPARE(undoStack().count(), 0);
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::BasicChecks);
    }

    void clipMenuFilters_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("Size and Position") << "Size and Position" << QByteArray("addPositionAndSize");
        QTest::newRow("Rotate") << "Rotate" << QByteArray("addRotate");
        QTest::newRow("Crop") << "Crop" << QByteArray("addCrop");
        QTest::newRow("Fade In Video") << "Fade In Video" << QByteArray("addFadeInVideo");
        QTest::newRow("Fade Out Video") << "Fade Out Video" << QByteArray("addFadeOutVideo");
        QTest::newRow("Fade In Audio") << "Fade In Audio" << QByteArray("addFadeInAudio");
        QTest::newRow("Fade Out Audio") << "Fade Out Audio" << QByteArray("addFadeOutAudio");
        QTest::newRow("Volume") << "Volume" << QByteArray("addVolume");
        QTest::newRow("Text") << "Text" << QByteArray("addText");
    }

    // The clip menu's filters: the right press selects the clip and each
    // item asks for its filter for that clip.
    void clipMenuFilters()
    {
        QFETCH(QString, item);
        QFETCH(QByteArray, request);
        QVERIFY(setTimeline("A:0-99 _100 B:0-99", "C:0-59"));
        const QPoint at = pointAt(kV1, 250).toPoint();
        QTest::mousePress(m_view, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(m_view, Qt::RightButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        QCOMPARE(model().selection().selectedTrack, kV1);
        QCOMPARE(model().selection().selectedClip, 2);
        QObject* menu = root()->findChild<QObject*>(QStringLiteral("quickFilterMenu"));
        QVERIFY(menu);
        QObject* menuItem = nullptr;
        const int count = menu->property("count").toInt();
        QCOMPARE(count, 9);
        for (int i = 0; i < count; ++i) {
            QQuickItem* candidate = nullptr;
            QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, candidate),
                                              Q_ARG(int, i)));
            if (candidate && candidate->property("text").toString() == item)
                menuItem = candidate;
        }
        QVERIFY(menuItem);
        QSignalSpy asked(m_dock, ("2" + request + "()").constData());
        QSignalSpy added(m_dock, SIGNAL(filterAdded()));
        QVERIFY(QMetaObject::invokeMethod(menuItem, "triggered"));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(added.count(), 1);
        QMetaObject::invokeMethod(root()->findChild<QObject*>(QStringLiteral("clipMenu")), "close");
    }

    // The header switches go through the dock's undoable track commands.
    void headerSwitches_data()
    {
        QTest::addColumn<int>("track");
        QTest::addColumn<QString>("switchName");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("undoText");

        QTest::newRow("mute A1") << kA1 << "muteSwitch" << int(MultitrackModel::MuteRole)
                                 << "Toggle track mute";
        QTest::newRow("hide V1") << kV1 << "hideSwitch" << int(MultitrackModel::HiddenRole)
                                 << "Toggle track hidden";
        QTest::newRow("lock A2") << kA2 << "lockSwitch" << int(MultitrackModel::LockedRole)
                                 << "Lock track";
    }

    void headerSwitches()
    {
        QFETCH(int, track);
        QFETCH(QString, switchName);
        QFETCH(int, role);
        QFETCH(QString, undoText);

        QVERIFY(setTimeline("A:0-99"));
        QQuickItem* head = trackHead(track);
        QVERIFY(head);
        QQuickItem* button = head->findChild<QQuickItem*>(switchName);
        QVERIFY(button);
        QVERIFY(button->isVisible());
        const QModelIndex index = model().index(track, 0);
        const QVariant before = index.data(role);

        const QPointF centre = button->mapToItem(nullptr, QPointF(button->width() / 2, button->height() / 2));
        click(centre.toPoint());
        QCOMPARE(undoStack().count(), 1);
        QCOMPARE(undoStack().text(0), undoText);
        QVERIFY(index.data(role) != before);
        QTRY_VERIFY(button->property("checked").toBool());

        undoStack().undo();
        QCOMPARE(index.data(role), before);
        QTRY_VERIFY(!button->property("checked").toBool());
        VERIFY_TIMELINE(model());
    }

    // Keys and the wheel zoom; the wheel with Ctrl keeps the frame under
    // the mouse in place; a long timeline gets a horizontal scroll bar.
    void zoomAndScroll()
    {
        QVERIFY(setTimeline("A:0-999 B:0-999 C:0-999"));
        QQuickItem* bar = root()->findChild<QQuickItem*>(QStringLiteral("horizontalScrollBar"));
        QVERIFY(bar);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        m_view->setFocus();
        root()->forceActiveFocus();
        QTRY_VERIFY(root()->hasActiveFocus());

        QTest::keyClick(m_view, Qt::Key_Plus);
        QCOMPARE(scale(), kScale * 1.25);
        QTest::keyClick(m_view, Qt::Key_Minus);
        QCOMPARE(scale(), kScale);
        QTest::keyClick(m_view, Qt::Key_0);
        QCOMPARE(scale(), 1.01);
        QTRY_VERIFY(bar->property("size").toDouble() < 1.0);
        QCOMPARE(bar->property("policy").toInt(), 2); // always on

        // The frame under the mouse stays under it.
        const QPoint at = pointAt(kV1, 400).toPoint();
        wheel(at, 120, Qt::ControlModifier);
        QCOMPARE(scale(), 1.01 * 1.25);
        // Unless the view had to clamp at its left edge, which leaves no
        // room to keep the frame in place.
        if (itemProperty(tracksFlick(), "contentX").toDouble() > 0.5)
            QVERIFY2(qAbs(pointAt(kV1, 400).x() - at.x()) < 1.0,
                     qPrintable(QStringLiteral("%1 vs %2").arg(pointAt(kV1, 400).x()).arg(at.x())));

        // Shift with the wheel scrolls sideways; so does the scroll bar.
        const double x = itemProperty(tracksFlick(), "contentX").toDouble();
        wheel(at, -240, Qt::ShiftModifier);
        QVERIFY(itemProperty(tracksFlick(), "contentX").toDouble() > x);
        QVERIFY(bar->property("position").toDouble() > 0.0);

        // The window's zoom actions reach the same zoom through the dock.
        m_dock->zoomOut();
        QCOMPARE(scale(), 1.01);
        QCOMPARE(undoStack().count(), 0);
    }

    // A click on the ruler asks for that frame; the playhead is drawn
    // where the player then is.
    void rulerSeeks()
    {
        QVERIFY(setTimeline("A:0-499"));
        QVERIFY(seek(0));
        QSignalSpy seeked(m_dock, SIGNAL(seeked(int)));
        QPointF at = pointAt(kV1, 40);
        at.setY(itemProperty(root(), "toolBarHeight").toDouble() + 10);
        click(at.toPoint());
        QCOMPARE(seeked.count(), 1);
        QCOMPARE(seeked.first().first().toInt(), 40);
        QVERIFY(seek(40));
        QQuickItem* playhead = root()->findChild<QQuickItem*>(QStringLiteral("playhead"));
        QVERIFY(playhead);
        QTRY_COMPARE(playhead->x(), 40 * kScale);
        QCOMPARE(undoStack().count(), 0);
    }

    // What a person sees: three tracks, clips with names and thumbnails, a
    // waveform and the playhead. The picture is saved for a look
    // (ORVANTA_SCREENSHOT_DIR keeps a copy).
    void screenshot()
    {
        const QString video = OrvantaTest::Media::colourBarsVideo(m_media.path(), "bars.avi", 4.0);
        QVERIFY(!video.isEmpty());
        // A tone that swells and fades twice, so the waveform has a shape.
        const QString tone = m_media.filePath("tone.wav");
        QCOMPARE(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f",
                                              "lavfi", "-i",
                                              "aevalsrc=0.9*sin(440*2*PI*t)*abs(sin(PI*t/2)):s=48000:d=6",
                                              "-c:a", "pcm_s16le", tone}),
                 0);

        QVERIFY(setTimeline("", ""));
        Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        Mlt::Producer bars(profile, video.toUtf8().constData());
        Mlt::Producer sound(profile, tone.toUtf8().constData());
        std::unique_ptr<Mlt::Producer> colour(colourClip("Title", 60));
        QVERIFY(bars.is_valid() && sound.is_valid());
        // Straight into the tracks, out of the player's way, and shown as a
        // load shows them.
        auto fill = [this](int row, const QList<std::tuple<Mlt::Producer*, int, int>>& clips) {
            const std::unique_ptr<Mlt::Playlist> playlist = model().trackPlaylist(row);
            playlist->clear();
            for (const auto& clip : clips)
                playlist->append(*std::get<0>(clip), std::get<1>(clip), std::get<2>(clip));
        };
        Mlt::EngineCriticalSection::enter();
        fill(kV1, {{&bars, 0, 99}, {&bars, 10, 79}});
        fill(kA1, {{&sound, 0, 149}});
        fill(kA2, {{colour.get(), 0, 59}});
        // A cross-fade between the two video clips.
        const std::unique_ptr<Mlt::Playlist> v1 = model().trackPlaylist(kV1);
        const bool mixed = makeTransition(*v1, 0, 12);
        model().reload();
        model().adjustBackgroundDuration();
        Mlt::EngineCriticalSection::leave();
        QVERIFY(mixed);
        QCOMPARE(entries(model(), kV1).count(QLatin1Char('~')), 1);
        model().setScaleFactor(4.0);
        undoStack().clear();
        QVERIFY(seek(120));
        m_dock->setSelection({2}, kV1);

        // The waveform arrives from the audio levels task, the thumbnails
        // from the image provider's thread.
        const QModelIndex toneClip = model().index(0, 0, model().index(kA1, 0));
        QTRY_VERIFY_WITH_TIMEOUT(toneClip.data(MultitrackModel::AudioLevelsRole).isValid(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                const QList<QQuickItem*> images = findItems(root(), [](QQuickItem* item) {
                    return item->property("source").toString().startsWith("image://thumbnail/")
                        && item->isVisible();
                });
                for (QQuickItem* image : images)
                    if (image->property("status").toInt() != 1) // Image.Ready
                        return false;
                return images.size() >= 3;
            }(),
            20000);

        // Grabbing renders the view as it stands, images included.
        const QImage shot = m_view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!shot.isNull());
        const QString path = QDir(m_media.path()).filePath("timeline.png");
        QVERIFY(shot.save(path));
        const QString keep = qEnvironmentVariable("ORVANTA_SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QVERIFY(shot.save(QDir(keep).filePath("timeline.png")));
        }

        QVERIFY(distinctColours(shot, shot.rect()) > 100);
        // Clips of the video track, a selected one, the playhead line, the
        // waveform's fill.
        QVERIFY(countColour(shot, QColor("#3a6aa8")) > 500);
        QVERIFY(countColour(shot, QColor("#3a6aa8").lighter(135)) > 500);
        QVERIFY(countColour(shot, QColor("#ff3030")) > 50);
        QVERIFY(countColour(shot, QColor("#3a8a5c").lighter(160)) > 500);
        // A thumbnail of the colour bars at the first clip's start.
        const QPoint thumb = pointAt(kV1, 0).toPoint() + QPoint(4, -10);
        QVERIFY(distinctColours(shot, QRect(thumb, QSize(40, 20))) > 8);
    }
};

ORVANTA_TEST_MAIN(TestTimelineQml)
#include "tst_timelineqml.moc"
