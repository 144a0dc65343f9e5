/*
 * Tests adding, changing and removing keyframes as undoable steps, on one clip with a brightness
 * and a crop filter. The edit helpers act as the panel does: they read the old value, change the
 * filter through the panel's QmlFilter, then push a command flagged as already applied. They work
 * on whichever filter select() has put on the panel, so the selection comes before the edit.
 * Commands read the time from s_now, which the tests advance by hand to place two edits inside or
 * outside the merge window.
 */
#include "commandtestutil.h"
#include "filtertestcase.h"
#include "filtertestutil.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "filtercontroller.h"
#include "keyframeinsertcommand.h"
#include "keyframeremovecommand.h"
#include "keyframeupdatecommand.h"
#include "multitrackmodel.h"
#include "qmlfilter.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QScopedPointer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace CommandTest;
using namespace FilterTest;
using namespace TimelineFixture;
using Timeline::KeyFrameCommand;
using Timeline::KeyFrameInsertCommand;
using Timeline::KeyFrameRemoveCommand;
using Timeline::KeyFrameUpdateCommand;

namespace {

const int kV1 = 1;
// Rows of the filters on clip B, whose in point is 20: clip position p is
// producer position p + 20.
const int kBrightness = 0;
// The rows follow from the order in which init adds the filters. They hold only while brightness
// is attached; once it is removed, crop is row 0.
const int kCrop = 1;

// The time in milliseconds that the commands see. It lives at file level so that the lambda given
// to setClock can read it without a capture.
qint64 s_now = 0;

// One keyframe with one parameter, in the list form the insert and remove commands take. The frame
// is a clip position, so 10 here appears as 30 in the animation text of clip B's filter.
QVector<key_frame_item> items(int frame, const QString& name, const QString& value)
{
    key_frame_item item;
    item.frame = frame;
    item.values.insert(name, value);
    return {item};
}

// Prints the items in list order, for example 10{left=7,top=3}, so a comparison also checks the
// order in which a merged command keeps its keyframes.
QString framesOf(const QVector<key_frame_item>& list)
{
    QStringList text;
    for (const key_frame_item& item : list) {
        QStringList values;
        for (auto it = item.values.cbegin(); it != item.values.cend(); ++it)
            values << it.key() + QLatin1Char('=') + it.value();
        text << QStringLiteral("%1{%2}").arg(item.frame).arg(values.join(QLatin1Char(',')));
    }
    return text.join(QLatin1Char(' '));
}

} // namespace

// The keyframe commands: replay through the filter panel's relays, and the
// 500 millisecond merge window on an injected clock.
class TestKeyFrameCommands : public FilterTestCase
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareEngine();
        QVERIFY(Mlt::Controller::singleton());
    }

    void init()
    {
        s_now = 1000;
        // Installed before any command is made, since the merge window is measured with this
        // clock.
        KeyFrameCommand::setClock([]() { return s_now; });
        QVERIFY(setUpTimeline({{kV1, QStringLiteral("A:0-99 B:20-119")}}));
        QVERIFY(m_bench->showClip(kV1, 1));
        m_bench->list().add(m_bench->entry("brightness"), true);
        m_bench->list().add(m_bench->entry("crop"), true);
        QCoreApplication::processEvents();
        // Animated already: keyframes at clip positions 0 and 50.
        animate(kBrightness, "level", "20=1;70=0.8");
        animate(kBrightness, "opacity", "20=1;70=0.5");
        animate(kCrop, "top", "20=0;70=10");
        animate(kCrop, "left", "20=0;70=20");
        select(kBrightness);
    }

    void cleanup()
    {
        tearDownTimeline();
        // An empty Clock replaces the lambda, so the test clock does not stay installed after the
        // test.
        KeyFrameCommand::setClock(KeyFrameCommand::Clock());
    }

    void idsAndTexts()
    {
        // The three ids differ, so QUndoStack does not offer one kind of keyframe command to
        // another for merging.
        KeyFrameInsertCommand insert(*m_model, panelFilter(), {}, {}, true);
        KeyFrameRemoveCommand remove(*m_model, panelFilter(), {}, true);
        KeyFrameUpdateCommand update(*m_model, panelFilter(), 0, "level", "1", "2", true);
        QCOMPARE(insert.id(), 9);
        QCOMPARE(insert.text(), QStringLiteral("Add Keyframe"));
        QCOMPARE(remove.id(), 10);
        QCOMPARE(remove.text(), QStringLiteral("Remove Keyframe"));
        QCOMPARE(update.id(), 11);
        QCOMPARE(update.text(), QStringLiteral("Change Keyframe"));
        // Each keeps its own reference to the panel's filter.
        QVERIFY(insert.filter() != panelFilter());
        // The wrappers differ but share one mlt_filter, so the command works on the panel's real
        // filter and not on a copy.
        QCOMPARE(insert.filter()->get_filter(), panelFilter()->get_filter());
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // steps is the number of undo steps left after two inserts. The rows for 500 and 501 pin the
    // limit: a gap of exactly 500 still merges.
    void insertsMerge_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("steps");
        QTest::newRow("200 ms apart") << 200 << 1;
        QTest::newRow("500 ms apart") << 500 << 1;
        QTest::newRow("501 ms apart") << 501 << 2;
        QTest::newRow("600 ms apart") << 600 << 2;
    }

    // Inserts at frames 10 and 20 within the window are one step whose
    // undo removes both keyframes.
    void insertsMerge()
    {
        QFETCH(int, delay);
        QFETCH(int, steps);
        const QString before = projectXml(*m_model);
        insertKeyFrame(10, "level", "0.5");
        s_now += delay;
        insertKeyFrame(20, "level", "0.6");
        QCOMPARE(filter(kBrightness)->get("level"), "20=1;30=0.5;40=0.6;70=0.8");
        QCOMPARE(m_stack->count(), steps);
        if (steps == 1) {
            const auto* merged = static_cast<const KeyFrameInsertCommand*>(m_stack->command(0));
            QCOMPARE(framesOf(merged->to()), QStringLiteral("10{level=0.5} 20{level=0.6}"));
            // The old values are what the curve gave just before each insert. At frame 10 it falls
            // from 1 to 0.8 over 50 frames: 1 - 0.2 * 10 / 50 = 0.96. At frame 20 it already runs
            // from 0.5 at 10 to 0.8 at 50: 0.5 + 0.3 * 10 / 40 = 0.575.
            QCOMPARE(framesOf(merged->from()), QStringLiteral("10{level=0.96} 20{level=0.575}"));
        }
        m_stack->undo();
        // With two steps this undo takes back only the later insert, so the keyframe at position
        // 30 stays.
        if (steps == 1)
            QCOMPARE(filter(kBrightness)->get("level"), "20=1;70=0.8");
        else
            QCOMPARE(filter(kBrightness)->get("level"), "20=1;30=0.5;70=0.8");
        m_stack->redo();
        verifyUndoAllRedoAll(before);
    }

    // Two parameters set at one frame within the window: one item maps both.
    void insertsAtOneFrame()
    {
        select(kCrop);
        const QString before = projectXml(*m_model);
        insertKeyFrame(10, "top", "3");
        s_now += 100;
        insertKeyFrame(10, "left", "7");
        QCOMPARE(m_stack->count(), 1);
        const auto* merged = static_cast<const KeyFrameInsertCommand*>(m_stack->command(0));
        QCOMPARE(framesOf(merged->to()), QStringLiteral("10{left=7,top=3}"));
        // Frame 10 is a fifth of the way to 50, so top was 10 / 5 = 2 and left was 20 / 5 = 4. The
        // insert on top does not disturb the value of left, as each parameter has its own
        // animation.
        QCOMPARE(framesOf(merged->from()), QStringLiteral("10{left=4,top=2}"));
        m_stack->undo();
        QCOMPARE(projectXml(*m_model), before);
        m_stack->redo();
        QCOMPARE(filter(kCrop)->get("top"), "20=0;30=3;70=10");
        QCOMPARE(filter(kCrop)->get("left"), "20=0;30=7;70=20");
        verifyUndoAllRedoAll(before);
    }

    // Updates merge only for the same keyframe and parameter. The last two rows are well inside
    // the window and differ from the first edit in just one of these.
    void updatesMerge_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("merged");
        QTest::newRow("400 ms later") << 400 << 0 << "level" << true;
        QTest::newRow("600 ms later") << 600 << 0 << "level" << false;
        QTest::newRow("other parameter") << 100 << 0 << "opacity" << false;
        QTest::newRow("other keyframe") << 100 << 50 << "level" << false;
    }

    void updatesMerge()
    {
        QFETCH(int, delay);
        QFETCH(int, frame);
        QFETCH(QString, name);
        QFETCH(bool, merged);
        const QString before = projectXml(*m_model);
        updateKeyFrame(0, "level", "0.9");
        s_now += delay;
        updateKeyFrame(frame, name, "0.7");
        QCOMPARE(m_stack->count(), merged ? 1 : 2);
        const auto* first = static_cast<const KeyFrameUpdateCommand*>(m_stack->command(0));
        QCOMPARE(first->from(), QStringLiteral("1"));
        // A merged update keeps the oldest from and takes the newest to, so one undo goes from 0.7
        // straight back to 1, past the 0.9 in between.
        QCOMPARE(first->to(), merged ? QStringLiteral("0.7") : QStringLiteral("0.9"));
        m_stack->undo();
        if (merged)
            QCOMPARE(filter(kBrightness)->get("level"), "20=1;70=0.8");
        m_stack->redo();
        // The text compared is that of level in all rows. An edit at clip frame 50 changes the
        // keyframe at position 70, and an opacity edit leaves level as the first update made it.
        QCOMPARE(filter(kBrightness)->get("level"),
                 frame == 50 ? "20=0.9;70=0.7" : (name == "level" ? "20=0.7;70=0.8" : "20=0.9;70=0.8"));
        verifyUndoAllRedoAll(before);
    }

    // Three removals within the window are one step; its undo puts all
    // three keyframes back with their values.
    void removalsMerge()
    {
        animate(kBrightness, "level", "20=1;40=0.6;70=0.8");
        const QString before = projectXml(*m_model);
        removeKeyFrame(50, "level");
        // The removals span 600 ms in all. They still form one step because a merge moves the
        // start of the window on, and each gap is only 300 ms.
        s_now += 300;
        removeKeyFrame(20, "level");
        s_now += 300;
        removeKeyFrame(0, "level");
        QCOMPARE(m_stack->count(), 1);
        const auto* merged = static_cast<const KeyFrameRemoveCommand*>(m_stack->command(0));
        // Items stay in the order of removal, each with the value read before its keyframe went.
        QCOMPARE(framesOf(merged->keyframes()),
                 QStringLiteral("50{level=0.8} 20{level=0.6} 0{level=1}"));
        m_stack->undo();
        QCOMPARE(filter(kBrightness)->get("level"), "20=1;40=0.6;70=0.8");
        m_stack->redo();
        QCOMPARE(panel()->cache_getKeyFrameNumber("level"), 0);
        verifyUndoAllRedoAll(before);
    }

    // Commands for two filters never merge, however close.
    void otherFilterNeverMerges_data()
    {
        QTest::addColumn<int>("delay");
        QTest::newRow("at once") << 0;
        QTest::newRow("100 ms later") << 100;
    }

    void otherFilterNeverMerges()
    {
        QFETCH(int, delay);
        const QString before = projectXml(*m_model);
        updateKeyFrame(0, "level", "0.9");
        s_now += delay;
        // The helpers edit the filter on the panel, so crop has to be selected before its update.
        // Both updates are at frame 0, so the frame does not keep them apart.
        select(kCrop);
        updateKeyFrame(0, "top", "4");
        QCOMPARE(m_stack->count(), 2);
        m_stack->undo();
        // Each filter is put back on the panel before its own step is replayed; replay to a filter
        // that is not shown has its own test below.
        select(kBrightness);
        m_stack->undo();
        QCOMPARE(projectXml(*m_model), before);
        m_stack->redo();
        select(kCrop);
        m_stack->redo();
        QCOMPARE(filter(kBrightness)->get("level"), "20=0.9;70=0.8");
        QCOMPARE(filter(kCrop)->get("top"), "20=4;70=10");
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // The window counts from the last merged edit; only a refusal for the
    // window restarts it, not one for another filter or keyframe.
    void timerRestarts()
    {
        // mergeWith is called directly because a refusal must be followed by another try on the
        // same command. On a stack the refused command would become the new top, and the old one
        // would not be asked again.
        Mlt::Filter* brightness = panelFilter();
        std::unique_ptr<Mlt::Filter> crop(filter(kCrop));
        auto update = [&](Mlt::Filter* f, int frame) {
            return new KeyFrameUpdateCommand(*m_model, f, frame, "level", "1", "2", true);
        };
        QScopedPointer<KeyFrameUpdateCommand> a(update(brightness, 0));
        s_now += 600;
        QScopedPointer<KeyFrameUpdateCommand> late(update(brightness, 0));
        // The first command starts at 1000 and this one comes at 1600. 600 ms is too late, but the
        // refusal makes the window count from 1600.
        QVERIFY(!a->mergeWith(late.data()));
        s_now += 300;
        QScopedPointer<KeyFrameUpdateCommand> after(update(brightness, 0));
        // 1900 is 300 ms after 1600 and merges; counted from 1000 it would be 900 ms and fail.
        QVERIFY(a->mergeWith(after.data()));
        s_now += 450;
        QScopedPointer<KeyFrameUpdateCommand> chained(update(brightness, 0));
        // 2350 is 450 ms after the merge at 1900 but 750 ms after 1600, so the merge has moved the
        // window as well.
        QVERIFY(a->mergeWith(chained.data()));

        QScopedPointer<KeyFrameUpdateCommand> b(update(brightness, 0));
        s_now += 400;
        QScopedPointer<KeyFrameUpdateCommand> otherFilter(update(crop.get(), 0));
        QScopedPointer<KeyFrameUpdateCommand> otherFrame(update(brightness, 50));
        // The command under test starts at 2350 and these two come at 2750, inside the window.
        // They are refused for their filter and their frame, which leaves the window counting from
        // 2350.
        QVERIFY(!b->mergeWith(otherFilter.data()));
        QVERIFY(!b->mergeWith(otherFrame.data()));
        s_now += 400;
        QScopedPointer<KeyFrameUpdateCommand> same(update(brightness, 0));
        // 3150 is 800 ms after 2350, so it is refused. Had one of the two refusals above restarted
        // the window at 2750, the gap would be 400 ms and the merge would succeed.
        QVERIFY(!b->mergeWith(same.data()));

        QScopedPointer<KeyFrameInsertCommand> insert(
            new KeyFrameInsertCommand(*m_model, brightness, {}, {}, true));
        // The refusal just above restarted the window at the present time, so time does not rule
        // this insert out; its kind does.
        QVERIFY(!b->mergeWith(insert.data()));
        QVERIFY(!b->mergeWith(nullptr));
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Undo and redo change the filter they were made on, whichever filter
    // the panel shows then (another one, or none when another clip is
    // selected), and the history says what the project is.
    void replayReachesFiltersNotShown_data()
    {
        // shown is the row selected before the replay; -1 leaves the panel without a filter.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("shown");
        QTest::newRow("insert, another filter shown") << "insert" << kCrop;
        QTest::newRow("update, another filter shown") << "update" << kCrop;
        QTest::newRow("remove, another filter shown") << "remove" << kCrop;
        QTest::newRow("insert, no filter shown") << "insert" << -1;
        QTest::newRow("update, no filter shown") << "update" << -1;
    }

    void replayReachesFiltersNotShown()
    {
        QFETCH(QString, edit);
        QFETCH(int, shown);
        const QString before = projectXml(*m_model);
        if (edit == "insert")
            insertKeyFrame(10, "level", "0.5");
        else if (edit == "update")
            updateKeyFrame(50, "level", "0.3");
        else
            removeKeyFrame(50, "level");
        const QString after = projectXml(*m_model);
        QVERIFY(after != before);
        select(shown);
        m_stack->undo();
        QVERIFY2(projectXml(*m_model) == before,
                 qPrintable(xmlDifference(projectXml(*m_model), before)));
        m_stack->redo();
        QVERIFY2(projectXml(*m_model) == after,
                 qPrintable(xmlDifference(projectXml(*m_model), after)));
        // The next round of undo and redo runs with the edited filter back on the panel.
        select(kBrightness);
        verifyUndoAllRedoAll(before);
    }

    // The command's filter reference outlives the filter's place on the
    // clip; without a filter or a controller nothing happens.
    void filterReferenceAndMissingParts()
    {
        QScopedPointer<KeyFrameUpdateCommand> kept(
            new KeyFrameUpdateCommand(*m_model, panelFilter(), 0, "level", "1", "2", true));
        // The true keeps this removal off the undo stack. Crop moves up to row 0, so further down
        // filter(0) and select(kBrightness) both mean crop.
        m_bench->list().remove(kBrightness, true);
        QVERIFY(kept->filter()->is_valid());
        QCOMPARE(kept->filter()->get("level"), "20=1;70=0.8");
        kept.reset();

        const QString before = projectXml(*m_model);
        // With false as the last argument each push is a real redo, which has to pass over the
        // missing filter. The ids differ, so all three stay separate steps.
        m_stack->push(new KeyFrameInsertCommand(*m_model, nullptr, items(10, "top", "1"),
                                                items(10, "top", "2"), false));
        m_stack->push(new KeyFrameRemoveCommand(*m_model, nullptr, items(0, "top", "0"), false));
        m_stack->push(new KeyFrameUpdateCommand(*m_model, nullptr, 0, "top", "0", "5", false));
        QCOMPARE(m_stack->count(), 3);
        m_stack->undo();
        QCOMPARE(projectXml(*m_model), before);
        // The parts go one after the other: first the host loses its controller, then the model
        // loses its host. The project has to stay the same even for the command that does have a
        // filter.
        m_bench->host.controller = nullptr;
        m_stack->redo();
        select(kBrightness);
        // The temporary wrapper from filter(0) is gone at the end of this statement; the command
        // lives on with its own reference.
        m_stack->push(new KeyFrameUpdateCommand(*m_model, filter(0).get(), 0, "top", "0", "5", false));
        m_model->setHost(nullptr);
        m_stack->undo();
        m_stack->redo();
        QCOMPARE(projectXml(*m_model), before);
        // Host and controller are put back so that cleanup finds the bench as init left it.
        m_model->setHost(&m_bench->host);
        m_bench->host.controller = &m_bench->controller;
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

private:
    std::unique_ptr<Mlt::Filter> filter(int row) { return std::unique_ptr<Mlt::Filter>(m_bench->list().getFilter(row)); }
    void select(int row) { m_bench->controller.setCurrentFilter(row); }

    // Keyframes of a property. Read once as an animation, as the panel reads
    // it, so that the project is written as it will be after any edit (MLT
    // writes a parsed animation's frames as clock times).
    void animate(int row, const char* name, const char* text)
    {
        std::unique_ptr<Mlt::Filter> f = filter(row);
        f->set(name, text);
        f->anim_get_double(name, 0);
    }
    // The edit helpers and panelFilter use this result directly, so a filter has to be selected
    // before they are called.
    QmlFilter* panel() { return m_bench->controller.currentFilter(); }
    Mlt::Filter* panelFilter() { return panel()->filter(); }

    // A new value at a frame without a keyframe, as the panel makes it: the
    // value there before as the old item.
    void insertKeyFrame(int frame, const QString& name, const QString& value)
    {
        // Read before the write below, because afterwards the panel would return the new value and
        // undo would have nothing to go back to.
        const QString old = panel()->cache_getKeyFrameParaValue(frame, name);
        QVERIFY(!panel()->cache_bKeyFrame(frame, name));
        panel()->cache_setKeyFrameParaValue(frame, name, value, true);
        m_stack->push(new KeyFrameInsertCommand(*m_model, panelFilter(), items(frame, name, old),
                                                items(frame, name, value), true));
    }

    void updateKeyFrame(int frame, const QString& name, const QString& value)
    {
        const QString old = panel()->cache_getKeyFrameParaValue(frame, name);
        // The opposite condition to insertKeyFrame: an update needs a keyframe at the frame, and
        // its undo restores the value without removing the keyframe.
        QVERIFY(panel()->cache_bKeyFrame(frame, name));
        panel()->cache_setKeyFrameParaValue(frame, name, value, true);
        m_stack->push(new KeyFrameUpdateCommand(*m_model, panelFilter(), frame, name, old, value, true));
    }

    void removeKeyFrame(int frame, const QString& name)
    {
        // Read while the keyframe still exists, since this value is all that undo has to put it
        // back with.
        const QString old = panel()->cache_getKeyFrameParaValue(frame, name);
        panel()->removeAnimationKeyFrame(frame, name, true);
        m_stack->push(new KeyFrameRemoveCommand(*m_model, panelFilter(), items(frame, name, old), true));
    }

    // Undoing everything gives the project from before, redoing everything
    // the project now, twice over.
    void verifyUndoAllRedoAll(const QString& before)
    {
        // Call this with all steps redone: the project as it stands now is taken as the state that
        // redoing everything must reach.
        const QString after = projectXml(*m_model);
        for (int round = 0; round < 2; ++round) {
            while (m_stack->canUndo())
                m_stack->undo();
            QVERIFY2(projectXml(*m_model) == before,
                     qPrintable(xmlDifference(projectXml(*m_model), before)));
            while (m_stack->canRedo())
                m_stack->redo();
            QVERIFY2(projectXml(*m_model) == after,
                     qPrintable(xmlDifference(projectXml(*m_model), after)));
        }
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }
};

ORVANTA_TEST_CORE_MAIN(TestKeyFrameCommands)

#include "tst_keyframecommands.moc"
