/*
 * Runs a single check when initializeGL() is first called: it resolves the OpenGL functions, fills
 * a Capabilities and then either schedules the widget's deletion or shows an error box and ends
 * the process.
 */
#include "gltestwidget.h"

#include "dialogservice.h"

#include <logger.h>

#include <QCoreApplication>

#include <cstdlib>

GLTestWidget::GLTestWidget(QWidget* parent)
    : QGLWidget(parent)
{
    hide();
    LOG_INFO() << "OpenGL context version" << format().majorVersion() << format().minorVersion();
}

GLTestWidget::Capabilities GLTestWidget::capabilities()
{
    Capabilities found;
    found.version2 = QGLFormat::openGLVersionFlags().testFlag(QGLFormat::OpenGL_Version_2_0);
    found.npotTextures = hasOpenGLFeature(QOpenGLFunctions::NPOTTextures);
    found.shaders = hasOpenGLFeature(QOpenGLFunctions::Shaders);
    found.framebuffers = hasOpenGLFeature(QOpenGLFunctions::Framebuffers);
    return found;
}

void GLTestWidget::initializeGL()
{
    // Without this flag a second call, as for a context made anew, would repeat the check.
    if (m_isInitialized)
        return;
    m_isInitialized = true;
    // Has to come before capabilities(), whose hasOpenGLFeature() calls need the resolved
    // functions.
    initializeOpenGLFunctions();
    const Capabilities found = capabilities();
    if (found.sufficient()) {
        // Deferred to the event loop because the widget is still inside its own method here.
        deleteLater();
        return;
    }
    LOG_WARNING() << "OpenGL has NPOTTextures" << found.npotTextures;
    LOG_WARNING() << "OpenGL has Shaders" << found.shaders;
    LOG_WARNING() << "OpenGL has Framebuffers" << found.framebuffers;
    MessageBoxRequest request;
    request.parent = this;
    request.icon = QMessageBox::Critical;
    request.title = QCoreApplication::applicationName();
    request.text = tr("Error:\nThis program requires OpenGL version 2.0\n"
                      "with the framebuffer object extension.");
    request.buttons = QMessageBox::Ok;
    DialogService::instance().message(request);
    // Nothing the program draws would work; there is no way on.
    std::exit(1);
}
