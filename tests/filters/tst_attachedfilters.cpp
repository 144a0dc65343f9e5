/*
 * Checks the list of filters attached to a timeline item against two orders kept side by side: the
 * rows, sorted by kind, and the filters in MLT's own list. A test usually attaches filters
 * directly to a clip's producer, then has the bench show the clip so that the list loads them,
 * edits through the list, and compares rows, MLT order, signals and undo steps. The direct
 * attaching must come before the clip is shown, since it goes around the list and its undo
 * recording. A new timeline is set up for each test and each data row, so the clips start without
 * the filters of an earlier one.
 */
#include "commandtestutil.h"
#include "filtertestcase.h"
#include "filtertestutil.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "attachedfiltersmodel.h"
#include "filteraddress.h"
#include "multitrackmodel.h"

#include <mltcontroller.h>
#include <qmlkeyframesparameter.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QAbstractItemModelTester>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace FilterTest;
using namespace TimelineFixture;

namespace {

// Index of the track that init fills; the clip helpers and the bench take the same number.
const int kV1 = 1;

// Attaches MLT filters straight to a producer, as a loaded project has
// them: each token is a catalogue id (its service from the catalogue),
// another MLT service, or either with "+loader" for a filter MLT's loader
// attached.
void attachRaw(Mlt::Producer& producer, const Catalogue& catalogue, const QStringList& tokens)
{
    for (QString token : tokens) {
        // Read before the suffix is cut off, since the bare name is needed for the lookup below.
        const bool loader = token.endsWith(QLatin1String("+loader"));
        token.remove(QLatin1String("+loader"));
        const QmlMetadata* entry = catalogue.entry(token);
        // "gpuBlur" has an entry and becomes the service "boxblur"; "sepia" has none and is used
        // as the service name itself.
        const QByteArray service = (entry ? entry->mlt_service() : token).toUtf8();
        Mlt::Filter filter(profile(), service.constData());
        // A failed check leaves only this helper, not the test that called it; later tokens are
        // then not attached and the test goes on.
        QVERIFY2(filter.is_valid(), service.constData());
        // Only tokens with an entry get the id property, so "sepia" makes a row without metadata,
        // the case of a filter the catalogue does not know.
        if (entry)
            filter.set("orvanta:filter", token.toUtf8().constData());
        if (loader)
            filter.set("_loader", 1);
        // MLT takes its own reference on attaching, so the local wrapper may go out of scope.
        producer.attach(filter);
    }
}

// Each row's place in MLT's list, counted without the loader filters that
// every colour clip carries before its own.
QList<int> mltMap(const AttachedFiltersModel& list)
{
    QList<int> map;
    // The producer is dereferenced only when there are rows, so an empty list gives an empty map
    // even if it has no producer.
    for (int row = 0; row < list.rowCount(); ++row)
        map << FilterAddress::listedIndex(*list.producer(), list.mltIndex(row));
    return map;
}

// GPU rows first, audio rows last (a row without an entry is video).
void verifyKindOrder(const AttachedFiltersModel& list)
{
    // Ranks are 0 for GPU, 1 for video and 2 for audio. GPU is asked first, so an entry with both
    // flags would rank as GPU.
    auto rank = [](const QmlMetadata* meta) {
        if (meta && meta->needsGPU())
            return 0;
        return meta && meta->isAudio() ? 2 : 1;
    };
    // Comparing neighbours is enough to prove the whole list sorted; a list of fewer than two rows
    // passes without a comparison.
    for (int row = 1; row < list.rowCount(); ++row)
        QVERIFY2(rank(list.getMetadata(row - 1)) <= rank(list.getMetadata(row)), qPrintable(QString::number(row)));
}

// A row with an entry gives the entry's name, such as "Filter crop"; a row without one gives its
// service, such as "sepia".
QStringList rowNames(const AttachedFiltersModel& list)
{
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row)
        names << list.data(list.index(row), Qt::DisplayRole).toString();
    return names;
}

} // namespace

// The list of a timeline item's filters: row order by kind against MLT's
// order, attaching, detaching and reordering with their undo steps, the
// drag protocol and the roles.
class TestAttachedFilters : public FilterTestCase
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
        // Keeps a warning logged by an earlier test from satisfying a later contains() check.
        LogCapture::instance()->clear();
        // The clips A, B and C are addressed as clip 0, 1 and 2 on this track in the tests below.
        QVERIFY(setUpTimeline({{kV1, QStringLiteral("A:0-99 B:20-69 C:0-79")}}));
        // Watches the model's signals and contents for as long as the test runs, so a row change
        // announced wrongly fails a test that does not look for it.
        m_tester.reset(new QAbstractItemModelTester(&m_bench->list()));
    }

    void cleanup()
    {
        // The tester holds on to the bench's list, so it has to go before the timeline is torn
        // down.
        m_tester.reset();
        tearDownTimeline();
    }

    void rowsFollowKindOrder()
    {
        std::unique_ptr<Mlt::Producer> clip = clipProducer(*m_model, kV1, 0);
        // Attached in an order that differs from the row order, with a loader filter in between,
        // so that rows and MLT positions cannot agree by accident.
        attachRaw(*clip, m_bench->catalogue,
                  {"audioGainVolume", "brightness", "brightness+loader", "gpuBlur", "sepia"});
        QVERIFY(m_bench->showClip(kV1, 0));
        AttachedFiltersModel& list = m_bench->list();

        QCOMPARE(rowNames(list), QStringList({"Filter gpuBlur", "Filter brightness", "sepia",
                                              "Filter audioGainVolume"}));
        // Without the loader filters MLT holds audio 0, brightness 1, GPU 2 and sepia 3; read in
        // row order that gives 2, 1, 3, 0.
        QCOMPARE(mltMap(list), QList<int>({2, 1, 3, 0}));
        // mltIndex counts every filter on the producer, loader ones included. gpuBlur was attached
        // last but one, hence the count minus 2.
        QCOMPARE(list.mltIndex(0), clip->filter_count() - 2);
        QCOMPARE(list.data(list.index(0), AttachedFiltersModel::TypeDisplayRole).toString(),
                 QStringLiteral("GPU"));
        // The sepia row has no entry and is still typed as video, though it has no thumbnail.
        QCOMPARE(list.data(list.index(2), AttachedFiltersModel::TypeDisplayRole).toString(),
                 QStringLiteral("Video"));
        QCOMPARE(list.data(list.index(3), AttachedFiltersModel::TypeDisplayRole).toString(),
                 QStringLiteral("Audio"));
        QVERIFY(!list.data(list.index(2), AttachedFiltersModel::ThumbnailRole).isValid());
        // Row 1 has a video entry, row 2 has no entry and row 3 is audio; only the first of these
        // counts as visible.
        QVERIFY(list.isVisible(1));
        QVERIFY(!list.isVisible(2));
        QVERIFY(!list.isVisible(3));
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void attach_data()
    {
        QTest::addColumn<QStringList>("initial");
        QTest::addColumn<QString>("added");
        // The row where the new filter is expected, not one that is asked for: add() is given only
        // the entry and chooses the place by kind.
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("mltOrder");
        // The initial filters are already in kind order, so rows and MLT positions agree and each
        // map simply counts up.
        QTest::addColumn<QList<int>>("map");

        // The new video row takes row 1, the place of the audio filter, which moves down to 2 in
        // the rows and in MLT's list alike.
        QTest::newRow("video goes before the audio rows")
            << QStringList({"brightness", "audioGainVolume"}) << "crop" << 1
            << QStringList({"brightness", "crop", "audioGainVolume"}) << QList<int>({0, 1, 2});
        QTest::newRow("audio goes last")
            << QStringList({"brightness", "audioGainVolume"}) << "audioGainVolume" << 2
            << QStringList({"brightness", "audioGainVolume", "audioGainVolume"})
            << QList<int>({0, 1, 2});
        // The GPU filter goes to the front of the listed filters in MLT too, not only to the first
        // row.
        QTest::newRow("gpu goes first")
            << QStringList({"brightness", "audioGainVolume"}) << "gpuBlur" << 0
            << QStringList({"gpuBlur", "brightness", "audioGainVolume"}) << QList<int>({0, 1, 2});
        QTest::newRow("first filter") << QStringList() << "brightness" << 0
                                      << QStringList({"brightness"}) << QList<int>({0});
    }

    // The attach is recorded as one undo step whose undo takes off the new
    // filter, also when it went before rows of a later kind.
    void attach()
    {
        QFETCH(QStringList, initial);
        QFETCH(QString, added);
        QFETCH(int, row);
        QFETCH(QStringList, mltOrder);
        QFETCH(QList<int>, map);
        std::unique_ptr<Mlt::Producer> clip = clipProducer(*m_model, kV1, 1);
        attachRaw(*clip, m_bench->catalogue, initial);
        QVERIFY(m_bench->showClip(kV1, 1));
        AttachedFiltersModel& list = m_bench->list();
        QSignalSpy addedSpy(&list, &AttachedFiltersModel::filterAdded);
        QSignalSpy changedSpy(&list, &AttachedFiltersModel::changed);
        // Taken after showClip and the direct attaching, so the only difference undo has to remove
        // is the one made by add().
        const QString before = CommandTest::projectXml(*m_model);

        list.add(m_bench->entry(added));

        QCOMPARE(clipFilterIds(*m_model, kV1, 1), mltOrder);
        QCOMPARE(mltMap(list), map);
        QCOMPARE(addedSpy.count(), 1);
        QCOMPARE(addedSpy.at(0).at(0).toInt(), row);
        QCOMPARE(changedSpy.count(), 1);
        QCOMPARE(list.getMetadata(row), m_bench->entry(added));
        QCOMPARE(m_stack->count(), 1);
        QCOMPARE(m_stack->undoText(), QStringLiteral("Add Filter"));
        const QString after = CommandTest::projectXml(*m_model);
        // The second round shows that redo leaves a state from which undo works again, not just
        // that each works once.
        for (int round = 0; round < 2; ++round) {
            m_stack->undo();
            QCOMPARE(clipFilterIds(*m_model, kV1, 1), initial);
            // The map has one element per row after the attach, so undo must leave one row fewer;
            // for "first filter" that is none.
            QCOMPARE(list.rowCount(), map.size() - 1);
            QVERIFY2(CommandTest::projectXml(*m_model) == before,
                     qPrintable(CommandTest::xmlDifference(CommandTest::projectXml(*m_model), before)));
            // After redo the project text must equal the text after the first add, so properties
            // count as well as the order.
            m_stack->redo();
            QCOMPARE(clipFilterIds(*m_model, kV1, 1), mltOrder);
            QCOMPARE(mltMap(list), map);
            QCOMPARE(list.getMetadata(row), m_bench->entry(added));
            QVERIFY2(CommandTest::projectXml(*m_model) == after,
                     qPrintable(CommandTest::xmlDifference(CommandTest::projectXml(*m_model), after)));
        }
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // With no filter listed, a new one goes after every loader filter.
    void attachAfterLoaderFilters()
    {
        std::unique_ptr<Mlt::Producer> clip = clipProducer(*m_model, kV1, 0);
        // Adds one more loader filter behind those the colour clip already has; none of them makes
        // a row.
        attachRaw(*clip, m_bench->catalogue, {"sepia+loader"});
        QVERIFY(m_bench->showClip(kV1, 0));
        QCOMPARE(m_bench->list().rowCount(), 0);
        m_bench->list().add(m_bench->entry("brightness"));
        // The last position on the producer, counted with the loader filters.
        QCOMPARE(m_bench->list().mltIndex(0), clip->filter_count() - 1);
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({"brightness"}));
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void duplicateRefused()
    {
        std::unique_ptr<Mlt::Producer> clip = clipProducer(*m_model, kV1, 0);
        // crop is the entry that allows one instance per producer, and here it already sits in row
        // 2.
        attachRaw(*clip, m_bench->catalogue, {"brightness", "sepia", "crop"});
        QVERIFY(m_bench->showClip(kV1, 0));
        AttachedFiltersModel& list = m_bench->list();
        QSignalSpy duplicate(&list, &AttachedFiltersModel::duplicateAddFailed);

        list.add(m_bench->entry("crop"));
        QCOMPARE(duplicate.count(), 1);
        // The signal carries the row of the filter that is already there.
        QCOMPARE(duplicate.at(0).at(0).toInt(), 2);
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({"brightness", "sepia", "crop"}));
        // A refused add must not leave an undo step that would change nothing.
        QCOMPARE(m_stack->count(), 0);

        // An entry that allows several instances is attached again.
        list.add(m_bench->entry("brightness"));
        QCOMPARE(duplicate.count(), 1);
        QCOMPARE(list.rowCount(), 4);
        QCOMPARE(m_stack->count(), 1);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // The user is asked to select a clip first; an undo or redo, which knows
    // its clip, is never refused for it.
    void attachNeedsSelectedClip()
    {
        QVERIFY(m_bench->showClip(kV1, 0));
        // Empties only the selection; the list still holds the clip shown before, so a refusal can
        // come from nothing but the selection.
        m_model->setSelection(TIMELINE_SELECTION());
        AttachedFiltersModel& list = m_bench->list();
        QSignalSpy asked(&list, &AttachedFiltersModel::clipSelectionNeeded);

        list.add(m_bench->entry("brightness"));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("Tips"));
        QCOMPARE(asked.at(0).at(1).toString(),
                 QStringLiteral("Tips\n\nTo apply the filter, please first select the clip by "
                                "clicking on it on the timeline."));
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList());
        QCOMPARE(m_stack->count(), 0);

        // With the second argument true the selection is not asked for and no step is recorded. An
        // undo or redo needs both, since recording its own change would put a further step on the
        // stack.
        list.add(m_bench->entry("brightness"), true);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({"brightness"}));
        QCOMPARE(m_stack->count(), 0);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void attachOfMissingService()
    {
        QVERIFY(m_bench->showClip(kV1, 0));
        AttachedFiltersModel& list = m_bench->list();
        // The entry is in the catalogue but MLT cannot create its service, so the failure shows
        // only when the filter is made. It must leave rows, clip and stack as they were.
        list.add(m_bench->entry("broken"));
        QVERIFY(LogCapture::instance()->contains(Logger::Warning,
                                                 "Failed to load filter \"no_such_filter_service\""));
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList());
        QCOMPARE(m_stack->count(), 0);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void newFilterTakesDefaults()
    {
        QTemporaryDir folder;
        // Built by hand because the catalogue has no entry with an unnamed parameter or a file as
        // its default.
        QmlMetadata entry;
        entry.setObjectName(QStringLiteral("pageFilter"));
        entry.set_mlt_service(QStringLiteral("brightness"));
        entry.setPath(QDir(folder.path()));
        // One parameter for each way a default is stored: under its name as it stands, without a
        // name, and as a file below the entry's folder.
        const char* const parameters[][2] = {
            {"level", "0.5"}, {"", "unnamed"}, {"page", "pages/index.html"}};
        for (const auto& p : parameters) {
            auto* parameter = new QmlKeyframesParameter(&entry);
            parameter->setProperty(QString::fromLatin1(p[0]));
            parameter->setDefaultValue(QString::fromLatin1(p[1]));
            entry.keyframes()->appendParameter(parameter);
        }
        QVERIFY(m_bench->showClip(kV1, 0));
        m_bench->list().add(&entry);

        QScopedPointer<Mlt::Filter> filter(m_bench->list().getFilter(0));
        QVERIFY(filter);
        QCOMPARE(filter->get("orvanta:filter"), "pageFilter");
        QCOMPARE(filter->get("level"), "0.5");
        // A parameter without a name is stored under its index; this is the second one, so the key
        // is "1".
        QCOMPARE(filter->get("1"), "unnamed");
        // The relative default is resolved against the folder given to setPath, so the filter
        // receives an absolute path.
        QCOMPARE(QString::fromUtf8(filter->get("page")),
                 QDir(folder.path()).absolutePath() + QStringLiteral("/pages/index.html"));
        // The recorded step is dropped while the entry it was made from still exists; the entry is
        // a local and ends with this function.
        m_stack->clear();
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void remove()
    {
        std::unique_ptr<Mlt::Producer> clip = clipProducer(*m_model, kV1, 0);
        attachRaw(*clip, m_bench->catalogue, {"audioGainVolume", "brightness", "crop"});
        QVERIFY(m_bench->showClip(kV1, 0));
        AttachedFiltersModel& list = m_bench->list();
        // The audio filter is first in MLT's list but last in the rows, so a row number and an MLT
        // position must not be mixed up in what follows.
        QCOMPARE(mltMap(list), QList<int>({1, 2, 0}));
        QSignalSpy removed(&list, &AttachedFiltersModel::filterRemoved);
        const QString before = CommandTest::projectXml(*m_model);

        // Row 0 is brightness at MLT position 1. Taking off position 0 instead would remove the
        // audio filter, which the next comparison would show.
        list.remove(0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({"audioGainVolume", "crop"}));
        // crop moves up from MLT position 2 to 1 once brightness is gone.
        QCOMPARE(mltMap(list), QList<int>({1, 0}));
        QCOMPARE(m_stack->undoText(), QStringLiteral("Remove Filter"));

        LogCapture::instance()->clear();
        // Two rows are left, so 2 is the first index past the end. Both bad indexes may only log:
        // no row, signal or step may come of them.
        list.remove(2);
        list.remove(-1);
        QVERIFY(LogCapture::instance()->contains(Logger::Warning, "Invalid index: 2"));
        QVERIFY(LogCapture::instance()->contains(Logger::Warning, "Invalid index: -1"));
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(m_stack->count(), 1);

        m_stack->undo();
        QCOMPARE(clipFilterIds(*m_model, kV1, 0),
                 QStringList({"audioGainVolume", "brightness", "crop"}));
        // Undo puts the filter back at its old MLT position, between the other two, and not at the
        // end.
        QCOMPARE(mltMap(list), QList<int>({1, 2, 0}));
        QCOMPARE(CommandTest::projectXml(*m_model), before);
        m_stack->redo();
        QCOMPARE(mltMap(list), QList<int>({1, 0}));
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void move_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QStringList>("mltOrder");
        // The row as Qt's rowsMoved reports it, which names the row that the moved one is put
        // before, counted before the move. Refused moves have -1, which is not looked at.
        QTest::addColumn<int>("destination");

        const QStringList unchanged({"brightness", "sepia", "crop"});
        // A source of -1 stands for the last row, here 2.
        QTest::newRow("last row to the top") << -1 << 0 << true
                                             << QStringList({"crop", "brightness", "sepia"}) << 0;
        // Moving row 0 to row 2 puts it before the imagined row 3, so a move downwards reports the
        // target plus one.
        QTest::newRow("down two") << 0 << 2 << true
                                  << QStringList({"sepia", "crop", "brightness"}) << 3;
        QTest::newRow("down one") << 1 << 2 << true
                                  << QStringList({"brightness", "crop", "sepia"}) << 3;
        // A move upwards reports the target itself, since no row above the target changes place.
        QTest::newRow("up one") << 2 << 1 << true
                                << QStringList({"brightness", "crop", "sepia"}) << 1;
        // Three rows make 2 the last valid target.
        QTest::newRow("past the end") << 0 << 3 << false << unchanged << -1;
        QTest::newRow("onto itself") << 2 << 2 << false << unchanged << -1;
        // Only -1 has a meaning as a source, and as a target no negative number has one.
        QTest::newRow("negative") << -2 << 0 << false << unchanged << -1;
        QTest::newRow("negative target") << 0 << -1 << false << unchanged << -1;
    }

    void move()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, moved);
        QFETCH(QStringList, mltOrder);
        QFETCH(int, destination);
        std::unique_ptr<Mlt::Producer> clip = clipProducer(*m_model, kV1, 2);
        const QStringList initial({"brightness", "sepia", "crop"});
        attachRaw(*clip, m_bench->catalogue, initial);
        QVERIFY(m_bench->showClip(kV1, 2));
        AttachedFiltersModel& list = m_bench->list();
        QSignalSpy rowsMoved(&list, &QAbstractItemModel::rowsMoved);
        QSignalSpy filterMoved(&list, &AttachedFiltersModel::filterMoved);

        QCOMPARE(list.move(from, to), moved);
        QCOMPARE(clipFilterIds(*m_model, kV1, 2), mltOrder);
        // All three filters rank as video, so rows and MLT positions agree whatever the order and
        // whether or not the move was made.
        QCOMPARE(mltMap(list), QList<int>({0, 1, 2}));
        QCOMPARE(rowsMoved.count(), moved ? 1 : 0);
        QCOMPARE(m_stack->count(), moved ? 1 : 0);
        if (moved) {
            // Argument 4 of rowsMoved is the destination row, after the parent, the first and last
            // row and the destination parent.
            QCOMPARE(rowsMoved.at(0).at(4).toInt(), destination);
            // filterMoved carries plain row numbers, with -1 already resolved to 2. For the move
            // from 0 to 2 it reports 0 and 2, while rowsMoved reports 3.
            QCOMPARE(filterMoved.at(0).at(0).toInt(), from == -1 ? 2 : from);
            QCOMPARE(filterMoved.at(0).at(1).toInt(), to);
            QCOMPARE(m_stack->undoText(), QStringLiteral("Move Filter"));
            m_stack->undo();
            QCOMPARE(clipFilterIds(*m_model, kV1, 2), initial);
            QCOMPARE(mltMap(list), QList<int>({0, 1, 2}));
            m_stack->redo();
            QCOMPARE(clipFilterIds(*m_model, kV1, 2), mltOrder);
        }
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void dragAndDrop()
    {
        std::unique_ptr<Mlt::Producer> clip = clipProducer(*m_model, kV1, 0);
        attachRaw(*clip, m_bench->catalogue, {"brightness", "sepia", "crop"});
        QVERIFY(m_bench->showClip(kV1, 0));
        AttachedFiltersModel& list = m_bench->list();

        // In the drag protocol the insert only notes where the drop goes, and the remove that
        // follows names the dragged row and makes the move. Row 1, sepia, dropped before row 3
        // ends up last.
        QVERIFY(list.insertRows(3, 1));
        QVERIFY(list.removeRows(1, 1));
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({"brightness", "crop", "sepia"}));
        QCOMPARE(rowNames(list), QStringList({"Filter brightness", "Filter crop", "sepia"}));
        // The drop row was used up.
        QVERIFY(!list.removeRows(0, 1));

        // A drop onto the dragged row ends the drag as well.
        QVERIFY(list.insertRows(1, 1));
        QVERIFY(!list.removeRows(1, 1));
        QVERIFY(!list.removeRows(0, 1));
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({"brightness", "crop", "sepia"}));
        // Drags are not recorded as undo steps.
        QCOMPARE(m_stack->count(), 0);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Rows keep their kind order: GPU filters first, audio filters last. A
    // drag or a move across kinds is refused; within a kind it is made.
    void reorderStaysInKind_data()
    {
        // The ranks of the four rows are 0, 1, 1 and 2, so only rows 1 and 2 can change places
        // without breaking the order.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("moved");
        // Rows: gpuBlur, brightness, sepia, audioGainVolume.
        QTest::newRow("video within video") << 1 << 2 << true;
        QTest::newRow("audio above video") << 3 << 1 << false;
        QTest::newRow("video below audio") << 2 << 3 << false;
        QTest::newRow("video above GPU") << 1 << 0 << false;
        QTest::newRow("GPU below video") << 0 << 2 << false;
    }

    void reorderStaysInKind()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, moved);
        std::unique_ptr<Mlt::Producer> clip = clipProducer(*m_model, kV1, 0);
        // The MLT order differs from the row order, so a wrong translation between the two would
        // show in the comparisons with mltBefore.
        attachRaw(*clip, m_bench->catalogue, {"audioGainVolume", "brightness", "gpuBlur", "sepia"});
        QVERIFY(m_bench->showClip(kV1, 0));
        AttachedFiltersModel& list = m_bench->list();
        const QStringList mltBefore = clipFilterIds(*m_model, kV1, 0);
        const QStringList rowsBefore = rowNames(list);

        QCOMPARE(list.move(from, to), moved);
        // The four names differ from each other, so a move that was made must change this list.
        QCOMPARE(rowNames(list) != rowsBefore, moved);
        QCOMPARE(m_stack->count(), moved ? 1 : 0);
        // The same through the drag protocol of the QML list.
        if (moved) {
            // Brings both orders back, so the drag below starts from the same state as the move
            // above.
            m_stack->undo();
            QCOMPARE(rowNames(list), rowsBefore);
            QCOMPARE(clipFilterIds(*m_model, kV1, 0), mltBefore);
        }
        // A drop place is the row to insert before: going down from 1 to 2 needs 3, going up from
        // 3 to 1 needs 1.
        QVERIFY(list.insertRows(to > from ? to + 1 : to, 1));
        QCOMPARE(list.removeRows(from, 1), moved);
        QCOMPARE(rowNames(list) != rowsBefore, moved);
        // After a drag that was made only the rows are compared; a refused one must leave MLT's
        // order alone as well.
        if (!moved)
            QCOMPARE(clipFilterIds(*m_model, kV1, 0), mltBefore);
        verifyKindOrder(list);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void checkStateToggles()
    {
        std::unique_ptr<Mlt::Producer> clip = clipProducer(*m_model, kV1, 0);
        attachRaw(*clip, m_bench->catalogue, {"brightness"});
        QVERIFY(m_bench->showClip(kV1, 0));
        AttachedFiltersModel& list = m_bench->list();
        const QModelIndex index = list.index(0);
        QCOMPARE(list.data(index, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // The state is kept in the filter's "disable" property: 1 when the box is unchecked, 0
        // once it has been checked again.
        QVERIFY(list.setData(index, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(list.data(index, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QScopedPointer<Mlt::Filter> filter(list.getFilter(0));
        QCOMPARE(filter->get_int("disable"), 1);
        // The same value a second time enables the filter again: the call flips the state and does
        // not store the value it is given.
        QVERIFY(list.setData(index, Qt::Unchecked, Qt::CheckStateRole));
        // The wrapper fetched before this second change sees it, since it refers to the attached
        // filter and is no copy.
        QCOMPARE(filter->get_int("disable"), 0);
        QVERIFY(!list.setData(index, QStringLiteral("x"), Qt::DisplayRole));
        QVERIFY((list.flags(index) & Qt::ItemIsUserCheckable));
        // The invalid index is the list itself, which has to accept drops for a row to be dropped
        // between others.
        QVERIFY((list.flags(QModelIndex()) & Qt::ItemIsDropEnabled));
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void textTemplateAnnounced()
    {
        std::unique_ptr<Mlt::Producer> clip = clipProducer(*m_model, kV1, 0);
        attachRaw(*clip, m_bench->catalogue, {"brightness", "dynamicText"});
        // Set before the clip is shown, because the list chooses which of the two signals to send
        // while it loads.
        clip->set("orvanta:producer_type", "Text-TEMPLATE");
        AttachedFiltersModel& list = m_bench->list();
        // The spies have to exist before showClip, since the loading signal is sent during that
        // call.
        QSignalSpy plain(&list, &AttachedFiltersModel::filtersLoaded);
        QSignalSpy text(&list, &AttachedFiltersModel::filtersLoadedForTextTemplateProducer);
        QVERIFY(m_bench->showClip(kV1, 0));
        QCOMPARE(plain.count(), 0);
        QCOMPARE(text.count(), 1);
        // The signal carries the row of the dynamicText filter, which is 1 behind brightness.
        QCOMPARE(text.at(0).at(0).toInt(), 1);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void titles_data()
    {
        QTest::addColumn<QString>("kind");
        // The property to set on the producer before it is listed; empty where the kind alone
        // decides the title.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("title");
        QTest::newRow("track") << "track" << "orvanta:name" << "Music" << "for Track: Music";
        QTest::newRow("timeline") << "timeline" << "" << "" << "for Timeline";
        // Only the file name of the resource is shown, without its folders.
        QTest::newRow("clip file") << "clip" << "resource" << "/media/holiday.mp4"
                                   << "holiday.mp4";
        QTest::newRow("clip caption") << "clip" << "orvanta:caption" << "My clip" << "My clip";
        QTest::newRow("transition") << "transition" << "orvanta:transition" << "lumaMix"
                                    << "Transition";
    }

    void titles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(QString, title);
        std::unique_ptr<Mlt::Producer> producer;
        // These wrappers refer to the track and the tractor of the model, so the property below
        // lands on the real objects and not on copies.
        if (kind == QLatin1String("track"))
            producer.reset(new Mlt::Producer(*m_model->trackPlaylist(kV1)));
        else if (kind == QLatin1String("timeline"))
            producer.reset(new Mlt::Producer(*m_model->tractor()));
        else if (kind == QLatin1String("transition"))
            producer.reset(new Mlt::Producer(profile(), "color", "red"));
        else
            producer = clipProducer(*m_model, kV1, 0);
        if (!property.isEmpty())
            producer->set(property.toUtf8().constData(), value.toUtf8().constData());
        // Marks the producer as an item of the timeline, as showClip does for a clip; a producer
        // without the mark empties the list in listFollowsTimelineItems.
        producer->set("_orvanta:multitrack-item", 1);
        AttachedFiltersModel& list = m_bench->list();
        QSignalSpy titleChanged(&list, &AttachedFiltersModel::trackTitleChanged);
        // Handed to the list directly, not through showClip, because tracks, the timeline and
        // transitions are not clips that could be shown by index.
        list.reset(producer.get());
        QCOMPARE(list.producerTitle(), title);
        // One change of producer must announce its title once.
        QCOMPARE(titleChanged.count(), 1);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Only the timeline's selected producer is listed; a clip of the source
    // player drops the list.
    void listFollowsTimelineItems()
    {
        AttachedFiltersModel& list = m_bench->list();
        QVERIFY(!list.isReady());
        QVERIFY(m_bench->showClip(kV1, 0));
        QVERIFY(list.isReady());
        std::unique_ptr<Mlt::Producer> other = clipProducer(*m_model, kV1, 1);
        // This clip carries the mark of a timeline item but is not the selected one, so being
        // refused cannot be put down to a missing mark.
        other->set("_orvanta:multitrack-item", 1);
        list.setProducer(other.get());
        // The list still holds the first clip. The services are compared because each call makes a
        // new wrapper.
        QCOMPARE(list.producer()->get_service(), clipProducer(*m_model, kV1, 0)->get_service());

        // A producer made outside the timeline, without the mark, as a clip of the source player
        // would be.
        Mlt::Producer source(profile(), "color", "red");
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        list.reset(&source);
        // Dropping the list is a single model reset, not a removal of rows one by one.
        QCOMPARE(reset.count(), 1);
        QVERIFY(!list.isReady());
        QCOMPARE(list.rowCount(), 0);
        // Row 0 no longer exists, so null comes back and not a filter of the clip listed before.
        QVERIFY(!list.getFilter(0));
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

private:
    // Lives from init to cleanup of one test, always with that test's own list.
    QScopedPointer<QAbstractItemModelTester> m_tester;
};

ORVANTA_TEST_CORE_MAIN(TestAttachedFilters)

#include "tst_attachedfilters.moc"
