#include "enginecriticalsection.h"
#include "glwidget.h"

#include "framerenderer.h"
#include "qmlprofile.h"
#include "renderthread.h"

#include <lanvoe.h>
#include <logger.h>
#include <tamselsettings.h>

#include <QApplication>
#include <QDrag>
#include <QImage>
#include <QMatrix4x4>
#include <QMimeData>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QPixmap>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QResizeEvent>
#include <QVariant>
#include <QVector2D>
#include <QVector>

namespace Mlt {

namespace {

// How long a render thread that needs the display's OpenGL context waits
// for the scene graph to make it. A display that is never shown never
// makes it; the thread then runs without, and GPU processing reports
// itself unsupported instead of the consumer hanging.
const int kInitWaitMs = 5000;

const char* const kVertexShader = R"(
uniform highp mat4 projection;
uniform highp mat4 modelView;
attribute highp vec4 vertex;
attribute highp vec2 texCoord;
varying highp vec2 coordinates;
void main(void)
{
    gl_Position = projection * modelView * vertex;
    coordinates = texCoord;
}
)";

const char* const kRgbFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D tex;
varying highp vec2 coordinates;
void main(void)
{
    gl_FragColor = texture2D(tex, coordinates);
}
)";

// Limited-range Y'CbCr to R'G'B'. GLSL matrices are given column by column:
// the factors of Y', then of U', then of V'. The colour space number needs
// more than lowp's guaranteed range (up to 256) on OpenGL ES.
const char* const kYuvFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D Ytex, Utex, Vtex;
uniform mediump int colorspace;
varying highp vec2 coordinates;
void main(void)
{
    mediump vec3 texel;
    texel.r = texture2D(Ytex, coordinates).r - 0.0625;
    texel.g = texture2D(Utex, coordinates).r - 0.5;
    texel.b = texture2D(Vtex, coordinates).r - 0.5;
    mediump mat3 coefficients;
    if (colorspace == 601) {
        coefficients = mat3(1.1643,  1.1643,   1.1643,
                            0.0,    -0.39173,  2.017,
                            1.5958, -0.8129,   0.0);
    } else {
        coefficients = mat3(1.1643,  1.1643,   1.1643,
                            0.0,    -0.213,    2.112,
                            1.793,  -0.533,    0.0);
    }
    gl_FragColor = vec4(coefficients * texel, 1.0);
}
)";

} // namespace

Controller* GLWidget::create(QObject* parent)
{
    return new GLWidget(parent);
}

GLWidget::GLWidget(QObject* parent)
    : QQuickWidget(Lanvoe::sharedEngine(), qobject_cast<QWidget*>(parent))
    , Controller()
    , QOpenGLFunctions()
    , m_initSem(0)
{
    LOG_DEBUG() << "begin";
    qRegisterMetaType<Mlt::Frame>("Mlt::Frame");
    qRegisterMetaType<SharedFrame>("SharedFrame");

    // Textures and the shader must survive while the widget is hidden.
    quickWindow()->setPersistentOpenGLContext(true);
    quickWindow()->setPersistentSceneGraph(true);
    // The video is drawn first; the scene must not clear it away.
    quickWindow()->setClearBeforeRendering(false);
    setResizeMode(QQuickWidget::SizeRootObjectToView);

    engine()->addImportPath(Lanvoe::qmlDir().filePath(QStringLiteral("modules")));
    setCommonProperties(rootContext());
    rootContext()->setContextProperty(QStringLiteral("video"), this);

    if (TamselSettings::singleton().playerGPU()) {
        m_glslManager.reset(new Mlt::Filter(profile(), "glsl.manager"));
        if (!m_glslManager->is_valid())
            m_glslManager.reset();
    }
    m_gpuMode = !m_glslManager.isNull();

    connect(quickWindow(), &QQuickWindow::sceneGraphInitialized, this, &GLWidget::initializeGL,
            Qt::DirectConnection);
    connect(quickWindow(), &QQuickWindow::sceneGraphInitialized, this, &GLWidget::setBlankScene,
            Qt::QueuedConnection);
    connect(quickWindow(), &QQuickWindow::beforeRendering, this, &GLWidget::paintGL,
            Qt::DirectConnection);
    LOG_DEBUG() << "end";
}

GLWidget::~GLWidget()
{
    LOG_DEBUG() << "begin";
    // Also joins the rendering thread of a consumer whose output ended,
    // while the listener that made the thread still answers for it.
    Controller::stop();
    {
        QMutexLocker locker(&m_glslMutex);
        m_glslManager.reset();
    }
    // The consumer outlives this part of the object for a moment: its
    // registrations must not reach it any more.
    for (auto* event : {&m_threadStartEvent, &m_threadStopEvent, &m_threadCreateEvent,
                        &m_threadJoinEvent, &m_frameShowEvent}) {
        if (*event)
            (*event)->block();
        event->reset();
    }

    FrameRenderer* renderer = m_frameRenderer.exchange(nullptr);
    if (renderer && renderer->isRunning()) {
        QThread* guiThread = thread();
        QMetaObject::invokeMethod(
            renderer,
            [renderer, guiThread] {
                renderer->cleanup();
                // Handed back so that it can be deleted here once its
                // thread has ended.
                if (renderer->context())
                    renderer->context()->moveToThread(guiThread);
                renderer->moveToThread(guiThread);
            },
            Qt::BlockingQueuedConnection);
        renderer->quit();
        renderer->wait();
        delete renderer;
    } else {
        delete renderer;
    }
    delete m_shareContext;
    delete m_shader;
    // The shared engine outlives the display; its views must not reach it.
    if (rootContext()->contextProperty(QStringLiteral("video")).value<QObject*>() == this)
        rootContext()->setContextProperty(QStringLiteral("video"), nullptr);
    LOG_DEBUG() << "end";
}

// Controller

int GLWidget::reconfigure(bool isMulti)
{
    LOG_DEBUG() << "begin";
    QString serviceName = property("mlt_service").toString();
    if (!m_consumer || !m_consumer->is_valid()) {
        if (serviceName.isEmpty())
            serviceName = audioOutputService();
        const QByteArray service = isMulti ? QByteArray("multi") : serviceName.toLatin1();
        m_consumer.reset(new Mlt::FilteredConsumer(profile(), service.constData()));
        m_threadStartEvent.reset();
        m_threadStopEvent.reset();
        m_frameShowEvent.reset();
        m_threadCreateEvent.reset(m_consumer->listen("consumer-thread-create", this, onThreadCreate));
        m_threadJoinEvent.reset(m_consumer->listen("consumer-thread-join", this, onThreadJoin));
    } else if (serviceName.isEmpty()) {
        // A kept consumer keeps the audio output it was made with.
        serviceName = QString::fromLatin1(isMulti ? m_consumer->get("0") : m_consumer->get("mlt_service"));
    }

    if (m_consumer->is_valid()) {
        // Edits wait for this consumer's rendering from its very first
        // frame, so the first edit needs no restart of a running consumer.
        Mlt::EngineCriticalSection::protect(m_consumer.data());
    }
    if (!m_consumer->is_valid()) {
        closeConsumer();
        Controller::close();
        LOG_DEBUG() << "end";
        return 2;
    }

    if (!m_frameShowEvent)
        m_frameShowEvent.reset(m_consumer->listen("consumer-frame-show", this, on_frame_show));
    configureConsumer(isMulti, serviceName, *this);

    if (m_gpuMode) {
        if (!m_threadStartEvent)
            m_threadStartEvent.reset(m_consumer->listen("consumer-thread-started", this, onThreadStarted));
        if (!m_threadStopEvent)
            m_threadStopEvent.reset(m_consumer->listen("consumer-thread-stopped", this, onThreadStopped));
        if (!isMulti && !serviceName.startsWith(QLatin1String("decklink")))
            setConsumerProperty("mlt_image_format", "glsl");
    } else {
        emit started();
    }
    LOG_DEBUG() << "end";
    return 0;
}

QObject* GLWidget::videoWidget()
{
    return this;
}

int GLWidget::setProducer(Mlt::Producer* producer, bool isMulti)
{
    int error = Controller::setProducer(producer, isMulti);
    if (!error)
        error = reconfigure(isMulti);
    if (!error)
        updateRect(width(), height());
    return error;
}

int GLWidget::displayWidth() const
{
    return m_rect.width();
}

int GLWidget::displayHeight() const
{
    return m_rect.height();
}

void GLWidget::play(double speed)
{
    Controller::play(speed);
    if (qFuzzyIsNull(speed))
        emit paused();
    else
        emit playing();
}

void GLWidget::pause()
{
    Controller::pause();
    emit paused();
}

void GLWidget::seek(int position)
{
    Controller::seek(position);
    emit paused();
}

void GLWidget::setCommonProperties(QQmlContext*)
{
    QQmlContext* context = rootContext();
    Lanvoe::setCommonProperties(context);
    context->setContextProperty(QStringLiteral("profile"), &QmlProfile::singleton());
}

// Geometry

QRect GLWidget::displayRect(int width, int height, double displayAspectRatio)
{
    if (width <= 0 || height <= 0)
        return QRect(qMax(width, 0) / 2, qMax(height, 0) / 2, 0, 0);
    int w = width;
    int h = height;
    // The truncated quotient on purpose: a widget whose whole-number ratio
    // matches the mode is filled, avoiding a one-pixel border.
    if (!(displayAspectRatio > 0.0)) {
        // No aspect ratio to keep: fill the widget.
    } else if ((width / height) * 1000 == int(displayAspectRatio * 1000)) {
    } else if (height * displayAspectRatio > width) {
        h = int(width / displayAspectRatio);
    } else {
        w = int(height * displayAspectRatio);
    }
    return QRect((width - w) / 2, (height - h) / 2, w, h);
}

void GLWidget::updateRect(int width, int height)
{
    m_rect = displayRect(width, height, profile().dar());
    emit rectChanged();
}

QRect GLWidget::rect() const
{
    return m_rect;
}

float GLWidget::zoom() const
{
    if (m_rect.width() <= 0)
        return 0.0f;
    return m_zoom * profile().width() / float(m_rect.width());
}

QPoint GLWidget::offset() const
{
    return QPoint(int(m_offset.x() - (profile().width() * m_zoom - width()) / 2.0f),
                  int(m_offset.y() - (profile().height() * m_zoom - height()) / 2.0f));
}

void GLWidget::setZoom(float zoom)
{
    m_zoom = zoom;
    emit zoomChanged();
    quickWindow()->update();
}

void GLWidget::setOffsetX(int x)
{
    m_offset.setX(x);
    emit offsetChanged();
    quickWindow()->update();
}

void GLWidget::setOffsetY(int y)
{
    m_offset.setY(y);
    emit offsetChanged();
    quickWindow()->update();
}

void GLWidget::setBlankScene()
{
    setSource(Lanvoe::blankVui());
}

void GLWidget::resizeEvent(QResizeEvent* event)
{
    QQuickWidget::resizeEvent(event);
    updateRect(event->size().width(), event->size().height());
}

void GLWidget::resizeGL(int width, int height)
{
    updateRect(width, height);
}

// Mouse and keys

void GLWidget::mousePressEvent(QMouseEvent* event)
{
    QQuickWidget::mousePressEvent(event);
    if (event->isAccepted())
        return;
    if (event->button() == Qt::LeftButton)
        m_dragStart = event->localPos().toPoint();
    if (isClip())
        emit dragStarted();
}

void GLWidget::mouseMoveEvent(QMouseEvent* event)
{
    QQuickWidget::mouseMoveEvent(event);
    if (event->isAccepted())
        return;
    if (event->modifiers() == Qt::ShiftModifier && m_producer) {
        // In 64 bits: hours of media times thousands of pixels overflow an
        // int. The pointer may leave the widget while a button is held.
        const qint64 w = width();
        if (w > 0) {
            const qint64 x = qBound<qint64>(0, qRound64(event->localPos().x()), w);
            emit seekTo(int(x * m_producer->get_length() / w));
        }
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if ((event->localPos().toPoint() - m_dragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_producer || !isClip())
        return;

    auto* drag = new QDrag(this);
    auto* mimeData = new QMimeData;
    mimeData->setData(MltXMLMimeType(), XML().toUtf8());
    mimeData->setText(QString::number(m_producer->get_playtime()));
    drag->setMimeData(mimeData);
    FrameRenderer* renderer = m_frameRenderer;
    if (renderer && !m_gpuMode) {
        const SharedFrame displayFrame = renderer->getDisplayFrame();
        if (displayFrame.is_valid()) {
            Mlt::Frame frame = displayFrame.clone(false, true, false);
            const QImage picture = image(&frame, int(profile().dar() * 45), 45);
            drag->setPixmap(QPixmap::fromImage(picture.scaledToHeight(45, Qt::FastTransformation)));
        }
    }
    drag->setHotSpot(QPoint(0, 0));
    execDrag(drag);
}

void GLWidget::keyPressEvent(QKeyEvent* event)
{
    QQuickWidget::keyPressEvent(event);
}

void GLWidget::execDrag(QDrag* drag)
{
    drag->exec(Qt::LinkAction);
}

bool GLWidget::useThreadedOpenGL() const
{
    return QOpenGLContext::supportsThreadedOpenGL();
}

// OpenGL

void GLWidget::initializeGL()
{
    LOG_DEBUG() << "begin";
    QOpenGLContext* context = quickWindow()->openglContext();
    if (!context) {
        LOG_WARNING() << "no OpenGL context for the video display";
        return;
    }
    if (m_isInitialized) {
        // A scene graph made again has a new context: only the shader
        // belongs to it, and the next frame drawn makes it again; the
        // renderer keeps the context it shares with.
        delete m_shader;
        m_shader = nullptr;
        LOG_DEBUG() << "end";
        return;
    }
    if (!m_offscreenSurface.isValid()) {
        m_offscreenSurface.setFormat(context->format());
        m_offscreenSurface.create();
    }

    initializeOpenGLFunctions();
    LOG_INFO() << "OpenGL vendor" << QString::fromUtf8(reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    LOG_INFO() << "OpenGL renderer" << QString::fromUtf8(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    LOG_INFO() << "OpenGL threaded?" << (QOpenGLContext::supportsThreadedOpenGL() ? "true" : "false");
    LOG_INFO() << "OpenGL ES?" << (context->isOpenGLES() ? "true" : "false");

    // The program tells the user once, however many reasons there are.
    bool reported = false;
    if (m_gpuMode && context->isOpenGLES()) {
        endGpuMode();
        emit gpuNotSupported();
        reported = true;
    }

    if (TamselSettings::singleton().playerGPU()) {
        if (m_gpuMode && context->hasExtension(QByteArrayLiteral("GL_ARB_sync")))
            ClientWaitSync = reinterpret_cast<ClientWaitSyncFunction>(
                context->getProcAddress(QByteArrayLiteral("glClientWaitSync")));
        if (!m_gpuMode || !ClientWaitSync) {
            if (m_gpuMode)
                endGpuMode();
            if (!reported)
                emit gpuNotSupported();
        }
    }
    // The shader is compiled by the first frame drawn (paintGL), which
    // also fits it to the GPU decision: an empty display draws none, and
    // compiling it here held up the window's first picture.

    // The contexts that share with this one are made while it is not
    // current; QQuickWidget renders on its own surface, which is restored.
    QSurface* surface = context->surface();
    context->doneCurrent();
    if (m_gpuMode) {
        m_shareContext = new QOpenGLContext;
        m_shareContext->setFormat(context->format());
        m_shareContext->setShareContext(context);
        m_shareContext->create();
    }
    m_threaded = useThreadedOpenGL();
    auto* renderer = new FrameRenderer(context, &m_offscreenSurface, m_gpuMode, m_threaded);
    context->makeCurrent(surface);

    connect(renderer, &FrameRenderer::frameDisplayed, this, &GLWidget::frameDisplayed,
            Qt::QueuedConnection);
    if (m_gpuMode || m_threaded)
        connect(renderer, &FrameRenderer::textureReady, this, &GLWidget::updateTexture,
                Qt::DirectConnection);
    else
        connect(renderer, &FrameRenderer::frameDisplayed, this, &GLWidget::onFrameDisplayed,
                Qt::QueuedConnection);
    m_frameRenderer = renderer;

    m_isInitialized = true;
    m_initSem.release();
    LOG_DEBUG() << "end";
}

void GLWidget::createShader()
{
    delete m_shader;
    m_shader = new QOpenGLShaderProgram;
    const bool rgb = m_gpuMode;
    bool ok = m_shader->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
    ok = ok && m_shader->addShaderFromSourceCode(QOpenGLShader::Fragment,
                                                rgb ? kRgbFragmentShader : kYuvFragmentShader);
    ok = ok && m_shader->link();
    if (!ok)
        LOG_WARNING() << "the video shader failed:" << m_shader->log();
    if (rgb) {
        m_textureLocation[0] = m_shader->uniformLocation("tex");
        m_textureLocation[1] = m_textureLocation[2] = -1;
        m_colorspaceLocation = -1;
    } else {
        m_textureLocation[0] = m_shader->uniformLocation("Ytex");
        m_textureLocation[1] = m_shader->uniformLocation("Utex");
        m_textureLocation[2] = m_shader->uniformLocation("Vtex");
        m_colorspaceLocation = m_shader->uniformLocation("colorspace");
    }
    m_projectionLocation = m_shader->uniformLocation("projection");
    m_modelViewLocation = m_shader->uniformLocation("modelView");
    m_vertexLocation = m_shader->attributeLocation("vertex");
    m_texCoordLocation = m_shader->attributeLocation("texCoord");
    m_shaderIsRgb = rgb;
}

void GLWidget::paintGL()
{
    QOpenGLContext* context = quickWindow()->openglContext();
    if (!m_isInitialized || !context)
        return;
    const qreal ratio = devicePixelRatioF();
    const int width = qRound(QWidget::width() * ratio);
    const int height = qRound(QWidget::height() * ratio);

    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    const bool gpu = m_gpuMode;
    GLuint texture[3];
    bool newFrame = false;
    {
        QMutexLocker locker(&m_mutex);
        if (!gpu && !m_threaded) {
            if (!m_sharedFrame.is_valid()) {
                quickWindow()->resetOpenGLState();
                return;
            }
            // Uploaded once per frame, not once per scene-graph frame.
            if (m_sharedFrameIsNew) {
                uploadTextures(context, m_sharedFrame, m_texture);
                m_sharedFrameIsNew = false;
            }
        }
        for (int i = 0; i < 3; ++i)
            texture[i] = m_texture[i];
        if (texture[0] && width > 0 && height > 0) {
            newFrame = m_frameIsNew;
            m_frameIsNew = false;
        }
    }
    if (!texture[0] || width <= 0 || height <= 0) {
        quickWindow()->resetOpenGLState();
        return;
    }
    // GPU processing that ended after the shader was made leaves YUV
    // frames to an RGB shader.
    if (!m_shader || m_shaderIsRgb != gpu)
        createShader();

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture[0]);
    if (texture[1]) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, texture[1]);
    }
    if (texture[2]) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, texture[2]);
    }

    m_shader->bind();
    m_shader->setUniformValue(m_textureLocation[0], 0);
    if (!m_shaderIsRgb) {
        m_shader->setUniformValue(m_textureLocation[1], 1);
        m_shader->setUniformValue(m_textureLocation[2], 2);
        m_shader->setUniformValue(m_colorspaceLocation, profile().colorspace());
    }

    // Vertices are in device pixels around the widget's centre.
    QMatrix4x4 projection;
    projection.scale(2.0f / width, 2.0f / height);
    m_shader->setUniformValue(m_projectionLocation, projection);

    QMatrix4x4 modelView;
    if (m_zoom > 0.0f) {
        const QPoint pan = offset();
        if (pan.x() || pan.y())
            modelView.translate(-pan.x() * ratio, pan.y() * ratio);
        const float scale = zoom();
        modelView.scale(scale, scale);
    }
    m_shader->setUniformValue(m_modelViewLocation, modelView);

    const float halfWidth = float(m_rect.width() * ratio / 2.0);
    const float halfHeight = float(m_rect.height() * ratio / 2.0);
    const QVector<QVector2D> vertices {{-halfWidth, -halfHeight},
                                       {-halfWidth, halfHeight},
                                       {halfWidth, -halfHeight},
                                       {halfWidth, halfHeight}};
    const QVector<QVector2D> texCoords {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    m_shader->enableAttributeArray(m_vertexLocation);
    m_shader->setAttributeArray(m_vertexLocation, vertices.constData());
    m_shader->enableAttributeArray(m_texCoordLocation);
    m_shader->setAttributeArray(m_texCoordLocation, texCoords.constData());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, vertices.size());
    if (newFrame)
        ++m_framesPainted;
    m_shader->disableAttributeArray(m_vertexLocation);
    m_shader->disableAttributeArray(m_texCoordLocation);
    m_shader->release();

    for (int i = 2; i >= 0; --i) {
        if (texture[i]) {
            glActiveTexture(GLenum(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, 0);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    // The scene graph draws next and expects its own state.
    quickWindow()->resetOpenGLState();
}

void GLWidget::updateTexture(GLuint yName, GLuint uName, GLuint vName)
{
    {
        QMutexLocker locker(&m_mutex);
        m_texture[0] = yName;
        m_texture[1] = uName;
        m_texture[2] = vName;
        m_frameIsNew = true;
    }
    // From the renderer's thread: the window is asked on its own thread.
    QMetaObject::invokeMethod(quickWindow(), "update", Qt::QueuedConnection);
}

void GLWidget::onFrameDisplayed(const SharedFrame& frame)
{
    {
        QMutexLocker locker(&m_mutex);
        m_sharedFrame = frame;
        m_sharedFrameIsNew = true;
        m_frameIsNew = true;
    }
    quickWindow()->update();
}

// GPU processing

void GLWidget::endGpuMode()
{
    QMutexLocker locker(&m_glslMutex);
    m_gpuMode = false;
    m_glslManager.reset();
    mlt_properties_set_data(mlt_global_properties(), "glslManager", nullptr, 0, nullptr, nullptr);
    if (FrameRenderer* renderer = m_frameRenderer)
        renderer->setGpuProcessing(false);
}

void GLWidget::startGlsl()
{
    bool supported = false;
    {
        QMutexLocker locker(&m_glslMutex);
        if (!m_glslManager)
            return;
        m_glslManager->fire_event("init glsl");
        supported = m_glslManager->get_int("glsl_supported") != 0;
    }
    if (supported) {
        emit started();
    } else {
        endGpuMode();
        emit gpuNotSupported();
    }
}

void GLWidget::stopGlsl()
{
    // Nothing is drawn until the next texture arrives.
    QMutexLocker locker(&m_mutex);
    m_texture[0] = 0;
}

// MLT's consumer threads

void GLWidget::on_frame_show(mlt_properties owner, void* object, mlt_event_data data)
{
    auto* widget = static_cast<GLWidget*>(object);
    mlt_frame frame = mlt_event_data_to_frame(data);
    if (!widget || !frame)
        return;
    FrameRenderer* renderer = widget->m_frameRenderer;
    if (!renderer)
        return;
    Mlt::Frame wrapper(frame);
    renderer->handOver(wrapper, mlt_properties_get_int(owner, "real_time"));
}

void GLWidget::createThread(RenderThread** thread, mlt_thread_function_t function, void* data)
{
    // Only GPU processing needs the display's context in its threads.
    if (m_gpuMode && !m_isInitialized) {
        if (m_initSem.tryAcquire(1, kInitWaitMs))
            m_initSem.release(); // for the threads that wait after this one
        else
            LOG_WARNING() << "the video display has no OpenGL context yet";
    }
    *thread = new RenderThread(function, data, m_isInitialized ? m_shareContext : nullptr,
                               &m_offscreenSurface);
    (*thread)->start();
}

void GLWidget::onThreadCreate(mlt_properties, void* object, mlt_event_data data)
{
    auto* widget = static_cast<GLWidget*>(object);
    auto* request = static_cast<mlt_event_data_thread*>(mlt_event_data_to_object(data));
    if (!widget || !request || !request->thread)
        return;
    RenderThread* thread = nullptr;
    widget->createThread(&thread, request->function, request->data);
    *request->thread = thread;
}

void GLWidget::onThreadJoin(mlt_properties, void*, mlt_event_data data)
{
    // MLT 7 passes the handle it was given at creation.
    auto* thread = static_cast<RenderThread*>(mlt_event_data_to_object(data));
    if (thread) {
        thread->quit();
        thread->wait();
        delete thread;
    }
}

void GLWidget::onThreadStarted(mlt_properties, void* object, mlt_event_data)
{
    if (auto* widget = static_cast<GLWidget*>(object))
        widget->startGlsl();
}

void GLWidget::onThreadStopped(mlt_properties, void* object, mlt_event_data)
{
    if (auto* widget = static_cast<GLWidget*>(object))
        widget->stopGlsl();
}

} // namespace Mlt
