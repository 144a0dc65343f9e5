#include "screenselector.h"

#include "eventfilter.h"
#include "logger.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

// Time for the windows under the hidden band to repaint before the screen
// is read, so the band itself is never part of the colour.
const int kGrabDelayMs = 100;

QMainWindow* applicationMainWindow()
{
    if (auto* window = qobject_cast<QMainWindow*>(QApplication::activeWindow()))
        return window;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            return window;
    }
    return nullptr;
}

// The mean colour of the image, opaque; invalid for an image without pixels.
// The sums are 64-bit: a band over a whole 8K screen passes 2^32.
QColor averageColour(const QImage& grabbed)
{
    const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
    const qint64 count = qint64(image.width()) * image.height();
    if (count <= 0)
        return QColor();
    quint64 red = 0;
    quint64 green = 0;
    quint64 blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            red += quint64(qRed(line[x]));
            green += quint64(qGreen(line[x]));
            blue += quint64(qBlue(line[x]));
        }
    }
    return QColor(int(red / quint64(count)), int(green / quint64(count)),
                  int(blue / quint64(count)), 255);
}

} // namespace

ScreenSelector::ScreenSelector(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setWindowOpacity(0.5);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The band only shows where the pick is; the keyboard stays where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    hide();
}

ScreenSelector::~ScreenSelector()
{
    // The filter would otherwise stay on the application and the grabs with
    // a widget that no longer exists.
    release();
}

void ScreenSelector::startSelection()
{
    m_selecting = false;
    // A band left visible by a pick started again goes first; with
    // m_selecting cleared hiding it does not end the new pick.
    hide();
    if (!m_filter)
        m_filter.reset(new EventFilter(this));
    qApp->installEventFilter(m_filter.get());
    m_armed = true;
    grabMouse();
    grabKeyboard();
    if (!m_cursorWindow)
        m_cursorWindow = applicationMainWindow();
    if (m_cursorWindow)
        m_cursorWindow->setCursor(Qt::CrossCursor);
}

void ScreenSelector::release()
{
    // A selector may outlive the application object when its item goes
    // with a QML engine torn down late.
    if (m_filter && qApp)
        qApp->removeEventFilter(m_filter.get());
    const bool wasArmed = m_armed;
    m_armed = false;
    m_selecting = false;
    if (wasArmed) {
        // Only the grabs of this pick: another widget may hold them now.
        if (QWidget::mouseGrabber() == this)
            releaseMouse();
        if (QWidget::keyboardGrabber() == this)
            releaseKeyboard();
        if (m_cursorWindow)
            m_cursorWindow->unsetCursor();
        m_cursorWindow.clear();
    }
    hide();
}

void ScreenSelector::cancel()
{
    const bool wasArmed = m_armed;
    release();
    if (wasArmed)
        emit cancelled();
}

bool ScreenSelector::onMousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_selecting) {
        m_selecting = true;
        m_rect = QRect(event->screenPos().toPoint(), QSize(1, 1));
        show();
        setGeometry(m_rect);
    }
    return true;
}

bool ScreenSelector::onMouseMoveEvent(QMouseEvent* event)
{
    if (m_selecting) {
        const QPoint point = event->screenPos().toPoint();
        // The band ends on the pixel before the pointer, unless that would
        // leave it empty.
        m_rect.setRight(point.x() == m_rect.left() ? point.x() : point.x() - 1);
        m_rect.setBottom(point.y() == m_rect.top() ? point.y() : point.y() - 1);
        setGeometry(m_rect.normalized());
    }
    return true;
}

void ScreenSelector::onMouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_selecting) {
        release();
        QTimer::singleShot(kGrabDelayMs, this, &ScreenSelector::grabColor);
    }
}

void ScreenSelector::onKeyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape)
        cancel();
}

void ScreenSelector::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Something else hid the band in the middle of a drag (the window
    // system, a close): the release that would end the pick may never come.
    if (m_armed && m_selecting)
        cancel();
}

void ScreenSelector::grabColor()
{
    const QRect rect = m_rect.normalized();
    QScreen* screen = QGuiApplication::screenAt(rect.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QColor colour;
    if (screen) {
        // The screen is read in its own coordinates, and only where the band
        // lies on it: outside every screen there is nothing to read.
        const QRect onScreen = rect.translated(-screen->geometry().topLeft())
                                   .intersected(QRect(QPoint(0, 0), screen->geometry().size()));
        if (!onScreen.isEmpty()) {
            const QPixmap grabbed = screen->grabWindow(0, onScreen.x(), onScreen.y(),
                                                       onScreen.width(), onScreen.height());
            colour = averageColour(grabbed.toImage());
        }
    }
    if (!colour.isValid()) {
        LOG_INFO() << "no screen pixels under the picked band" << rect;
        emit cancelled();
        return;
    }
    emit colorPicked(colour);
}
