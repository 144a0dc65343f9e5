/*
 * Checks the undo commands behind filter edits by comparing whole-project XML before an edit,
 * after it and after undo and redo. Each test row gets a fresh timeline; giveFilters puts seven
 * known filters on a clip, panelEdit or makeEdit changes one, and the command runs on m_stack. The
 * list shows one clip at a time, so showClip decides which clip list() and the helpers work on,
 * and some tests switch it between edit and replay. The bool that ends a command's constructor
 * says whether the change has already been made, in which case the push leaves the filter alone.
 */
#include "commandtestutil.h"
#include "filtertestcase.h"
#include "filtertestutil.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "attachedfiltersmodel.h"
#include "filterattachcommand.h"
#include "filtercommand.h"
#include "filtermovecommand.h"
#include "multitrackmodel.h"
#include "removeclipcommand.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QScopedPointer>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace CommandTest;
using namespace FilterTest;
using namespace TimelineFixture;
using Timeline::FilterCommand;

namespace {

// Track indexes for setUpTimeline, showClip and clipFilterIds: the higher-numbered name has the
// lower index. The edits are made on V1; V2 only gives the project a second track.
const int kV2 = 0;
const int kV1 = 1;

// Builds an expected record by field name. The fields line up with the indexes 0 to 4 that
// recordText reads: rotation, scale x, scale y, offset x, offset y.
MY_ROTATE_COMMAND record(double r, double sx, double sy, double ox, double oy)
{
    MY_ROTATE_COMMAND result;
    result.fix_rotate_x = r;
    result.scale_x = sx;
    result.scale_y = sy;
    result.offsetx = ox;
    result.offsety = oy;
    return result;
}

// Gives a recorded value a form that shows its kind. A transform record becomes five numbers, such
// as "0 1.5 1 20 0". Anything else gets the prefix "plain", so a lone 1.0 reads "plain 1" and
// cannot pass for a record.
QString recordText(const QVariant& value)
{
    if (value.userType() != qMetaTypeId<MY_ROTATE_COMMAND>())
        return QStringLiteral("plain ") + value.toString();
    const MY_ROTATE_COMMAND r = value.value<MY_ROTATE_COMMAND>();
    return QStringLiteral("%1 %2 %3 %4 %5").arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]).arg(r[4]);
}

// Reads the transform properties in s_key_name order. A missing property reads "unset" and not
// zero, which lets a test see whether a command created properties that were absent before.
QString transformText(Mlt::Filter& filter)
{
    QStringList values;
    for (const char* name : Timeline::s_key_name)
        values << (filter.property_exists(name) ? QString::fromUtf8(filter.get(name))
                                                : QStringLiteral("unset"));
    return values.join(QLatin1Char(' '));
}

// One filter panel edit: a value the panel wrote, and the command it pushes.
struct Edit
{
    // Row in the attached filters list. It can differ from the filter's place on the producer,
    // because the list shows audio filters last.
    int row;
    QString name;
    // The value undo writes. It has to equal what the filter really holds before the edit, or
    // undoing would not lead back to the XML taken at the start.
    double from;
    double to;
};

} // namespace

// Needed for QTest::addColumn and QFETCH to carry an Edit in a QVariant. The macro specialises a
// template of Qt, so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

// The filter property, attach and move commands: what they record, how they
// merge, and that undo and redo act on the filter of the clip they were
// made for, with its settings.
class TestFilterCommands : public FilterTestCase
{
    Q_OBJECT

private slots:
    // Runs once, before the first init. The controller singleton has to exist because clipXml asks
    // it for the XML of a clip.
    void initTestCase()
    {
        prepareEngine();
        QVERIFY(Mlt::Controller::singleton());
    }

    // Runs before each test function and each of its data rows, so no row sees filters or undo
    // steps left by another. On V1 clip index 0 is A and index 1 is B, the two clips the tests
    // use.
    void init()
    {
        LogCapture::instance()->clear();
        QVERIFY(setUpTimeline({{kV2, QStringLiteral("_50 D:0-59")},
                               {kV1, QStringLiteral("A:0-99 B:20-69 C:0-79")}}));
    }

    void cleanup()
    {
        tearDownTimeline();
    }

    // QUndoStack offers a new command to the one below it only when both have the same id and that
    // id is not -1. So id 8 lets property edits merge, while attach and move stay separate steps.
    void idsAndTexts()
    {
        giveFilters(kV1, 0);
        auto* property = new FilterCommand(*m_model, list(), 1, "level", 1.0, 0.5, true);
        auto* attach = new Timeline::FilterAttachCommand(*m_model, m_bench->entry("crop"), 0, 0,
                                                         true, true);
        auto* move = new Timeline::FilterMoveCommand(*m_model, 0, 1, true);
        QCOMPARE(property->id(), 8);
        QCOMPARE(property->text(), QStringLiteral("Change Filter"));
        QCOMPARE(attach->id(), -1);
        QCOMPARE(attach->text(), QStringLiteral("Add Filter"));
        QCOMPARE(move->id(), -1);
        QCOMPARE(move->text(), QStringLiteral("Move Filter"));
        // One class serves both directions: the next to last argument turns the attach into a
        // detach, and the text follows it.
        auto* detach = new Timeline::FilterAttachCommand(*m_model, m_bench->entry("crop"), 0, 0,
                                                         false, true);
        QCOMPARE(detach->text(), QStringLiteral("Remove Filter"));
        // None of these commands was pushed, so no undo stack owns them and the test deletes them
        // itself.
        delete detach;
        delete property;
        delete attach;
        delete move;
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // The result is the component's index in the record, 0 to 4. Another name that starts with
    // "transition." gives -2, and a name without that prefix gives -1. Whole name and case both
    // count: "transition.scale_x2" is -2 and "Transition.scale_x" is -1.
    void whichRotateCommand_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("component");
        QTest::newRow("rotation") << "transition.fix_rotate_x" << 0;
        QTest::newRow("scale x") << "transition.scale_x" << 1;
        QTest::newRow("scale y") << "transition.scale_y" << 2;
        QTest::newRow("offset x") << "transition.offsetx" << 3;
        QTest::newRow("offset y") << "transition.offsety" << 4;
        QTest::newRow("other transform") << "transition.distort" << -2;
        QTest::newRow("prefix only") << "transition." << -2;
        QTest::newRow("longer name") << "transition.scale_x2" << -2;
        QTest::newRow("case") << "Transition.scale_x" << -1;
        QTest::newRow("plain") << "opacity" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void whichRotateCommand()
    {
        QFETCH(QString, name);
        QFETCH(int, component);
        QCOMPARE(Timeline::which_rotate_command(name), component);
    }

    // A transform change records all five values, unset ones at their
    // neutral values, and undo writes all five.
    void transformRecord()
    {
        giveFilters(kV1, 0);
        std::unique_ptr<Mlt::Filter> affine(list().getFilter(0));
        // With all of them cleared and only two set again, the 0, 1 and 0 recorded for rotation,
        // scale y and offset y cannot have come from the filter.
        for (const char* name : Timeline::s_key_name)
            affine->clear(name);
        affine->set("transition.offsetx", 20);
        affine->set("transition.scale_x", 1.5);
        // The filter already holds scale_x 1.5, as after a panel edit. The old record takes offset
        // x 20 from the filter but puts the argument 1.0 in place of scale_x, which gives 0 1 1 20
        // 0; the new record puts 1.5 there.
        auto* command = new FilterCommand(*m_model, list(), 0, "transition.scale_x", 1.0, 1.5, true);
        QCOMPARE(recordText(command->from()), QStringLiteral("0 1 1 20 0"));
        QCOMPARE(recordText(command->to()), QStringLiteral("0 1.5 1 20 0"));
        QCOMPARE(command->from().value<MY_ROTATE_COMMAND>(), record(0, 1, 1, 20, 0));
        // The push writes nothing, as the last constructor argument said the change was made. The
        // three cleared properties therefore stay unset until the first undo.
        m_stack->push(command);
        QCOMPARE(transformText(*affine), QStringLiteral("unset 1.5 unset 20 unset"));
        m_stack->undo();
        QCOMPARE(transformText(*affine), QStringLiteral("0 1 1 20 0"));
        m_stack->redo();
        QCOMPARE(transformText(*affine), QStringLiteral("0 1.5 1 20 0"));
        verifyCycles();
    }

    // Without a filter at the row the transform falls back to plain values.
    void transformWithoutFilter()
    {
        giveFilters(kV1, 0);
        // Row 9 is past the seven rows of giveFilters, so there is no filter to read the other
        // four components from.
        FilterCommand command(*m_model, list(), 9, "transition.scale_x", 1.0, 1.5, true);
        QCOMPARE(recordText(command.from()), QStringLiteral("plain 1"));
        QVariant from, to;
        // Here -1 covers two cases: a transform component without a filter, and a name that is no
        // transform. None of the three calls fills in from, as the invalid variant shows.
        QCOMPARE(command.transitionValue(from, to, "transition.scale_x", 1, 2), -1);
        QCOMPARE(command.transitionValue(from, to, "opacity", 1, 2), -1);
        QCOMPARE(command.transitionValue(from, to, "transition.distort", 1, 2), -2);
        QVERIFY(!from.isValid());
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // transformAfter is what transformText gives after one undo and one redo. An empty string
    // skips that part, for the rows that edit no transform.
    void merges_data()
    {
        QTest::addColumn<Edit>("first");
        QTest::addColumn<Edit>("second");
        QTest::addColumn<bool>("otherClip");
        QTest::addColumn<bool>("merged");
        QTest::addColumn<QString>("transformAfter");

        // Different components merge because a transform command holds the full record. The 10 of
        // the first edit and the 5 of the second end up together in 10 1 1 0 5, and a single undo
        // takes back both.
        QTest::newRow("transforms of one row")
            << Edit{0, "transition.fix_rotate_x", 0, 10} << Edit{0, "transition.offsety", 0, 5}
            << false << true << "10 1 1 0 5";
        QTest::newRow("one transform twice")
            << Edit{0, "transition.scale_x", 1, 2} << Edit{0, "transition.scale_x", 2, 3} << false
            << true << "0 3 1 0 0";
        QTest::newRow("other transform name twice")
            << Edit{0, "transition.distort", 1, 2} << Edit{0, "transition.distort", 2, 3}
            << false << true << "0 1 1 0 0";
        // which_rotate_command gives -2 for the first name and 1 for the second, and the pair
        // stays two steps although both names begin with "transition."
        QTest::newRow("other transform name, then a transform")
            << Edit{0, "transition.distort", 1, 2} << Edit{0, "transition.scale_x", 1, 2}
            << false << false << "0 2 1 0 0";
        QTest::newRow("same property of one row")
            << Edit{2, "opacity", 1, 0.5} << Edit{2, "opacity", 0.5, 0.25} << false << true << "";
        QTest::newRow("same property of another row")
            << Edit{2, "opacity", 1, 0.5} << Edit{3, "opacity", 1, 0.25} << false << false << "";
        QTest::newRow("another property") << Edit{2, "opacity", 1, 0.5} << Edit{2, "level", 1, 2}
                                          << false << false << "";
        // panelEdit writes nothing for an empty name but still pushes a command, and that command
        // must not take in the opacity edit after it.
        QTest::newRow("after an empty name") << Edit{2, "", 0, 0} << Edit{2, "opacity", 1, 0.5}
                                             << false << false << "";
        // Row and property are equal and only the clip differs, so those two alone cannot decide a
        // merge.
        QTest::newRow("same row of another clip")
            << Edit{2, "opacity", 1, 0.5} << Edit{2, "opacity", 1, 0.25} << true << false << "";
    }

    void merges()
    {
        QFETCH(Edit, first);
        QFETCH(Edit, second);
        QFETCH(bool, otherClip);
        QFETCH(bool, merged);
        QFETCH(QString, transformAfter);
        // Clip 1 is filled first because giveFilters leaves its clip shown, and the first edit
        // belongs on clip 0.
        giveFilters(kV1, 1);
        giveFilters(kV1, 0);
        const QString before = projectXml(*m_model);

        panelEdit(first);
        if (otherClip)
            QVERIFY(m_bench->showClip(kV1, 1));
        panelEdit(second);
        QCOMPARE(m_stack->count(), merged ? 1 : 2);
        const QString after = projectXml(*m_model);
        if (!transformAfter.isEmpty()) {
            m_bench->showClip(kV1, 0);
            std::unique_ptr<Mlt::Filter> affine(list().getFilter(0));
            m_stack->undo();
            // A merged step holds both edits, so one undo must bring the transform all the way
            // back to its start.
            if (merged)
                QCOMPARE(transformText(*affine), QStringLiteral("0 1 1 0 0"));
            m_stack->redo();
            QCOMPARE(transformText(*affine), transformAfter);
        }
        // Going to the bottom of the stack and back to the top compares the whole project, so a
        // write to the wrong clip or an extra property left behind is found even when the single
        // values look right.
        while (m_stack->canUndo())
            m_stack->undo();
        QVERIFY2(projectXml(*m_model) == before,
                 qPrintable(xmlDifference(projectXml(*m_model), before)));
        while (m_stack->canRedo())
            m_stack->redo();
        QVERIFY2(projectXml(*m_model) == after, qPrintable(xmlDifference(projectXml(*m_model), after)));
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // The old values have to match what a freshly added filter holds, such as level 1, because
    // fromText is compared with the filter before the command is made.
    void valueKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("from");
        QTest::addColumn<QVariant>("to");
        QTest::addColumn<QString>("fromText");
        QTest::addColumn<QString>("toText");
        QTest::newRow("double") << "level" << QVariant(1.0) << QVariant(0.25) << "1" << "0.25";
        QTest::newRow("int") << "top" << QVariant(0) << QVariant(12) << "0" << "12";
        QTest::newRow("text") << "argument" << QVariant(QStringLiteral("text"))
                              << QVariant(QStringLiteral("Straße 5")) << "text" << "Straße 5";
        QTest::newRow("rectangle")
            << "transition.rect" << QVariant(QRectF(0, 0, 1280, 720))
            << QVariant(QRectF(10, 20, 300, 200)) << "0 0 1280 720 1" << "10 20 300 200 1";
    }

    // Each kind of value is written as its own kind; a rectangle with
    // opacity 1.
    void valueKinds()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, from);
        QFETCH(QVariant, to);
        QFETCH(QString, fromText);
        QFETCH(QString, toText);
        giveFilters(kV1, 0);
        // The filter of the catalogue entry that has the property.
        int row = 0;
        // Searches by property and not by a fixed row. If no filter has it, row ends equal to
        // rowCount and the check below stops the test before that row is used.
        for (; row < list().rowCount(); ++row) {
            std::unique_ptr<Mlt::Filter> filter(list().getFilter(row));
            if (filter->property_exists(name.toUtf8().constData()))
                break;
        }
        QVERIFY(row < list().rowCount());
        std::unique_ptr<Mlt::Filter> filter(list().getFilter(row));
        const QByteArray key = name.toUtf8();
        QCOMPARE(QString::fromUtf8(filter->get(key.constData())), fromText);
        const QString before = projectXml(*m_model);

        FilterCommand* command = nullptr;
        // The variant is unpacked so that the constructor for its own type is called; the default
        // branch takes the rectangle, the one kind left in the data. With false as the last
        // argument the push itself does the write.
        switch (int(from.type())) {
        case QVariant::Double:
            command = new FilterCommand(*m_model, list(), row, name, from.toDouble(), to.toDouble(), false);
            break;
        case QVariant::Int:
            command = new FilterCommand(*m_model, list(), row, name, from.toInt(), to.toInt(), false);
            break;
        case QVariant::String:
            command = new FilterCommand(*m_model, list(), row, name, from.toString(), to.toString(), false);
            break;
        default:
            command = new FilterCommand(*m_model, list(), row, name, from.toRectF(), to.toRectF(), false);
            break;
        }
        QCOMPARE(command->from().type(), from.type());
        m_stack->push(command);
        QCOMPARE(QString::fromUtf8(filter->get(key.constData())), toText);
        // QRectF has no opacity, so the fifth component has to come from the command. Reading it
        // back as a rectangle checks the numbers apart from their text form.
        if (name == QLatin1String("transition.rect")) {
            const mlt_rect rect = filter->get_rect(key.constData());
            QCOMPARE(rect.x, 10.0);
            QCOMPARE(rect.y, 20.0);
            QCOMPARE(rect.w, 300.0);
            QCOMPARE(rect.h, 200.0);
            QCOMPARE(rect.o, 1.0);
        }
        m_stack->undo();
        QCOMPARE(QString::fromUtf8(filter->get(key.constData())), fromText);
        QCOMPARE(projectXml(*m_model), before);
        verifyCycles();
    }

    // Calls set_value directly, without the stack. A string list and an invalid variant leave the
    // project as it was. The double after them is written, which shows that the command could
    // reach its filter all along.
    void otherValueKindWritesNothing()
    {
        giveFilters(kV1, 0);
        FilterCommand command(*m_model, list(), 1, "level", 1.0, 2.0, true);
        const QString before = projectXml(*m_model);
        command.set_value(QVariant(QStringList({"a"})));
        command.set_value(QVariant());
        QCOMPARE(projectXml(*m_model), before);
        command.set_value(QVariant(3.0));
        std::unique_ptr<Mlt::Filter> brightness(list().getFilter(1));
        QCOMPARE(brightness->get_double("level"), 3.0);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // The panel made the change before the push: the first redo neither
    // writes nor refreshes; later undos and redos do both.
    void firstRedoSkipped()
    {
        giveFilters(kV1, 0);
        // The current filter is set before the spy exists, so this selection is not counted as a
        // refresh.
        m_bench->controller.setCurrentFilter(1);
        QSignalSpy refreshed(&m_bench->controller, &FilterController::currentFilterChanged);
        std::unique_ptr<Mlt::Filter> brightness(list().getFilter(1));
        m_stack->push(new FilterCommand(*m_model, list(), 1, "level", 1.0, 0.5, true));
        // The test leaves out the panel's own write: level is still 1 although the command says
        // 0.5, so a write by the first redo would show here.
        QCOMPARE(brightness->get("level"), "1");
        QCOMPARE(refreshed.count(), 0);
        m_stack->undo();
        QCOMPARE(brightness->get("level"), "1");
        QCOMPARE(refreshed.count(), 1);
        // The third signal argument is 1, the row made current above.
        QCOMPARE(refreshed.last().at(2).toInt(), 1);
        m_stack->redo();
        QCOMPARE(brightness->get("level"), "0.5");
        QCOMPARE(refreshed.count(), 2);
        // A command that was not applied before writes on its first redo.
        m_stack->push(new FilterCommand(*m_model, list(), 1, "level", 0.5, 0.75, false));
        QCOMPARE(brightness->get("level"), "0.75");
        // QUndoStack runs the pushed command's redo and then offers it to the command below. Row
        // and property agree, so the two become one step from 1 to 0.75.
        QCOMPARE(m_stack->count(), 1);
        verifyCycles();
    }

    void moveUndoneByReverseMove()
    {
        giveFilters(kV1, 0);
        const QStringList before = clipFilterIds(*m_model, kV1, 0);
        QCOMPARE(before, QStringList({"affineSizePosition", "brightness", "brightness",
                                      "brightness", "crop", "dynamicText", "audioGainVolume"}));
        std::unique_ptr<Mlt::Filter> moved(list().getFilter(0));
        // The mark tells the moved filter from a new one with the same id. It has to turn up at
        // row 2 after the move and at row 0 after the undo.
        moved->set("test:mark", 1);
        m_stack->push(new Timeline::FilterMoveCommand(*m_model, 0, 2, false));
        // The target is the row the filter has afterwards: with 0 to 2, two brightness filters
        // slide up and the transform stands third.
        QCOMPARE(clipFilterIds(*m_model, kV1, 0),
                 QStringList({"brightness", "brightness", "affineSizePosition", "brightness",
                              "crop", "dynamicText", "audioGainVolume"}));
        std::unique_ptr<Mlt::Filter> atTwo(list().getFilter(2));
        QCOMPARE(atTwo->get_int("test:mark"), 1);
        m_stack->undo();
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), before);
        std::unique_ptr<Mlt::Filter> atZero(list().getFilter(0));
        QCOMPARE(atZero->get_int("test:mark"), 1);
        verifyCycles();
    }

    // These are the names makeEdit knows. For another name it does nothing, and the count check in
    // ownClip would fail.
    void ownClip_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("property") << "property";
        QTest::newRow("transform") << "transform";
        QTest::newRow("attach") << "attach";
        QTest::newRow("detach") << "detach";
        QTest::newRow("move") << "move";
    }

    // Undo and redo act on the clip the edit was made on, even when the
    // panel shows another clip by then, and leave that other clip alone.
    void ownClip()
    {
        QFETCH(QString, edit);
        // Both clips get the same seven filters, so an undo sent to the wrong clip would find a
        // fitting row there and change it. The XML of clip 1 would show that.
        giveFilters(kV1, 1);
        giveFilters(kV1, 0);
        const QString otherBefore = clipXml(kV1, 1);
        const QString before = projectXml(*m_model);
        makeEdit(edit);
        QCOMPARE(m_stack->count(), 1);
        const QString after = projectXml(*m_model);
        QVERIFY(after != before);

        QVERIFY(m_bench->showClip(kV1, 1));
        const int otherRows = list().rowCount();
        for (int round = 0; round < 2; ++round) {
            m_stack->undo();
            QVERIFY2(projectXml(*m_model) == before,
                     qPrintable(xmlDifference(projectXml(*m_model), before)));
            QCOMPARE(clipXml(kV1, 1), otherBefore);
            QCOMPARE(list().rowCount(), otherRows);
            m_stack->redo();
            QVERIFY2(projectXml(*m_model) == after,
                     qPrintable(xmlDifference(projectXml(*m_model), after)));
            QCOMPARE(clipXml(kV1, 1), otherBefore);
            QCOMPARE(list().rowCount(), otherRows);
        }
        // Listed again, the first clip shows what its producer holds.
        QVERIFY(m_bench->showClip(kV1, 0));
        // The loop ended on a redo, so the list is compared once with the edit in place and, after
        // the next undo, once without it.
        verifyListMatchesProducer();
        m_stack->undo();
        verifyListMatchesProducer();
        QCOMPARE(projectXml(*m_model), before);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Undoing a detach puts back the same filter, with its settings and
    // keyframes, at its row; redo and undo may repeat.
    void detachUndoKeepsSettings()
    {
        giveFilters(kV1, 0);
        std::unique_ptr<Mlt::Filter> brightness(list().getFilter(2));
        // Settings that a filter newly made from the catalogue entry would not have, so a detach
        // that kept only the id would fail on undo.
        brightness->set("level", "0=1;50=0.8");
        brightness->set("opacity", 0.3);
        brightness->set("disable", 1);
        // The raw pointer identifies the filter object. The brightness wrapper stays in scope and
        // holds a reference, so the address cannot be reused, and an equal pointer means the same
        // filter came back and not a copy.
        const mlt_filter original = brightness->get_filter();
        const QStringList ids = clipFilterIds(*m_model, kV1, 0);
        const QString before = projectXml(*m_model);

        list().remove(2);
        QCOMPARE(list().rowCount(), 6);
        const QString after = projectXml(*m_model);
        for (int round = 0; round < 3; ++round) {
            m_stack->undo();
            QVERIFY2(projectXml(*m_model) == before,
                     qPrintable(xmlDifference(projectXml(*m_model), before)));
            QCOMPARE(clipFilterIds(*m_model, kV1, 0), ids);
            std::unique_ptr<Mlt::Filter> back(list().getFilter(2));
            QCOMPARE(back->get_filter(), original);
            QCOMPARE(back->get("level"), "0=1;50=0.8");
            QCOMPARE(back->get_double("opacity"), 0.3);
            QCOMPARE(back->get_int("disable"), 1);
            QCOMPARE(list().getMetadata(2), m_bench->entry("brightness"));
            m_stack->redo();
            QCOMPARE(projectXml(*m_model), after);
            QCOMPARE(list().rowCount(), 6);
        }
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void remadeClip_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("property") << "property";
        QTest::newRow("attach") << "attach";
        QTest::newRow("detach") << "detach";
        QTest::newRow("move") << "move";
    }

    // A clip removed after the edit and brought back by undo is a copy made
    // from its XML: the edit's undo and redo still reach its filters.
    void remadeClip()
    {
        QFETCH(QString, edit);
        giveFilters(kV1, 0);
        const QString before = projectXml(*m_model);
        makeEdit(edit);
        const QString edited = projectXml(*m_model);
        // The stack now holds the edit and then the removal. Undoing the removal makes new filter
        // objects, so the edit cannot rely on the ones it first worked on. The test compares XML
        // and keeps no filter wrappers for the same reason.
        m_stack->push(new Timeline::RemoveClipCommand(*m_model, kV1, 0, QString()));
        const QString after = projectXml(*m_model);
        // The second round starts from a clip that was itself remade, so finding the filters has
        // to work more than once.
        for (int round = 0; round < 2; ++round) {
            m_stack->undo();
            QVERIFY2(projectXml(*m_model) == edited,
                     qPrintable(xmlDifference(projectXml(*m_model), edited)));
            m_stack->undo();
            QVERIFY2(projectXml(*m_model) == before,
                     qPrintable(xmlDifference(projectXml(*m_model), before)));
            m_stack->redo();
            QVERIFY2(projectXml(*m_model) == edited,
                     qPrintable(xmlDifference(projectXml(*m_model), edited)));
            m_stack->redo();
            QCOMPARE(projectXml(*m_model), after);
        }
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Commands pushed before their change was made make it on their first
    // redo: an attach after the rows of its kind, a detach of the row.
    void commandsMadeBeforeTheChange()
    {
        QVERIFY(m_bench->showClip(kV1, 0));
        for (const char* id : {"brightness", "audioGainVolume"})
            list().add(m_bench->entry(QString::fromLatin1(id)), true);
        std::unique_ptr<Mlt::Filter> brightness(list().getFilter(0));
        brightness->set("opacity", 0.4);
        const QString before = projectXml(*m_model);

        // Row 2 is the end of the list, yet crop lands at row 1, because audio rows stay behind
        // the others.
        m_stack->push(new Timeline::FilterAttachCommand(*m_model, m_bench->entry("crop"), 2, 2,
                                                        true, false));
        QCOMPARE(clipFilterIds(*m_model, kV1, 0),
                 QStringList({"brightness", "crop", "audioGainVolume"}));
        m_stack->push(new Timeline::FilterAttachCommand(*m_model, m_bench->entry("brightness"), 0,
                                                        0, false, false));
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({"crop", "audioGainVolume"}));
        m_stack->undo();
        std::unique_ptr<Mlt::Filter> back(list().getFilter(0));
        // The local wrapper still refers to the detached filter, so equal pointers show that undo
        // put back that very object.
        QCOMPARE(back->get_filter(), brightness->get_filter());
        QCOMPARE(back->get_double("opacity"), 0.4);
        m_stack->undo();
        QCOMPARE(projectXml(*m_model), before);
        // verifyCycles replays only the top command, so both commands are redone first.
        m_stack->redo();
        m_stack->redo();
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({"crop", "audioGainVolume"}));
        verifyCycles();
    }

    // Without a window (no host, or a host without filter panels) the
    // attach and move commands change nothing and the property command
    // still writes its filter.
    void withoutFilterController()
    {
        giveFilters(kV1, 0);
        // All three are built while the controller is there and run only after it is gone, so the
        // test is about replay and not construction.
        auto* attach = new Timeline::FilterAttachCommand(*m_model, m_bench->entry("crop"), 0, 0,
                                                         false, false);
        auto* move = new Timeline::FilterMoveCommand(*m_model, 0, 2, false);
        auto* property = new FilterCommand(*m_model, list(), 1, "level", 1.0, 0.5, false);
        m_bench->host.controller = nullptr;
        const QString before = projectXml(*m_model);
        m_stack->push(attach);
        m_stack->push(move);
        QCOMPARE(projectXml(*m_model), before);
        m_stack->push(property);
        std::unique_ptr<Mlt::Filter> brightness(list().getFilter(1));
        QCOMPARE(brightness->get("level"), "0.5");
        // The pushes ran with a host that had no controller; the undos run with no host at all.
        m_model->setHost(nullptr);
        m_stack->undo();
        QCOMPARE(brightness->get("level"), "1");
        m_stack->undo();
        m_stack->undo();
        QCOMPARE(projectXml(*m_model), before);
        // The attach and move on the stack never made their change. They are dropped before the
        // host returns, since undoing them then would reverse something that had not happened.
        m_stack->clear();
        m_model->setHost(&m_bench->host);
        m_bench->host.controller = &m_bench->controller;
        QVERIFY(!m_stack->canUndo());
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

private:
    AttachedFiltersModel& list() { return m_bench->list(); }

    // Lists the clip's filters, giving it first (without undo steps): an
    // affine transform, three brightness filters with an opacity, a crop, a
    // text and an audio gain.
    void giveFilters(int trackIndex, int clipIndex)
    {
        QVERIFY(m_bench->showClip(trackIndex, clipIndex));
        // The true keeps these additions off the undo stack, so a test's first edit is its first
        // step. The rows are then fixed, and the tests use the numbers directly: 0 transform, 1 to
        // 3 brightness, 4 crop, 5 text, 6 audio gain.
        for (const char* id : {"affineSizePosition", "brightness", "brightness", "brightness",
                               "crop", "dynamicText", "audioGainVolume"})
            list().add(m_bench->entry(QString::fromLatin1(id)), true);
        // Opacity, and distort below, get an explicit 1 because the edits start from 1. Undo
        // writes the recorded value, and the XML only matches again if the property was there with
        // that value before.
        for (int row = 1; row <= 3; ++row) {
            std::unique_ptr<Mlt::Filter> filter(list().getFilter(row));
            filter->set("opacity", 1.0);
        }
        std::unique_ptr<Mlt::Filter> affine(list().getFilter(0));
        affine->set("transition.distort", 1.0);
        // Lets whatever was queued during the additions run before the test reads the project.
        QCoreApplication::processEvents();
    }

    // The change a filter panel makes, and the command it pushes.
    void panelEdit(const Edit& edit)
    {
        std::unique_ptr<Mlt::Filter> filter(list().getFilter(edit.row));
        QVERIFY(filter);
        if (!edit.name.isEmpty())
            filter->set(edit.name.toUtf8().constData(), edit.to);
        m_stack->push(new FilterCommand(*m_model, list(), edit.row, edit.name, edit.from, edit.to, true));
    }

    // One edit of the listed clip through the list or a panel.
    void makeEdit(const QString& edit)
    {
        // The first two go through panelEdit, which pushes the command. The other three call the
        // list without the true that giveFilters passes, so each ends up as a step on the stack.
        // The move takes crop from row 4 to row 1.
        if (edit == QLatin1String("property"))
            panelEdit(Edit{2, "opacity", 1, 0.5});
        else if (edit == QLatin1String("transform"))
            panelEdit(Edit{0, "transition.offsetx", 0, 40});
        else if (edit == QLatin1String("attach"))
            list().add(m_bench->entry("brightness"));
        else if (edit == QLatin1String("detach"))
            list().remove(1);
        else if (edit == QLatin1String("move"))
            QVERIFY(list().move(4, 1));
    }

    // Finds the clip by track and clip index, so the result does not depend on which clip the list
    // shows.
    QString clipXml(int trackIndex, int clipIndex)
    {
        std::unique_ptr<Mlt::Producer> producer = clipProducer(*m_model, trackIndex, clipIndex);
        return Mlt::Controller::singleton()->XML(producer.get());
    }

    // Every listed filter of the producer has its row, in kind order.
    void verifyListMatchesProducer()
    {
        AttachedFiltersModel& l = list();
        Mlt::Producer* producer = l.producer();
        QVERIFY(producer);
        QStringList listed;
        for (int row = 0; row < l.rowCount(); ++row) {
            std::unique_ptr<Mlt::Filter> filter(l.getFilter(row));
            QVERIFY(filter);
            // The id comes from the filter itself and not from the row's metadata, so a row tied
            // to the wrong filter is noticed.
            listed << QString::fromUtf8(filter->get("orvanta:filter"));
        }
        // The stable sort moves only audio ids to the back and keeps the order within both groups:
        // audioGainVolume, brightness, crop becomes brightness, crop, audioGainVolume.
        QStringList fromProducer = filterIds(*producer);
        // The list shows audio rows after the others.
        std::stable_sort(fromProducer.begin(), fromProducer.end(), [](const QString& a, const QString& b) {
            return a != QLatin1String("audioGainVolume") && b == QLatin1String("audioGainVolume");
        });
        QCOMPARE(listed, fromProducer);
    }

    // Undo and redo twice more: each lands on the project it landed on the
    // first time.
    void verifyCycles()
    {
        // Works whether the caller left the top command done or undone. If the only step was just
        // undone, this undo does nothing, and the redo still brings the stack to the done state
        // the loop starts from.
        m_stack->undo();
        const QString undone = projectXml(*m_model);
        m_stack->redo();
        const QString redone = projectXml(*m_model);
        for (int round = 0; round < 2; ++round) {
            m_stack->undo();
            QVERIFY2(projectXml(*m_model) == undone,
                     qPrintable(xmlDifference(projectXml(*m_model), undone)));
            m_stack->redo();
            QVERIFY2(projectXml(*m_model) == redone,
                     qPrintable(xmlDifference(projectXml(*m_model), redone)));
        }
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }
};

// The Q_OBJECT class is declared in this source file and not in a header, so its moc output is
// included at the end, after the class.
ORVANTA_TEST_CORE_MAIN(TestFilterCommands)

#include "tst_filtercommands.moc"
