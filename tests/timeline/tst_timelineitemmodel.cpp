/*
 * Checks what MultitrackModel answers about tracks and clips: role values, captions, fades, audio
 * levels, selection, held producers and lookups in the tractor. The tests build a model of their
 * own, fill its tracks from short layout strings or by writing straight into an MLT playlist, and
 * compare data() and the query methods with values worked out by hand. An EditWatch created before
 * the timeline records the model's signals. Code that changes a playlist directly has to reload
 * the model before asking it for an index.
 */
#include "editwatch.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "audiolevelstask.h"
#include "multitrackmodel.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QCoreApplication>
#include <QScopedPointer>
#include <QtTest>

#include <clocale>
#include <memory>

using namespace TimelineFixture;

namespace {

// Replaces the only entry of V1 (row 1 of the default timeline) with the
// clip and gives back its index.
QModelIndex placeOnV1(MultitrackModel& model, Mlt::Producer& clip)
{
    // The wrapper is freed at the end of this function, while the MLT playlist lives on in the
    // tractor. Changes made through it go past the model, so the reload and the background fit
    // have to follow.
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(1);
    playlist->clear();
    playlist->append(clip);
    model.reload();
    model.adjustBackgroundDuration();
    // Made after the reload, since a model reset invalidates indexes taken earlier. The clip is
    // entry 0 because the playlist was emptied first.
    return model.index(0, 0, model.index(1, 0));
}

// The new filter belongs to the caller. Attaching it adds a reference of MLT's own, so the wrapper
// may go before the clip does.
Mlt::Filter* dynamicText(const char* argument)
{
    auto* filter = new Mlt::Filter(profile(), "dynamictext");
    filter->set("argument", argument);
    return filter;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and repeats a slot for the
// rows of the _data slot named after it. The class has no fields, so the tests pass nothing on to
// each other through it.
class TestTimelineItemModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void withoutTractor();
    void roleNames();
    void roleValidity_data();
    void roleValidity();
    void clipRoles();
    void speedOfTimewarp();
    void fadeAndFilterRoles();
    void audioLevels();
    void captions_data();
    void captions();
    void selection();
    void copiedAndSelectedProducers();
    void tractorLookups();
    void debugPrintState();
};

// A failure here makes Qt Test skip the other tests, which rely on the engine being ready.
void TestTimelineItemModel::initTestCase()
{
    prepareEngine();
    QVERIFY(Mlt::Controller::singleton());
}

// A model on which neither createIfNeeded() nor load() was called has no tractor. Queries then
// answer with nothing: no rows, an invalid QVariant, a null transition, or -1 where a clip index
// or a frame is asked for.
void TestTimelineItemModel::withoutTractor()
{
    MultitrackModel model;
    EditWatch watch(model);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 1);
    QVERIFY(!model.index(0, 0).isValid());
    QVERIFY(!model.data(model.index(0, 0), MultitrackModel::NameRole).isValid());
    QCOMPARE(model.getClipOfPosition(0, 0), -1);
    QCOMPARE(model.getStartPositionOfClip(0, 0), -1);
    QVERIFY(!model.getTransition(QStringLiteral("mix"), 1));
    // These calls give nothing to compare. They must come back although there is no tractor to
    // work on and, by the check at the end, leave no edit behind.
    model.adjustBackgroundDuration();
    model.consolidateBlanksAllTracks();
    model.initMixReferences();
    model.reload();
    model.close();
    model.debugPrintState();
    VERIFY_NO_EDIT(watch, model);
}

void TestTimelineItemModel::roleNames()
{
    MultitrackModel model;
    EditWatch watch(model);
    const QHash<int, QByteArray> names = model.roleNames();
    // The order is part of the contract: entry i must belong to role Qt::UserRole + 1 + i.
    // Qt::UserRole is 256, so name gets 257 and isAnimSticker, the 28th entry, gets 257 + 27 =
    // 284. A role put in the middle would shift those after it.
    const QList<QByteArray> expected = {
        "name", "resource", "mlt_service", "blank", "start", "duration", "in",
        "out", "fps", "mute", "hidden", "audio", "audioLevels", "composite",
        "locked", "fadeIn", "fadeOut", "isTransition", "hash", "speed", "video",
        "filter", "text", "trackType", "defaultTrack", "thumbnail", "hasFilter",
        "isAnimSticker"};
    // The loop looks up only the expected names and would not notice an extra role, so the sizes
    // are compared first.
    QCOMPARE(names.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(names.value(Qt::UserRole + 1 + i), expected.at(i));
    QCOMPARE(int(MultitrackModel::NameRole), 257);
    QCOMPARE(int(MultitrackModel::IsAnimStickerRole), 284);
}

// Adds a row for each role in roleNames() and states where data() must give a valid value. The two
// sets hold the exceptions: a role in neither, such as start, is expected to be invalid on a track
// and valid on a clip. A new role gets its row by itself and fails unless it fits that default or
// is entered in a set.
void TestTimelineItemModel::roleValidity_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("onTrack");
    QTest::addColumn<bool>("onClip");

    QTest::newRow("display") << int(Qt::DisplayRole) << true << true;
    QTest::newRow("tooltip") << int(Qt::ToolTipRole) << false << false;
    QTest::newRow("beyond the roles") << int(Qt::UserRole + 100) << false << false;
    const QHash<int, QByteArray> names = MultitrackModel().roleNames();
    const QSet<int> trackRoles = {
        MultitrackModel::NameRole,      MultitrackModel::DurationRole,
        MultitrackModel::MuteRole,      MultitrackModel::HiddenRole,
        MultitrackModel::AudioRole,     MultitrackModel::CompositeRole,
        MultitrackModel::LockedRole,    MultitrackModel::VideoRole,
        MultitrackModel::FilterRole,    MultitrackModel::TextRole,
        MultitrackModel::TrackTypeRole, MultitrackModel::DefaultTrackRole};
    // A clip without levels has no audioLevels either.
    const QSet<int> notOnClip = {MultitrackModel::MuteRole, MultitrackModel::HiddenRole,
                                 MultitrackModel::CompositeRole, MultitrackModel::LockedRole,
                                 MultitrackModel::AudioLevelsRole};
    for (auto it = names.begin(); it != names.end(); ++it)
        QTest::newRow(it.value().constData())
            << it.key() << trackRoles.contains(it.key()) << !notOnClip.contains(it.key());
}

void TestTimelineItemModel::roleValidity()
{
    QFETCH(int, role);
    QFETCH(bool, onTrack);
    QFETCH(bool, onClip);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, 1, QStringLiteral("A:0-99")));
    const QModelIndex track = model.index(1, 0);
    const QModelIndex clip = model.index(0, 0, track);
    QCOMPARE(model.data(track, role).isValid(), onTrack);
    QCOMPARE(model.data(clip, role).isValid(), onClip);
}

void TestTimelineItemModel::clipRoles()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    // Frames on the track: blank 0-39, A 40-139 (media frames 20 to 119, both included, so 119 -
    // 20 + 1 = 100), blank 140-149, B 150-159. Blanks count as entries, which makes A entry 1 and
    // B entry 3.
    QVERIFY(setEntries(model, 2, QStringLiteral("_40 A:20-119 _10 B:0-9")));
    const QModelIndex track = model.index(2, 0);
    const QModelIndex clip = model.index(1, 0, track);
    auto role = [&](const QModelIndex& index, int r) { return model.data(index, r); };

    QCOMPARE(role(clip, MultitrackModel::StartRole).toInt(), 40);
    QCOMPARE(role(clip, MultitrackModel::DurationRole).toInt(), 100);
    QCOMPARE(role(clip, MultitrackModel::InRole).toInt(), 20);
    QCOMPARE(role(clip, MultitrackModel::OutRole).toInt(), 119);
    QCOMPARE(role(clip, MultitrackModel::BlankRole).toBool(), false);
    QCOMPARE(role(model.index(0, 0, track), MultitrackModel::BlankRole).toBool(), true);
    QCOMPARE(role(clip, MultitrackModel::MltServiceRole).toString(), QStringLiteral("color"));
    QCOMPARE(role(clip, MultitrackModel::FpsRole).userType(), int(QMetaType::Float));
    QCOMPARE(role(clip, MultitrackModel::FpsRole).toDouble(), profile().fps());
    QCOMPARE(role(clip, MultitrackModel::SpeedRole).toDouble(), 1.0);
    // Sound and picture follow the track and not the media: a colour has no sound, yet its clip on
    // audio row 2 answers true for audio and false for video.
    QCOMPARE(role(clip, MultitrackModel::AudioRole).toBool(), true);
    QCOMPARE(role(clip, MultitrackModel::VideoRole).toBool(), false);
    QCOMPARE(role(clip, MultitrackModel::TrackTypeRole).toInt(), int(TrackTypeAudio));
    QCOMPARE(role(clip, MultitrackModel::DefaultTrackRole).toBool(), true);
    QCOMPARE(role(clip, MultitrackModel::TextRole).toBool(), false);
    QCOMPARE(role(clip, MultitrackModel::IsTransitionRole).toBool(), false);
    QCOMPARE(role(clip, MultitrackModel::IsAnimStickerRole).toBool(), false);
    QCOMPARE(role(clip, MultitrackModel::HasFilterRole).toBool(), false);

    // Track rows.
    QCOMPARE(role(track, MultitrackModel::DurationRole).toInt(), 160);
    // The values are MLT's "hide" bits, 1 for no picture and 2 for no sound. The untouched audio
    // track therefore gives 1 for hidden and 0 for mute, and muting it gives 2 rather than 1.
    QCOMPARE(role(track, MultitrackModel::HiddenRole).toInt(), 1);
    QCOMPARE(role(track, MultitrackModel::MuteRole).toInt(), 0);
    QCOMPARE(role(model.index(0, 0), MultitrackModel::DefaultTrackRole).toBool(), false);
    model.setTrackMute(2, true);
    QCOMPARE(role(track, MultitrackModel::MuteRole).toInt(), 2);

    // B starts after 40 + 100 + 10 frames.
    QCOMPARE(model.getStartPositionOfClip(2, 3), 150);
    QCOMPARE(model.clipIndex(2, 45), 1);
    // Positions off the track are no errors: one before the start gives the first entry, and frame
    // 160, just past the end, gives 4, the number of entries.
    QCOMPARE(model.getClipOfPosition(2, -3), 0);
    QCOMPARE(model.getClipOfPosition(2, 160), 4);
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(2);
    QVERIFY(!model.isTransition(*playlist, 1));
    QVERIFY(!model.isTransition(*playlist, 99));
}

void TestTimelineItemModel::speedOfTimewarp()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    // MLT's timewarp takes the speed and the inner resource in one string. An ordinary clip
    // answers 1.0, as clipRoles() checks.
    Mlt::Producer warped(profile(), "timewarp", "2.5:color:red");
    QVERIFY(warped.is_valid());
    const QModelIndex clip = placeOnV1(model, warped);
    QCOMPARE(model.data(clip, MultitrackModel::SpeedRole).toDouble(), 2.5);
    VERIFY_TIMELINE(model);
}

void TestTimelineItemModel::fadeAndFilterRoles()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QScopedPointer<Mlt::Producer> clip(colourClip(QStringLiteral("A"), 200));
    // The index is taken once. The filters are attached later to the producer behind the placed
    // clip, with no reload between, so the roles have to be read from the clip at the time of
    // asking.
    const QModelIndex index = placeOnV1(model, *clip);

    // Loader filters and disabled filters are not the user's.
    Mlt::Filter loader(profile(), "brightness");
    loader.set("_loader", 1);
    clip->attach(loader);
    Mlt::Filter disabled(profile(), "brightness");
    disabled.set("disable", 1);
    clip->attach(disabled);
    QCOMPARE(model.data(index, MultitrackModel::HasFilterRole).toBool(), false);
    QVERIFY(!model.hasFilterApplied(nullptr));

    // The length is 0 although two brightness filters are attached: it is the tag, not the
    // service, that makes a filter a fade.
    QCOMPARE(model.data(index, MultitrackModel::FadeInRole).toInt(), 0);
    Mlt::Filter fadeIn(profile(), "brightness");
    fadeIn.set("orvanta:filter", "fadeInBrightness");
    // Both ends count, so 0-24 is a fade of 25 frames and 150-199 below is one of 50. One is
    // tagged for the picture and the other for the sound, and the roles accept both kinds.
    fadeIn.set_in_and_out(0, 24);
    clip->attach(fadeIn);
    Mlt::Filter fadeOut(profile(), "volume");
    fadeOut.set("orvanta:filter", "fadeOutVolume");
    fadeOut.set_in_and_out(150, 199);
    clip->attach(fadeOut);
    QCOMPARE(model.data(index, MultitrackModel::FadeInRole).toInt(), 25);
    QCOMPARE(model.data(index, MultitrackModel::FadeOutRole).toInt(), 50);
    QCOMPARE(model.data(index, MultitrackModel::HasFilterRole).toBool(), true);

    // The lookup by tag is exact.
    QScopedPointer<Mlt::Filter> found(
        model.getFilter(QStringLiteral("fadeOutVolume"), clip.data()));
    QVERIFY(found);
    // The lookup returns a new wrapper owned by the caller, so the MLT filters behind the two
    // wrappers are compared.
    QCOMPARE(found->get_filter(), fadeOut.get_filter());
    QVERIFY(!model.getFilter(QStringLiteral("fadeoutvolume"), clip.data()));
    QVERIFY(!model.getFilter(QStringLiteral("fadeInVolume"), static_cast<Mlt::Service*>(nullptr)));
}

void TestTimelineItemModel::audioLevels()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QScopedPointer<Mlt::Producer> clip(colourClip(QStringLiteral("A"), 100));
    const QModelIndex index = placeOnV1(model, *clip);
    // Drops the signals of building the timeline, so the counts below belong to audioLevelsReady()
    // alone.
    watch.clear();
    QVERIFY(!model.data(index, MultitrackModel::AudioLevelsRole).isValid());

    const QList<QVariant> levels = {10.0, 20.0, 30.0, 40.0};
    // The property takes over the list and frees it through the destructor given here. MLT leaves
    // properties with a leading underscore out of its XML, so the levels are not saved with a
    // project.
    clip->set("_orvanta:audio-levels", new QList<QVariant>(levels), 0,
              reinterpret_cast<mlt_destructor>(deleteQVariantList));
    // Must send one dataChanged for this clip that names the levels role alone, so that a view
    // need not refresh its other values.
    model.audioLevelsReady(index);
    QCOMPARE(watch.dataChanged.count(), 1);
    QCOMPARE(watch.dataChanged.first().at(0).toModelIndex(), index);
    QCOMPARE(watch.dataChanged.first().at(2).value<QVector<int>>(),
             QVector<int>({MultitrackModel::AudioLevelsRole}));
    QCOMPARE(model.data(index, MultitrackModel::AudioLevelsRole).toList(), levels);
    // Publishing is not an edit.
    QCOMPARE(watch.modified.count(), 0);
}

// The expected column is the name of a clip that captions() prepares according to kind. A text
// clip is named after its dynamictext filters, put on one line: "Hello", a line break, "world" and
// then "  again " become "Hello world again ", with runs of whitespace cut to one space and one
// space left at the end.
void TestTimelineItemModel::captions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text clip") << "text" << "Hello world again ";
    // On a text clip an empty caption does not hide the texts. On a plain clip, further down, it
    // is taken as the name and leaves it empty.
    QTest::newRow("text clip, empty caption property") << "text, empty caption"
                                                       << "Hello world again ";
    QTest::newRow("text clip, other case") << "TEXT" << "Hello world again ";
    QTest::newRow("caption") << "caption" << "My clip";
    QTest::newRow("empty caption") << "empty caption" << "";
    QTest::newRow("file") << "file" << "b.mp4";
    QTest::newRow("sticker") << "sticker" << "cat-jump";
    QTest::newRow("producer resource") << "producer" << "color";
}

void TestTimelineItemModel::captions()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QScopedPointer<Mlt::Producer> clip;
    if (kind == QLatin1String("sticker")) {
        auto* sticker = new Mlt::Tractor(profile());
        // The tractor keeps a reference of its own to the track, so this wrapper may end with the
        // block.
        QScopedPointer<Mlt::Producer> inner(colourClip(QStringLiteral("S"), 50));
        sticker->set_track(*inner, 0);
        sticker->set("orvanta:imageName", "cat");
        sticker->set("orvanta:animationName", "jump");
        clip.reset(sticker);
    } else {
        clip.reset(colourClip(QStringLiteral("A"), 100));
    }
    if (kind.startsWith(QLatin1String("text"), Qt::CaseInsensitive)) {
        // Only the TEXT row writes the type with capitals; it must be recognised regardless of
        // case.
        clip->set("orvanta:producer_type",
                  kind == QLatin1String("TEXT") ? "Text-Template" : "text-template");
        QScopedPointer<Mlt::Filter> first(dynamicText("Hello\nworld"));
        QScopedPointer<Mlt::Filter> second(dynamicText("  again "));
        // Has an argument too but is no dynamictext filter. It sits between the two texts, so its
        // words would show up in the name if the service were not looked at.
        Mlt::Filter other(profile(), "brightness");
        other.set("argument", "not text");
        clip->attach(*first);
        clip->attach(other);
        clip->attach(*second);
        if (kind.endsWith(QLatin1String("empty caption")))
            clip->set("orvanta:caption", "");
    } else if (kind == QLatin1String("caption")) {
        clip->set("orvanta:caption", "My clip");
    } else if (kind == QLatin1String("empty caption")) {
        clip->set("orvanta:caption", "");
    } else if (kind == QLatin1String("file")) {
        clip->set("resource", "/media/footage/b.mp4");
    } else if (kind == QLatin1String("producer")) {
        clip->set("resource", "<producer>");
    }
    const QModelIndex index = placeOnV1(model, *clip);
    QCOMPARE(model.data(index, MultitrackModel::NameRole).toString(), expected);
    QCOMPARE(model.data(index, MultitrackModel::TextRole).toBool(),
             kind.startsWith(QLatin1String("text"), Qt::CaseInsensitive));
    QCOMPARE(model.data(index, MultitrackModel::IsAnimStickerRole).toBool(),
             kind == QLatin1String("sticker"));
    if (kind == QLatin1String("producer"))
        QCOMPARE(model.data(index, MultitrackModel::ResourceRole).toString(),
                 QStringLiteral("color"));
}

void TestTimelineItemModel::selection()
{
    MultitrackModel model;
    EditWatch watch(model);
    QSignalSpy changed(&model, &MultitrackModel::selectionChanged);
    QCOMPARE(model.selection(), TIMELINE_SELECTION());

    model.setSelection(2, 5);
    // Selecting the same clip again sends no signal, so the count stays at 1.
    model.setSelection(2, 5);
    QCOMPARE(changed.count(), 1);
    // The signal carries the selection before the change and then the one after it.
    const TIMELINE_SELECTION old = changed.first().at(0).value<TIMELINE_SELECTION>();
    const TIMELINE_SELECTION now = changed.first().at(1).value<TIMELINE_SELECTION>();
    QCOMPARE(old, TIMELINE_SELECTION());
    QCOMPARE(now.selectedTrack, 2);
    QCOMPARE(now.selectedClip, 5);
    QVERIFY(!now.isMultitrackSelected);

    // Without a clip the track itself is selected, with -1 for the clip. Choosing the multitrack
    // sets the track to -1 in turn.
    model.setSelection(2);
    QCOMPARE(model.selection().selectedClip, -1);
    QCOMPARE(model.selection().selectedTrack, 2);
    model.selectMultitrack();
    QCOMPARE(model.selection().isMultitrackSelected, true);
    QCOMPARE(model.selection().selectedTrack, -1);
    model.selectMultitrack();
    // Five calls, three changes: clip 5, track 2 alone and the multitrack. The two repeats do not
    // count.
    QCOMPARE(changed.count(), 3);
}

void TestTimelineItemModel::copiedAndSelectedProducers()
{
    MultitrackModel model;
    EditWatch watch(model);
    QVERIFY(!model.copiedProducer());
    QVERIFY(!model.selectedProducer());

    QScopedPointer<Mlt::Producer> clip(colourClip(QStringLiteral("A"), 10));
    model.setCopiedProducer(clip.data());
    model.setSelectedProducer(clip.data());
    // The model keeps a wrapper of its own: the C++ objects differ, the mlt_producer behind them
    // is the same.
    QVERIFY(model.copiedProducer() != clip.data());
    QCOMPARE(model.copiedProducer()->get_producer(), clip->get_producer());
    QCOMPARE(model.selectedProducer()->get_producer(), clip->get_producer());

    // Nothing, or nothing valid, keeps what the model holds.
    Mlt::Producer invalid;
    model.setCopiedProducer(nullptr);
    model.setCopiedProducer(&invalid);
    model.setSelectedProducer(&invalid);
    QCOMPARE(model.copiedProducer()->get_producer(), clip->get_producer());
    QCOMPARE(model.selectedProducer()->get_producer(), clip->get_producer());

    // The model's copy keeps the producer alive.
    const mlt_producer held = clip->get_producer();
    // The bare pointer in held counts as no reference, so from here on the producer lives only
    // through the model.
    clip.reset();
    QCOMPARE(model.copiedProducer()->get_producer(), held);
    QVERIFY(model.copiedProducer()->is_valid());
}

void TestTimelineItemModel::tractorLookups()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    // Transitions and filters name a track by its tractor index. Index 0 is the background, so a
    // row number cannot be used in its place.
    const int a1 = model.trackList().at(2).mlt_index;

    QScopedPointer<Mlt::Transition> mix(model.getTransition(QStringLiteral("mix"), a1));
    QVERIFY(mix);
    QCOMPARE(mix->get_a_track(), 0);
    QVERIFY(!model.getTransition(QStringLiteral("frei0r.cairoblend"), a1));

    Mlt::Filter filter(profile(), "brightness");
    model.tractor()->plant_filter(filter, a1);
    QScopedPointer<Mlt::Filter> found(model.getFilter(QStringLiteral("brightness"), a1));
    QVERIFY(found);
    QCOMPARE(found->get_filter(), filter.get_filter());
    // Service and track must both match: the same service on the neighbouring index is not found.
    QVERIFY(!model.getFilter(QStringLiteral("brightness"), a1 + 1));
}

void TestTimelineItemModel::debugPrintState()
{
    MultitrackModel model;
    EditWatch watch(model);
    model.createIfNeeded();
    model.addAudioTrack();
    QVERIFY(setEntries(model, 1, QStringLiteral("A:5-14 _3")));
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(1);
    QScopedPointer<Mlt::Producer> first(playlist->get_clip(0));
    // Gives the clip an id that the expected text can quote. A blank prints the null id instead.
    const QUuid uuid = Mlt::Controller::singleton()->ensureHasUuid(*first);

    // Cleared as late as possible, so that records from building the timeline do not end up in the
    // comparison.
    LogCapture::instance()->clear();
    model.debugPrintState();
    // Both ends count: 5 -> 14 is 10 frames, and the blank of 3 runs 0 -> 2. The track made by
    // createIfNeeded() holds a blank of one frame.
    const QStringList expected
        = {QStringLiteral("timeline state: {"),
           QStringLiteral("   track 0 (mlt-idx 1): [ %1 0 -> 0 (1 frames) blank ]")
               .arg(QUuid().toString()),
           QStringLiteral(
               "   track 1 (mlt-idx 2): [ %1 5 -> 14 (10 frames) ] [ %2 0 -> 2 (3 frames) blank ]")
               .arg(uuid.toString(), QUuid().toString()),
           QStringLiteral("}")};
    QStringList lines;
    for (const LogCapture::Record& record : LogCapture::instance()->records(Logger::Debug)) {
        // Other code may log at the same level, so records are picked by the function that wrote
        // them. Both sides are trimmed, which leaves the indent out of the check.
        if (record.function.contains(QLatin1String("debugPrintState")))
            lines << record.message.trimmed().remove(QLatin1Char('"'));
    }
    QStringList trimmed;
    for (const QString& line : expected)
        trimmed << line.trimmed();
    QCOMPARE(lines, trimmed);
}

// The .moc include that follows brings in the meta-object code, which a Q_OBJECT class declared in
// a .cpp file needs.
ORVANTA_TEST_CORE_MAIN(TestTimelineItemModel)
#include "tst_timelineitemmodel.moc"
