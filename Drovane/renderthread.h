#ifndef RENDERTHREAD_H
#define RENDERTHREAD_H

#include "drovane_global.h"

#include <framework/mlt.h>

#include <QThread>

class QOpenGLContext;
class QSurface;

namespace Mlt {

// A worker thread that MLT's consumer asks the display for. It runs MLT's
// thread function, with GPU processing on an OpenGL context of its own that
// shares objects with the display, so that textures the GPU filters make
// here can be drawn there.
class DROVANE_EXPORT RenderThread : public QThread
{
    Q_OBJECT

public:
    // Without a share context the thread runs without OpenGL.
    RenderThread(mlt_thread_function_t function, void* data, QOpenGLContext* shareContext,
                 QSurface* surface);
    ~RenderThread() override;

    bool hasContext() const { return m_context != nullptr; }

protected:
    void run() override;

private:
    mlt_thread_function_t m_function;
    void* m_data;
    QOpenGLContext* m_context = nullptr;
    QSurface* m_surface;
};

} // namespace Mlt

#endif // RENDERTHREAD_H
