// The program's side of the resource docks' contract, in the program's
// window: handles to media made and freed, what each operation answers for
// a null or invalid handle, the clips it hands to the player, the
// properties page and the timeline (one undo step), the thumbnail cache,
// the file kinds, and the documents built for dragged stickers.

#include "commandtestutil.h"
#include "imageproducerwidget.h"
#include "maininterface.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "relativerect.h"
#include "stickerdockwidget.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "timelineinvariant.h"
#include "treepaths.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Looks the singleton up on each call instead of keeping it, so the slots hold no pointer of their
// own to it.
MainInterface& host()
{
    return *MainInterface::singleton();
}

// A still document as a dragged sticker carries it: a colour producer
// marked as a template of the given picture size.
QString templateXml(bool withSizePosition)
{
    // Stays empty without the flag, so the producer then brings no filter. With it the document
    // already has its affineSizePosition filter, the case in which stickerDocument expects no
    // second one and an unset orvanta:virtual.
    QString filter;
    if (withSizePosition) {
        filter = "<filter><property name=\"mlt_service\">affine</property>"
                 "<property name=\"orvanta:filter\">affineSizePosition</property></filter>";
    }
    // The 640 by 180 given here returns as literal numbers in stickerDocument's expected
    // rectangle, so change both together.
    return "<mlt><producer id=\"sticker\"><property name=\"resource\">#ff8000</property>"
           "<property name=\"mlt_service\">color</property>"
           "<property name=\"orvanta:template\">template</property>"
           "<property name=\"orvanta:imageW\">640</property>"
           "<property name=\"orvanta:imageH\">180</property>"
           + filter + "</producer></mlt>";
}

// Counts the filters a document or the program attached. MLT's loader adds its own normalising
// filters and marks them with _loader; counting those would make the result depend on the MLT
// modules installed. The optional list receives the service names in filter order.
int userFilters(Mlt::Producer& producer, QStringList* services = nullptr)
{
    int count = 0;
    for (int i = 0; i < producer.filter_count(); ++i) {
        // Mlt::Producer::filter() returns a new wrapper that the caller must delete, hence the
        // unique_ptr on each pass.
        std::unique_ptr<Mlt::Filter> filter(producer.filter(i));
        if (filter->get_int("_loader"))
            continue;
        ++count;
        if (services)
            *services << QString::fromUtf8(filter->get("mlt_service"));
    }
    return count;
}

// True only if the whole text was written. The comparison is in UTF-8 bytes, not characters,
// because write() returns bytes. Opening with WriteOnly empties an existing file first, and the
// file is closed when it goes out of scope.
bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

// All slots share one window, and Qt Test runs them in the order of their declaration, so what one
// leaves behind is seen by the next: playFile leaves its copy in the player and addToTimeLine ends
// with its clip on the track. Slots therefore compare with a state they recorded themselves, not
// with an empty project.
class TestMainInterface : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase and reset in cleanupTestCase, so window() may be called only between
    // the two.
    std::unique_ptr<WindowFixture> m_fixture;
    // Full paths of the generated media. An empty path means that a file could not be made, which
    // initTestCase turns into a failure.
    QString m_video;
    QString m_tone;
    QString m_picture;
    QString m_fullHd;

    MainWindow& window() { return m_fixture->window(); }

private slots:
    // When a check fails here Qt Test skips the test slots, so they can use the four paths without
    // checking them again.
    void initTestCase()
    {
        m_fixture.reset(new WindowFixture);
        const QString folder = m_fixture->folder();
        // The file names matter as well as the members: fileType builds its paths from bars.mp4,
        // tone.wav and card.png in this folder, and openAndDestroy looks for card.png in the XML.
        m_video = WindowFixture::mp4Clip(folder, "bars.mp4");
        m_tone = OrvantaTest::Media::toneWav(folder, "tone.wav", 1.0);
        m_picture = OrvantaTest::Media::solidPng(folder, "card.png", 64, 36, "#00ff00");
        // 0.2 seconds at 25 frames per second is 5 frames, which keeps the duration text in
        // sizeAndDuration below one second. The frame size is what the same slot expects back.
        m_fullHd = OrvantaTest::Media::colourBarsVideo(folder, "full.mov", 0.2, 25, 1920, 1080);
        QVERIFY(!m_video.isEmpty() && !m_tone.isEmpty() && !m_picture.isEmpty());
        QVERIFY(!m_fullHd.isEmpty());
    }

    void cleanupTestCase() { m_fixture.reset(); }

    void oneObject() { QCOMPARE(MainInterface::singleton(), MainInterface::singleton()); }

    // Every operation that takes a handle answers a null one, and one of
    // a producer that did not open, with its neutral result and changes
    // nothing.
    void neutralResults_data()
    {
        QTest::addColumn<bool>("null");
        QTest::newRow("null") << true;
        QTest::newRow("invalid") << false;
    }

    void neutralResults()
    {
        QFETCH(bool, null);
        // A default-constructed producer wraps no MLT service: its address is not null, yet
        // is_valid() is false. It lives on the stack, so it must not be given to
        // destroyFileHandle.
        Mlt::Producer invalid;
        void* handle = null ? nullptr : &invalid;
        QUndoStack* stack = window().undoStack();
        // The undo count and the player's producer are recorded before the calls and compared
        // after them, which shows that a refused add pushes no step and a refused play leaves the
        // player as it was.
        const int steps = stack->count();
        Mlt::Producer* shown = Mlt::Controller::singleton()->producer();

        QCOMPARE(host().playFile(handle), -1);
        QCOMPARE(host().addToTimeLine(handle), -1);
        host().showProperties(handle);
        QVERIFY(host().getThumbnail(handle).isNull());
        QCOMPARE(host().getFileName(handle), QString());
        QCOMPARE(host().getFileType(handle), 0);
        QCOMPARE(host().getDuration(handle), QString());
        QCOMPARE(host().getPlayTime(handle), -1);
        // The expected value is cast because QCOMPARE needs the same type on both sides and the
        // result is 64 bits wide.
        QCOMPARE(host().getWidthHeight(handle), qint64(-1));
        QVERIFY(host().getXmlForDragDrop(handle).isEmpty());
        // The template handle is null in both rows; only the file's handle varies.
        QCOMPARE(host().replaceFileInTemplate(0, handle), -1);
        QCOMPARE(host().resetFileInTemplate(0), 0);
        QCOMPARE(stack->count(), steps);
        QCOMPARE(Mlt::Controller::singleton()->producer(), shown);

        // destroyFileHandle clears the caller's pointer, so it needs a variable and cannot take a
        // literal nullptr.
        void* none = nullptr;
        host().destroyFileHandle(none);
        QVERIFY(!none);
        // A missing file and a broken document both give a null handle, not a handle to an invalid
        // producer.
        QVERIFY(!host().openFile(QDir(m_fixture->folder()).filePath("absent.mp4")));
        QVERIFY(!host().createFileWithXMLForDragAndDrop("<mlt><producer"));
    }

    // A handle is a producer of the file, freed by destroyFileHandle; a
    // still picture lasts the default image duration.
    void openAndDestroy()
    {
        // Must be set before openFile, as the length is checked on the producer just opened. The
        // setting belongs to the whole program, so the slot ends by setting 4 seconds for the
        // slots after it.
        TamselSettings::singleton().setImageDuration(2.0);
        void* handle = host().openFile(m_picture);
        QVERIFY(handle);
        auto producer = static_cast<Mlt::Producer*>(handle);
        // The out point is inclusive, hence the minus one: at 25 frames per second, 2 seconds are
        // 50 frames, out is 49 and the play time is 50.
        QCOMPARE(producer->get_out(), qRound(2.0 * Mlt::Controller::singleton()->profile().fps()) - 1);
        QCOMPARE(host().getFileName(handle), m_picture);
        QCOMPARE(host().getPlayTime(handle), producer->get_out() + 1);
        QCOMPARE(host().getXMLMimeTypeForDragDrop(), QString("application/mlt+xml"));
        QVERIFY(host().getXmlForDragDrop(handle).contains("card.png"));
        host().destroyFileHandle(handle);
        QVERIFY(!handle);
        TamselSettings::singleton().setImageDuration(4.0);
    }

    void fileType_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("type");
        // The kinds are 1 for video, 2 for sound, 3 for a still picture and -1 for a timeline
        // document. 0 is left for a handle without usable media, as neutralResults and noStreams
        // check.
        QTest::newRow("still picture") << "card.png" << 3;
        QTest::newRow("sound") << "tone.wav" << 2;
        QTest::newRow("video") << "bars.mp4" << 1;
        // The content is the same as in bars.mp4, which gives 1, so this row shows that the file's
        // name decides over its streams.
        QTest::newRow("video named as a sound") << "bars.mp3" << 2;
        // Documents MLT's loader reads by their names: timelines, no media.
        QTest::newRow("another program's project") << "show.story" << -1;
        QTest::newRow("another program's playlist") << "reel.westley" << -1;
    }

    void fileType()
    {
        QFETCH(QString, file);
        QFETCH(int, type);
        const QString path = QDir(m_fixture->folder()).filePath(file);
        // QFile::copy does not overwrite and returns false if the target exists, so a copy already
        // there is used as it is.
        if (file == QLatin1String("bars.mp3") && !QFile::exists(path))
            QVERIFY(QFile::copy(m_video, path));
        // The first document ends in a tractor and the second in a bare playlist, so both shapes
        // of timeline are covered.
        if (file.startsWith(QLatin1String("show."))) {
            QVERIFY(writeText(
                path, "<mlt><producer id=\"p\"><property name=\"resource\">red</property>"
                      "<property name=\"mlt_service\">color</property></producer>"
                      "<playlist id=\"t\"><entry producer=\"p\" in=\"0\" out=\"24\"/>"
                      "</playlist><tractor id=\"root\"><track producer=\"t\"/></tractor>"
                      "</mlt>"));
        } else if (file.startsWith(QLatin1String("reel."))) {
            QVERIFY(writeText(
                path, "<mlt><producer id=\"p\"><property name=\"resource\">blue</property>"
                      "<property name=\"mlt_service\">color</property></producer>"
                      "<playlist id=\"t\"><entry producer=\"p\" in=\"0\" out=\"24\"/>"
                      "</playlist></mlt>"));
        }
        void* handle = host().openFile(path);
        // The timeline documents open too and give a handle; it is getFileType alone that tells
        // them from media.
        QVERIFY(handle);
        QCOMPARE(host().getFileType(handle), type);
        host().destroyFileHandle(handle);
    }

    void noStreams()
    {
        Mlt::Producer producer(Mlt::Controller::singleton()->profile(), "color", "red");
        // An index of -1 means that no stream is chosen. Setting both on a valid colour producer
        // gives a handle that opens but has neither sound nor picture, and the answer is the same
        // 0 as for a null handle.
        producer.set("audio_index", -1);
        producer.set("video_index", -1);
        QCOMPARE(host().getFileType(&producer), 0);
    }

    void sizeAndDuration()
    {
        void* handle = host().openFile(m_fullHd);
        QVERIFY(handle);
        // Both sizes share one number: the height in the upper 32 bits, the width in the lower.
        // For 1920 by 1080 that is 1080 * 4294967296 + 1920 = 4638564681600. The cast comes before
        // the shift because a 32-bit int cannot be shifted by 32.
        QCOMPARE(host().getWidthHeight(handle), (qint64(1080) << 32) + 1920);
        auto producer = static_cast<Mlt::Producer*>(handle);
        QCOMPARE(host().getDuration(handle),
                 QString::fromUtf8(producer->get_length_time(mlt_time_smpte_df)));
        QVERIFY(host().getDuration(handle).startsWith("00:00:00"));
        host().destroyFileHandle(handle);
    }

    // The thumbnail is rendered once per handle: a second call answers the
    // stored picture, whatever the in point is by then.
    void thumbnailCached()
    {
        void* handle = host().openFile(m_video);
        QVERIFY(handle);
        const QImage first = host().getThumbnail(handle);
        QCOMPARE(first.size(), QSize(160, 90));
        auto producer = static_cast<Mlt::Producer*>(handle);
        // The cached picture is kept as data on the producer itself under this property, so it
        // belongs to the handle and not to the file.
        QVERIFY(producer->get_data("_orvanta:thumbnail-in"));
        // Moving the in point to frame 20 after the first call makes a stale cache visible as a
        // wanted result: the answer must still equal the first picture.
        producer->set_in_and_out(20, 40);
        QCOMPARE(host().getThumbnail(handle), first);
        host().destroyFileHandle(handle);
    }

    // Playing hands the player a copy: the handle's producer stays the
    // library's to free.
    void playFile()
    {
        void* handle = host().openFile(m_tone);
        QVERIFY(handle);
        QCOMPARE(host().playFile(handle), 0);
        Mlt::Producer* shown = Mlt::Controller::singleton()->producer();
        QVERIFY(shown && shown->is_valid());
        // Compares the underlying MLT producers, since two different wrapper objects could still
        // refer to the same one.
        QVERIFY(shown->get_producer() != static_cast<Mlt::Producer*>(handle)->get_producer());
        QCOMPARE(shown->get_playtime(), host().getPlayTime(handle));
        // Freed while the copy is still in the player; the producer asked for afterwards must
        // remain valid.
        host().destroyFileHandle(handle);
        QVERIFY(Mlt::Controller::singleton()->producer()->is_valid());
    }

    // The properties page shows the panel of a copy of the handle's media.
    void showProperties()
    {
        void* handle = host().openFile(m_picture);
        QVERIFY(handle);
        host().showProperties(handle);
        // The cast gives null for any other kind of panel, so this also checks that a still
        // picture gets the image panel.
        auto panel = qobject_cast<ImageProducerWidget*>(window().producerWidget());
        QVERIFY(panel);
        QVERIFY(panel->heldProducer()->get_producer()
                != static_cast<Mlt::Producer*>(handle)->get_producer());
        host().destroyFileHandle(handle);
        QVERIFY(panel->heldProducer()->is_valid());
    }

    // Adding appends a copy to the current track as one undo step.
    void addToTimeLine()
    {
        MultitrackModel& model = m_fixture->model();
        QUndoStack* stack = window().undoStack();
        // The same index 1 is read back through trackPlaylist below; the clip goes to whichever
        // track is current.
        window().timelineDock()->setCurrentTrack(1);
        const int steps = stack->count();
        // The project is kept as text before and after the edit, so undo and redo are compared
        // with the whole project and not just with the new clip.
        const QString before = m_fixture->project();
        void* handle = host().openFile(m_video);
        QVERIFY(handle);
        QCOMPARE(host().addToTimeLine(handle), 0);
        // Freed before the checks, so everything below runs on the timeline's own copy.
        host().destroyFileHandle(handle);
        QCOMPARE(stack->count(), steps + 1);
        // The track's last entry plays the file (an empty track's blank
        // placeholder makes way for it).
        std::unique_ptr<Mlt::Playlist> track = model.trackPlaylist(1);
        // get_clip returns a new wrapper to be deleted here. A playlist entry is a cut of its
        // producer, so the file's path is read from parent().
        std::unique_ptr<Mlt::Producer> last(track->get_clip(track->count() - 1));
        QVERIFY(last && !last->is_blank());
        QCOMPARE(QString::fromUtf8(last->parent().get("resource")), m_video);
        VERIFY_TIMELINE(model);
        const QString after = m_fixture->project();
        stack->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        stack->redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);
        VERIFY_TIMELINE(model);
    }

    // A dragged sticker's document is centred at its picture's size once.
    void stickerDocument_data()
    {
        QTest::addColumn<bool>("withSizePosition");
        QTest::addColumn<int>("virtualMark");
        // The mark is 1 when opening the document added the placing filter and 0 when the document
        // brought its own. In both rows exactly one affine filter must result.
        QTest::newRow("plain") << false << 1;
        QTest::newRow("already placed") << true << 0;
    }

    void stickerDocument()
    {
        QFETCH(bool, withSizePosition);
        QFETCH(int, virtualMark);
        void* handle = host().createFileWithXMLForDragAndDrop(templateXml(withSizePosition));
        QVERIFY(handle);
        auto producer = static_cast<Mlt::Producer*>(handle);
        QCOMPARE(producer->get_int("orvanta:virtual"), virtualMark);
        QStringList services;
        QCOMPARE(userFilters(*producer, &services), 1);
        QCOMPARE(services, QStringList {"affine"});
        if (!withSizePosition) {
            // Takes the last filter, because those added by MLT's loader also count in
            // filter_count() and index 0 may be one of them.
            std::unique_ptr<Mlt::Filter> filter(producer->filter(producer->filter_count() - 1));
            Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
            const double pw = profile.width();
            const double ph = profile.height();
            const mlt_rect rect = filter->get_rect("transition.rect_anim_relative");
            // Fractions of the frame, centred. In a 1920 by 1080 frame, for example, x is (1920 -
            // 640) / 2 / 1920 = 0.333, y is (1080 - 180) / 2 / 1080 = 0.417, and the size is 0.333
            // by 0.167.
            QCOMPARE(rect.x, (pw - 640) * 0.5 / pw);
            QCOMPARE(rect.y, (ph - 180) * 0.5 / ph);
            QCOMPARE(rect.w, 640 / pw);
            QCOMPARE(rect.h, 180 / ph);
            QCOMPARE(rect.o, 1.0);
            QCOMPARE(QString::fromUtf8(filter->get("transition.valign")), QString("top"));
            QCOMPARE(filter->get_int("transition.fill"), 1);
        }
        host().destroyFileHandle(handle);
    }

    // Placements as fractions of the frame become MLT's percentages.
    void relativeRect_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("rect");
        // The first four values are multiplied by 100 and get a percent sign; the fifth, the
        // opacity, is copied as it is and becomes 1 if left out.
        QTest::newRow("a rectangle") << "0.1 0.7 0.25 0.25 1" << "10% 70% 25% 25% 1";
        QTest::newRow("opacity kept as a fraction") << "0 0 1 1 0.5" << "0% 0% 100% 100% 0.5";
        QTest::newRow("no opacity") << "0.375 0.375 0.25 0.25" << "37.5% 37.5% 25% 25% 1";
        QTest::newRow("outside the frame") << "-0.25 1.5 0.5 0.5 1" << "-25% 150% 50% 50% 1";
        // Decided value by value: 10% and 50% are kept while 0.2 and 0.5 between them are
        // converted.
        QTest::newRow("percentages stay") << "10% 0.2 50% 0.5 1" << "10% 20% 50% 50% 1";
        QTest::newRow("spaces around") << "  0.5  0.5 0.5 0.5 1 " << "50% 50% 50% 50% 1";
        // Keyframes are separated by semicolons. The time and the operator before each rectangle,
        // such as ~= or |=, come through unchanged.
        QTest::newRow("an animation")
            << "00:00:00.000~=0 0 0.5 0.5 0;00:00:01.000~=0.5 0.5 0.5 0.5 1"
            << "00:00:00.000~=0% 0% 50% 50% 0;00:00:01.000~=50% 50% 50% 50% 1";
        QTest::newRow("frames and steps") << "0|=0 0 1 1 1;25=0.5 0 0.5 1 1"
                                          << "0|=0% 0% 100% 100% 1;25=50% 0% 50% 100% 1";
        QTest::newRow("too few values") << "0.5 0.5 0.5" << "";
        QTest::newRow("too many values") << "0 0 1 1 1 1" << "";
        QTest::newRow("not a number") << "0 0 wide 1 1" << "";
        // One bad rectangle empties the whole result, even though the first keyframe here is
        // sound; there is no partial animation.
        QTest::newRow("a keyframe without a rectangle") << "0=0 0 1 1 1;25=" << "";
        QTest::newRow("empty") << "" << "";
    }

    void relativeRect()
    {
        QFETCH(QString, relative);
        QFETCH(QString, rect);
        QCOMPARE(RelativeRect::toMltRect(relative), rect);
    }

    // A sticker made by the sticker dock from the program's own animations
    // lies where its class and animation put it in the picture MLT renders:
    // type B in a quarter of the frame, type A over all of it; an animation
    // plays once and then holds its last place.
    void stickerOnScreen_data()
    {
        QTest::addColumn<QString>("classType");
        QTest::addColumn<QString>("animation");
        QTest::addColumn<int>("position");
        // Points are fractions of the frame. Those under picture must show the green sticker at
        // the given position, and those under elsewhere must not.
        QTest::addColumn<QList<QPointF>>("picture");
        QTest::addColumn<QList<QPointF>>("elsewhere");
        const QPointF middle(0.5, 0.5);
        // Lies outside the area of type B but inside that of type A, so it tells the two classes
        // apart.
        const QPointF left(0.3, 0.5);
        QTest::newRow("quarter") << "B" << "1_static" << 10 << QList<QPointF> {middle}
                                 << QList<QPointF> {left, QPointF(0.5, 0.3)};
        QTest::newRow("full frame") << "A" << "1_static" << 10
                                    << QList<QPointF> {QPointF(0.05, 0.05), left} << QList<QPointF>();
        // Each animation has two rows: position 0 for its start, and position 100 for the place it
        // holds after it has played.
        QTest::newRow("sliding in from the left") << "B" << "2_slide_in" << 0 << QList<QPointF>()
                                                  << QList<QPointF> {middle, left};
        QTest::newRow("slid in") << "B" << "2_slide_in" << 100 << QList<QPointF> {middle}
                                 << QList<QPointF> {left};
        // Uses a point slightly off the centre, which a picture just beginning to grow from the
        // middle does not reach yet.
        QTest::newRow("zooming in") << "B" << "3_zoom_in" << 0 << QList<QPointF>()
                                    << QList<QPointF> {QPointF(0.45, 0.5)};
        QTest::newRow("zoomed in") << "B" << "3_zoom_in" << 100 << QList<QPointF> {QPointF(0.45, 0.5)}
                                   << QList<QPointF> {left};
        QTest::newRow("fading in") << "B" << "4_fade" << 0 << QList<QPointF>()
                                   << QList<QPointF> {middle};
        QTest::newRow("faded in") << "B" << "4_fade" << 100 << QList<QPointF> {middle}
                                  << QList<QPointF> {left};
    }

    void stickerOnScreen()
    {
        QFETCH(QString, classType);
        QFETCH(QString, animation);
        QFETCH(int, position);
        QFETCH(QList<QPointF>, picture);
        QFETCH(QList<QPointF>, elsewhere);
        // Stands in for the resource folder and is deleted at the end of the slot, so the frame
        // has to be rendered before then.
        QTemporaryDir resources;
        QVERIFY(resources.isValid());
        const QString folder = resources.filePath("template/sticker");
        QVERIFY(QDir().mkpath(folder + "/image/shapes"));
        QFile types(folder + "/imageclass_property_info.json");
        QVERIFY(types.open(QIODevice::WriteOnly));
        // The key is the name of the folder that holds the picture, so the two must stay the same
        // for the type to apply to it.
        types.write(QStringLiteral("{\"shapes\": {\"type\": \"%1\"}}").arg(classType).toUtf8());
        // Closed before the handle is made, so that the buffered text is on disk when it is read.
        types.close();
        const QString green =
            OrvantaTest::Media::solidPng(folder + "/image/shapes", "green.png", 200, 100, "#00ff00");
        // The path is static and shared by the docks. It is set just before the call that needs it
        // and cleared before the next check, so a failing check cannot leave it pointing to a
        // deleted folder.
        BaseDockWidget::setResourcesPath(resources.path());
        const QString document =
            OrvantaTest::inSourceTree(QStringLiteral(ORVANTA_STICKER_ANIMATIONS "/%1.mlt").arg(animation));
        void* handle = StickerDockWidget::createFileHandle(&host(), document, green);
        BaseDockWidget::setResourcesPath(QString());
        QVERIFY(handle);
        auto producer = static_cast<Mlt::Producer*>(handle);
        Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        const QImage frame = Mlt::Controller::singleton()->image(*producer, position,
                                                                 profile.width(), profile.height());
        // The image no longer needs the producer, so the handle is freed before the checks, which
        // return from the slot when they fail.
        host().destroyFileHandle(handle);
        QVERIFY(!frame.isNull());
        // Scaling by the size minus one keeps a fraction of 1.0 on the last pixel: in a frame 1920
        // wide, 0.5 gives int(959.5) = 959.
        auto at = [&frame](const QPointF& point) {
            return frame.pixelColor(int(point.x() * (frame.width() - 1)),
                                    int(point.y() * (frame.height() - 1)));
        };
        for (const QPointF& point : picture) {
            const QColor colour = at(point);
            // Limits instead of exact values, since scaling and colour conversion can shift pure
            // green a little.
            QVERIFY2(colour.green() > 200 && colour.red() < 60 && colour.alpha() > 200,
                     qPrintable(colour.name(QColor::HexArgb)));
        }
        for (const QPointF& point : elsewhere) {
            const QColor colour = at(point);
            // Either condition is enough: where the sticker is absent or faded out the pixel may
            // be transparent, and its colour then says nothing.
            QVERIFY2(colour.green() < 60 || colour.alpha() < 60,
                     qPrintable(colour.name(QColor::HexArgb)));
        }
    }
};

ORVANTA_TEST_MAIN(TestMainInterface)

#include "tst_maininterface.moc"
