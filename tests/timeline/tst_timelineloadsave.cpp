/*
 * Checks that a timeline survives being saved and loaded, and what load(), reload(), close() and
 * convertOldDoc() do to the model. Projects come from a filled model, a tractor put together by
 * hand or plain XML text; openAndLoad() opens them through the controller and loads them into a
 * model, which is compared with the source or a written-out layout. Controller, settings and
 * thread pool are shared by the whole process, so init() turns waveforms off before a test. Audio
 * levels and file hashes arrive later from background work, so the tests wait for them with the
 * event loop running.
 */
#include "editwatch.h"
#include "faketimelinehost.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "audiolevelstask.h"
#include "multitrackmodel.h"

#include <filehashcache.h>
#include <mltcontroller.h>
#include <tamselsettings.h>
#include <util.h>

#include <QCoreApplication>
#include <QDir>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <clocale>
#include <memory>

using namespace TimelineFixture;

namespace {

// Dereferenced without a check, as initTestCase() stops the run if there is no controller.
Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

// Every role of every row, one line per row, for comparing two models.
// The run-time levels are left out.
QStringList describe(const MultitrackModel& model)
{
    const QHash<int, QByteArray> names = model.roleNames();
    // A hash has no fixed order, so the roles are sorted to list the values of two models in the
    // same order.
    QList<int> roles = names.keys();
    std::sort(roles.begin(), roles.end());
    roles.removeAll(MultitrackModel::AudioLevelsRole);
    auto line = [&](const QModelIndex& index, const QString& where) {
        QStringList values;
        // A blank has no media, so no frame rate of its own.
        const bool blank = model.data(index, MultitrackModel::BlankRole).toBool();
        // The project writer puts a folder in front of a colour, which
        // the colour producer ignores.
        const bool colour =
            model.data(index, MultitrackModel::MltServiceRole).toString() == QLatin1String("color");
        for (int role : qAsConst(roles)) {
            if (blank && role == MultitrackModel::FpsRole)
                continue;
            // For a colour, "folder/red" is cut to "red". Without a slash lastIndexOf() gives -1,
            // and mid(0) keeps the whole value.
            QString value = model.data(index, role).toString();
            if (colour
                && (role == MultitrackModel::ResourceRole || role == MultitrackModel::NameRole))
                value = value.mid(value.lastIndexOf(QLatin1Char('/')) + 1);
            values << QStringLiteral("%1=%2").arg(QString::fromLatin1(names.value(role)), value);
        }
        return where + QLatin1Char(' ') + values.join(QLatin1String(", "));
    };
    QStringList lines;
    // Tracks and entries are written in row order, so a missing or moved row shows up as well as a
    // changed value.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex track = model.index(row, 0);
        lines << line(track, QStringLiteral("track %1:").arg(row));
        for (int i = 0; i < model.rowCount(track); ++i)
            lines << line(model.index(i, 0, track),
                          QStringLiteral("  entry %1.%2:").arg(row).arg(i));
    }
    return lines;
}

// Opens a saved project as the main window does and loads it into model.
bool openAndLoad(const QString& path, MultitrackModel& model)
{
    controller().resetURL();
    // open() returns 0 on success. A plain clip is turned away here, because load() would leave
    // the model without a tractor, as loadOfAClipChangesNothing() checks.
    if (controller().open(path) != 0 || !controller().isMultitrack())
        return false;
    model.load();
    return model.tractor() != nullptr;
}

// Makes a track as a project file could hold it. A null marker or name leaves the property out, so
// that load() has to work out the kind from "hide" (0 for video, 1 for audio) and make up a name.
// The caller owns the playlist until handMadeTractor() takes it over.
Mlt::Playlist* newTrack(const char* marker, const char* name, int hide)
{
    auto* playlist = new Mlt::Playlist(profile());
    if (marker)
        playlist->set(marker, 1);
    if (name)
        playlist->set("orvanta:name", name);
    playlist->set("hide", hide);
    return playlist;
}

// A tractor laid out by hand, as an older version or another program left
// it: background, and the given playlists at tractor indexes 1, 2, ...
Mlt::Tractor* handMadeTractor(const QList<Mlt::Playlist*>& tracks)
{
    auto* tractor = new Mlt::Tractor(profile());
    tractor->set("orvanta", 1);
    Mlt::Playlist background(profile());
    background.set("id", "background");
    Mlt::Producer black(profile(), "color:black");
    black.set("id", "black");
    // One frame long, whatever the tracks need; fitting it is left to load().
    black.set("length", 1);
    background.append(black);
    tractor->set_track(background, 0);
    // The tractor takes its own reference to a playlist, so the wrapper is deleted at once. The
    // pointers in the list must not be used after this call.
    for (int i = 0; i < tracks.size(); ++i) {
        tractor->set_track(*tracks.at(i), i + 1);
        delete tracks.at(i);
    }
    return tractor;
}

// Joins bTrack onto aTrack. The default of -1 leaves "disable" unset, which is not the same as
// writing 0. QVERIFY2 returns from this function only: an unknown service marks the test as
// failed, but the caller goes on.
void plant(Mlt::Tractor& tractor, const char* service, int aTrack, int bTrack, int disable = -1)
{
    Mlt::Transition transition(profile(), service);
    QVERIFY2(transition.is_valid(), service);
    if (disable >= 0)
        transition.set("disable", disable);
    tractor.plant_transition(transition, aTrack, bTrack);
}

// A transition or filter found in a tractor. A filter has no pair of tracks and gets -1 for both,
// and 0 for disable.
struct PlantedService
{
    QString service;
    int aTrack;
    int bTrack;
    int disable;
};

QList<PlantedService> plantedServices(Mlt::Tractor& tractor)
{
    QList<PlantedService> result;
    // MLT chains planted services behind the tractor, the last one planted first. The walk goes
    // from a service to its producer until there is none. The multitrack at the end of the chain
    // is neither transition nor filter and adds nothing to the list.
    QScopedPointer<Mlt::Service> service(tractor.producer());
    while (service && service->is_valid()) {
        if (service->type() == mlt_service_transition_type) {
            Mlt::Transition transition(*service);
            result.append({QString(transition.get("mlt_service")), transition.get_a_track(),
                           transition.get_b_track(), transition.get_int("disable")});
        } else if (service->type() == mlt_service_filter_type) {
            result.append({QString(service->get("mlt_service")), -1, -1, 0});
        }
        // The argument is evaluated first, so the next service is fetched before reset() deletes
        // the current wrapper.
        service.reset(service->producer());
    }
    return result;
}

} // namespace

// The folder and the media files are made once in initTestCase() and shared by the tests. Projects
// are saved under a different name in each test, and a test with data rows writes its file anew
// for every row.
class TestTimelineLoadSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void roundTrip();
    void trackKindsSurvive_data();
    void trackKindsSurvive();
    void loadOrdersTracks();
    void loadTidiesBlanksAndBackground();
    void loadFitsOnlyTheBackground_data();
    void loadFitsOnlyTheBackground();
    void loadOfAClipChangesNothing();
    void loadReplacesTimeline();
    void reloadLater();
    void closeTimeline();
    void convertOldDocument();
    void audioLevelsOnLoad();
    void audioLevelsAfterSplit();
    void hashesComeAfterLoad();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Removed with its contents when the test object goes, which is after cleanupTestCase() has
    // waited for workers that may still read from it.
    QTemporaryDir m_dir;
    QString m_video;
    QString m_tone;
    QString m_otherTone;
};

void TestTimelineLoadSave::initTestCase()
{
    // Numbers with decimals are kept as text in a project, such as the scale factor 2.5 in
    // roundTrip(). A locale with a decimal comma could get in the way of reading them back.
    std::setlocale(LC_NUMERIC, "C");
    LogCapture::instance();
    TamselSettings::singleton().setPlayerGPU(false);
    QVERIFY(m_dir.isValid());
    // An empty path means that a file could not be made. The checks below then stop the whole run,
    // since later tests would fail for want of media and not because of the model.
    m_video = OrvantaTest::Media::colourBarsVideo(m_dir.path(), "bars.avi", 2.0, 25, 160, 120);
    m_tone = OrvantaTest::Media::toneWav(m_dir.path(), "tone.wav", 2.0);
    m_otherTone = OrvantaTest::Media::toneWav(m_dir.path(), "other.wav", 1.0, 880);
    QVERIFY(!m_video.isEmpty());
    QVERIFY(!m_tone.isEmpty());
    QVERIFY(!m_otherTone.isEmpty());
    QVERIFY(Mlt::Controller::singleton());
}

// Runs before every test. The tests of audio levels leave waveforms switched on, and this keeps
// level tasks and their dataChanged signals out of the next test.
void TestTimelineLoadSave::init()
{
    TamselSettings::singleton().setTimelineShowWaveforms(false);
}

// Level tasks are closed first, and the wait then covers whatever still runs in the pool, so no
// worker outlives the files it reads.
void TestTimelineLoadSave::cleanupTestCase()
{
    AudioLevelsTask::closeAll();
    QThreadPool::globalInstance()->waitForDone();
}

// Saves a timeline with gaps, a transition, trimmed media, a fade, a filter track, a text track
// and changed track settings, loads it into an empty second model and compares the two role by
// role through describe().
void TestTimelineLoadSave::roundTrip()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    const int filterRow = model.addFilterTrack();
    const int textRow = model.addTextTrack();
    QVERIFY(setEntries(model, 0, QStringLiteral("_10 B:0-29")));
    // ~10 is a transition of 10 frames between C and D. It is entry 1 of the row, which the end of
    // this test relies on.
    QVERIFY(setEntries(model, 2, QStringLiteral("C:0-99 ~10 D:0-99")));
    QVERIFY(setEntries(model, 3, QStringLiteral("_5 E:10-59")));
    {
        // Real media on V1, with a fade.
        Mlt::Producer video(profile(), m_video.toUtf8().constData());
        QVERIFY(video.is_valid());
        Mlt::Producer tone(profile(), m_tone.toUtf8().constData());
        QVERIFY(tone.is_valid());
        const std::unique_ptr<Mlt::Playlist> v1 = model.trackPlaylist(1);
        v1->clear();
        // Starts at frame 5, so that the in point has to survive as well as the length of 40
        // frames.
        v1->append(video, 5, 44);
        v1->append(tone, 0, 24);
        Mlt::Filter fadeIn(profile(), "brightness");
        fadeIn.set("orvanta:filter", "fadeInBrightness");
        fadeIn.set_in_and_out(0, 9);
        // Attached after the producer was appended. The playlist entry is a cut of this producer,
        // so the clip on V1 has the fade all the same.
        video.attach(fadeIn);
        model.reload();
    }
    QScopedPointer<Mlt::Producer> filterClip(colourClip(QStringLiteral("F"), 300));
    model.addFilter(1, filterClip.data());
    model.addText(textRow, nullptr);
    // The accented letters check the encoding on the way through the file.
    model.setTrackName(3, QStringLiteral("Musique été"));
    model.setTrackLock(2, true);
    model.setTrackMute(3, true);
    model.setTrackHidden(0, true);
    model.setTrackComposite(1, Qt::Checked);
    model.setTrackHeight(55);
    model.setScaleFactor(2.5);
    VERIFY_TIMELINE(model);
    QCOMPARE(model.trackList().at(filterRow).type, TrackTypeFilter);

    const QString file = path("roundtrip.ovp");
    QVERIFY(controller().saveXML(file, model.tractor(), false));

    MultitrackModel loaded;
    EditWatch loadedWatch(loaded);
    QVERIFY(openAndLoad(file, loaded));
    // The second model was empty, so there is nothing to reset. Loading is announced by loaded()
    // and does not count as an edit.
    QCOMPARE(loadedWatch.loaded.count(), 1);
    QCOMPARE(loadedWatch.modelReset.count(), 0);
    QCOMPARE(loadedWatch.modified.count(), 0);
    VERIFY_TIMELINE_CHECKS(loaded,
                           TimelineInvariant::DefaultChecks | TimelineInvariant::MixReferences);
    QCOMPARE(describe(loaded), describe(model));
    QCOMPARE(loaded.trackHeight(), 55);
    QCOMPARE(loaded.scaleFactor(), 2.5);

    // The transition can be taken out after loading: the playlist hands its
    // frames back to the clips around it.
    const std::unique_ptr<Mlt::Playlist> a1 = loaded.trackPlaylist(2);
    // MLT finds the clips that get the frames back through pointers kept with the entries. XML
    // cannot hold them, so this works only if loading has set them up again. C and D then show
    // their full 0-99.
    a1->remove(1);
    QCOMPARE(entries(*a1), QStringLiteral("C:0-99 D:0-99"));
    loaded.reload();
}

// kinds is the order in which the tracks are added, rows the names expected from top to bottom
// after loading. Numbers count per kind: in the second row the text tracks on both sides of Fx1
// become T1 and T2.
void TestTimelineLoadSave::trackKindsSurvive_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("rows");

    QTest::newRow("filter and text") << QStringList {"video", "filter", "text"} << "V1 Fx1 T1";
    QTest::newRow("text before filter") << QStringList {"video", "audio", "text", "filter", "text"}
                                        << "V1 A1 T1 Fx1 T2";
    // Loading must not depend on there being a video or audio track.
    QTest::newRow("only a text track") << QStringList {"text"} << "T1";
}

void TestTimelineLoadSave::trackKindsSurvive()
{
    QFETCH(QStringList, kinds);
    QFETCH(QString, rows);

    MultitrackModel model;
    EditWatch sourceWatch(model);
    for (const QString& kind : kinds) {
        if (kind == QLatin1String("video"))
            model.addVideoTrack();
        else if (kind == QLatin1String("audio"))
            model.addAudioTrack();
        else if (kind == QLatin1String("filter"))
            model.addFilterTrack();
        else
            model.addTextTrack();
    }
    const QString file = path("kinds.ovp");
    QVERIFY(controller().saveXML(file, model.tractor(), false));

    MultitrackModel loaded;
    EditWatch watch(loaded);
    QVERIFY(openAndLoad(file, loaded));
    VERIFY_TIMELINE(loaded);
    QStringList names;
    for (int row = 0; row < loaded.rowCount(); ++row) {
        // data() without a role asks for the display role, which gives a track's name.
        names << loaded.data(loaded.index(row, 0)).toString();
        // Kind and number are compared as well as the name, since a saved name could come back on
        // a track of the wrong kind.
        QCOMPARE(loaded.trackList().at(row).type, model.trackList().at(row).type);
        QCOMPARE(loaded.trackList().at(row).number, model.trackList().at(row).number);
    }
    QCOMPARE(names.join(QLatin1Char(' ')), rows);
    QCOMPARE(describe(loaded), describe(model));
}

void TestTimelineLoadSave::loadOrdersTracks()
{
    QScopedPointer<Mlt::Tractor> tractor(handMadeTractor({
        newTrack("orvanta:video", "V1", 0),
        newTrack("orvanta:audio", "A1", 1),
        newTrack("orvanta:video", "V2", 0),
        // Unmarked tracks are told apart by "hide" alone; empty names get
        // the default of their kind and number.
        newTrack(nullptr, nullptr, 0),
        newTrack(nullptr, nullptr, 1),
        newTrack("orvanta:playlist", "bin", 0),
    }));
    // blank() takes the last frame and not a length: tracks 1 to 5 get one frame, and the bin gets
    // ten from blank(9).
    for (int i = 1; i <= 5; ++i) {
        QScopedPointer<Mlt::Producer> track(tractor->track(i));
        Mlt::Playlist(*track).blank(0);
    }
    QScopedPointer<Mlt::Producer> bin(tractor->track(6));
    Mlt::Playlist(*bin).blank(9);
    const QString file = path("order.ovp");
    QVERIFY(controller().saveXML(file, tractor.data(), false));

    MultitrackModel model;
    EditWatch watch(model);
    QStringList order;
    // Only top-level rows are noted; entries inserted below a track have a valid parent.
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid())
                    order << QStringLiteral("rows %1-%2").arg(first).arg(last);
            });
    connect(&model, &MultitrackModel::loaded, this, [&]() { order << QStringLiteral("loaded"); });
    QVERIFY(openAndLoad(file, model));
    // The five rows come in a single insertion before loaded(), so code that listens to loaded()
    // finds them in place.
    QCOMPARE(order, QStringList({"rows 0-4", "loaded"}));

    // rows.size() is read before the new text is appended, so it is the row of the track being
    // described.
    QStringList rows;
    for (const Track& track : model.trackList())
        rows << QStringLiteral("%1@%2")
                    .arg(model.data(model.index(rows.size(), 0)).toString())
                    .arg(track.mlt_index);
    // Name and tractor index of each row. Video tracks come first, the highest index on top (4, 3,
    // 1), then the audio tracks in tractor order (2, 5). The unmarked tracks become V3 and A2, and
    // the bin at index 6 gets no row.
    QCOMPARE(rows.join(QLatin1Char(' ')), QStringLiteral("V3@4 V2@3 V1@1 A1@2 A2@5"));
}

void TestTimelineLoadSave::loadTidiesBlanksAndBackground()
{
    MultitrackModel model;
    EditWatch sourceWatch(model);
    makeDefaultTimeline(model);
    // Loading closes the gap of 5 frames on V1, so B moves from frame 15 to frame 10.
    QVERIFY(setEntries(model, 1, QStringLiteral("A:0-9 _5 B:0-9")));
    // On A1 the gap before the clip stays, but its 3 + 4 frames become one blank of 7. The 6
    // frames after the last clip go away.
    QVERIFY(setEntries(model, 2, QStringLiteral("_3 _4 C:0-199 _6")));
    // A background that does not fit the timeline.
    QScopedPointer<Mlt::Producer> track(model.tractor()->track(0));
    // Leaves the background 10 frames, while A1 needs 7 + 200 = 207 once it is tidied.
    Mlt::Playlist(*track).resize_clip(0, 0, 9);
    const QString file = path("untidy.ovp");
    QVERIFY(controller().saveXML(file, model.tractor(), false));

    MultitrackModel loaded;
    EditWatch watch(loaded);
    QVERIFY(openAndLoad(file, loaded));
    QCOMPARE(entries(loaded, 1), QStringLiteral("A:0-9 B:0-9"));
    QCOMPARE(entries(loaded, 2), QStringLiteral("_7 C:0-199"));
    VERIFY_TIMELINE(loaded);
}

// layout lists the tractor's tracks in order. A backgroundIndex of -1 means a project without a
// background, and its length is then not looked at.
void TestTimelineLoadSave::loadFitsOnlyTheBackground_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("backgroundIndex");
    QTest::addColumn<int>("backgroundLength");
    // Projects of ours edited by hand or laid out otherwise: the first
    // track of the tractor holds a clip of the user's. Only the playlist
    // called "background" is the model's to fit.
    QTest::newRow("no background") << QStringLiteral("clips") << -1 << 0;
    // Tractor track 0 is never a timeline track: without one the
    // background keeps a frame.
    QTest::newRow("background second") << QStringLiteral("clips,background") << 1 << 1;
    // The 40 frames come from the video track at index 1. The clips track at index 0 is longer, 50
    // frames, but does not count as a timeline track.
    QTest::newRow("background last") << QStringLiteral("clips,video,background") << 2 << 40;
}

void TestTimelineLoadSave::loadFitsOnlyTheBackground()
{
    QFETCH(QString, layout);
    QFETCH(int, backgroundIndex);
    QFETCH(int, backgroundLength);
    QByteArray tracks;
    QByteArray playlists;
    // Writes a playlist and its reference in the tractor for each name, so the order of the names
    // becomes the track order. A name other than the two compared here gives the video track of 40
    // frames.
    for (const QString& kind : layout.split(QLatin1Char(','))) {
        const QByteArray id = kind.toUtf8();
        tracks += "    <track producer=\"" + id + "\"/>\n";
        if (kind == QLatin1String("background"))
            playlists += "  <playlist id=\"background\"><entry producer=\"black\" in=\"0\" "
                         "out=\"0\"/></playlist>\n";
        else if (kind == QLatin1String("clips"))
            playlists += "  <playlist id=\"clips\"><entry producer=\"red\" in=\"0\" out=\"29\"/>"
                         "<entry producer=\"red\" in=\"30\" out=\"49\"/></playlist>\n";
        else
            playlists += "  <playlist id=\"video\"><property name=\"orvanta:video\">1</property>"
                         "<entry producer=\"red\" in=\"0\" out=\"39\"/></playlist>\n";
    }
    // Elements refer to each other by id, so producers come before the playlists that use them,
    // and playlists before the tractor.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mlt LC_NUMERIC=\"C\">\n"
        "  <producer id=\"black\" in=\"0\" out=\"0\"><property name=\"length\">1</property>"
        "<property name=\"mlt_service\">color</property><property name=\"resource\">black</property>"
        "</producer>\n"
        "  <producer id=\"red\" in=\"0\" out=\"99\"><property name=\"length\">100</property>"
        "<property name=\"mlt_service\">color</property><property name=\"resource\">red</property>"
        "<property name=\"test:label\">red</property>"
        "</producer>\n"
        + playlists + "  <tractor id=\"tractor0\">\n    <property name=\"orvanta\">1</property>\n"
        + tracks + "  </tractor>\n</mlt>\n";
    const QString file = path("layout.ovp");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(out.write(xml), qint64(xml.size()));
    // Closed before the controller opens the file, so that no text is left in the buffer.
    out.close();

    MultitrackModel model;
    EditWatch watch(model);
    QVERIFY(openAndLoad(file, model));
    QScopedPointer<Mlt::Producer> first(model.tractor()->track(0));
    Mlt::Playlist clips(*first);
    // The user's two clips must be neither trimmed nor joined, although their track sits at index
    // 0, where other projects have the background.
    QCOMPARE(entries(clips), QStringLiteral("red:0-29 red:30-49"));
    if (backgroundIndex >= 0) {
        QScopedPointer<Mlt::Producer> track(model.tractor()->track(backgroundIndex));
        Mlt::Playlist background(*track);
        QCOMPARE(background.count(), 1);
        QCOMPARE(background.clip_length(0), backgroundLength);
    }
}

void TestTimelineLoadSave::loadOfAClipChangesNothing()
{
    QCOMPARE(controller().open(m_video), 0);
    QVERIFY(!controller().isMultitrack());
    // Copied, as get() returns a pointer to text that belongs to the producer.
    const QByteArray resource = controller().producer()->get("resource");

    MultitrackModel model;
    EditWatch watch(model);
    // The controller holds a clip and the model has no timeline, so load() finds nothing to do and
    // sends no signal.
    model.load();
    QVERIFY(!model.tractor());
    QVERIFY(watch.isQuiet());
    // The player's clip is left as it was.
    QCOMPARE(QByteArray(controller().producer()->get("resource")), resource);
    QVERIFY(controller().isClip());

    // A model with a timeline lets it go first, whatever the producer.
    model.createIfNeeded();
    // The clip is still open in the controller. This time load() drops the model's own timeline
    // with one reset, but without closed(), which is left to close().
    watch.clear();
    model.load();
    QVERIFY(!model.tractor());
    QCOMPARE(watch.modelReset.count(), 1);
    QCOMPARE(watch.closed.count(), 0);
}

void TestTimelineLoadSave::loadReplacesTimeline()
{
    MultitrackModel first;
    EditWatch firstWatch(first);
    makeDefaultTimeline(first);
    const QString file = path("replace.ovp");
    QVERIFY(controller().saveXML(file, first.tractor(), false));

    MultitrackModel model;
    EditWatch watch(model);
    // Makes a timeline of two tracks, so the four rows found after loading can only be those of
    // the file.
    model.createIfNeeded();
    model.addAudioTrack();
    watch.clear();
    QVERIFY(openAndLoad(file, model));
    // The old timeline goes in one reset. Listeners get loaded() for the new one and no closed()
    // for the old.
    QCOMPARE(watch.modelReset.count(), 1);
    QCOMPARE(watch.closed.count(), 0);
    QCOMPARE(watch.loaded.count(), 1);
    QCOMPARE(model.rowCount(), 4);
    VERIFY_TIMELINE(model);
}

void TestTimelineLoadSave::reloadLater()
{
    MultitrackModel model;
    EditWatch watch(model);
    // With true the reload is put off to the event loop. Without a timeline nothing may happen,
    // even after the events have been handled.
    model.reload(true);
    QCoreApplication::processEvents();
    QVERIFY(watch.isQuiet());

    makeDefaultTimeline(model);
    watch.clear();
    model.reload(true);
    // Nothing is reset during the call itself; the reset comes while QTRY_COMPARE runs the event
    // loop.
    QCOMPARE(watch.modelReset.count(), 0);
    QTRY_COMPARE(watch.modelReset.count(), 1);
    QCOMPARE(watch.modified.count(), 0);
    VERIFY_TIMELINE(model);
}

void TestTimelineLoadSave::closeTimeline()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    model.setSelection(1, 0);
    QStringList order;
    // The row count is read inside the handler, because a view may do the same when it hears of
    // removed rows. The model must answer 0 by then.
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex&, int first, int last) {
                order << QStringLiteral("rows %1-%2 (%3 left)")
                             .arg(first)
                             .arg(last)
                             .arg(model.rowCount());
            });
    connect(&model, &MultitrackModel::closed, this, [&]() { order << QStringLiteral("closed"); });
    watch.clear();

    model.close();
    // The four rows leave in one step, and closed() is sent once they are gone.
    QCOMPARE(order, QStringList({"rows 0-3 (0 left)", "closed"}));
    QVERIFY(!model.tractor());
    VERIFY_TIMELINE(model);
    // close() leaves the selection alone, so it still names a track although there are no rows.
    QCOMPARE(model.selection().selectedTrack, 1);
    watch.clear();
    // A second close() finds no timeline and must stay silent.
    model.close();
    QVERIFY(watch.isQuiet());

    // A new timeline after the close.
    model.createIfNeeded();
    QCOMPARE(watch.created.count(), 1);
    // Unlike loading, making a new timeline counts as an edit.
    VERIFY_EDIT(watch, model);
}

void TestTimelineLoadSave::convertOldDocument()
{
    // Tracks V1, V2, V3 at indexes 1 to 3 and A1 at 4, compositing with
    // MLT's "composite", V3 onto V2 instead of the bottom track, a
    // rectangle filter on the field and a background that makes sound.
    QScopedPointer<Mlt::Tractor> tractor(handMadeTractor({
        newTrack("orvanta:video", "V1", 0),
        newTrack("orvanta:video", "V2", 0),
        newTrack("orvanta:video", "V3", 0),
        newTrack("orvanta:audio", "A1", 1),
    }));
    // Gives each track one frame and a mix of its sound onto index 0. The mixes are passed over in
    // the comparison further down.
    for (int i = 1; i <= 4; ++i) {
        QScopedPointer<Mlt::Producer> track(tractor->track(i));
        Mlt::Playlist(*track).blank(0);
        plant(*tractor, "mix", 0, i);
    }
    // V1 and V3 are switched off and V2 is on, so the result shows whether the disable value stays
    // with its own track.
    plant(*tractor, "composite", 0, 1, 1);
    plant(*tractor, "composite", 1, 2, 0);
    plant(*tractor, "composite", 2, 3, 1);
    // Movit's filters need OpenGL; a brightness filter under the
    // rectangle's name stands in for it.
    Mlt::Filter rect(profile(), "brightness");
    rect.set("mlt_service", "movit.rect");
    tractor->plant_filter(rect, 2);
    const QString file = path("old.ovp");
    QVERIFY(controller().saveXML(file, tractor.data(), false));
    {
        // The document as written has what the conversion replaces.
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray xml = saved.readAll();
        QVERIFY(xml.contains("\"mlt_service\">composite<"));
        QVERIFY(xml.contains("\"mlt_service\">movit.rect<"));
    }

    MultitrackModel model;
    EditWatch watch(model);
    QVERIFY(openAndLoad(file, model));
    QScopedPointer<Mlt::Producer> background(model.tractor()->track(0));
    QScopedPointer<Mlt::Producer> black(Mlt::Playlist(*background).get_clip(0));
    // get_clip() gives a cut, and the property belongs to the producer behind it, hence parent().
    // Loading alone must not set it; convertOldDoc() does.
    QVERIFY(!black->parent().property_exists("set.test_audio"));
    watch.clear();

    model.convertOldDoc();
    QStringList services;
    // Only mixes are passed over, so the list also shows what is gone: a rectangle filter left
    // behind would appear as "movit.rect -1->-1 disable 0".
    for (const PlantedService& s : plantedServices(*model.tractor())) {
        if (s.service == QLatin1String("mix"))
            continue;
        services << QStringLiteral("%1 %2->%3 disable %4")
                        .arg(s.service)
                        .arg(s.aTrack)
                        .arg(s.bTrack)
                        .arg(s.disable);
    }
    // Sorted, so that the order in which the services sit in the tractor does not matter.
    services.sort();
    // Each composite has become a cairoblend with its disable value kept. V3, at index 3, now goes
    // onto the bottom video track at index 1 instead of onto V2 at index 2.
    QCOMPARE(services, QStringList({"frei0r.cairoblend 0->1 disable 1",
                                    "frei0r.cairoblend 1->2 disable 0",
                                    "frei0r.cairoblend 1->3 disable 1"}));
    // get_int() gives 0 for a property that is not set, so its presence is checked before its
    // value.
    QVERIFY(black->parent().property_exists("set.test_audio"));
    QCOMPARE(black->parent().get_int("set.test_audio"), 0);
    QCOMPARE(watch.modified.count(), 0);
    VERIFY_TIMELINE(model);
    // The rows are V3, V2, V1 and A1, so row 1 is V2, whose transition is on. The value 2 is
    // Qt::Checked.
    QCOMPARE(model.data(model.index(1, 0), MultitrackModel::CompositeRole).toInt(), 2);
}

void TestTimelineLoadSave::audioLevelsOnLoad()
{
    MultitrackModel model;
    EditWatch sourceWatch(model);
    makeDefaultTimeline(model);
    {
        Mlt::Producer tone(profile(), m_tone.toUtf8().constData());
        Mlt::Producer other(profile(), m_otherTone.toUtf8().constData());
        QVERIFY(tone.is_valid() && other.is_valid());
        const std::unique_ptr<Mlt::Playlist> a1 = model.trackPlaylist(2);
        a1->clear();
        a1->append(tone, 0, 24);
        a1->append(other, 0, 24);
        model.reload();
    }
    const QString file = path("levels.ovp");
    QVERIFY(controller().saveXML(file, model.tractor(), false));

    // Switched on only now, so that the levels come from the load and not from building the source
    // timeline.
    TamselSettings::singleton().setTimelineShowWaveforms(true);
    MultitrackModel loaded;
    EditWatch watch(loaded);
    QVERIFY(openAndLoad(file, loaded));
    const QModelIndex track = loaded.index(2, 0);
    // Looks for a recorded dataChanged that names this clip and the levels role alone; a signal
    // with further roles does not count.
    auto levelsArrived = [&](const QModelIndex& index) {
        for (const QList<QVariant>& arguments : qAsConst(watch.dataChanged)) {
            if (arguments.at(0).toModelIndex() == index
                && arguments.at(2).value<QVector<int>>()
                    == QVector<int>({MultitrackModel::AudioLevelsRole}))
                return true;
        }
        return false;
    };
    // Every clip of the loaded timeline gets its levels.
    for (int i = 0; i < 2; ++i) {
        const QModelIndex clip = loaded.index(i, 0, track);
        // The levels come from the thread pool through the event loop, which this macro keeps
        // running for up to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(levelsArrived(clip), 30000);
        QVERIFY(!loaded.data(clip, MultitrackModel::AudioLevelsRole).toList().isEmpty());
    }
    QCOMPARE(watch.modified.count(), 0);
    // The workers finish first, and then their queued results are delivered. The other way round,
    // a late result could still arrive during the next part.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();

    // A clip told to play no sound gets none (the stream choice is the
    // clip's own, at run time).
    TamselSettings::singleton().setTimelineShowWaveforms(false);
    // Built with waveforms off, so that the reload after switching them on is the one that asks
    // for levels.
    MultitrackModel fresh;
    EditWatch freshWatch(fresh);
    makeDefaultTimeline(fresh);
    {
        Mlt::Producer tone(profile(), m_tone.toUtf8().constData());
        Mlt::Producer other(profile(), m_otherTone.toUtf8().constData());
        const std::unique_ptr<Mlt::Playlist> a1 = fresh.trackPlaylist(2);
        a1->clear();
        a1->append(tone, 0, 24);
        a1->append(other, 0, 24);
        // get_clip() gives the cut, so the property below is set on this clip and not on the
        // producer behind it.
        QScopedPointer<Mlt::Producer> cut(a1->get_clip(1));
        cut->set("audio_index", -1);
        fresh.reload();
    }
    TamselSettings::singleton().setTimelineShowWaveforms(true);
    freshWatch.clear();
    fresh.reload();
    const QModelIndex freshTrack = fresh.index(2, 0);
    // Levels on the first clip show that the reload did start the work; without that, their
    // absence on the second would prove nothing. The pool is emptied before the second clip is
    // checked, so that late levels would be seen.
    QTRY_VERIFY_WITH_TIMEOUT(
        !fresh.data(fresh.index(0, 0, freshTrack), MultitrackModel::AudioLevelsRole)
             .toList()
             .isEmpty(),
        30000);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(!fresh.data(fresh.index(1, 0, freshTrack), MultitrackModel::AudioLevelsRole).isValid());
}

// A split makes a clip that was not there before. It must get its levels without the caller
// reloading the model.
void TestTimelineLoadSave::audioLevelsAfterSplit()
{
    TamselSettings::singleton().setTimelineShowWaveforms(true);
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    {
        Mlt::Producer tone(profile(), m_tone.toUtf8().constData());
        const std::unique_ptr<Mlt::Playlist> a2 = model.trackPlaylist(3);
        a2->clear();
        a2->append(tone, 0, 39);
        model.reload();
    }
    // Lets the levels of the whole clip arrive before the watch is cleared, so that their signals
    // do not mix with those of the split.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    watch.clear();

    // The clip of 40 frames starts at frame 0, so cutting it at 20 leaves entries 0 and 1 with 20
    // frames each.
    model.splitClip(3, 0, 20);
    const QModelIndex track = model.index(3, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!model.data(model.index(1, 0, track), MultitrackModel::AudioLevelsRole)
                                  .toList()
                                  .isEmpty(),
                             30000);
    QVERIFY(
        !model.data(model.index(0, 0, track), MultitrackModel::AudioLevelsRole).toList().isEmpty());
    // The edit check waits for late results, so it also covers the signals that bring the levels.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    VERIFY_EDIT(watch, model);
}

void TestTimelineLoadSave::hashesComeAfterLoad()
{
    // Many clips of few files, each clip a producer of its own as the
    // timeline appends them, without hashes (a project made elsewhere);
    // one clip carries the hash recorded with it.
    const QStringList files = {
        OrvantaTest::Media::toneWav(m_dir.path(), "hashed-low.wav", 1.0, 330),
        OrvantaTest::Media::toneWav(m_dir.path(), "hashed-high.wav", 1.0, 660)};
    QVERIFY(!files.at(0).isEmpty() && !files.at(1).isEmpty());
    QStringList sources;
    for (const QString& file : files) {
        // The file is opened in full once. The XML taken from it then names avformat-novalidate,
        // which skips the test of the file on opening, so the many clips below are cheap to make.
        Mlt::Producer probed(profile(), "avformat", file.toUtf8().constData());
        QVERIFY(probed.is_valid());
        probed.set("mlt_service", "avformat-novalidate");
        sources << controller().XML(&probed);
    }
    const int clipsPerTrack = 12;
    MultitrackModel model;
    makeDefaultTimeline(model);
    for (int row : {1, 2}) {
        const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
        playlist->clear();
        for (int i = 0; i < clipsPerTrack; ++i) {
            // The comparison picks the source: it is 1, the high tone, for clips 0, 3, 6 and 9,
            // and 0, the low tone, for the other eight of a track.
            Mlt::Producer clip(profile(), "xml-string", sources.at(i % 3 == 0).toUtf8().constData());
            QVERIFY(clip.is_valid());
            if (row == 2 && i == clipsPerTrack - 1)
                clip.set("orvanta:hash", "recorded");
            playlist->append(clip, 0, 9);
        }
    }
    model.reload();
    const QString project = path("hashes.ovp");
    QVERIFY(controller().saveXML(project, model.tractor(), false));

    // Created before loading, so that a hash read early is counted too.
    QSignalSpy ready(&FileHashCache::singleton(), &FileHashCache::hashReady);
    MultitrackModel loaded;
    EditWatch watch(loaded);
    QVERIFY(openAndLoad(project, loaded));
    // Persistent indexes stay with their rows if the model changes while hashes are on the way.
    // The list gets 24 clips in row order, so the last one, taken out below, is the clip with the
    // recorded hash, and 23 remain.
    QList<QPersistentModelIndex> clips;
    for (int row : {1, 2}) {
        for (int i = 0; i < clipsPerTrack; ++i)
            clips << loaded.index(i, 0, loaded.index(row, 0));
    }
    const QPersistentModelIndex recorded = clips.takeLast();

    // The view asks for every clip's hash as it shows the timeline: no file
    // is read for it on this thread, a recorded hash is answered at once.
    for (const QPersistentModelIndex& clip : qAsConst(clips))
        QCOMPARE(loaded.data(clip, MultitrackModel::HashRole).toString(), QString());
    QCOMPARE(loaded.data(recorded, MultitrackModel::HashRole).toString(), QString("recorded"));

    // Each clip's hash is announced once its file has been read.
    auto announced = [&](const QModelIndex& index) {
        // As with the levels, a signal counts only if it names this role and no other.
        for (const QList<QVariant>& arguments : qAsConst(watch.dataChanged)) {
            if (arguments.at(0).toModelIndex() == index
                && arguments.at(2).value<QVector<int>>()
                       == QVector<int>({MultitrackModel::HashRole}))
                return true;
        }
        return false;
    };
    for (const QPersistentModelIndex& clip : qAsConst(clips))
        QTRY_VERIFY_WITH_TIMEOUT(announced(clip), 10000);
    for (int i = 0; i < clips.size(); ++i) {
        // Repeats the choice made when the clips were built. i % 12 is the place on the track, so
        // i = 12 is clip 0 of A1 and gives files.at(1), the high tone; % binds before ==.
        const QString file = files.at(i % clipsPerTrack % 3 == 0);
        QCOMPARE(loaded.data(clips.at(i), MultitrackModel::HashRole).toString(),
                 Util::getFileHash(file));
    }
    // The recorded text differs from the file's real hash on purpose: it must be kept as it is and
    // cause no signal.
    QVERIFY(!announced(recorded));
    QCOMPARE(loaded.data(recorded, MultitrackModel::HashRole).toString(), QString("recorded"));
    // Each file was read once, for all its clips.
    for (const QString& file : files) {
        // 23 clips asked for a hash, but hashReady may come only once for each path.
        int reads = 0;
        for (const QList<QVariant>& arguments : qAsConst(ready))
            reads += arguments.at(0).toString() == file ? 1 : 0;
        QCOMPARE(reads, 1);
    }
    // The hashes are kept by the clips, to be saved with them.
    const std::unique_ptr<Mlt::Playlist> a1 = loaded.trackPlaylist(2);
    QScopedPointer<Mlt::Producer> first(a1->get_clip(0));
    // Clip 0 has the high tone, files.at(1). The hash is kept on the producer, not on the cut that
    // get_clip() gives.
    QCOMPARE(QString(first->parent().get("orvanta:hash")), Util::getFileHash(files.at(1)));
    // Showing them is no edit.
    QCOMPARE(watch.modified.count(), 0);
}

// As the class with Q_OBJECT is declared in this .cpp file, its .moc has to be included after it.
ORVANTA_TEST_CORE_MAIN(TestTimelineLoadSave)
#include "tst_timelineloadsave.moc"
