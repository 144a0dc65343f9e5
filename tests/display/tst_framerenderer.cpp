/*
 * Follows MLT frames from a producer into SharedFrame copies and through the FrameRenderer thread,
 * checking what comes out as signals, textures or the kept display frame. The helpers make frames
 * with known positions or pixels, and tests compare positions, reference counts and bytes against
 * them. Three permits bound the frames in flight: handOver() takes one and the renderer returns it
 * when done, so tests wait for three available permits before reading results. Work on the other
 * thread is held back with a semaphore or polled for. The last test covers RenderThread, which
 * runs a function with or without a shared OpenGL context.
 */
#include "testsupport.h"

#include "framerenderer.h"
#include "renderthread.h"
#include "sharedframe.h"

#include <Mlt.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScopeGuard>
#include <QScopedPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <clocale>
#include <cstring>
#include <thread>

namespace {

Mlt::Profile& profile()
{
    // Built on the first call, which initTestCase() makes after Mlt::Factory::init(). A
    // namespace-scope object would be built before main(), too early for that.
    static Mlt::Profile p("quarter_pal");
    return p;
}

// A frame of a colour clip, marked as rendered the way MLT's consumer
// marks the frames it shows.
Mlt::Frame renderedFrame(Mlt::Producer& producer, int position)
{
    // The frame takes its position from the producer, and the tests later recognise frames by that
    // position.
    producer.seek(position);
    // get_frame() returns a wrapper the caller must delete. The returned copy takes its own
    // reference first, so the caller ends up with the only one.
    QScopedPointer<Mlt::Frame> frame(producer.get_frame());
    frame->set("rendered", 1);
    return Mlt::Frame(*frame);
}

// A frame that holds a planar YUV 4:2:0 image of its own: Y rises along
// each row, U and V are constant.
Mlt::Frame yuvFrame(int width, int height, uint8_t u, uint8_t v)
{
    mlt_frame frame = mlt_frame_init(nullptr);
    const auto planes = Mlt::yuv420pPlanes(width, height);
    // V is the last plane, so its end is the size of the whole image: for 16 x 8, 160 + 8 * 4 =
    // 192 bytes.
    const int size = planes[2].offset + planes[2].width * planes[2].height;
    // Taken from MLT's pool because the frame gives it back with mlt_pool_release.
    auto* image = static_cast<uint8_t*>(mlt_pool_alloc(size));
    for (int y = 0; y < height; ++y) {
        // Values stay within 16 to 235 and differ between neighbours, so a shifted or padded row
        // shows up. The first pixel is 16, which clone() relies on.
        for (int x = 0; x < width; ++x)
            image[y * width + x] = uint8_t(16 + (x * 7 + y * 3) % 220);
    }
    std::memset(image + planes[1].offset, u, size_t(planes[1].width * planes[1].height));
    std::memset(image + planes[2].offset, v, size_t(planes[2].width * planes[2].height));
    mlt_frame_set_image(frame, image, size, mlt_pool_release);
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    mlt_properties_set_int(properties, "format", mlt_image_yuv420p);
    mlt_properties_set_int(properties, "width", width);
    mlt_properties_set_int(properties, "height", height);
    Mlt::Frame result(frame);
    // Drops the reference from mlt_frame_init(); result holds its own, so the count is back to
    // one.
    mlt_frame_close(frame);
    return result;
}

// Ownership is tested through this count: a holder that takes a reference raises it by one, and
// letting go lowers it again.
int refCount(Mlt::Frame& frame)
{
    return mlt_properties_ref_count(frame.get_properties());
}

// An OpenGL context of the test's own, for the renderer to share with.
struct GLFixture
{
    QOffscreenSurface surface;
    QOpenGLContext context;

    // Leaves the context not current; a test that calls OpenGL itself has to make it current
    // first.
    bool create()
    {
        surface.create();
        return surface.isValid() && context.create();
    }
};

// Ends the renderer's thread however the test ends: a QThread must not be
// destroyed while it runs.
struct Stopper
{
    // Not owned. Declare the Stopper after its thread object: locals are destroyed in reverse
    // order, so the thread has ended before its destructor runs.
    QThread* thread;
    ~Stopper()
    {
        thread->quit();
        thread->wait();
    }
};

using GetTexImage = void (*)(GLenum, GLint, GLenum, GLenum, void*);
using GetTexLevelParameteriv = void (*)(GLenum, GLint, GLenum, GLint*);

} // namespace

// Qt Test runs initTestCase() first, then each slot once per row of the _data slot of the same
// name.
class TestFrameRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void sharedFrameCopiesShareOneFrame();
    void clone_data();
    void clone();
    void planes_data();
    void planes();
    void uploadTextures_data();
    void uploadTextures();
    void permits_data();
    void permits();
    void waitingConsumerGetsFreedPermit();
    void frameDisplayedPace_data();
    void frameDisplayedPace();
    void queuedCopyOutlivesRenderer();
    void renderThreadContext_data();
    void renderThreadContext();

private:
    // Shared by the tests. renderedFrame() seeks before it fetches, so the position one test
    // leaves behind does not matter to the next.
    QScopedPointer<Mlt::Producer> m_producer;
};

void TestFrameRenderer::initTestCase()
{
    // Qt's application object takes over the user's locale on Unix, and a decimal comma there
    // would change how C library calls read and write numbers.
    std::setlocale(LC_NUMERIC, "C");
    // For the signal spies on textureReady.
    qRegisterMetaType<GLuint>("GLuint");
    // Must come before the first profile or producer, since it loads the modules that provide
    // MLT's services.
    QVERIFY(Mlt::Factory::init());
    m_producer.reset(new Mlt::Producer(profile(), "color:#ff0000"));
    QVERIFY(m_producer->is_valid());
}

void TestFrameRenderer::sharedFrameCopiesShareOneFrame()
{
    // Without a frame, each call has to answer with null or something invalid; the display side
    // can meet this state before any frame has arrived.
    const SharedFrame empty;
    QVERIFY(!empty.is_valid());
    QVERIFY(!empty.get_image());
    QVERIFY(!empty.clone(true, true, true).is_valid());

    Mlt::Frame frame = renderedFrame(*m_producer, 7);
    QCOMPARE(refCount(frame), 1);
    SharedFrame first(frame);
    QCOMPARE(refCount(frame), 2);
    {
        // Copies share the record: no further reference on the frame.
        SharedFrame second(first);
        SharedFrame third;
        third = second;
        QCOMPARE(refCount(frame), 2);
        QCOMPARE(third.get_position(), 7);
        QCOMPARE(third.get_int("rendered"), 1);
    }
    QCOMPARE(refCount(frame), 2);
    // The last copy sharing the record goes here, and with it the one reference it held: the count
    // falls from 2 to 1.
    first = SharedFrame();
    QCOMPARE(refCount(frame), 1);
}

void TestFrameRenderer::clone_data()
{
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("alpha");

    QTest::newRow("image only") << false << true << false;
    QTest::newRow("audio only") << true << false << false;
    QTest::newRow("everything") << true << true << true;
    QTest::newRow("nothing") << false << false << false;
}

void TestFrameRenderer::clone()
{
    QFETCH(bool, audio);
    QFETCH(bool, image);
    QFETCH(bool, alpha);

    const int width = 16;
    const int height = 8;
    Mlt::Frame frame = yuvFrame(width, height, 90, 240);
    // An arbitrary property, to show that the clone carries over more than the buffers.
    frame.set("position_marker", 42);
    // Audio and alpha stored without sizes: the clone works them out.
    const int samples = 100;
    const int channels = 2;
    // Two bytes per sample and channel: 100 * 2 * 2 = 400, the size the clone has to report
    // although 0 is stored below.
    auto* sound = static_cast<int16_t*>(mlt_pool_alloc(samples * channels * 2));
    for (int i = 0; i < samples * channels; ++i)
        sound[i] = int16_t(i * 3);
    // The frame now owns the buffer; sound stays usable for the comparisons as long as frame
    // lives.
    frame.set("audio", sound, 0, mlt_pool_release);
    frame.set("audio_format", int(mlt_audio_s16));
    frame.set("audio_samples", samples);
    frame.set("audio_channels", channels);
    frame.set("audio_frequency", 48000);
    auto* mask = static_cast<uint8_t*>(mlt_pool_alloc(width * height));
    std::memset(mask, 200, size_t(width * height));
    frame.set("alpha", mask, 0, mlt_pool_release);

    SharedFrame shared(frame);
    Mlt::Frame copy = shared.clone(audio, image, alpha);
    QVERIFY(copy.is_valid());
    // Its own frame, with the properties of the source and only our reference.
    QVERIFY(copy.get_frame() != frame.get_frame());
    QCOMPARE(refCount(copy), 1);
    QCOMPARE(copy.get_int("position_marker"), 42);

    int size = 0;
    auto* copiedImage = static_cast<uint8_t*>(copy.get_data("image", size));
    const auto* sourceImage = static_cast<const uint8_t*>(frame.get_data("image"));
    // 16 * 8 * 3 / 2 = 192 bytes. The short formula holds because both sides are even.
    const int imageSize = width * height * 3 / 2;
    if (image) {
        QVERIFY(copiedImage && copiedImage != sourceImage);
        QCOMPARE(size, imageSize);
        QCOMPARE(std::memcmp(copiedImage, sourceImage, size_t(imageSize)), 0);
        QCOMPARE(copy.get_int("width"), width);
        // Writing to the clone must leave the source's first pixel at 16, which proves the buffers
        // are separate.
        copiedImage[0] = 1;
        QCOMPARE(int(sourceImage[0]), 16);
    } else {
        // The dimensions have to go along with the pixels, or the copy would announce a 16 x 8
        // picture it does not hold.
        QVERIFY(!copiedImage);
        QCOMPARE(copy.get_int("image"), 0);
        QCOMPARE(copy.get_int("width"), 0);
        QCOMPARE(copy.get_int("height"), 0);
        QCOMPARE(copy.get_int("image_format"), 0);
    }

    auto* copiedSound = static_cast<int16_t*>(copy.get_data("audio", size));
    if (audio) {
        QVERIFY(copiedSound && copiedSound != sound);
        QCOMPARE(size, samples * channels * 2);
        QCOMPARE(std::memcmp(copiedSound, sound, size_t(size)), 0);
        QCOMPARE(copy.get_int("audio_samples"), samples);
    } else {
        QVERIFY(!copiedSound);
        for (const char* name : {"audio", "audio_format", "audio_channels", "audio_frequency", "audio_samples"})
            QCOMPARE(copy.get_int(name), 0);
    }

    auto* copiedMask = static_cast<uint8_t*>(copy.get_data("alpha", size));
    if (alpha) {
        QVERIFY(copiedMask && copiedMask != mask);
        QCOMPARE(size, width * height);
        // The last byte, index 127, shows that the mask was copied to its end.
        QCOMPARE(int(copiedMask[width * height - 1]), 200);
    } else {
        QVERIFY(!copiedMask);
        QCOMPARE(copy.get_int("alpha"), 0);
    }
}

void TestFrameRenderer::planes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("uOffset");
    QTest::addColumn<int>("vOffset");
    QTest::addColumn<QSize>("chroma");

    // Y takes 1920 * 1080 = 2073600 bytes and U 960 * 540 = 518400, so V starts at 2592000.
    QTest::newRow("1080p") << QSize(1920, 1080) << 2073600 << 2073600 + (1080 * 960) / 2 << QSize(960, 540);
    QTest::newRow("PAL") << QSize(720, 576) << 414720 << 414720 + 360 * 288 << QSize(360, 288);
    // Odd sizes: the chroma planes are rounded down, and V follows U.
    QTest::newRow("odd") << QSize(7, 5) << 35 << 35 + 3 * 2 << QSize(3, 2);
}

void TestFrameRenderer::planes()
{
    QFETCH(QSize, size);
    QFETCH(int, uOffset);
    QFETCH(int, vOffset);
    QFETCH(QSize, chroma);

    const auto planes = Mlt::yuv420pPlanes(size.width(), size.height());
    QCOMPARE(planes[0].offset, 0);
    QCOMPARE(QSize(planes[0].width, planes[0].height), size);
    QCOMPARE(planes[1].offset, uOffset);
    QCOMPARE(planes[2].offset, vOffset);
    QCOMPARE(QSize(planes[1].width, planes[1].height), chroma);
    QCOMPARE(QSize(planes[2].width, planes[2].height), chroma);
}

void TestFrameRenderer::uploadTextures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("even") << QSize(64, 36);
    // Chroma rows of 5 bytes: not a multiple of OpenGL's default row alignment.
    QTest::newRow("chroma rows not aligned") << QSize(10, 6);
}

void TestFrameRenderer::uploadTextures()
{
    QFETCH(QSize, size);

    GLFixture gl;
    QVERIFY(gl.create());
    QVERIFY(gl.context.makeCurrent(&gl.surface));
    if (gl.context.isOpenGLES())
        QSKIP("reading textures back needs desktop OpenGL");
    // QOpenGLFunctions covers only the calls shared with OpenGL ES 2.0, so these two are looked up
    // by name. That needs a current context.
    auto getTexImage = reinterpret_cast<GetTexImage>(gl.context.getProcAddress("glGetTexImage"));
    auto getLevel = reinterpret_cast<GetTexLevelParameteriv>(gl.context.getProcAddress("glGetTexLevelParameteriv"));
    QVERIFY(getTexImage && getLevel);

    Mlt::Frame frame = yuvFrame(size.width(), size.height(), 90, 240);
    SharedFrame shared(frame);
    const auto* source = shared.get_image();
    QVERIFY(source);
    GLuint textures[3] = {0, 0, 0};
    QVERIFY(Mlt::uploadTextures(&gl.context, shared, textures));
    QVERIFY(textures[0] && textures[1] && textures[2]);

    QOpenGLFunctions* f = gl.context.functions();
    const auto planes = Mlt::yuv420pPlanes(size.width(), size.height());
    for (int i = 0; i < 3; ++i) {
        f->glBindTexture(GL_TEXTURE_2D, textures[i]);
        GLint width = 0;
        GLint height = 0;
        getLevel(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        getLevel(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        QCOMPARE(QSize(width, height), QSize(planes[i].width, planes[i].height));
        QByteArray pixels(width * height, '\0');
        // Rows must be written back without padding: at the default alignment, 5-byte rows would
        // take 8 bytes each and run past the end of pixels.
        f->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        getTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, pixels.data());
        QCOMPARE(pixels, QByteArray(reinterpret_cast<const char*>(source) + planes[i].offset, width * height));
    }

    // A second upload replaces the textures.
    const GLuint first = textures[0];
    QVERIFY(Mlt::uploadTextures(&gl.context, shared, textures));
    QVERIFY(textures[0]);
    // OpenGL may hand out a freed name again, so the old name must either be gone or be the new
    // one.
    QVERIFY(!f->glIsTexture(first) || textures[0] == first);

    // A frame without a YUV 4:2:0 image leaves the textures alone.
    const GLuint kept[3] = {textures[0], textures[1], textures[2]};
    SharedFrame empty;
    QVERIFY(!Mlt::uploadTextures(&gl.context, empty, textures));
    Mlt::Frame rgba = renderedFrame(*m_producer, 0);
    mlt_image_format format = mlt_image_rgba;
    int w = 0;
    int h = 0;
    // Rendering leaves an RGBA picture in the frame: a valid image, but in a format the upload
    // must refuse.
    QVERIFY(rgba.get_image(format, w, h));
    SharedFrame rgbaFrame(rgba);
    QVERIFY(!Mlt::uploadTextures(&gl.context, rgbaFrame, textures));
    QCOMPARE(textures[0], kept[0]);
    // The caller owns the texture names and has to delete them while the context is still current.
    f->glDeleteTextures(3, textures);
    gl.context.doneCurrent();
}

void TestFrameRenderer::permits_data()
{
    QTest::addColumn<int>("realTime");

    // Real-time playback drops the frame rather than wait.
    QTest::newRow("real time") << 1;
    QTest::newRow("real time with threads") << 2;
    // Otherwise the consumer waits, at most a second (here in vain:
    // nothing finishes meanwhile).
    QTest::newRow("no dropping") << -1;
    QTest::newRow("zero") << 0;
}

void TestFrameRenderer::permits()
{
    QFETCH(int, realTime);

    // Without OpenGL: the renderer only converts and passes frames on.
    Mlt::FrameRenderer renderer(nullptr, nullptr, false, false);
    const Stopper stopper {&renderer};
    QSignalSpy displayed(&renderer, &Mlt::FrameRenderer::frameDisplayed);

    // A frame MLT did not render is never handed over, and takes no permit.
    Mlt::Frame unrendered(*QScopedPointer<Mlt::Frame>(m_producer->get_frame()));
    QVERIFY(!renderer.handOver(unrendered, realTime));
    // Three is the full count, so the refused frame cost nothing.
    QCOMPARE(renderer.semaphore()->available(), 3);

    // The renderer thread is held up: three frames stay in flight.
    QSemaphore gate;
    // The gate starts at zero, so this call blocks the renderer's event loop until release()
    // below. Frames handed over meanwhile queue up behind it and keep their permits.
    QMetaObject::invokeMethod(&renderer, [&gate] { gate.acquire(); }, Qt::QueuedConnection);
    for (int i = 0; i < 3; ++i) {
        Mlt::Frame frame = renderedFrame(*m_producer, i);
        QVERIFY(renderer.handOver(frame, realTime));
    }
    QCOMPARE(renderer.semaphore()->available(), 0);
    Mlt::Frame fourth = renderedFrame(*m_producer, 3);
    QVERIFY(!renderer.handOver(fourth, realTime));

    gate.release();
    // The signals and the freed permits come from the renderer's thread, so both counts are
    // polled.
    QTRY_COMPARE(displayed.count(), 3);
    QTRY_COMPARE(renderer.semaphore()->available(), 3);
    // Entries 0 to 2 carry positions 0 to 2: the order is kept and refused frame 3 was not queued.
    QCOMPARE(displayed.at(2).at(0).value<SharedFrame>().get_position(), 2);
}

void TestFrameRenderer::waitingConsumerGetsFreedPermit()
{
    Mlt::FrameRenderer renderer(nullptr, nullptr, false, false);
    const Stopper stopper {&renderer};
    QSignalSpy displayed(&renderer, &Mlt::FrameRenderer::frameDisplayed);
    QSemaphore gate;
    QMetaObject::invokeMethod(&renderer, [&gate] { gate.acquire(); }, Qt::QueuedConnection);
    for (int i = 0; i < 3; ++i) {
        Mlt::Frame frame = renderedFrame(*m_producer, i);
        QVERIFY(renderer.handOver(frame, -1));
    }

    // A consumer that may not drop frames waits for a permit and gets the
    // one that the renderer frees.
    std::atomic<int> result {-1};
    // Fetched before the second thread starts, so the producer is used on this thread alone.
    Mlt::Frame fourth = renderedFrame(*m_producer, 3);
    std::thread consumer([&] { result = renderer.handOver(fourth, -1) ? 1 : 0; });
    // It does not matter whether the consumer is already waiting: a permit comes free either way
    // and the frame is accepted.
    gate.release();
    // The lambda refers to locals of this test, so the thread must end before they go. Joining
    // also makes the result final.
    consumer.join();
    QCOMPARE(result.load(), 1);
    QTRY_COMPARE(displayed.count(), 4);
    QCOMPARE(displayed.at(3).at(0).value<SharedFrame>().get_position(), 3);
}

void TestFrameRenderer::frameDisplayedPace_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<double>("speed");
    // The clock reads 1040 to 1240 in steps of 40. Reports 80 ms apart, for example at 1040, 1120
    // and 1200, make three.
    QTest::addColumn<int>("expected");

    // Six frames 40 ms apart.
    QTest::newRow("threaded, playing: at most every 80 ms") << true << 1.0 << 3;
    // Each frame asked for while paused is reported, however soon after
    // the one before: a seek right after another lands where it was sent.
    QTest::newRow("threaded, paused: every frame") << true << 0.0 << 6;
    QTest::newRow("unthreaded: every frame") << false << 1.0 << 6;
}

void TestFrameRenderer::frameDisplayedPace()
{
    QFETCH(bool, threaded);
    QFETCH(double, speed);
    QFETCH(int, expected);

    GLFixture gl;
    QVERIFY(gl.create());
    Mlt::FrameRenderer renderer(&gl.context, &gl.surface, false, threaded);
    const Stopper stopper {&renderer};
    // Only a threaded renderer has an OpenGL context of its own.
    QCOMPARE(renderer.context() != nullptr, threaded);
    // Atomic because this thread advances it while the renderer's thread may read it.
    std::atomic<qint64> now {1000};
    renderer.setClock([&now] { return now.load(); });
    QSignalSpy displayed(&renderer, &Mlt::FrameRenderer::frameDisplayed);
    QSignalSpy textures(&renderer, &Mlt::FrameRenderer::textureReady);

    for (int i = 0; i < 6; ++i) {
        now += 40;
        Mlt::Frame frame = renderedFrame(*m_producer, i);
        // The renderer tells playing from paused by this property of the frame, with 0 meaning
        // paused.
        frame.set("_speed", speed);
        // A real-time hand-over fails when no permit is free; the wait at the end of each round
        // makes sure that all three are.
        QVERIFY(renderer.handOver(frame, 1));
        // One frame at a time, so that each sees its own clock.
        QTRY_COMPARE(renderer.semaphore()->available(), 3);
    }
    QTRY_COMPARE(displayed.count(), expected);
    if (threaded) {
        // Every frame reaches the screen.
        QCOMPARE(textures.count(), 6);
        const QList<QVariant> last = textures.last();
        // One name each for the Y, U and V textures; zero would mean no texture.
        QVERIFY(last.at(0).toUInt() && last.at(1).toUInt() && last.at(2).toUInt());
        // The names alternate, so the display never draws a set being filled.
        QVERIFY(textures.at(4).at(0).toUInt() != last.at(0).toUInt());
    } else {
        QCOMPARE(textures.count(), 0);
    }
    // The newest frame is kept even when its frameDisplayed signal was held back for pace, so
    // position 5 is expected in all rows.
    QVERIFY(renderer.getDisplayFrame().is_valid());
    QCOMPARE(renderer.getDisplayFrame().get_position(), 5);
    // The frames were handed over without an image, so it is the renderer that produced this
    // format.
    QCOMPARE(renderer.getDisplayFrame().get_image_format(), int(mlt_image_yuv420p));

    // Runs in the renderer's thread while its event loop and the fixture's context still exist.
    // After quit() a blocking call would never return.
    QMetaObject::invokeMethod(&renderer, "cleanup", Qt::BlockingQueuedConnection);
}

void TestFrameRenderer::queuedCopyOutlivesRenderer()
{
    QScopedPointer<Mlt::FrameRenderer> renderer(new Mlt::FrameRenderer(nullptr, nullptr, false, false));
    // Covers an early return from a failed check. Once the test has reset the pointer itself, the
    // guard does nothing.
    const auto stop = qScopeGuard([&renderer] {
        if (renderer) {
            renderer->quit();
            renderer->wait();
        }
    });
    QVERIFY(!renderer->getDisplayFrame().is_valid());

    // Received on this thread through a queued connection.
    QList<SharedFrame> received;
    // Declared after the list and so destroyed before it, which ends the connection while the list
    // still exists.
    QObject receiver;
    connect(renderer.data(), &Mlt::FrameRenderer::frameDisplayed, &receiver,
            [&received](const SharedFrame& frame) { received << frame; }, Qt::QueuedConnection);

    Mlt::Frame first = renderedFrame(*m_producer, 10);
    QVERIFY(renderer->handOver(first, 1));
    // Lets go of the test's own reference, so that the test is not what keeps frame 10 alive.
    first = Mlt::Frame();
    Mlt::Frame second = renderedFrame(*m_producer, 11);
    QVERIFY(renderer->handOver(second, 1));
    second = Mlt::Frame();
    QTRY_COMPARE(renderer->semaphore()->available(), 3);
    QCOMPARE(renderer->getDisplayFrame().get_position(), 11);

    // The renderer has moved on and is gone; the queued copies still hold
    // their frames, images included.
    renderer->quit();
    renderer->wait();
    renderer.reset();
    // Queued calls belong to the receiver, so those still pending when the renderer was deleted
    // are delivered here.
    QTRY_COMPARE(received.size(), 2);
    QVERIFY(received.at(0).is_valid());
    QCOMPARE(received.at(0).get_position(), 10);
    const uint8_t* image = received.at(0).get_image();
    QVERIFY(image);
    // The image was rendered at the profile's size and is still readable after the renderer has
    // gone.
    QCOMPARE(received.at(0).get_image_width(), profile().width());
    QCOMPARE(received.at(1).get_position(), 11);
}

void TestFrameRenderer::renderThreadContext_data()
{
    QTest::addColumn<bool>("withContext");
    QTest::newRow("GPU processing: a shared context") << true;
    QTest::newRow("no OpenGL") << false;
}

void TestFrameRenderer::renderThreadContext()
{
    QFETCH(bool, withContext);

    GLFixture gl;
    QVERIFY(gl.create());
    // Written on the render thread and read here only after wait() has returned, so it needs no
    // lock.
    struct Seen
    {
        QThread* thread = nullptr;
        bool current = false;
        bool sharing = false;
        QOpenGLContext* share = nullptr;
    } seen;
    seen.share = &gl.context;
    // Captures nothing, so it converts to a plain function pointer; its state comes in through
    // data.
    auto function = [](void* data) -> void* {
        auto* seen = static_cast<Seen*>(data);
        seen->thread = QThread::currentThread();
        QOpenGLContext* current = QOpenGLContext::currentContext();
        seen->current = current != nullptr;
        seen->sharing = current && QOpenGLContext::areSharing(current, seen->share);
        return nullptr;
    };
    Mlt::RenderThread thread(function, &seen, withContext ? &gl.context : nullptr, &gl.surface);
    // True even before start(): the context is made when the thread object is constructed.
    QCOMPARE(thread.hasContext(), withContext);
    thread.start();
    QVERIFY(thread.wait(10000));
    // Shows that the function ran on the new thread and not on the caller's.
    QCOMPARE(seen.thread, &thread);
    QCOMPARE(seen.current, withContext);
    QCOMPARE(seen.sharing, withContext);
    // The context is given up by the time the thread has finished, so hasContext() is false in
    // both rows.
    QVERIFY(!thread.hasContext());
}

ORVANTA_TEST_GUI_MAIN(TestFrameRenderer)
#include "tst_framerenderer.moc"
