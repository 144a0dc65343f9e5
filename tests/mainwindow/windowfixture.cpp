/*
 * Brings up the real main window for a test, feeds it key events and reads its timeline back.
 * Construction runs in a fixed order: resource and engine factory, dialogs, window, timeline
 * document, then the model whose background clip is fitted. Keys go straight to the window object,
 * and project text is read after that clip has been fitted again.
 */
#include "windowfixture.h"

#include "commandtestutil.h"
#include "enginecriticalsection.h"
#include "glwidget.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "scripteddialogservice.h"
#include "timelinedock.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QKeyEvent>
#include <QQuickItem>
#include <QtTest/QtTest>

WindowFixture::WindowFixture()
{
    Q_INIT_RESOURCE(mainwindowtest);
    Mlt::Controller::setFactory(&Mlt::GLWidget::create);
    m_dialogs = new ScriptedDialogService;
    m_window = &MainWindow::singleton();
    TimelineDock* dock = m_window->timelineDock();
    dock->setQmlSource(QUrl(QStringLiteral("qrc:/mainwindowtest/timeline.qml")));
    dock->load(true);
    m_window->resize(1200, 800);
    m_window->show();
    // A timeout only logs a warning and set-up goes on, so a later test failure may have its cause
    // here.
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning("the main window was not exposed");
    m_window->createMultitrackModelIfNeeded();
    // Has to follow the model's creation: without a tractor the call returns and changes nothing.
    settleBackground();
}

QString WindowFixture::mp4Clip(const QString& folder, const QString& fileName, double seconds)
{
    const QString path = QDir(folder).filePath(fileName);
    const QString duration = QString::number(seconds, 'f', 3);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  "testsrc=size=320x240:rate=25:duration=" + duration, "-f", "lavfi", "-i",
                  "sine=frequency=440:sample_rate=48000:duration=" + duration, "-c:v", "mpeg4",
                  "-q:v", "5", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path});
    // The wait also fails when ffmpeg cannot be started. The exit status is tested before the exit
    // code, which means something only after a normal exit.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit
        || ffmpeg.exitCode() != 0) {
        qWarning("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
        return QString();
    }
    return path;
}

void WindowFixture::settleBackground()
{
    settleBackground(model());
}

void WindowFixture::settleBackground(MultitrackModel& model)
{
    Mlt::Tractor* tractor = model.tractor();
    if (!tractor)
        return;
    // MLT hands out a new wrapper object from track() and from get_clip(), so both are owned and
    // freed here.
    QScopedPointer<Mlt::Producer> background(tractor->track(0));
    Mlt::Playlist playlist(*background);
    QScopedPointer<Mlt::Producer> black(playlist.get_clip(0));
    if (black && black->is_valid()) {
        Mlt::EngineCriticalSection::enter();
        // Frames count from 0, so the last one is length - 1: a one-frame background runs from 0
        // to 0. The range is set on the clip's parent, not on the cut in the playlist.
        black->parent().set_in_and_out(0, black->parent().get_length() - 1);
        Mlt::EngineCriticalSection::leave();
    }
}

QString WindowFixture::project()
{
    settleBackground();
    return CommandTest::projectXml(model());
}

WindowFixture::~WindowFixture()
{
    // The window goes first, so the dialog service still exists while the window's destructor
    // runs.
    delete m_window;
    delete m_dialogs;
}

MultitrackModel& WindowFixture::model()
{
    return m_window->timelineDock()->model();
}

void WindowFixture::press(int key, Qt::KeyboardModifiers modifiers)
{
    keyDown(key, modifiers);
    keyUp(key, modifiers);
}

void WindowFixture::keyDown(int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    // Delivery is synchronous: the handler has finished when this returns, which is why the event
    // may live on the stack.
    QCoreApplication::sendEvent(m_window, &event);
}

void WindowFixture::keyUp(int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(m_window, &event);
}

int WindowFixture::documentCount(const char* property) const
{
    QQuickItem* root = m_window->timelineDock()->rootObject();
    // -1 means there is no root object. A property the root does not have reads as 0, so a
    // misspelt name looks like a count of nothing.
    return root ? root->property(property).toInt() : -1;
}
