#ifndef GLWIDGET_H
#define GLWIDGET_H

#include "drovane_global.h"
#include "mltcontroller.h"
#include "sharedframe.h"

#include <QMutex>
#include <QOffscreenSurface>
#include <QOpenGLFunctions>
#include <QPoint>
#include <QQuickWidget>
#include <QRect>
#include <QScopedPointer>
#include <QSemaphore>

#include <atomic>

class QDrag;
class QOpenGLContext;
class QOpenGLShaderProgram;

namespace Mlt {

class FrameRenderer;
class RenderThread;

// The video display: the engine controller the program runs with, and the
// widget in which the player shows video. The video is drawn with OpenGL
// straight into the widget's scene-graph context before the QML scene (the
// player's overlays, by default a blank drop area) is drawn over it.
//
// Frames come from MLT's consumer threads through the frame renderer's
// thread; the display keeps the picture letterboxed to the video mode's
// display aspect ratio, zooms and pans it, turns a drag on the picture into
// a drag of the current clip as MLT XML and reports when the machine's
// OpenGL cannot do GPU processing.
class DROVANE_EXPORT GLWidget : public QQuickWidget, public Controller, protected QOpenGLFunctions
{
    Q_OBJECT
    Q_PROPERTY(QRect rect READ rect NOTIFY rectChanged)
    Q_PROPERTY(float zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(QPoint offset READ offset NOTIFY offsetChanged)

public:
    // The factory the program installs with Controller::setFactory, so
    // that Controller::singleton() makes the video display.
    static Controller* create(QObject* parent);

    // The parent becomes the widget's parent only when it is a widget.
    explicit GLWidget(QObject* parent = nullptr);
    ~GLWidget() override;

    // Controller
    int reconfigure(bool isMulti) override;
    QObject* videoWidget() override;
    int setProducer(Mlt::Producer* producer, bool isMulti = false) override;
    int displayWidth() const override;
    int displayHeight() const override;
    void play(double speed = 1.0) override;
    void pause() override;
    void seek(int position) override;
    // Works on the widget's own root context whatever it is given.
    void setCommonProperties(QQmlContext* context) override;

    // Both the widget and the controller have one.
    using Controller::close;

    // The display rectangle inside the widget, in logical pixels.
    QRect rect() const;
    // The scale paintGL applies to the display rectangle: 0 fits the frame
    // into the rectangle, else the stored zoom in units of the frame's size.
    float zoom() const;
    // The stored pan, relative to the frame centred at the stored zoom.
    QPoint offset() const;

    // The largest rectangle of the display aspect ratio centred in a widget
    // of the given logical size. A widget without area gets an empty
    // rectangle.
    static QRect displayRect(int width, int height, double displayAspectRatio);

    // Null before the scene graph's OpenGL set-up.
    FrameRenderer* frameRenderer() const { return m_frameRenderer; }
    bool isInitialized() const { return m_isInitialized; }
    // How many frames of video the display has painted so far. A frame
    // counts once however often the scene is drawn again, and not at all
    // when a newer one replaced it before it was painted.
    quint64 framesPainted() const { return m_framesPainted; }
    // Whether the shader that draws frames is compiled: not before the
    // first frame is drawn.
    bool hasFrameShader() const { return m_shader != nullptr; }
    // GPU processing (MLT's movit) is in use: the setting was on, MLT's
    // "glsl.manager" could be made and the platform has not refused it.
    bool isGpuMode() const { return m_gpuMode; }

    // At "consumer-thread-started" and "consumer-thread-stopped".
    void startGlsl();
    void stopGlsl();
    // Makes and starts a render thread for MLT's consumer.
    void createThread(RenderThread** thread, mlt_thread_function_t function, void* data);
    static void on_frame_show(mlt_properties owner, void* object, mlt_event_data data);

public slots:
    void onFrameDisplayed(const SharedFrame& frame);
    void setZoom(float zoom);
    void setOffsetX(int x);
    void setOffsetY(int y);
    void setBlankScene();

signals:
    void frameDisplayed(const SharedFrame& frame);
    void dragStarted();
    void seekTo(int x);
    void gpuNotSupported();
    void started();
    void paused();
    void playing();
    void rectChanged();
    void zoomChanged();
    void offsetChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Whether the renderer uploads frames on its own context. By default
    // what the platform supports; otherwise the display uploads each frame
    // on the GUI thread.
    virtual bool useThreadedOpenGL() const;
    // Runs the drag of the current clip (the link action only).
    virtual void execDrag(QDrag* drag);

private slots:
    void initializeGL();
    void resizeGL(int width, int height);
    void updateTexture(GLuint yName, GLuint uName, GLuint vName);
    void paintGL();

private:
    void createShader();
    void updateRect(int width, int height);
    // Ends GPU processing for the rest of the run; any thread.
    void endGpuMode();

    static void onThreadCreate(mlt_properties owner, void* object, mlt_event_data data);
    static void onThreadJoin(mlt_properties owner, void* object, mlt_event_data data);
    static void onThreadStarted(mlt_properties owner, void* object, mlt_event_data data);
    static void onThreadStopped(mlt_properties owner, void* object, mlt_event_data data);

    QRect m_rect;
    GLuint m_texture[3] = {0, 0, 0};
    QOpenGLShaderProgram* m_shader = nullptr;
    QPoint m_dragStart;
    QScopedPointer<Mlt::Filter> m_glslManager;
    QSemaphore m_initSem;
    std::atomic<bool> m_isInitialized {false};
    QScopedPointer<Mlt::Event> m_threadStartEvent;
    QScopedPointer<Mlt::Event> m_threadStopEvent;
    QScopedPointer<Mlt::Event> m_threadCreateEvent;
    QScopedPointer<Mlt::Event> m_threadJoinEvent;
    QScopedPointer<Mlt::Event> m_frameShowEvent;
    std::atomic<FrameRenderer*> m_frameRenderer {nullptr};
    int m_projectionLocation = -1;
    int m_modelViewLocation = -1;
    int m_vertexLocation = -1;
    int m_texCoordLocation = -1;
    int m_colorspaceLocation = -1;
    int m_textureLocation[3] = {-1, -1, -1};
    float m_zoom = 0.0f;
    QPoint m_offset;
    QOffscreenSurface m_offscreenSurface;
    QOpenGLContext* m_shareContext = nullptr;
    SharedFrame m_sharedFrame;
    // Guards the shared frame and the texture names, which the renderer
    // thread replaces while paintGL draws.
    QMutex m_mutex;

    std::atomic<bool> m_gpuMode {false};
    // The kind of shader made last: RGB for GPU textures, else YUV.
    bool m_shaderIsRgb = false;
    // A frame that paintGL has not uploaded yet (OpenGL without threads).
    bool m_sharedFrameIsNew = false;
    // A frame arrived that paintGL has not painted yet.
    bool m_frameIsNew = false;
    std::atomic<quint64> m_framesPainted {0};
    bool m_threaded = false;
    // Guards the glsl manager between the GUI and the consumer's threads.
    QMutex m_glslMutex;
};

} // namespace Mlt

#endif // GLWIDGET_H
