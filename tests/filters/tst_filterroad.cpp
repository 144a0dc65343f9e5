/*
 * Runs the program's own filter documents through the MLT engine, the filter controller and the
 * undo stack on a small timeline. The QML types are registered once; before each test a fresh
 * timeline is built and the documents are loaded against it, and afterwards it is taken down. A
 * typical test selects a clip with `showClip`, adds filters through the controller, edits them
 * through the attached list, and then compares filter ids or project XML from before and after.
 * The last test goes further, saving two projects and comparing the frames rendered from them.
 */
#include "commandtestutil.h"
#include "filtertestcase.h"
#include "filtertestutil.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "filtercommand.h"
#include "filtercontroller.h"
#include "filterinfo.h"
#include "multitrackmodel.h"
#include "qmlfilter.h"
#include "treepaths.h"

#include <mltcontroller.h>
#include <qmlkeyframesmetadata.h>
#include <qmlkeyframesparameter.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QImage>
#include <QProcess>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace FilterTest;

namespace {

// Each number serves both as the key of a track in `setUpTimeline` and as the track row handed to
// the model, so it has to match where the fixture puts that track.
const int kV1 = 1;
const int kA1 = 2;

const QString qmlDir()
{
    return OrvantaTest::inBuildTree(ORVANTA_QML_DIR);
}

} // namespace

// Fails the test with where two project texts part.
#define VERIFY_SAME_XML(actual, expected)                                                          \
    do {                                                                                           \
        const QString difference_ = CommandTest::xmlDifference((actual), (expected));              \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                                  \
    } while (false)

// The program's own filter catalogue on a timeline: every filter document
// loads, the quick filters attach what they name, an edit session undoes
// and redoes exactly, and a saved filter renders as it should.
class TestFilterRoad : public FilterTestCase
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, ahead of the first `init`. The types have to be registered by then,
    // because the QML engine resolves `com.orvanta.qml` 1.0 while it compiles the filter documents
    // that `init` has loaded.
    void initTestCase()
    {
        TimelineFixture::prepareEngine();
        QVERIFY(Mlt::Controller::singleton());
        qmlRegisterType<QmlMetadata>("com.orvanta.qml", 1, 0, "Metadata");
        // An anonymous registration lets documents use a property of this type without being able
        // to create the type by name.
        qmlRegisterAnonymousType<QmlKeyframesMetadata>("com.orvanta.qml", 1);
        qmlRegisterType<QmlKeyframesParameter>("com.orvanta.qml", 1, 0, "Parameter");
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        // Cleared before the timeline is set up, so that the messages `catalogueLoads` examines
        // come from this test's own loading and not from an earlier one.
        LogCapture::instance()->clear();
        QVERIFY(setUpTimeline({{kV1, QStringLiteral("A:0-99 B:0-49")}, {kA1, QStringLiteral("C:0-99")}},
                              qmlDir()));
    }

    void cleanup()
    {
        tearDownTimeline();
    }

    void catalogueLoads()
    {
        FilterController& controller = m_bench->controller;
        MetadataModel& catalogue = *controller.metadataModel();
        QVERIFY(controller.isLoaded());
        // Every document compiled and named a service this engine has.
        QVERIFY2(LogCapture::instance()->records(Logger::Warning).isEmpty(),
                 qPrintable(LogCapture::instance()->messages().join('\n')));
        // This searches by the text of the message, where the check above goes by log level.
        QVERIFY2(!LogCapture::instance()->contains(QStringLiteral("mlt_service is not available")),
                 qPrintable(LogCapture::instance()->messages().join('\n')));
        for (const char* id : {"affineSizePosition", "affineRotate", "crop", "fadeInBrightness",
                               "fadeOutBrightness", "fadeInVolume", "fadeOutVolume", "audioGainVolume",
                               "dynamicText", "brightness"})
            QVERIFY2(controller.metadataForUniqueId(id), id);
        // The installed frei0r plug-ins, with the categories of the
        // program's category file.
        QmlMetadata* glow = controller.metadataForUniqueId("frei0r_glow");
        QVERIFY(glow);
        QVERIFY(!glow->filterType().isEmpty());
        QVERIFY(!controller.metadataForUniqueId("frei0r_alphaspot"));
        // A lower bound and not an exact count, since the catalogue grows with the plug-ins that
        // are installed.
        QVERIFY(catalogue.rowCount() > 100);

        int withImage = 0;
        for (int row = 0; row < catalogue.rowCount(); ++row) {
            const QmlMetadata* meta = catalogue.get(row);
            const QString where = meta->uniqueId();
            // The resource docks list entries without a category as audio.
            QVERIFY2(meta->filterType().isEmpty() == meta->isAudio(), qPrintable(where));
            QVERIFY2(QFile::exists(meta->thumbnail().mid(3)), qPrintable(where));
            if (!meta->thumbnail().endsWith(QLatin1String("Common.jpg")))
                ++withImage;
            // Comparing neighbours is enough to prove the whole order. The test is `<=` because
            // many entries share a category, and an empty category compares lowest, so the audio
            // entries lead the list.
            if (row > 0)
                QVERIFY(catalogue.get(row - 1)->filterType().toLower() <= meta->filterType().toLower());
        }
        QVERIFY(withImage >= 20);
        // The video and audio lists should split the catalogue between them: an entry left out of
        // both makes the sum too small, one listed in both makes it too large.
        int listed = controller.getVideoFiltersInfo().size() + controller.getAudioFiltersInfo().size();
        QCOMPARE(listed, catalogue.rowCount());
    }

    void quickAdds_data()
    {
        // The slot is kept as a name because `invokeMethod` looks it up at run time. A name the
        // controller does not have makes that call return false, which fails the row.
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("track");
        QTest::newRow("size and position") << QByteArray("addPositionAndSizeFilter") << "affineSizePosition" << kV1;
        QTest::newRow("rotate") << QByteArray("addRotateFilter") << "affineRotate" << kV1;
        QTest::newRow("crop") << QByteArray("addCropFilter") << "crop" << kV1;
        QTest::newRow("fade in video") << QByteArray("addFadeInVideoFilter") << "fadeInBrightness" << kV1;
        QTest::newRow("fade out video") << QByteArray("addFadeOutVideoFilter") << "fadeOutBrightness" << kV1;
        QTest::newRow("fade in audio") << QByteArray("addFadeInAudioFilter") << "fadeInVolume" << kA1;
        QTest::newRow("fade out audio") << QByteArray("addFadeOutAudioFilter") << "fadeOutVolume" << kA1;
        QTest::newRow("volume") << QByteArray("addVolumeFilter") << "audioGainVolume" << kA1;
        QTest::newRow("text") << QByteArray("addTextFilter") << "dynamicText" << kV1;
    }

    // Each quick filter attaches its entry with the defaults its document
    // declares, as one undo step.
    void quickAdds()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QString, id);
        QFETCH(int, track);
        QVERIFY(m_bench->showClip(track, 0));
        // Taken after the clip is selected and before the filter is added, so the comparison after
        // undo covers the added filter alone.
        const QString before = CommandTest::projectXml(*m_model);
        QVERIFY(QMetaObject::invokeMethod(&m_bench->controller, slot.constData()));
        QCOMPARE(m_stack->count(), 1);
        QCOMPARE(clipFilterIds(*m_model, track, 0), QStringList({id}));
        QmlMetadata* meta = m_bench->entry(id);
        std::unique_ptr<Mlt::Filter> filter(m_bench->list().getFilter(0));
        QCOMPARE(QString::fromUtf8(filter->get("mlt_service")), meta->mlt_service());
        for (int i = 0; i < meta->keyframes()->paramCount(); ++i) {
            const QmlKeyframesParameter* parameter = meta->keyframes()->paramAt(i);
            // Parameters without a default, and those whose default mentions ".html", are passed
            // over; every other one must be present on the filter.
            if (parameter->defaultValue().isEmpty() || parameter->defaultValue().contains(".html"))
                continue;
            const QByteArray name = parameter->property().toUtf8();
            // This proves that the property was set, not what its value is.
            QVERIFY2(filter->property_exists(name.constData()), name.constData());
        }
        // Has to be recorded before the undo, as it is what the redo is measured against.
        const QString after = CommandTest::projectXml(*m_model);
        m_stack->undo();
        VERIFY_SAME_XML(CommandTest::projectXml(*m_model), before);
        m_stack->redo();
        VERIFY_SAME_XML(CommandTest::projectXml(*m_model), after);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Crop is one per clip: a second asks for it by name and makes the
    // first current. A new filter becomes current, as new, once the event
    // loop runs.
    void cropOncePerClip()
    {
        QVERIFY(m_bench->showClip(kV1, 0));
        FilterController& controller = m_bench->controller;
        // The spies are made after `showClip`, so signals sent by selecting the clip do not enter
        // the counts.
        QSignalSpy changed(&controller, &FilterController::currentFilterChanged);
        QSignalSpy status(&controller, &FilterController::statusChanged);
        controller.addCropFilter();
        // Still zero because the change of current filter is announced from the event loop.
        // Reading `currentFilter` before `processEvents` would be too early.
        QCOMPARE(changed.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
        QVERIFY(controller.currentFilter());
        QVERIFY(controller.currentFilter()->isNew());
        controller.addFilter(QStringLiteral("brightness"));
        QCoreApplication::processEvents();
        // Brightness has taken over as current at row 1. Without this step crop would still be
        // current, and the later check for row 0 would prove nothing.
        QCOMPARE(controller.currentRow(), 1);

        controller.addCropFilter();
        // One message in total also shows that the two successful adds reported nothing.
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.first().first().toString(), QStringLiteral("Only one Crop filter is allowed."));
        QCOMPARE(controller.currentRow(), 0);
        // The refused crop leaves both counts at 2: no third filter in the list and no empty step
        // on the undo stack.
        QCOMPARE(m_bench->list().rowCount(), 2);
        QCOMPARE(m_stack->count(), 2);
    }

    // A fade added from the menu and the fade drawn on the clip afterwards
    // are one filter, and the drawn length is what it plays.
    void addedFadeIsTheClipsFade_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("fadeIn");
        QTest::newRow("audio fade in") << QByteArray("addFadeInAudioFilter") << "fadeInVolume" << true;
        QTest::newRow("audio fade out") << QByteArray("addFadeOutAudioFilter") << "fadeOutVolume" << false;
        QTest::newRow("video fade in") << QByteArray("addFadeInVideoFilter") << "fadeInBrightness" << true;
    }

    void addedFadeIsTheClipsFade()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QString, id);
        QFETCH(bool, fadeIn);
        // The ending of the id decides the track, and through it the property that carries the
        // ramp: "fadeInVolume" goes to the audio track and uses "gain", "fadeInBrightness" goes to
        // the video track and uses "alpha".
        const int track = id.endsWith(QLatin1String("Volume")) ? kA1 : kV1;
        QVERIFY(m_bench->showClip(track, 0));
        QVERIFY(QMetaObject::invokeMethod(&m_bench->controller, slot.constData()));
        // Fetched before the fade is drawn, so that it can be compared with the filter found on
        // the clip afterwards.
        std::unique_ptr<Mlt::Filter> added(m_bench->list().getFilter(0));
        // Copied into a byte array because `get` returns a pointer to text owned by the filter,
        // which may go stale once the property is written again.
        const QByteArray startValue = added->get(track == kA1 ? "gain" : "alpha");
        if (fadeIn)
            m_model->fadeIn(track, 0, 25);
        else
            m_model->fadeOut(track, 0, 25);
        QStringList ids = clipFilterIds(*m_model, track, 0);
        // A second filter with this id would mean that drawing the fade had added its own instead
        // of adjusting the existing one.
        QCOMPARE(ids.count(id), 1);
        std::unique_ptr<Mlt::Producer> clip = clipProducer(*m_model, track, 0);
        std::unique_ptr<Mlt::Filter> fade;
        for (int i = 0; i < clip->filter_count(); ++i) {
            std::unique_ptr<Mlt::Filter> filter(clip->filter(i));
            // Matched by id and not by position, so the check does not depend on what else the
            // producer carries or in which order.
            if (QString::fromUtf8(filter->get("orvanta:filter")) == id)
                fade = std::move(filter);
        }
        QVERIFY(fade);
        // Each `Mlt::Filter` is only a wrapper, so two of them for one filter are different
        // objects. `get_filter` gives the underlying MLT filter, whose address shows whether they
        // are the same.
        QCOMPARE(fade->get_filter(), added->get_filter());
        QCOMPARE(fade->get_length(), 25);
        QCOMPARE(QByteArray(fade->get(track == kA1 ? "gain" : "alpha")), startValue);
        // MLT's volume filter plays "level" in place of the ramp when both
        // are set (it makes the property, unset).
        if (track == kA1)
            QVERIFY(qstrlen(fade->get("level")) == 0);
        QCOMPARE(m_model->data(m_model->index(0, 0, m_model->index(track)),
                               fadeIn ? MultitrackModel::FadeInRole : MultitrackModel::FadeOutRole)
                     .toInt(),
                 25);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // An editing session on one clip: each undo gives back the project as
    // it was before the step (MLT's filter order and every value), each
    // redo the project after it.
    void undoRedoRoundTrip()
    {
        QVERIFY(m_bench->showClip(kV1, 0));
        AttachedFiltersModel& list = m_bench->list();
        FilterController& controller = m_bench->controller;
        QStringList states;
        QList<QStringList> orders;
        // `states[0]` is the untouched project and `states[n]` the project after step n, with
        // `orders` running in parallel. Every undoable step below needs one `record` call after
        // it, or the indexes and the stack drift apart.
        auto record = [&]() {
            states << CommandTest::projectXml(*m_model);
            orders << clipFilterIds(*m_model, kV1, 0);
        };
        record();
        controller.addFilter(QStringLiteral("audioGainVolume"));
        record();
        // A video filter goes before the audio one.
        controller.addFilter(QStringLiteral("brightness"));
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({"brightness", "audioGainVolume"}));
        record();
        std::unique_ptr<Mlt::Filter> brightness(list.getFilter(0));
        const double level = brightness->get_double("level");
        brightness->set("level", 0.5);
        // The filter already holds 0.5 at this point; the command is given both the old and the
        // new value so that undo and redo can restore either.
        m_stack->push(new Timeline::FilterCommand(*m_model, list, 0, QStringLiteral("level"), level,
                                                  0.5, true));
        record();
        controller.addFilter(QStringLiteral("crop"));
        record();
        // Crop was added behind brightness and ahead of the audio filter, so it sits at row 1 and
        // moves to the top.
        QVERIFY(list.move(1, 0));
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({"crop", "brightness", "audioGainVolume"}));
        record();
        // The move has shifted brightness from row 0 to row 1, and the command below has to name
        // that new row.
        brightness.reset(list.getFilter(1));
        // An MLT animation string: 0.2 at frame 0 rising to 0.9 at frame 40, which gives 0.55 at
        // frame 20. It replaces a plain number, so undo has to bring back a value without
        // keyframes.
        brightness->set("level", "0=0.2;40=0.9");
        m_stack->push(new Timeline::FilterCommand(*m_model, list, 1, QStringLiteral("level"),
                                                  QStringLiteral("0.5"), QStringLiteral("0=0.2;40=0.9"),
                                                  true));
        record();
        list.remove(1);
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({"crop", "audioGainVolume"}));
        record();
        // Eight states are recorded for seven steps. A step that pushed two commands, or none,
        // would show here before it could confuse the loops below.
        QCOMPARE(m_stack->count(), states.size() - 1);

        // The second round shows that a full pass of undo and redo leaves the commands fit to be
        // used again.
        for (int round = 0; round < 2; ++round) {
            // The project is in the last state, index 7, so the first undo leads to index 6 and
            // the last one to index 0.
            for (int step = states.size() - 2; step >= 0; --step) {
                m_stack->undo();
                VERIFY_SAME_XML(CommandTest::projectXml(*m_model), states.at(step));
                QCOMPARE(clipFilterIds(*m_model, kV1, 0), orders.at(step));
            }
            for (int step = 1; step < states.size(); ++step) {
                m_stack->redo();
                VERIFY_SAME_XML(CommandTest::projectXml(*m_model), states.at(step));
                QCOMPARE(clipFilterIds(*m_model, kV1, 0), orders.at(step));
            }
        }
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Brightness at 50 % on a clip, saved as the program saves a project
    // and rendered by MLT's own renderer, halves the picture's luma.
    void brightnessHalvesLuma()
    {
        // Saved before the filter is added, so the two project files differ by the brightness
        // filter alone.
        const QString plain = m_dir.filePath(QStringLiteral("plain.ovp"));
        QVERIFY(Mlt::Controller::singleton()->saveXML(plain, m_model->tractor(), false));

        QVERIFY(m_bench->showClip(kV1, 0));
        m_bench->controller.addFilter(QStringLiteral("brightness"));
        AttachedFiltersModel& list = m_bench->list();
        QCOMPARE(list.rowCount(), 1);
        std::unique_ptr<Mlt::Filter> brightness(list.getFilter(0));
        const double level = brightness->get_double("level");
        // The halving expected below holds only if the filter starts at 1.0.
        QCOMPARE(level, 1.0);
        brightness->set("level", 0.5);
        m_stack->push(new Timeline::FilterCommand(*m_model, list, 0, QStringLiteral("level"), level,
                                                  0.5, true));
        const QString filtered = m_dir.filePath(QStringLiteral("brightness.ovp"));
        QVERIFY(Mlt::Controller::singleton()->saveXML(filtered, m_model->tractor(), false));

        QByteArray log;
        const QImage before = renderFrame(plain, m_dir.filePath(QStringLiteral("plain.png")), 10, &log);
        QVERIFY2(!before.isNull(), log.right(2000).constData());
        const QImage after = renderFrame(filtered, m_dir.filePath(QStringLiteral("brightness.png")), 10, &log);
        QVERIFY2(!after.isNull(), log.right(2000).constData());
        QVERIFY2(!log.contains("Failed to load"), log.right(2000).constData());
        const double plainLuma = meanLuma(before);
        const double filteredLuma = meanLuma(after);
        // Guards the division: a black or very dark frame would make the ratio meaningless.
        QVERIFY(plainLuma > 40.0);
        const double ratio = filteredLuma / plainLuma;
        // With a plain luma of 100, a filtered luma of 50 passes and one of 56 fails. The margin
        // leaves room for rounding and colour conversion.
        QVERIFY2(ratio > 0.45 && ratio < 0.55,
                 qPrintable(QStringLiteral("luma %1 against %2").arg(filteredLuma).arg(plainLuma)));
    }

private:
    // Holds the saved projects and the rendered pictures. It is shared by the whole run and
    // deleted together with the test object.
    QTemporaryDir m_dir;
};

ORVANTA_TEST_GUI_MAIN(TestFilterRoad)
#include "tst_filterroad.moc"
