/*
 * Runs one function on its own thread, with an optional OpenGL context made by the creating thread
 * and destroyed by the running one.
 */
#include "renderthread.h"

#include <QOpenGLContext>

namespace Mlt {

RenderThread::RenderThread(mlt_thread_function_t function, void* data,
                           QOpenGLContext* shareContext, QSurface* surface)
    : QThread(nullptr)
    , m_function(function)
    , m_data(data)
    , m_surface(surface)
{
    if (shareContext) {
        m_context = new QOpenGLContext;
        m_context->setFormat(shareContext->format());
        m_context->setShareContext(shareContext);
        m_context->create();
        // A context can be made current only on the thread it belongs to, so it moves before the
        // start.
        m_context->moveToThread(this);
    }
}

RenderThread::~RenderThread()
{
    // Normally gone with run(); left when the thread never ran.
    delete m_context;
}

void RenderThread::run()
{
    if (m_context)
        m_context->makeCurrent(m_surface);
    m_function(m_data);
    if (m_context) {
        m_context->doneCurrent();
        delete m_context;
        // Keeps the destructor from deleting it again.
        m_context = nullptr;
    }
}

} // namespace Mlt
