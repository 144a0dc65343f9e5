#ifndef GLTESTWIDGET_H
#define GLTESTWIDGET_H

#include <QGLWidget>
#include <QOpenGLFunctions>

// A hidden OpenGL widget that checks, once its context is up, that OpenGL
// offers what the program draws with: version 2.0, textures of any size,
// shaders and framebuffer objects. When it does the widget deletes itself;
// when it does not, the user is told and the program ends with exit code 1,
// since nothing would draw.
class GLTestWidget : public QGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    explicit GLTestWidget(QWidget* parent = nullptr);

protected:
    struct Capabilities
    {
        bool version2 = false;
        bool npotTextures = false;
        bool shaders = false;
        bool framebuffers = false;

        bool sufficient() const { return version2 && npotTextures && shaders && framebuffers; }
    };

    void initializeGL() override;
    // What the current context offers; the functions are resolved by then.
    virtual Capabilities capabilities();

private:
    bool m_isInitialized = false;
};

#endif // GLTESTWIDGET_H
