#ifndef FRAMERENDERER_H
#define FRAMERENDERER_H

#include "drovane_global.h"
#include "sharedframe.h"

#include <Mlt.h>

#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <qopengl.h>

#include <array>
#include <atomic>
#include <functional>

class QOpenGLContext;
class QSurface;

namespace Mlt {

using ClientWaitSyncFunction = GLenum (*)(GLsync sync, GLbitfield flags, GLuint64 timeout);

// glClientWaitSync, resolved by the video display once it knows the
// platform has it; null until then.
DROVANE_EXPORT extern ClientWaitSyncFunction ClientWaitSync;

// One plane of an 8-bit planar YUV 4:2:0 image as MLT lays it out: the Y
// plane at full size, then U and then V at half width and half height
// (both rounded down).
struct Yuv420pPlane
{
    int offset;
    int width;
    int height;
};
DROVANE_EXPORT std::array<Yuv420pPlane, 3> yuv420pPlanes(int width, int height);

// Replaces the frame's yuv420p image by the image laid over black, as its
// alpha channel says, and drops the alpha. False, with the frame
// untouched, when it holds no yuv420p image or no alpha channel below
// opaque.
DROVANE_EXPORT bool composeAlphaOnBlack(Mlt::Frame& frame);

// Uploads the frame's yuv420p image into three new luminance textures, Y, U
// and V, replacing (deleting) those in textures when textures[0] is not 0.
// The context must be current. False, with textures untouched, when the
// frame holds no yuv420p image.
DROVANE_EXPORT bool uploadTextures(QOpenGLContext* context, SharedFrame& frame, GLuint* textures);

// The thread between MLT's consumer and the video display. The consumer
// hands it each frame that is due on screen (at most three in flight); the
// renderer has MLT render and convert the frame on its own thread and, when
// it has an OpenGL context of its own, uploads it (or, with GPU processing,
// waits for the GPU's texture) so that the display only has to draw.
class DROVANE_EXPORT FrameRenderer : public QThread
{
    Q_OBJECT

public:
    // GPU processing from the settings, threaded upload when the platform
    // supports threaded OpenGL.
    FrameRenderer(QOpenGLContext* shareContext, QSurface* surface);
    // gpu: frames are GPU textures (MLT's movit). threaded: uploads happen
    // here on a context shared with shareContext; otherwise the display
    // uploads the frames it receives through frameDisplayed.
    FrameRenderer(QOpenGLContext* shareContext, QSurface* surface, bool gpu, bool threaded);
    ~FrameRenderer() override;

    // Hands a rendered frame on to showFrame() when one of the permits is
    // free. In real-time playback (realTime >= 1) a frame that finds none
    // is dropped at once so the consumer never stalls on the display;
    // otherwise (no frame may be dropped: paused, scrubbing) it waits up to
    // a second. False when the frame was not handed on. Any thread.
    bool handOver(Mlt::Frame& frame, int realTime);

    // Runs on the renderer thread; releases the permit handOver() took.
    Q_INVOKABLE void showFrame(Mlt::Frame frame);

    // The frame last prepared for display (invalid before the first one).
    SharedFrame getDisplayFrame();

    // The permits: frames handed over and not yet finished by showFrame.
    QSemaphore* semaphore() { return &m_semaphore; }
    QOpenGLContext* context() const { return m_context; }
    bool isGpuProcessing() const { return m_gpu; }
    // Ends GPU processing, when the GPU turns out not to be usable after
    // all; the frames that follow are converted and uploaded as YUV.
    void setGpuProcessing(bool gpu);
    // The millisecond clock that paces frameDisplayed in the threaded
    // paths; the system clock unless replaced.
    void setClock(std::function<qint64()> clock);

public slots:
    // Frees the textures; run on the renderer thread before it is quit.
    void cleanup();

signals:
    void textureReady(GLuint yName, GLuint uName = 0, GLuint vName = 0);
    void frameDisplayed(const SharedFrame& frame);

private:
    void setDisplayFrame(const SharedFrame& frame);

    QSemaphore m_semaphore;
    SharedFrame m_frame;
    SharedFrame m_displayFrame;
    QOpenGLContext* m_context = nullptr;
    QSurface* m_surface = nullptr;
    qint64 m_previousTime = 0;
    GLuint m_renderTexture[3] = {0, 0, 0};
    GLuint m_displayTexture[3] = {0, 0, 0};

    std::atomic<bool> m_gpu {false};
    // Keeps the GUI thread's copy of the display frame from interleaving
    // with its replacement here.
    QMutex m_displayMutex;
    std::function<qint64()> m_clock;
};

} // namespace Mlt

#endif // FRAMERENDERER_H
