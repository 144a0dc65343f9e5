/*
 * Checks when clips of a video track play from one common producer, and that editing one such clip
 * leaves the others alone. ffmpeg makes two short media files once; init then gives each run a
 * fresh project and undo stack. Clips go in as XML through AppendClipCommand, so the sharing seen
 * is what the command and the model arrive at. The tests compare the addresses of the cuts' parent
 * producers and the model's own count, then undo and redo against project XML taken before the
 * edit.
 */
#include "commandtestutil.h"
#include "faketimelinehost.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "appendclipcommand.h"
#include "fadeincommand.h"
#include "fadeoutcommand.h"
#include "insertclipcommand.h"
#include "splitcommand.h"
#include "updateclipcommand.h"
#include "multitrackmodel.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QProcess>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace CommandTest;

namespace {

const int kV1 = 1;

// The clip of a file as the A key appends it: the player's producer of the
// file, written as XML.
QString fileClipXml(const QString& path)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    Mlt::Producer producer(engine->profile(), nullptr, path.toUtf8().constData());
    if (!producer.is_valid())
        return QString();
    // With this service MLT builds the producer from the XML without probing the media again. The
    // appends of a file must all carry the same settings, or the clips would differ in more than a
    // test means to vary.
    producer.set("mlt_service", "avformat-novalidate");
    producer.set("mute_on_pause", 0);
    return engine->XML(&producer);
}

// Gives the address of the producer a clip is cut from, to be compared and not kept: the wrappers
// here let go of their references on return, and the playlist keeps the producer alive. Two cuts
// of one producer are separate objects but give the same address.
mlt_producer parentOf(MultitrackModel& model, int track, int clip)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(track);
    QScopedPointer<Mlt::Producer> cut(playlist->get_clip(clip));
    return cut->parent().get_producer();
}

// Counts filters on the parent producer rather than on the cut, because a filter put on a shared
// parent would show in all clips cut from it. MLT's loader marks the filters it attaches by itself
// with _loader; they are left out, so a freshly appended clip counts 0.
int ownFilters(MultitrackModel& model, int track, int clip)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(track);
    QScopedPointer<Mlt::Producer> cut(playlist->get_clip(clip));
    int n = 0;
    for (int i = 0; i < cut->parent().filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(cut->parent().filter(i));
        n += filter->get_int("_loader") ? 0 : 1;
    }
    return n;
}

// A text as the text dock makes one: a transparent clip carrying a
// "dynamictext" filter.
QString textTemplateXml()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    Mlt::Producer text(engine->profile(), "color", "#00000000");
    text.set("length", 100);
    text.set("orvanta:producer_type", "text-template");
    Mlt::Filter filter(engine->profile(), "dynamictext");
    filter.set("argument", "Hello");
    text.attach(filter);
    return engine->XML(&text);
}

QString audioIndexOf(MultitrackModel& model, int track, int clip)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(track);
    QScopedPointer<Mlt::Producer> cut(playlist->get_clip(clip));
    return QString::fromUtf8(cut->parent().get("audio_index"));
}

} // namespace

// Clips appended from one file are cuts of one producer, which decodes for
// all of them; what one clip gets of its own stays on that clip.
class TestSharedClips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void appendsShareOneProducer_data();
    void appendsShareOneProducer();
    void fadeStaysOnItsClip();
    void producerEditStaysOnItsClip_data();
    void producerEditStaysOnItsClip();

private:
    QTemporaryDir m_dir;
    QString m_media;
    QString m_otherMedia;
    std::unique_ptr<MultitrackModel> m_model;
    std::unique_ptr<QUndoStack> m_stack;
    FakeTimelineHost m_host;
};

void TestSharedClips::initTestCase()
{
    QVERIFY(CommandTest::startEngine());
    QVERIFY(m_dir.isValid());
    m_media = m_dir.filePath("one.mp4");
    m_otherMedia = m_dir.filePath("two.mp4");
    // Both files get the same pictures and sound, 2 seconds at 25 frames per second or 50 frames,
    // so the path is what sets them apart in the "other file" row.
    for (const QString& path : {m_media, m_otherMedia}) {
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc2=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i",
                                "sine=frequency=440:sample_rate=48000:duration=2", "-c:v",
                                "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a",
                                "aac", "-shortest", path});
        QVERIFY2(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0,
                 "ffmpeg did not make the test media");
    }
}

void TestSharedClips::init()
{
    m_model.reset(new MultitrackModel);
    m_model->setHost(&m_host);
    m_stack.reset(new QUndoStack);
    makeProject(*m_model);
}

void TestSharedClips::cleanup()
{
    // The commands on the stack refer to the model, so they go while it still exists.
    m_stack.reset();
    m_model.reset();
}

void TestSharedClips::appendsShareOneProducer_data()
{
    QTest::addColumn<bool>("sameFile");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<bool>("shared");
    QTest::newRow("same file") << true << QString() << true;
    QTest::newRow("other file") << false << QString() << false;
    // The file is the same, but a producer holds a single audio_index, so clips that differ in it
    // need one each.
    QTest::newRow("other audio stream") << true << QStringLiteral("audio_index") << false;
}

void TestSharedClips::appendsShareOneProducer()
{
    QFETCH(bool, sameFile);
    QFETCH(QString, changed);
    QFETCH(bool, shared);
    MultitrackModel& model = *m_model;
    // The wrapper stands for the track's own playlist, so its count follows the pushes made after
    // it was fetched.
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kV1);
    const int first = playlist->count();
    m_stack->push(new Timeline::AppendClipCommand(model, kV1, fileClipXml(m_media)));
    QString xml = fileClipXml(sameFile ? m_media : m_otherMedia);
    if (!changed.isEmpty()) {
        Mlt::Producer producer(Mlt::Controller::singleton()->profile(), "xml-string",
                               xml.toUtf8().constData());
        producer.set(changed.toUtf8().constData(), -1);
        xml = Mlt::Controller::singleton()->XML(&producer);
    }
    // Taken with the first clip in place, so the undo check covers the second append and the first
    // clip has to come through it unchanged.
    const QString before = projectXml(model);
    m_stack->push(new Timeline::AppendClipCommand(model, kV1, xml));
    QCOMPARE(playlist->count(), first + 2);
    QCOMPARE(parentOf(model, kV1, first) == parentOf(model, kV1, first + 1), shared);
    // The count includes the clip asked about, so an unshared producer gives 1, not 0.
    QCOMPARE(model.clipsSharingParent(kV1, first), shared ? 2 : 1);
    // Both clips play their own frames of the media.
    QCOMPARE(playlist->clip_length(first + 1), playlist->clip_length(first));
    VERIFY_TIMELINE(model);
    VERIFY_UNDO_REDO(model, *m_stack, before);
    // The redo has to join the shared producer again, not just put an equal clip in place.
    QCOMPARE(model.clipsSharingParent(kV1, first), shared ? 2 : 1);
}

void TestSharedClips::fadeStaysOnItsClip()
{
    MultitrackModel& model = *m_model;
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kV1);
    const int first = playlist->count();
    for (int i = 0; i < 3; ++i)
        m_stack->push(new Timeline::AppendClipCommand(model, kV1, fileClipXml(m_media)));
    QCOMPARE(model.clipsSharingParent(kV1, first), 3);
    const QString before = projectXml(model);
    m_stack->push(new Timeline::FadeInCommand(model, kV1, first + 1, 10));
    QVERIFY(ownFilters(model, kV1, first + 1) > 0);
    QCOMPARE(ownFilters(model, kV1, first), 0);
    QCOMPARE(ownFilters(model, kV1, first + 2), 0);
    // The fade made the middle clip leave the common producer: of the three clips one stands alone
    // and two still share.
    QCOMPARE(model.clipsSharingParent(kV1, first + 1), 1);
    QCOMPARE(model.clipsSharingParent(kV1, first), 2);
    QVERIFY(parentOf(model, kV1, first) == parentOf(model, kV1, first + 2));
    VERIFY_TIMELINE(model);
    m_stack->undo();
    QCOMPARE(ownFilters(model, kV1, first), 0);
    QCOMPARE(ownFilters(model, kV1, first + 2), 0);
    VERIFY_TIMELINE(model);
    m_stack->redo();
    QVERIFY(ownFilters(model, kV1, first + 1) > 0);
    QCOMPARE(ownFilters(model, kV1, first), 0);
    VERIFY_TIMELINE(model);
    VERIFY_UNDO_REDO(model, *m_stack, before);
}

// Every edit that writes on the producer of one of three clips of a file
// reaches that clip alone; undo and redo bring the project back as it was,
// the clips sharing their producer again.
void TestSharedClips::producerEditStaysOnItsClip_data()
{
    QTest::addColumn<QString>("edit");
    // The clips that play the first clip's producer after the edit.
    QTest::addColumn<int>("sharingFirst");
    QTest::newRow("fade in") << QStringLiteral("fade in") << 2;
    QTest::newRow("fade out") << QStringLiteral("fade out") << 2;
    QTest::newRow("text dropped onto the clip") << QStringLiteral("text") << 2;
    QTest::newRow("clip properties: audio stream") << QStringLiteral("properties") << 2;
    // A split writes nothing on the producer: both halves stay cuts of it, so the 3 sharing clips
    // become 4.
    QTest::newRow("split") << QStringLiteral("split") << 4;
}

void TestSharedClips::producerEditStaysOnItsClip()
{
    QFETCH(QString, edit);
    QFETCH(int, sharingFirst);
    MultitrackModel& model = *m_model;
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kV1);
    const int first = playlist->count();
    for (int i = 0; i < 3; ++i)
        m_stack->push(new Timeline::AppendClipCommand(model, kV1, fileClipXml(m_media)));
    const int middle = first + 1;
    const int last = first + 2;
    QCOMPARE(model.clipsSharingParent(kV1, first), 3);
    const QString audioIndex = audioIndexOf(model, kV1, first);
    const int start = playlist->clip_start(middle);
    const QString before = projectXml(model);

    if (edit == QLatin1String("fade in")) {
        m_stack->push(new Timeline::FadeInCommand(model, kV1, middle, 10));
    } else if (edit == QLatin1String("fade out")) {
        m_stack->push(new Timeline::FadeOutCommand(model, kV1, middle, 10));
    } else if (edit == QLatin1String("text")) {
        // Position start + 5 lies inside the middle clip. The text becomes part of that clip and
        // adds no entry, so the index in last stays right.
        m_stack->push(new Timeline::InsertClipCommand(model, kV1, start + 5, textTemplateXml()));
    } else if (edit == QLatin1String("properties")) {
        // As the properties panel hands a timeline clip back: the file
        // opened again with the other setting.
        Mlt::Controller* engine = Mlt::Controller::singleton();
        Mlt::Producer changed(engine->profile(), "xml-string", fileClipXml(m_media).toUtf8().constData());
        changed.set("audio_index", -1);
        // The XML has to be set before the push, because push runs redo at once.
        auto* command = new Timeline::UpdateClipCommand(m_host, model, kV1, middle, start);
        command->setXml(engine->XML(&changed));
        m_stack->push(command);
    } else {
        m_stack->push(new Timeline::SplitCommand(model, kV1, middle, start + 10));
    }

    // The clips beside it keep one producer without anything of the edited
    // clip on it.
    const int after = edit == QLatin1String("split") ? last + 1 : last;
    QCOMPARE(model.clipsSharingParent(kV1, first), sharingFirst);
    QVERIFY(parentOf(model, kV1, first) == parentOf(model, kV1, after));
    for (int clip : {first, after}) {
        QCOMPARE(ownFilters(model, kV1, clip), 0);
        QCOMPARE(audioIndexOf(model, kV1, clip), audioIndex);
    }
    if (edit != QLatin1String("split")) {
        QVERIFY(parentOf(model, kV1, middle) != parentOf(model, kV1, first));
        // The edit has to show on the middle clip, as a filter for the fades and the text or as
        // another audio_index for the properties. Without this, an edit that did nothing to the
        // clip but give it a producer of its own would pass.
        QVERIFY(ownFilters(model, kV1, middle) > 0 || audioIndexOf(model, kV1, middle) != audioIndex);
    }
    VERIFY_TIMELINE(model);
    VERIFY_UNDO_REDO(model, *m_stack, before);
    // The macro leaves the edit redone, so one more undo brings back the three clips, and the
    // count then asks about the sharing itself.
    m_stack->undo();
    QCOMPARE(model.clipsSharingParent(kV1, first), 3);
}

QTEST_MAIN(TestSharedClips)
#include "tst_sharedclips.moc"
