/*
 * Drives a filter controller and its attached-filter list against a real MLT timeline, and checks
 * which filter is current, what the change signals carry and where keyframe edits land. Before
 * each test a new timeline is set up with clips A and B on one track; the tests that need filters
 * put them on clip B, usually brightness, crop and affineSizePosition in rows 0 to 2. Attaching
 * through the controller makes a filter current only when the event loop runs, so the tests call
 * processEvents() before they rely on it. The keyframe tests write through the controller and read
 * the property text back from the MLT filter itself.
 */
#include "filtertestcase.h"
#include "filtertestutil.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "filtercontroller.h"
#include "multitrackmodel.h"
#include "qmlfilter.h"

#include <mltcontroller.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QPointer>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace FilterTest;
using namespace TimelineFixture;

namespace {

// Track index shared by the timeline setup and showClip(), so both address the same track. Clip
// indexes on it start at 0, which makes clip 1 the one called B.
const int kV1 = 1;

// Builds a keyframe edit for a single property. The frame is a clip position; the relays turn it
// into a producer position, so callers don't add the in point themselves.
key_frame_item item(int frame, const QString& name, const QString& value)
{
    key_frame_item result;
    result.frame = frame;
    result.values.insert(name, value);
    return result;
}

} // namespace

// Which attached filter is current and what the panels are told, and the
// keyframe relays that undo and redo go through.
class TestFilterController : public FilterTestCase
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test runs this slot once, ahead of the first init(), so the engine is prepared before
        // any timeline is built.
        prepareEngine();
        QVERIFY(Mlt::Controller::singleton());
    }

    void init()
    {
        // B starts at source frame 20, not 0, so clip positions and producer positions differ.
        // With an in point of 0 the keyframe tests would pass even if the offset were left out.
        QVERIFY(setUpTimeline({{kV1, QStringLiteral("A:0-99 B:20-69")}}));
    }

    void cleanup()
    {
        // Qt Test calls this after a failed test too, so one failure doesn't leave its timeline to
        // the next test.
        tearDownTimeline();
    }

    // Choosing the row that is already current, or a row past the end, changes nothing. Another
    // valid row replaces the QmlFilter object, and -1 leaves no current filter.
    void currentFilterChoice()
    {
        showThreeFilters();
        FilterController& controller = m_bench->controller;
        QSignalSpy aboutToChange(&controller, &FilterController::currentFilterAboutToChange);
        QSignalSpy changed(&controller, &FilterController::currentFilterChanged);
        // A QPointer turns null when its object is destroyed, which lets the test see that the old
        // QmlFilter is gone after the switch.
        QPointer<QmlFilter> first = controller.currentFilter();
        QVERIFY(first);

        // Row 0 is already current here, so neither signal may be sent.
        controller.setCurrentFilter(0);
        QCOMPARE(aboutToChange.count(), 0);
        QCOMPARE(changed.count(), 0);
        // Three filters occupy rows 0 to 2, so 3 is the first row out of range.
        controller.setCurrentFilter(3);
        QCOMPARE(changed.count(), 0);

        controller.setCurrentFilter(2);
        QCOMPARE(changed.count(), 1);
        // currentFilterChanged carries the filter object, its metadata and the row, in that order.
        QCOMPARE(changed.at(0).at(2).toInt(), 2);
        QVERIFY(first.isNull());
        QCOMPARE(controller.currentFilter()->metadata(), m_bench->entry("affineSizePosition"));

        controller.setCurrentFilter(-1);
        // Clearing the choice is still announced: listeners get row -1 with a null filter and null
        // metadata, so they must accept null for both.
        QCOMPARE(aboutToChange.last().at(0).toInt(), -1);
        QCOMPARE(changed.last().at(0).value<QObject*>(), nullptr);
        QCOMPARE(changed.last().at(1).value<QmlMetadata*>(), nullptr);
        QCOMPARE(changed.last().at(2).toInt(), -1);
        QVERIFY(!controller.currentFilter());
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Removing the current filter passes the choice to a neighbour. With rows brightness, crop,
    // affineSizePosition and row 2 current, removing row 2 leaves crop in row 1 as current.
    void removalChoosesNeighbour()
    {
        showThreeFilters();
        FilterController& controller = m_bench->controller;
        controller.setCurrentFilter(2);
        controller.removeFilter(2);
        QCOMPARE(controller.currentRow(), 1);
        QCOMPARE(controller.currentFilter()->metadata(), m_bench->entry("crop"));
        // Removing row 0 twice takes brightness first, then crop, which has moved up to row 0. The
        // list is then empty and the current row must be -1.
        controller.removeFilter(0);
        controller.removeFilter(0);
        QCOMPARE(controller.currentRow(), -1);
        QVERIFY(!controller.currentFilter());
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // addFilter() puts the row in the list at once, but the filter becomes current only when the
    // event loop runs. Code that needs the new current filter has to wait for that.
    void attachBecomesCurrentLater()
    {
        QVERIFY(m_bench->showClip(kV1, 1));
        FilterController& controller = m_bench->controller;
        QSignalSpy changed(&controller, &FilterController::currentFilterChanged);
        controller.addFilter(QStringLiteral("brightness"));
        QCOMPARE(m_bench->list().rowCount(), 1);
        // Still no change signal, although the list already has its row.
        QCOMPARE(changed.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(controller.currentRow(), 0);
        QVERIFY(controller.currentFilter());
        // A filter just attached is marked as new on its QmlFilter.
        QVERIFY(controller.currentFilter()->isNew());
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // An undo between the attach and the event loop takes the new row away
    // again: no panel is made for a row that is gone.
    void attachUndoneBeforeItBecameCurrent()
    {
        QVERIFY(m_bench->showClip(kV1, 1));
        FilterController& controller = m_bench->controller;
        controller.addFilter(QStringLiteral("brightness"));
        m_stack->undo();
        QCoreApplication::processEvents();
        QCOMPARE(m_bench->list().rowCount(), 0);
        QCOMPARE(controller.currentRow(), -1);
        QVERIFY(!controller.currentFilter());
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Asking for a second crop filter adds no row. The user gets a status message, and the crop
    // filter already in row 1 becomes current in place of row 0, without a pass of the event loop.
    void duplicateMakesExistingCurrent()
    {
        showThreeFilters();
        FilterController& controller = m_bench->controller;
        QSignalSpy status(&controller, &FilterController::statusChanged);
        controller.addCropFilter();
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(0).toString(), QStringLiteral("Only one Filter crop filter is allowed."));
        QCOMPARE(controller.currentRow(), 1);
        QCOMPARE(m_bench->list().rowCount(), 3);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // After a reorder the current row names the filter the panel shows,
    // so an edit's undo step addresses that filter, not the one now at the
    // old row.
    void currentRowFollowsItsFilter_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("expected");
        QTest::newRow("current moved down") << 0 << 0 << 2 << 2;
        QTest::newRow("current moved up") << 2 << 2 << 0 << 0;
        // Moving row 0 to row 2 turns brightness, crop, affineSizePosition into crop,
        // affineSizePosition, brightness. Crop was current in row 1 and is now in row 0. The
        // target is the row the filter ends up in.
        QTest::newRow("row above moved below") << 1 << 0 << 2 << 0;
        QTest::newRow("row below moved above") << 1 << 2 << 0 << 2;
        QTest::newRow("others swapped") << 0 << 1 << 2 << 0;
    }

    // Runs once for each data row, and checks the move and its undo against the same MLT filter.
    void currentRowFollowsItsFilter()
    {
        QFETCH(int, current);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, expected);
        showThreeFilters();
        FilterController& controller = m_bench->controller;
        controller.setCurrentFilter(current);
        // The underlying mlt_filter handle identifies the filter. getFilter() gives the caller a
        // wrapper to own, so comparing wrapper addresses would prove nothing.
        const mlt_filter shown = controller.currentFilter()->filter()->get_filter();
        QSignalSpy changed(&controller, &FilterController::currentFilterChanged);
        QVERIFY(m_bench->list().move(from, to));
        QCOMPARE(controller.currentRow(), expected);
        std::unique_ptr<Mlt::Filter> atRow(m_bench->list().getFilter(controller.currentRow()));
        QCOMPARE(atRow->get_filter(), shown);
        // Only the row number has changed, the filter has not, so the panel isn't told to reload.
        QCOMPARE(changed.count(), 0);
        m_stack->undo();
        QCOMPARE(controller.currentRow(), current);
        atRow.reset(m_bench->list().getFilter(controller.currentRow()));
        QCOMPARE(atRow->get_filter(), shown);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Attaching by catalogue row (the resource docks' way) shows the panel
    // of the entry's kind; -1 means the first row.
    void addByCatalogueRow()
    {
        QVERIFY(m_bench->showClip(kV1, 1));
        FilterController& controller = m_bench->controller;
        MetadataModel& catalogue = *controller.metadataModel();
        QSignalSpy video(&controller, &FilterController::showVideoFilterPanel);
        QSignalSpy audio(&controller, &FilterController::showAudioFilterPanel);
        controller.addFilter(-1);
        QCOMPARE(m_bench->list().getMetadata(0), catalogue.get(0));
        // Exactly one of the two panel signals is sent for an attach, whichever kind the first
        // catalogue entry is.
        QCOMPARE(video.count() + audio.count(), 1);
        int audioRow = -1;
        for (int row = 0; row < catalogue.rowCount(); ++row) {
            if (catalogue.get(row)->isAudio())
                audioRow = row;
        }
        QVERIFY(audioRow >= 0);
        controller.addFilter(audioRow);
        // The audio spy also counted the first attach if catalogue row 0 is an audio filter, so
        // the total is then 2 instead of 1.
        QCOMPARE(audio.count(), catalogue.get(0)->isAudio() ? 2 : 1);
        QCOMPARE(m_bench->list().getMetadata(m_bench->list().rowCount() - 1), catalogue.get(audioRow));
        const int rows = m_bench->list().rowCount();
        // rowCount() is one past the last catalogue row. It attaches nothing and leaves no undo
        // step, so the stack holds just the two earlier attaches.
        controller.addFilter(catalogue.rowCount());
        QCOMPARE(m_bench->list().rowCount(), rows);
        QCOMPARE(m_stack->count(), 2);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Clip-only filters are offered for clips, not for tracks or the
    // timeline.
    void clipOnlyFollowsSelection()
    {
        FilterController& controller = m_bench->controller;
        QVERIFY(controller.metadataModel()->isClipProducer());
        // This wrapper refers to the same MLT object as the model's tractor, so the property set
        // next lands on the timeline itself.
        Mlt::Producer tractor(*m_model->tractor());
        tractor.set("_orvanta:multitrack-item", 1);
        m_model->setSelection(-1, -1);
        m_model->setSelectedProducer(&tractor);
        controller.setProducer(&tractor);
        QVERIFY(!controller.metadataModel()->isClipProducer());
        QVERIFY(m_bench->showClip(kV1, 1));
        QVERIFY(controller.metadataModel()->isClipProducer());
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // A producer that isn't part of the timeline, or a null one, leaves the list on the clip it
    // was showing and still ready.
    void producerOutsideTimelineIgnored()
    {
        QVERIFY(m_bench->showClip(kV1, 1));
        Mlt::Producer* shown = m_bench->list().producer();
        Mlt::Producer source(profile(), "color", "blue");
        m_bench->controller.setProducer(&source);
        m_bench->controller.setProducer(nullptr);
        QCOMPARE(m_bench->list().producer(), shown);
        QVERIFY(m_bench->list().isReady());
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // refreshCurrentFilter() sends currentFilterChanged again for the same filter object, and does
    // nothing when no filter is current.
    void refreshAnnouncesCurrentAgain()
    {
        FilterController& controller = m_bench->controller;
        QSignalSpy changed(&controller, &FilterController::currentFilterChanged);
        controller.refreshCurrentFilter(5);
        QCOMPARE(changed.count(), 0);
        showThreeFilters();
        // Drops the signals sent while the filters were being set up, so the count below covers
        // the refresh alone.
        changed.clear();
        controller.refreshCurrentFilter(7);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QObject*>(), controller.currentFilter());
        // The reported row is the current one, 0, and not the 7 that was passed in.
        QCOMPARE(changed.at(0).at(2).toInt(), 0);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // The relays write to the filter they name, shown in the panel or not,
    // at producer positions (clip position plus the clip's in point, 20 on
    // clip B).
    void keyframeRelaysReachTheFilterTheyName()
    {
        showThreeFilters();
        FilterController& controller = m_bench->controller;
        QScopedPointer<Mlt::Filter> brightness(m_bench->list().getFilter(0));
        QScopedPointer<Mlt::Filter> crop(m_bench->list().getFilter(1));
        brightness->set("level", "0=1;50=0.8");

        // Clip position 10 plus in point 20 gives producer position 30, so the new keyframe sits
        // between those at 0 and 50.
        controller.insertKeyFrame(brightness.data(), {item(10, "level", "0.5")});
        QCOMPARE(brightness->get("level"), "0=1;30=0.5;50=0.8");
        controller.updateKeyFrame(brightness.data(), 10, "level", "0.25");
        QCOMPARE(brightness->get("level"), "0=1;30=0.25;50=0.8");

        // Another filter than the panel's: that filter, the panel's stays.
        crop->set("top", "0=0;40=10");
        controller.updateKeyFrame(crop.data(), 20, "top", "5");
        // Position 20 maps to 40, so the existing keyframe there changes from 10 to 5 and no
        // second one appears.
        QCOMPARE(crop->get("top"), "0=0;40=5");
        controller.insertKeyFrame(crop.data(), {item(5, "top", "3")});
        QCOMPARE(crop->get("top"), "0=0;25=3;40=5");
        // Only the frame and the property name matter for a removal: 20 + 20 takes out the
        // keyframe at 40.
        controller.removeKeyFrame(crop.data(), {item(20, "top", "")});
        QCOMPARE(crop->get("top"), "0=0;25=3");
        QCOMPARE(controller.currentFilter()->filter()->get_filter(), brightness->get_filter());
        // No filter: nothing.
        controller.updateKeyFrame(nullptr, 10, "level", "0.75");
        QCOMPARE(brightness->get("level"), "0=1;30=0.25;50=0.8");

        // Plain values come back only once no keyframe is left.
        controller.removeKeyFrame(brightness.data(), {item(10, "level", "")});
        QCOMPARE(brightness->get("level"), "0=1;50=0.8");
        // Keyframes at 0 and 50 are still there, so the plain value is refused. Writing it would
        // wipe out the animation.
        controller.refreshNoAnimation(brightness.data(), {item(10, "level", "0.9")});
        QCOMPARE(brightness->get("level"), "0=1;50=0.8");
        // Clip positions may be negative: -20 + 20 reaches the keyframe at 0, which lies before
        // the clip's in point, and 30 + 20 reaches the one at 50.
        controller.removeKeyFrame(brightness.data(), {item(-20, "level", ""), item(30, "level", "")});
        // With the last keyframe gone the value is stored plain, and the item's frame 10 is not
        // used.
        controller.refreshNoAnimation(brightness.data(), {item(10, "level", "0.9")});
        QCOMPARE(brightness->get("level"), "0.9");
        // An empty list is ignored.
        controller.refreshNoAnimation(brightness.data(), {});
        // The same goes for a list whose item names no property.
        controller.refreshNoAnimation(brightness.data(), {key_frame_item()});

        // With another filter current, the brightness relays still reach
        // brightness. The first keyframe replaces the plain value.
        controller.setCurrentFilter(1);
        // Copied into a QByteArray because the pointer from get() belongs to the filter's property
        // and may not outlast a later write.
        const QByteArray cropTop = crop->get("top");
        controller.insertKeyFrame(brightness.data(), {item(10, "level", "0.5")});
        QCOMPARE(brightness->get("level"), "30=0.5");
        QCOMPARE(crop->get("top"), cropTop.constData());
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // A changed value keeps its keyframe's kind; a new keyframe is linear.
    void keyframeTypeKept()
    {
        showThreeFilters();
        FilterController& controller = m_bench->controller;
        QScopedPointer<Mlt::Filter> brightness(m_bench->list().getFilter(0));
        // In MLT's animation text "~=" marks a smooth keyframe and "|=" a discrete one; a bare "="
        // is linear.
        brightness->set("level", "20~=1;70|=0.8");
        controller.updateKeyFrame(brightness.data(), 0, "level", "0.5");
        controller.updateKeyFrame(brightness.data(), 50, "level", "0.25");
        controller.insertKeyFrame(brightness.data(), {item(30, "level", "0.75")});
        // Clip positions 0 and 50 map to 20 and 70, whose markers stay while the values change.
        // The insert at 30 becomes 50 with a bare "=".
        QCOMPARE(brightness->get("level"), "20~=0.5;50=0.75;70|=0.25");
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // The text of a keyframe value is read according to the property's kind: a rectangle with
    // opacity for transition.rect, a number for crop's top.
    void keyframeValuesByType()
    {
        showThreeFilters();
        FilterController& controller = m_bench->controller;
        controller.setCurrentFilter(2);
        QScopedPointer<Mlt::Filter> affine(m_bench->list().getFilter(2));
        affine->set("transition.rect", "20=10 20 300 200 1");
        // Position 10 becomes 30. All five numbers are given: x, y, width, height and opacity.
        controller.insertKeyFrame(affine.data(), {item(10, "transition.rect", "0 0 640 360 0.5")});
        QCOMPARE(affine->get("transition.rect"), "20=10 20 300 200 1;30=0 0 640 360 0.5");
        // Too few numbers for a rectangle: nothing is written.
        controller.updateKeyFrame(affine.data(), 10, "transition.rect", "1 2");
        QCOMPARE(affine->get("transition.rect"), "20=10 20 300 200 1;30=0 0 640 360 0.5");
        controller.setCurrentFilter(1);
        QScopedPointer<Mlt::Filter> crop(m_bench->list().getFilter(1));
        controller.insertKeyFrame(crop.data(), {item(5, "top", "7")});
        // Read back as an animated integer at producer position 25, which is clip position 5 plus
        // 20.
        QCOMPARE(crop->anim_get_int("top", 25), 7);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

private:
    // Three filters on clip B, the first one current.
    void showThreeFilters()
    {
        QVERIFY(m_bench->showClip(kV1, 1));
        for (const char* id : {"brightness", "crop", "affineSizePosition"})
            m_bench->list().add(m_bench->entry(QString::fromLatin1(id)), true);
        // Lets anything the adds have queued run now. Left pending, it could change the current
        // row or send signals in the middle of a test.
        QCoreApplication::processEvents();
        // Set after the queue is empty so that row 0 is what the callers start from, whichever
        // filter the adds made current.
        m_bench->controller.setCurrentFilter(0);
    }
};

// The class has Q_OBJECT but is declared in a .cpp file, so its moc output has to be included
// below it.
ORVANTA_TEST_CORE_MAIN(TestFilterController)

#include "tst_filtercontroller.moc"
