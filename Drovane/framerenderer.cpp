#include "framerenderer.h"
#include "mltcontroller.h"

#include <logger.h>
#include <tamselsettings.h>

#include <QDateTime>
#include <QMutexLocker>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurface>

#include <algorithm>
#include <utility>

namespace Mlt {

ClientWaitSyncFunction ClientWaitSync = nullptr;

namespace {

const int kFramesInFlight = 3;
// How long a consumer that may not drop frames waits for a permit.
const int kPermitWaitMs = 1000;
// frameDisplayed feeds the rest of the program (scopes, time display); in
// the threaded paths it need not come with every frame played.
const int kFrameDisplayedIntervalMs = 80;
// A GPU fence that has not signalled in a second never will (its commands
// were never flushed, or the driver is stuck): the frame is shown anyway
// rather than stopping the renderer for good.
const GLuint64 kFenceTimeoutNs = 1000000000;

} // namespace

bool composeAlphaOnBlack(Mlt::Frame& frame)
{
    if (frame.get_int("format") != mlt_image_yuv420p)
        return false;
    const int width = frame.get_int("width");
    const int height = frame.get_int("height");
    mlt_frame raw = frame.get_frame();
    const uint8_t* alpha = mlt_frame_get_alpha(raw);
    if (!alpha || width <= 0 || height <= 0)
        return false;
    const int pixels = width * height;
    if (std::all_of(alpha, alpha + pixels, [](uint8_t a) { return a == 255; }))
        return false;
    mlt_image_format format = mlt_image_yuv420p;
    int w = width;
    int h = height;
    const uint8_t* image = frame.get_image(format, w, h);
    if (!image || format != mlt_image_yuv420p || w != width || h != height)
        return false;

    // Over black, which is 16 (luma) and 128 (chroma) in video range.
    const int size = mlt_image_format_size(mlt_image_yuv420p, width, height, nullptr);
    auto* composed = static_cast<uint8_t*>(mlt_pool_alloc(size));
    if (!composed)
        return false;
    const auto planes = yuv420pPlanes(width, height);
    for (int i = 0; i < pixels; ++i)
        composed[i] = uint8_t(16 + ((image[i] - 16) * alpha[i] + 127) / 255);
    for (int p = 1; p < 3; ++p) {
        const Yuv420pPlane& plane = planes[p];
        for (int y = 0; y < plane.height; ++y) {
            for (int x = 0; x < plane.width; ++x) {
                // The chroma sample covers two by two luma pixels.
                const uint8_t* a = alpha + 2 * y * width + 2 * x;
                const int coverage = a[0] + a[1] + a[width] + a[width + 1];
                const int index = plane.offset + y * plane.width + x;
                composed[index] = uint8_t(128 + ((image[index] - 128) * coverage + 510) / 1020);
            }
        }
    }
    mlt_frame_set_image(raw, composed, size, mlt_pool_release);
    // Opaque now: nothing that reads the frame later may apply it again.
    mlt_frame_set_alpha(raw, nullptr, 0, nullptr);
    return true;
}

std::array<Yuv420pPlane, 3> yuv420pPlanes(int width, int height)
{
    const int chromaWidth = width / 2;
    const int chromaHeight = height / 2;
    const int ySize = width * height;
    return {{{0, width, height},
             {ySize, chromaWidth, chromaHeight},
             {ySize + chromaWidth * chromaHeight, chromaWidth, chromaHeight}}};
}

bool uploadTextures(QOpenGLContext* context, SharedFrame& frame, GLuint* textures)
{
    if (!context || !frame.is_valid() || frame.get_image_format() != mlt_image_yuv420p)
        return false;
    const int width = frame.get_image_width();
    const int height = frame.get_image_height();
    if (width <= 0 || height <= 0)
        return false;
    const uint8_t* image = frame.get_image();
    if (!image)
        return false;

    QOpenGLFunctions* f = context->functions();
    if (textures[0])
        f->glDeleteTextures(3, textures);
    f->glGenTextures(3, textures);

    // Chroma rows are half the width, which need not be a multiple of 4.
    GLint alignment = 4;
    f->glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto planes = yuv420pPlanes(width, height);
    for (int i = 0; i < 3; ++i) {
        f->glBindTexture(GL_TEXTURE_2D, textures[i]);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        f->glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, planes[i].width, planes[i].height, 0,
                        GL_LUMINANCE, GL_UNSIGNED_BYTE, image + planes[i].offset);
    }
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return true;
}

FrameRenderer::FrameRenderer(QOpenGLContext* shareContext, QSurface* surface)
    : FrameRenderer(shareContext, surface, TamselSettings::singleton().playerGPU(),
                    QOpenGLContext::supportsThreadedOpenGL())
{
}

FrameRenderer::FrameRenderer(QOpenGLContext* shareContext, QSurface* surface, bool gpu,
                             bool threaded)
    : QThread(nullptr)
    , m_semaphore(kFramesInFlight)
    , m_surface(surface)
    , m_gpu(gpu)
    , m_clock(&QDateTime::currentMSecsSinceEpoch)
{
    qRegisterMetaType<Mlt::Frame>("Mlt::Frame");
    qRegisterMetaType<SharedFrame>("SharedFrame");
    m_previousTime = m_clock();
    if ((gpu || threaded) && shareContext) {
        m_context = new QOpenGLContext;
        m_context->setFormat(shareContext->format());
        m_context->setShareContext(shareContext);
        m_context->create();
        m_context->moveToThread(this);
    }
    setObjectName(QStringLiteral("FrameRenderer"));
    moveToThread(this);
    start();
}

FrameRenderer::~FrameRenderer()
{
    LOG_DEBUG() << "begin";
    delete m_context;
    m_context = nullptr;
    m_frame = SharedFrame();
    m_displayFrame = SharedFrame();
    LOG_DEBUG() << "end";
}

bool FrameRenderer::handOver(Mlt::Frame& frame, int realTime)
{
    if (!frame.is_valid() || !frame.get_int("rendered"))
        return false;
    const int timeout = realTime < 1 ? kPermitWaitMs : 0;
    if (!m_semaphore.tryAcquire(1, timeout))
        return false;
    QMetaObject::invokeMethod(this, "showFrame", Qt::QueuedConnection, Q_ARG(Mlt::Frame, frame));
    return true;
}

void FrameRenderer::setDisplayFrame(const SharedFrame& frame)
{
    QMutexLocker locker(&m_displayMutex);
    m_displayFrame = frame;
}

void FrameRenderer::showFrame(Mlt::Frame frame)
{
    const bool gpu = m_gpu;
    if (!gpu) {
        // MLT renders and converts the frame here, not on the GUI thread.
        mlt_image_format format = mlt_image_yuv420p;
        int width = 0;
        int height = 0;
        frame.get_image(format, width, height);
        // The export lays a source over the timeline's black background;
        // the player shows the same picture.
        composeAlphaOnBlack(frame);
        setDisplayFrame(SharedFrame(frame));
    }

    if (m_context && m_context->isValid()) {
        if (gpu) {
            frame.set("movit.convert.use_texture", 1);
            mlt_image_format format = mlt_image_opengl_texture;
            int width = 0;
            int height = 0;
            const auto* texture = reinterpret_cast<const GLuint*>(frame.get_image(format, width, height));
            m_context->makeCurrent(m_surface);
            if (texture && format == mlt_image_opengl_texture) {
                auto fence = static_cast<GLsync>(frame.get_data("movit.convert.fence"));
                if (fence && ClientWaitSync) {
                    if (ClientWaitSync(fence, 0, kFenceTimeoutNs) == GL_TIMEOUT_EXPIRED)
                        LOG_WARNING() << "the GPU did not finish a frame in time";
                }
                emit textureReady(*texture);
            }
            m_context->doneCurrent();
            // The previous frame stays referenced: its texture may still be
            // on screen until the display has drawn the new one.
            m_frame = SharedFrame(frame);
            QMutexLocker locker(&m_displayMutex);
            std::swap(m_frame, m_displayFrame);
        } else {
            m_context->makeCurrent(m_surface);
            QOpenGLFunctions* f = m_context->functions();
            if (uploadTextures(m_context, m_displayFrame, m_renderTexture)) {
                f->glBindTexture(GL_TEXTURE_2D, 0);
                // The display's context draws these textures; they must be
                // complete before it sees their names.
                f->glFinish();
                for (int i = 0; i < 3; ++i)
                    std::swap(m_renderTexture[i], m_displayTexture[i]);
                emit textureReady(m_displayTexture[0], m_displayTexture[1], m_displayTexture[2]);
            }
            m_context->doneCurrent();
        }

        // A frame shown while paused is one that was asked for (a seek, a
        // step, a refresh) and no other follows it: left unreported, the
        // time display and the timeline would stay on the frame before.
        const bool paused = qFuzzyIsNull(frame.get_double("_speed"));
        const qint64 now = m_clock();
        if (paused || qint32(now - m_previousTime) >= kFrameDisplayedIntervalMs) {
            m_previousTime = now;
            emit frameDisplayed(m_displayFrame);
        }
    } else {
        // No context here: the display uploads every frame itself.
        emit frameDisplayed(m_displayFrame);
    }
    m_semaphore.release();
}

SharedFrame FrameRenderer::getDisplayFrame()
{
    QMutexLocker locker(&m_displayMutex);
    return m_displayFrame;
}

void FrameRenderer::setGpuProcessing(bool gpu)
{
    m_gpu = gpu;
}

void FrameRenderer::setClock(std::function<qint64()> clock)
{
    m_clock = clock ? std::move(clock) : std::function<qint64()>(&QDateTime::currentMSecsSinceEpoch);
    m_previousTime = m_clock();
}

void FrameRenderer::cleanup()
{
    LOG_DEBUG() << "begin";
    // After a single frame only the display set exists; both sets are
    // freed independently so that none is left behind.
    const bool render = m_renderTexture[0] && m_renderTexture[1] && m_renderTexture[2];
    const bool display = m_displayTexture[0] && m_displayTexture[1] && m_displayTexture[2];
    if ((render || display) && m_context && m_context->makeCurrent(m_surface)) {
        QOpenGLFunctions* f = m_context->functions();
        if (render)
            f->glDeleteTextures(3, m_renderTexture);
        if (display)
            f->glDeleteTextures(3, m_displayTexture);
        m_context->doneCurrent();
    }
    for (int i = 0; i < 3; ++i) {
        m_renderTexture[i] = 0;
        m_displayTexture[i] = 0;
    }
    LOG_DEBUG() << "end";
}

} // namespace Mlt
