// The timeline dock's hosting of its document, its playhead, the selection
// and current track, edit navigation and the clip-relative positions the
// filter panels use.

#include "dockfixture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"
#include "trackchangewatch.h"

#include "lanvoe.h"
#include "multitrackmodel.h"
#include "sharedframe.h"
#include "timelinedock.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QtTest>

#include <climits>

namespace {

// What a listener of selected() saw during the signal.
struct Announcement
{
    // The values are copied while the signal runs, because the dock puts the producer's in and out
    // points back afterwards. The defaults are those of an announcement without a producer.
    bool isNull = true;
    int in = 0;
    int out = 0;
    int filterIn = 0;
    int filterOut = 0;
    int multitrackItem = 0;
    int type = 0;
    // Kept only to compare identity with another producer's service. It is not followed, so it
    // does not matter if the service is gone by then.
    mlt_service service = nullptr;
};

QVariant callRoot(QQuickItem* root, const char* function, const QVariant& a = QVariant(),
                  const QVariant& b = QVariant())
{
    // Functions in a QML document without type annotations take and return QVariant, so arguments
    // and result are passed as such. An invalid variant means the argument was not given; a second
    // argument without a first is therefore dropped. If the call fails, the result stays invalid.
    QVariant result;
    if (!a.isValid())
        QMetaObject::invokeMethod(root, function, Q_RETURN_ARG(QVariant, result));
    else if (!b.isValid())
        QMetaObject::invokeMethod(root, function, Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, a));
    else
        QMetaObject::invokeMethod(root, function, Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, a), Q_ARG(QVariant, b));
    return result;
}

// A frame whose position is the given one.
SharedFrame frameAt(int position)
{
    // A plain colour needs no media file, and seeking first gives the frame its position. The
    // caller owns the frame that get_frame returns, hence the scoped pointer.
    Mlt::Producer producer(TimelineFixture::profile(), "color:#000000");
    producer.seek(position);
    QScopedPointer<Mlt::Frame> frame(producer.get_frame());
    return SharedFrame(*frame);
}

} // namespace

// The fixture and its dock live through the whole run, so tests that change the document source, a
// setting or the open timeline put them back before they end.
class TestTimelineDock : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<DockFixture> f;
    QList<Announcement> announcements;

    TimelineDock& dock() { return f->dock(); }
    MultitrackModel& model() { return f->model(); }

    void record(Mlt::Producer* producer)
    {
        // A null producer is a valid announcement: nothing to show. The "_orvanta:" properties
        // read as 0 when they are not set, so 0 in multitrackItem means the producer was not
        // marked as an item of the timeline.
        Announcement a;
        a.isNull = !producer;
        if (producer) {
            a.in = producer->get_in();
            a.out = producer->get_out();
            a.filterIn = producer->get_int("_orvanta:filter_in");
            a.filterOut = producer->get_int("_orvanta:filter_out");
            a.multitrackItem = producer->get_int("_orvanta:multitrack-item");
            a.type = producer->type();
            a.service = producer->get_service();
        }
        announcements << a;
    }

private slots:
    void initTestCase()
    {
        f.reset(new DockFixture);
        QVERIFY2(f->root(), "the recording document did not load");
        // Connected once for the whole run. A connection by member pointer does not need a
        // declared slot, so record can stay out of the private slots, where Qt Test looks for test
        // functions.
        connect(&dock(), &TimelineDock::selected, this, &TestTimelineDock::record);
    }

    void cleanupTestCase() { f.reset(); }

    // Qt Test runs this before each test function and each data row. Tests that need an exact
    // number of announcements clear the list again after f->reset, so that nothing announced
    // during the setup is counted.
    void init() { announcements.clear(); }

    // The dock gives its document the dock, the model and the common
    // objects, the thumbnail images and the model's QML type.
    void hostsTheDocument()
    {
        QVERIFY(f->reset({"", "A:0-99", "", ""}));
        QCOMPARE(dock().widget(), dock().quickView());
        QCOMPARE(dock().windowTitle(), QString("Timeline"));
        QCOMPARE(dock().objectName(), QString("TimelineDock"));
        QCOMPARE(dock().minimumHeight(), 251);
        QQmlContext* context = dock().quickView()->rootContext();
        QCOMPARE(context->contextProperty("timeline").value<QObject*>(), &dock());
        QCOMPARE(context->contextProperty("multitrack").value<QObject*>(), &model());
        QVERIFY(context->contextProperty("view").value<QObject*>());
        // The context was read from C++ above. This asks the document itself, which must see its
        // five names as objects.
        QCOMPARE(callRoot(f->root(), "contextNames").toString(),
                 QString("object,object,object,object,object"));
        QVERIFY(Lanvoe::sharedEngine()->imageProvider("thumbnail"));
        // The document reads the model's enum through the registered type.
        QCOMPARE(f->root()->property("blankRole").toInt(), int(MultitrackModel::BlankRole));
        QCOMPARE(dock().quickView()->resizeMode(), QQuickWidget::SizeRootObjectToView);
        QVERIFY(context->contextProperty("currentFilter").value<QObject*>() == nullptr);
        QObject marker;
        dock().setExtraQmlContextProperty("mainwindow", &marker);
        QCOMPARE(context->contextProperty("mainwindow").value<QObject*>(), &marker);
        // The marker is a local object, so the property is put back to null before the marker goes
        // out of scope.
        dock().setExtraQmlContextProperty("mainwindow", nullptr);
    }

    // Zoom, the lock pulse and the whole-timeline selection reach the
    // document's functions; its signals come out of the dock.
    void relaysToAndFromTheRoot()
    {
        QVERIFY(f->reset({"", "A:0-99", "", ""}));
        QQuickItem* root = f->root();
        // Two steps in and one out give different counts, so crossed connections between the two
        // would show.
        dock().zoomIn();
        dock().zoomIn();
        dock().zoomOut();
        dock().resetZoom();
        QCOMPARE(root->property("zoomInCount").toInt(), 2);
        QCOMPARE(root->property("zoomOutCount").toInt(), 1);
        QCOMPARE(root->property("resetZoomCount").toInt(), 1);

        QSignalSpy messages(&dock(), &TimelineDock::showStatusMessage);
        dock().pulseLockButtonOnTrack(2);
        QCOMPARE(f->pulsedTrack(), 2);
        QCOMPARE(f->pulseCount(), 1);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QString("This track is locked"));

        QSignalSpy clicked(&dock(), &TimelineDock::clipClicked);
        QSignalSpy trackChanged(&dock(), &TimelineDock::currentTrackChanged);
        // Invoking a signal by name emits it, just as the document would.
        QMetaObject::invokeMethod(root, "clipClicked");
        QCOMPARE(clicked.count(), 1);
        root->setProperty("currentTrack", 3);
        QCOMPARE(trackChanged.count(), 1);
        QCOMPARE(dock().currentTrack(), 3);
        // The dock writes the track to the root, and the root's change signal comes back through
        // the dock. The count goes from 1 to 2 and not to 3, so the change is announced once.
        dock().setCurrentTrack(0);
        QCOMPARE(root->property("currentTrack").toInt(), 0);
        QCOMPARE(trackChanged.count(), 2);
    }

    // A forced load replaces the root object, keeps the current track and
    // connects the new root's signals once.
    void reloadReplacesTheRoot()
    {
        QVERIFY(f->reset({"", "A:0-99", "", ""}));
        f->root()->setProperty("currentTrack", 2);
        // A dynamic property marks this root object. A newly created root does not have it, which
        // tells a real reload from a document that was kept, even though both have a root.
        f->root()->setProperty("oldRoot", true);
        dock().load(true);
        QVERIFY(f->root());
        QVERIFY(!f->root()->property("oldRoot").isValid());
        QCOMPARE(dock().currentTrack(), 2);
        // One click must give one signal. Two would mean that connections had piled up during the
        // reload.
        QSignalSpy clicked(&dock(), &TimelineDock::clipClicked);
        QMetaObject::invokeMethod(f->root(), "clipClicked");
        QCOMPARE(clicked.count(), 1);
        // A load that is not forced keeps the document.
        f->root()->setProperty("oldRoot", true);
        dock().load(false);
        QVERIFY(f->root()->property("oldRoot").toBool());
    }

    // Coming into view makes the document anew; going out of view, as when
    // the window closes, leaves the document and the model as they are.
    void visibility()
    {
        QVERIFY(f->reset({"", "A:0-99", "", ""}));
        TamselSettings::singleton().setTimelineShowWaveforms(true);
        dock().show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock()));
        QVERIFY(f->root());
        f->root()->setProperty("oldRoot", true);
        // The spy starts after the first show, so it counts only the model resets that hiding
        // causes.
        QSignalSpy resets(&model(), &QAbstractItemModel::modelReset);
        dock().hide();
        QCOMPARE(resets.count(), 0);
        QVERIFY(f->root()->property("oldRoot").toBool());
        dock().show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock()));
        // The mark is gone after the second show, so the root is a new object, while hiding alone
        // left the marked one in place.
        QVERIFY(!f->root()->property("oldRoot").isValid());
        dock().hide();
        // The settings object is a singleton shared by all tests, so the waveforms are turned off
        // again.
        TamselSettings::singleton().setTimelineShowWaveforms(false);
        VERIFY_TIMELINE(model());
    }

    // Without a document the relays do nothing, the selection reads empty,
    // and the dock keeps the current track for the next document.
    void withoutADocument()
    {
        QVERIFY(f->reset({"", "A:0-99", "", ""}));
        dock().setSelection({0}, DockFixture::V1);
        // A document that does not exist makes the forced load end without a root object. The
        // selection set just before must then read as empty, although the clip is still on the
        // timeline.
        dock().setQmlSource(QUrl::fromLocalFile(QDir::temp().filePath("no-such-timeline.qml")));
        dock().load(true);
        QVERIFY(!f->root());
        QVERIFY(dock().selection().isEmpty());
        QSignalSpy trackChanged(&dock(), &TimelineDock::currentTrackChanged);
        dock().setCurrentTrack(3);
        QCOMPARE(dock().currentTrack(), 3);
        QCOMPARE(trackChanged.count(), 1);
        // The range check works without a document as well: of four tracks, 9 is past the last and
        // reads as 0. Track 3 is set again below because the next document must take it over.
        dock().setCurrentTrack(9);
        QCOMPARE(dock().currentTrack(), 0);
        dock().setCurrentTrack(3);
        dock().zoomIn();
        dock().selectMultitrack();
        QSignalSpy messages(&dock(), &TimelineDock::showStatusMessage);
        // The status message does not depend on the document: it is shown once although there is
        // no button to pulse.
        dock().pulseLockButtonOnTrack(1);
        QCOMPARE(messages.count(), 1);

        // The working document comes back here, both to check that track 3 reaches its root and
        // because the later tests share the same dock.
        dock().setQmlSource(QUrl(QStringLiteral("qrc:/timelinedocktest/timeline.qml")));
        dock().load(true);
        QVERIFY(f->root());
        QCOMPARE(f->root()->property("currentTrack").toInt(), 3);
        VERIFY_TIMELINE(model());
    }

    void setPosition_data()
    {
        // In the seeked column, -1 means that no seek is requested. Inside the timeline the dock
        // only asks the player and keeps its own position at 0. From the end on it moves by
        // itself, to 100, one frame past the last; 150 is brought back to the same place.
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("seeked");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("changes");
        // The timeline is 100 frames long and the playhead at 0.
        QTest::newRow("negative counts as 0") << -5 << 0 << 0 << 0;
        QTest::newRow("inside: the player is asked") << 50 << 50 << 0 << 0;
        QTest::newRow("last frame") << 99 << 99 << 0 << 0;
        QTest::newRow("at the end: stops there") << 100 << -1 << 100 << 1;
        QTest::newRow("past the end") << 150 << -1 << 100 << 1;
    }

    void setPosition()
    {
        QFETCH(int, request);
        QFETCH(int, seeked);
        QFETCH(int, position);
        QFETCH(int, changes);
        QVERIFY(f->reset({"", "A:0-99", "", ""}));
        QSignalSpy seeks(&dock(), &TimelineDock::seeked);
        QSignalSpy changed(&dock(), &TimelineDock::positionChanged);
        dock().setPosition(request);
        QCOMPARE(seeks.count(), seeked < 0 ? 0 : 1);
        if (seeked >= 0)
            QCOMPARE(seeks.at(0).at(0).toInt(), seeked);
        // For a position inside the timeline this is still the old value, because nothing here
        // answers the seek. Code that needs the new position has to wait for onSeeked or a shown
        // frame.
        QCOMPARE(dock().position(), position);
        QCOMPARE(changed.count(), changes);
        // The player's report moves the playhead.
        dock().onSeeked(42);
        QCOMPARE(dock().position(), 42);
    }

    // The filter panels put keyframes at the playhead's position inside the
    // selected clip: it follows the playhead, and nothing is told without a
    // selected clip.
    void keyframePositionFollowsPlayhead()
    {
        // B covers frames 50 to 99 of the timeline and starts at frame 10 of its media. The
        // positions expected below count from B's start on the timeline, without its in point: 70
        // gives 20 and not 30, and 55 gives 5.
        QVERIFY(f->reset({"", "A:0-49 B:10-59", "", ""}));
        QSignalSpy clipPositions(&dock(), &TimelineDock::positionChangedForKeyFrame);
        dock().onSeeked(70);
        QCOMPARE(clipPositions.count(), 0);
        dock().setSelection({1}, DockFixture::V1);
        dock().onSeeked(70);
        // (The first frame after a selection is not the playhead's.)
        dock().onShowFrame(frameAt(54));
        dock().onShowFrame(frameAt(55));
        QCOMPARE(clipPositions.count(), 2);
        QCOMPARE(clipPositions.at(0).at(0).toInt(), 20);
        QCOMPARE(clipPositions.at(1).at(0).toInt(), 5);
    }

    void setPositionWithoutTimeline()
    {
        QVERIFY(f->reset({"", "A:0-99", "", ""}));
        f->showNothing();
        model().close();
        QSignalSpy seeks(&dock(), &TimelineDock::seeked);
        QSignalSpy changed(&dock(), &TimelineDock::positionChanged);
        dock().setPosition(10);
        // Even the negative request, which counts as 0 on an open timeline, brings no signal when
        // there is none.
        dock().setPosition(-1);
        QCOMPARE(seeks.count(), 0);
        QCOMPARE(changed.count(), 0);
        // Opens a timeline again, so the shared fixture is not left without one.
        QVERIFY(f->reset({"", "A:0-99", "", ""}));
    }

    // The playhead follows the frames the player shows of the timeline,
    // except the first one after a clip was selected and frames past the
    // end; a source clip in the player moves nothing.
    void followsShownFrames()
    {
        QVERIFY(f->reset({"", "A:0-99", "", ""}));
        // The first frame after an earlier selection is skipped.
        dock().onShowFrame(frameAt(1));
        dock().onShowFrame(frameAt(30));
        QCOMPARE(dock().position(), 30);
        dock().setSelection({0}, DockFixture::V1);
        dock().onShowFrame(frameAt(40));
        QCOMPARE(dock().position(), 30);
        dock().onShowFrame(frameAt(41));
        QCOMPARE(dock().position(), 41);
        // The last frame is 99, so 100 is past the end and ignored. setPosition(100) is different:
        // it does move the playhead there.
        dock().onShowFrame(frameAt(100));
        QCOMPARE(dock().position(), 41);

        f->showClip(TimelineFixture::colourClip("S"));
        dock().onShowFrame(frameAt(20));
        // A seek reported while the player shows a source clip belongs to that clip, so the
        // playhead stays at 41 just as it does for the shown frame.
        dock().onSeeked(25);
        QCOMPARE(dock().position(), 41);
        // Time codes are the project's whatever the player shows.
        const QString timecode = dock().timecode(25);
        QVERIFY(!timecode.isEmpty());
        f->showNothing();
        QCOMPARE(dock().timecode(25), timecode);
        f->showTimeline();
        QCOMPARE(dock().timecode(25), timecode);
    }

    // Choosing a clip in the document announces its producer once, with
    // the clip's points and the timeline marks; afterwards the producer
    // spans its whole media again.
    void selectingAClipAnnouncesItOnce()
    {
        QVERIFY(f->reset({"", "A:100-199 B:300-349", "", ""}));
        // Setting up the timeline may announce something too; from here on only the click counts.
        announcements.clear();
        QSignalSpy clicked(&dock(), &TimelineDock::clipClicked);
        QSignalSpy changed(&dock(), &TimelineDock::selectionChanged);
        callRoot(f->root(), "clickClip", DockFixture::V1, 1);
        QCOMPARE(announcements.size(), 1);
        const Announcement a = announcements.first();
        QVERIFY(!a.isNull);
        // During the signal the producer has the clip's own points, 300 to 349, and the filter
        // marks carry the same range. A listener has to read them there and then.
        QCOMPARE(a.in, 300);
        QCOMPARE(a.out, 349);
        QCOMPARE(a.filterIn, 300);
        QCOMPARE(a.filterOut, 349);
        QCOMPARE(a.multitrackItem, 1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(dock().selection(), QList<int>({1}));
        QCOMPARE(dock().selectedTrackIndex(), DockFixture::V1);
        QVERIFY(dock().isAClipSelected());
        QVERIFY(!dock().isMultitrackSelected());
        QCOMPARE(dock().currentTrack(), DockFixture::V1);

        Mlt::Producer* selected = dock().selectedProducer();
        QVERIFY(selected);
        // It is the same service that was announced, not another one. Its points now span 0 to
        // 999, which is why record copies the numbers instead of keeping the producer.
        QCOMPARE(selected->get_service(), a.service);
        QCOMPARE(selected->get_in(), 0);
        QCOMPARE(selected->get_out(), 999);

        // The same selection again changes nothing; announcing it again
        // does.
        dock().setSelection({1}, DockFixture::V1);
        QCOMPARE(announcements.size(), 1);
        QCOMPARE(changed.count(), 1);
        // The clip's points were taken off the producer after the first signal. The in point of
        // 300 below shows that they are put on again for each announcement.
        dock().emitSelectedFromSelection();
        QCOMPARE(announcements.size(), 2);
        QCOMPARE(announcements.last().in, 300);
        VERIFY_TIMELINE(model());
    }

    // A selection without a track announces nothing to show; a write of
    // the selection property from the document has no track.
    void selectionWithoutTrack()
    {
        QVERIFY(f->reset({"", "A:0-99 B:0-99 C:0-99 D:0-99", "", ""}));
        announcements.clear();
        // Without a track a clip index names nothing, so one null announcement is made although
        // four clips exist.
        dock().setSelection({3});
        QCOMPARE(dock().selectedTrackIndex(), -1);
        QCOMPARE(announcements.size(), 1);
        QVERIFY(announcements.first().isNull);
        callRoot(f->root(), "writeSelection", 2);
        // The write from the document keeps the clip index and leaves the track at -1, so code
        // that reads the selection has to check the track before it looks up the clip.
        QCOMPARE(model().selection().selectedClip, 2);
        QCOMPARE(model().selection().selectedTrack, -1);
        QCOMPARE(dock().selection(), QList<int>({2}));
    }

    // Selecting a clip shows its points on the clip's media producer, which
    // the cuts on the tracks share: a change the render threads of the
    // playing timeline must not see half done.
    void selectingAClipOfThePlayingTimelineWaitsForTheRenderThreads()
    {
        // The clip A is cut twice, at frames 0 to 99 on V2 and 20 to 69 on V1. Going from one to
        // the other therefore changes the points on one shared media producer. On V2 the blank is
        // entry 0, A is 1 and B is 2.
        QVERIFY(f->reset({"_10 A:0-99 B:0-49", "A:20-69", "", ""}));
        Mlt::Controller* engine = Mlt::Controller::singleton();
        engine->play();
        // Playback starts on other threads. Without this wait the loop could be over before any
        // frame is rendered, and the test would prove nothing.
        QTRY_VERIFY(engine->consumer() && !engine->consumer()->is_stopped());
        TrackChangeWatch watch;
        // The watch is tied to this tractor, so it has to be set up after f->reset has built the
        // timeline and before the first selection.
        watch.watch(model().tractor());
        for (int i = 0; i < 3; ++i) {
            dock().setSelection({1}, DockFixture::V2);
            dock().setSelection({0}, DockFixture::V1);
            dock().setSelection({2}, DockFixture::V2);
        }
        // Makes sure that the selections really announced something. Otherwise zero violations
        // could simply mean that nothing was changed.
        QCOMPARE(announcements.size() > 0, true);
        QCOMPARE(watch.violations(), 0);
        // Stops playback before the timeline is checked and before the next test replaces it.
        engine->pause();
        VERIFY_TIMELINE(model());
    }

    // A selected blank announces nothing to show and nothing keeps its
    // producer, which lives and dies with its timeline's track.
    void selectingABlankKeepsNoProducer()
    {
        QVERIFY(f->reset({"_50 B:0-99", "", "", ""}));
        // B is selected first so that the dock holds a producer. Only then can the change to the
        // blank show what becomes of it.
        dock().setSelection({1}, DockFixture::V2);
        QVERIFY(dock().selectedProducer());
        announcements.clear();
        dock().setSelection({0}, DockFixture::V2);
        QCOMPARE(dock().selection(), QList<int>({0}));
        QCOMPARE(announcements.size(), 1);
        QVERIFY(announcements.first().isNull);
        Mlt::Producer* held = dock().selectedProducer();
        // Either outcome is accepted, no producer or one that is not a blank. What must not happen
        // is that the dock holds the blank, because the next f->reset would leave it with a
        // producer of a track that is gone.
        QVERIFY(!held || !held->is_blank());

        // The timeline goes; choosing in the next one lets the earlier
        // selection go without touching freed memory.
        QVERIFY(f->reset({"", "A:0-99", "", ""}));
        announcements.clear();
        dock().setSelection({0}, DockFixture::V1);
        QCOMPARE(announcements.size(), 1);
        QVERIFY(!announcements.first().isNull);
        VERIFY_TIMELINE(model());
    }

    void currentTrackIsKeptInRange_data()
    {
        // Four tracks allow 0 to 3. A larger value reads as 0 and is corrected in the document
        // too, so dock and document agree afterwards. The value -1, no current track, is left
        // alone on both sides.
        QTest::addColumn<int>("rootValue");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("rootAfter");
        QTest::newRow("inside") << 3 << 3 << 3;
        QTest::newRow("past the tracks") << 7 << 0 << 0;
        QTest::newRow("just past") << 4 << 0 << 0;
        QTest::newRow("none") << -1 << -1 << -1;
    }

    void currentTrackIsKeptInRange()
    {
        QFETCH(int, rootValue);
        QFETCH(int, read);
        QFETCH(int, rootAfter);
        QVERIFY(f->reset({"", "", "", ""}));
        f->root()->setProperty("currentTrack", rootValue);
        QCOMPARE(dock().currentTrack(), read);
        QCOMPARE(f->root()->property("currentTrack").toInt(), rootAfter);
    }

    void selectTrack_data()
    {
        // The current track after f->reset is 1. Adding 1 gives 2 and -1 gives 0; -5 and 10 would
        // give -4 and 11, which stop at the first track, 0, and the last, 3.
        QTest::addColumn<int>("by");
        QTest::addColumn<int>("track");
        QTest::newRow("down one") << 1 << 2;
        QTest::newRow("up one") << -1 << 0;
        QTest::newRow("up past the top") << -5 << 0;
        QTest::newRow("down past the bottom") << 10 << 3;
    }

    void selectTrack()
    {
        QFETCH(int, by);
        QFETCH(int, track);
        QVERIFY(f->reset({"", "", "", ""}));
        dock().selectTrack(by);
        QCOMPARE(dock().currentTrack(), track);
    }

    void chooseClipAtPosition_data()
    {
        // A given track of -1 means that none is given. The search tries the given track, then the
        // current one, then the others in row order, and passes over locked tracks and blanks.
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("locked");
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("clip");
        // V2 "_50 B:0-99", V1 (current) "A:0-29", A1 "C:0-199", A2 empty.
        QTest::newRow("given track") << 0 << 60 << QList<int>() << 0 << 1;
        QTest::newRow("given track on a blank: current track") << 0 << 10 << QList<int>() << 1 << 0;
        // At 40 the given V2 is locked, and A on V1 ended at 29. A1 is the next row, and its C
        // covers the frame, so the result is track 2, clip 0.
        QTest::newRow("given track locked, current has nothing: others in row order")
            << 0 << 40 << QList<int>({0}) << 2 << 0;
        QTest::newRow("current track") << -1 << 10 << QList<int>() << 1 << 0;
        QTest::newRow("current track locked: first other in row order")
            << -1 << 60 << QList<int>({1}) << 0 << 1;
        QTest::newRow("current track locked: blanks skipped")
            << -1 << 10 << QList<int>({1}) << 2 << 0;
        // At 40 V2 has only its blank, V1 has ended, A1 is locked and A2 is empty. With nothing
        // left, both results are -1.
        QTest::newRow("blank never chosen") << -1 << 40 << QList<int>({2}) << -1 << -1;
        QTest::newRow("nothing there") << 3 << 250 << QList<int>() << -1 << -1;
    }

    void chooseClipAtPosition()
    {
        QFETCH(int, given);
        QFETCH(int, position);
        QFETCH(QList<int>, locked);
        QFETCH(int, track);
        QFETCH(int, clip);
        QVERIFY(f->reset({"_50 B:0-99", "A:0-29", "C:0-199", ""}));
        for (int row : locked)
            f->lockTrack(row);
        // The track pointer works both ways: it carries the given track in and the chosen one out.
        // It is overwritten on failure too, so a given 3 with nothing at 250 comes back as -1.
        int trackIndex = given;
        int clipIndex = -1;
        dock().chooseClipAtPosition(position, &trackIndex, &clipIndex);
        QCOMPARE(trackIndex, track);
        QCOMPARE(clipIndex, clip);
        // The track pointer may be null, and then no track is given. The rows are picked so that
        // the clip index comes out the same: at 60 V2 is no longer given, but it is the first
        // other row with a clip, again entry 1.
        dock().chooseClipAtPosition(position, nullptr, &clipIndex);
        QCOMPARE(clipIndex, clip);
        VERIFY_TIMELINE(model());
    }

    void selectClipUnderPlayhead_data()
    {
        // The clip and track columns are the model's selection, with -1 for none, and currentTrack
        // is the dock's. They can differ: a blank leaves the selected track at -1 while the
        // current track stays 0.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("playhead");
        QTest::addColumn<QList<int>>("locked");
        QTest::addColumn<int>("currentTrack");
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("pulses");
        // V2 (current) "_50 B:0-99", V1 "A:0-39".
        const QStringList rows {"_50 B:0-99", "A:0-39", "", ""};
        // At 10 the current V2 has only its blank, so A on V1 is taken and V1 becomes the current
        // track.
        QTest::newRow("clip on another track becomes current")
            << rows << 10 << QList<int>() << 1 << 0 << 1 << 0;
        QTest::newRow("clip on the current track") << rows << 70 << QList<int>() << 0 << 1 << 0 << 0;
        // At 45 A has already ended at 39 and V2 is still in its blank, which runs to 49. With no
        // clip to find, entry 0 of the current track is selected, though it is a blank.
        QTest::newRow("only a blank: selected without track")
            << rows << 45 << QList<int>() << 0 << 0 << -1 << 0;
        QTest::newRow("past every entry: nothing") << rows << 400 << QList<int>() << 0 << -1 << -1
                                                   << 0;
        // Same playhead as above, but the lock on V2 rules out its blank as well. The selection
        // stays empty, and one pulse of the lock button shows the reason.
        QTest::newRow("locked current track with nothing else: pulse")
            << rows << 45 << QList<int>({0}) << 0 << -1 << -1 << 1;
    }

    void selectClipUnderPlayhead()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, playhead);
        QFETCH(QList<int>, locked);
        QFETCH(int, currentTrack);
        QFETCH(int, clip);
        QFETCH(int, track);
        QFETCH(int, pulses);
        QVERIFY(f->reset(rows));
        // f->reset leaves V1 as the current track, while the rows are written for V2.
        dock().setCurrentTrack(DockFixture::V2);
        for (int row : locked)
            f->lockTrack(row);
        f->setPlayhead(playhead);
        dock().selectClipUnderPlayhead();
        QCOMPARE(dock().currentTrack(), currentTrack);
        QCOMPARE(model().selection().selectedClip, clip);
        QCOMPARE(model().selection().selectedTrack, track);
        QCOMPARE(f->pulseCount(), pulses);
        VERIFY_TIMELINE(model());
    }

    // After a change of the timeline the selection keeps only clips that
    // still exist, and a whole-timeline selection becomes a plain one.
    void clearSelectionIfInvalid()
    {
        QVERIFY(f->reset({"", "A:0-99 B:0-99", "", ""}));
        dock().setSelection({1}, DockFixture::V1);
        // The clip goes through the model, without the dock being asked. Only index 0 is left on
        // the track, so a selection of index 1 no longer names anything.
        model().removeClip(DockFixture::V1, 1);
        dock().clearSelectionIfInvalid();
        QVERIFY(dock().selection().isEmpty());
        // Only the clip is dropped. The track stays selected, so what comes next still has a place
        // to work on.
        QCOMPARE(model().selection().selectedTrack, DockFixture::V1);

        dock().setSelection({0}, DockFixture::V1);
        dock().clearSelectionIfInvalid();
        QCOMPARE(dock().selection(), QList<int>({0}));

        dock().selectMultitrack();
        QVERIFY(dock().isMultitrackSelected());
        dock().clearSelectionIfInvalid();
        QVERIFY(!dock().isMultitrackSelected());
        VERIFY_TIMELINE(model());
    }

    void selectTrackHeadAndTimeline()
    {
        QVERIFY(f->reset({"", "A:0-99", "", ""}));
        dock().selectTrackHead(DockFixture::A1);
        QCOMPARE(model().selection().selectedTrack, DockFixture::A1);
        QCOMPARE(model().selection().selectedClip, -1);
        QVERIFY(!announcements.isEmpty());
        // The track itself is announced, as its playlist, with -1 as the selected clip. A listener
        // can tell the three cases apart by the type of the producer: a clip, a track or the whole
        // tractor.
        QCOMPARE(announcements.last().type, int(mlt_service_playlist_type));
        QCOMPARE(announcements.last().service,
                 model().trackPlaylist(DockFixture::A1)->get_service());

        announcements.clear();
        dock().selectMultitrack();
        QVERIFY(dock().isMultitrackSelected());
        QCOMPARE(f->root()->property("selectMultitrackCount").toInt(), 1);
        QCOMPARE(announcements.last().service, model().tractor()->get_service());

        announcements.clear();
        // A negative track is ignored altogether. Unlike a selection without a track, it does not
        // even bring a null announcement.
        dock().selectTrackHead(-1);
        QVERIFY(announcements.isEmpty());
    }

    void seekEdits_data()
    {
        // A seeked value of -1 means that the dock moves by itself and asks the player for
        // nothing, which happens for the end at 150. In the other rows the player is asked and the
        // position stays at the playhead, because nothing answers here.
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("playhead");
        QTest::addColumn<int>("seeked");
        QTest::addColumn<int>("position");
        // V2 "B:0-99 _20 C:0-29", V1 "A:0-49", A1 "D:0-59", A2 "E:0-79": edits
        // at 0, 50, 60, 80, 100, 120 and the end at 150.
        QTest::newRow("next from the start") << true << 0 << 50 << 0;
        QTest::newRow("next: end of the shortest of the last clips") << true << 40 << 50 << 40;
        // Starting on an edit takes the next one: from 50, where A ends, the result is 60, where D
        // ends, and not 50 again.
        QTest::newRow("next: end of a track") << true << 50 << 60 << 50;
        QTest::newRow("next: a blank's start") << true << 85 << 100 << 85;
        QTest::newRow("next from the last clip: the end") << true << 130 << -1 << 150;
        QTest::newRow("next past every entry: the end") << true << 200 << -1 << 150;
        QTest::newRow("previous inside a clip") << false << 130 << 120 << 130;
        // Going back is strict as well: from C's start at 120 the result is 100, the start of the
        // blank. From inside C, at 130, it is 120.
        QTest::newRow("previous at a start") << false << 120 << 100 << 120;
        QTest::newRow("previous: end of a track") << false << 55 << 50 << 55;
        QTest::newRow("previous from the end") << false << 150 << 120 << 150;
        // From 170, which is past every entry, the first step back goes only to the end at 150.
        // The next one from there would go to 120.
        QTest::newRow("previous past the end: the end") << false << 170 << -1 << 150;
        QTest::newRow("previous at the start") << false << 0 << 0 << 0;
    }

    void seekEdits()
    {
        QFETCH(bool, next);
        QFETCH(int, playhead);
        QFETCH(int, seeked);
        QFETCH(int, position);
        QVERIFY(f->reset({"B:0-99 _20 C:0-29", "A:0-49", "D:0-59", "E:0-79"}));
        f->setPlayhead(playhead);
        QSignalSpy seeks(&dock(), &TimelineDock::seeked);
        if (next)
            dock().seekNextEdit();
        else
            dock().seekPreviousEdit();
        QCOMPARE(seeks.count(), seeked < 0 ? 0 : 1);
        if (seeked >= 0)
            QCOMPARE(seeks.at(0).at(0).toInt(), seeked);
        QCOMPARE(dock().position(), position);

        // Only while the player shows the timeline.
        f->showClip(TimelineFixture::colourClip("S"));
        seeks.clear();
        dock().seekNextEdit();
        dock().seekPreviousEdit();
        dock().seekInPoint(0);
        QCOMPARE(seeks.count(), 0);
        f->showTimeline();
        VERIFY_TIMELINE(model());
    }

    void seekInPoint()
    {
        QVERIFY(f->reset({"B:0-99 _20 C:0-29", "", "", ""}));
        dock().setCurrentTrack(DockFixture::V2);
        f->setPlayhead(130);
        QSignalSpy seeks(&dock(), &TimelineDock::seeked);
        // Entry 2 is C, as the blank has an index of its own. B's 100 frames and the 20 of the
        // blank put its start at 120.
        dock().seekInPoint(2);
        QCOMPARE(seeks.count(), 1);
        QCOMPARE(seeks.at(0).at(0).toInt(), 120);
        f->setPlayhead(120);
        // With the playhead already at the start no seek is needed, and -1 and 7 name no entry.
        // The count therefore stays at 1 through all three calls.
        dock().seekInPoint(2);
        dock().seekInPoint(-1);
        dock().seekInPoint(7);
        QCOMPARE(seeks.count(), 1);
    }

    void clipRelativePositions_data()
    {
        // The columns mix three scales: the timeline, the clip and the clip's whole media. In the
        // first three rows the in point of 250 makes frame 10 of A frame 260 of the media, and
        // turns 260 back into 10.
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("playhead");
        QTest::addColumn<int>("inClip");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("parentLength");
        QTest::addColumn<int>("parentOf10");
        QTest::addColumn<int>("clipOf260");
        QTest::addColumn<int>("keyFrameSeek");
        // V1 "A:250-349 B:0-49": A at 0-99 from in point 250, B at 100-149.
        QTest::newRow("nothing selected") << -1 << 0 << -1 << -1 << -1 << -1 << -1 << -1;
        QTest::newRow("first frame") << 0 << 0 << 0 << 100 << 1000 << 260 << 10 << 5;
        QTest::newRow("last frame") << 0 << 99 << 99 << 100 << 1000 << 260 << 10 << 5;
        // A ends at 99, so at 100 the playhead is outside and has no position in the clip. The
        // lengths and conversions do not depend on the playhead and keep their values.
        QTest::newRow("frame after the clip") << 0 << 100 << -1 << 100 << 1000 << 260 << 10 << 5;
        // With an in point of 0 both conversions return their input. 260 is far beyond B's 50
        // frames and is not limited to them. B starts at 100, so the playhead at 120 is its frame
        // 20, and a seek to keyframe position 5 goes to 105.
        QTest::newRow("in point 0") << 1 << 120 << 20 << 50 << 1000 << 10 << 260 << 105;
    }

    void clipRelativePositions()
    {
        QFETCH(int, clip);
        QFETCH(int, playhead);
        QFETCH(int, inClip);
        QFETCH(int, length);
        QFETCH(int, parentLength);
        QFETCH(int, parentOf10);
        QFETCH(int, clipOf260);
        QFETCH(int, keyFrameSeek);
        QVERIFY(f->reset({"", "A:250-349 B:0-49", "", ""}));
        if (clip >= 0)
            dock().setSelection({clip}, DockFixture::V1);
        f->setPlayhead(playhead);
        QCOMPARE(dock().getPositionInCurrentClip(), inClip);
        QCOMPARE(dock().getCurrentClipLength(), length);
        QCOMPARE(dock().getCurrentClipParentLength(), parentLength);
        QCOMPARE(dock().getPositionOnParentProducer(10), parentOf10);
        QCOMPARE(dock().getPositionOnClip(260), clipOf260);
        QCOMPARE(dock().timeToFrames("00:00:01:00"), 0);
        QSignalSpy seeks(&dock(), &TimelineDock::seeked);
        dock().seekToKeyFrame(5);
        QCOMPARE(seeks.count(), keyFrameSeek < 0 ? 0 : 1);
        if (keyFrameSeek >= 0)
            QCOMPARE(seeks.at(0).at(0).toInt(), keyFrameSeek);
        // The filter panels' own seeks count from the clip on the current
        // track.
        seeks.clear();
        dock().changePostionFromFilter(7);
        QCOMPARE(seeks.count(), keyFrameSeek < 0 ? 0 : 1);
        // The call above asks for 7 where seekToKeyFrame asked for 5, so the seek is 2 further on:
        // 7 in A and 107 in B.
        if (keyFrameSeek >= 0)
            QCOMPARE(seeks.at(0).at(0).toInt(), keyFrameSeek + 2);
        VERIFY_TIMELINE(model());
    }

    // A blank chosen under the playhead has no track: the position services
    // have nothing, but the filter panels' seeks use the current track.
    void blankSelectedUnderThePlayhead()
    {
        QVERIFY(f->reset({"_50 B:0-99", "", "", ""}));
        dock().setCurrentTrack(DockFixture::V2);
        f->setPlayhead(10);
        dock().selectClipUnderPlayhead();
        // The blank is entry 0 of V2, but its selection carries no track. That is why the services
        // below, which need a track and a clip, all answer -1.
        QCOMPARE(dock().selection(), QList<int>({0}));
        QCOMPARE(dock().getPositionInCurrentClip(), -1);
        QCOMPARE(dock().getCurrentClipLength(), -1);
        QCOMPARE(dock().getCurrentClipParentLength(), -1);
        QCOMPARE(dock().getPositionOnParentProducer(10), -1);
        QCOMPARE(dock().getPositionOnClip(10), -1);
        QSignalSpy seeks(&dock(), &TimelineDock::seeked);
        dock().seekToKeyFrame(5);
        QCOMPARE(seeks.count(), 0);
        dock().changePostionFromFilter(7);
        QCOMPARE(seeks.count(), 1);
        // The blank starts at 0 on the current track, so position 7 in it is frame 7 of the
        // timeline.
        QCOMPARE(seeks.at(0).at(0).toInt(), 7);
    }

    void quickFilters_data()
    {
        // The slot is called by name and the request is the signal expected from it. Select and
        // locked set up the case, and requested tells whether the filter panels should be asked.
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("track");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("requested");
        const QList<QPair<QByteArray, QByteArray>> all {
            {"addPositionAndSizeFilter", "addPositionAndSize"},
            {"addRotateFilter", "addRotate"},
            {"addCropFilter", "addCrop"},
            {"addFadeInAudioFilter", "addFadeInAudio"},
            {"addFadeInVideoFilter", "addFadeInVideo"},
            {"addFadeOutAudioFilter", "addFadeOutAudio"},
            {"addFadeOutVideoFilter", "addFadeOutVideo"},
            {"addVolumeFilter", "addVolume"},
            {"addTextFilter", "addText"}};
        // Each slot gets four rows: a video track, an audio track, a locked track and no
        // selection. A new slot in the list is covered by all of them, but one that may go on
        // audio tracks has to be added to anyTrack too.
        for (const auto& pair : all) {
            // Volume and the audio fades go on any track: an audio clip
            // must be able to fade.
            const bool anyTrack = pair.first == "addVolumeFilter" || pair.first == "addFadeInAudioFilter"
                                  || pair.first == "addFadeOutAudioFilter";
            QTest::newRow(pair.first + " on video")
                << pair.first << pair.second << int(DockFixture::V1) << true << false << true;
            QTest::newRow(pair.first + " on audio")
                << pair.first << pair.second << int(DockFixture::A1) << true << false << anyTrack;
            QTest::newRow(pair.first + " locked")
                << pair.first << pair.second << int(DockFixture::V1) << true << true << false;
            // Without a selection the slot does nothing: no request and, unlike the locked row, no
            // message and no pulse either.
            QTest::newRow(pair.first + " nothing selected")
                << pair.first << pair.second << int(DockFixture::V1) << false << false << false;
        }
    }

    void quickFilters()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QByteArray, request);
        QFETCH(int, track);
        QFETCH(bool, select);
        QFETCH(bool, locked);
        QFETCH(bool, requested);
        QVERIFY(f->reset({"", "A:0-99", "B:0-99", ""}));
        dock().setCurrentTrack(track);
        if (select)
            dock().setSelection({0}, track);
        if (locked)
            f->lockTrack(track);
        // The signal is known only by name, so its signature is put together as the SIGNAL macro
        // would do it, with the leading "2" that Qt uses to mark signals.
        QSignalSpy requests(&dock(), QByteArray("2" + request + "()").constData());
        QSignalSpy added(&dock(), &TimelineDock::filterAdded);
        QSignalSpy messages(&dock(), &TimelineDock::showStatusMessage);
        // The slot is looked up by name, and the call returns false when there is none. A renamed
        // slot thus fails here and does not pass for a refusal.
        QVERIFY(QMetaObject::invokeMethod(&dock(), slot.constData()));
        QCOMPARE(requests.count(), requested ? 1 : 0);
        QCOMPARE(added.count(), requested ? 1 : 0);
        // Only a lock is explained to the user. A video filter on an audio track is refused
        // without a message.
        QCOMPARE(messages.count(), locked ? 1 : 0);
        QCOMPARE(f->pulseCount(), locked ? 1 : 0);
        VERIFY_TIMELINE(model());
    }
};

ORVANTA_TEST_MAIN(TestTimelineDock)
#include "tst_timelinedock.moc"
