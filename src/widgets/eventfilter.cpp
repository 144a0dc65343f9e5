#include "eventfilter.h"

#include "screenselector.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

EventFilter::EventFilter(ScreenSelector* selector)
    : QObject(nullptr)
    , m_selector(selector)
{
}

bool EventFilter::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched)
    // A handler may end the pick and the selector with it (and this filter,
    // which it owns): nothing of this object is read after the call.
    ScreenSelector* selector = m_selector.data();
    if (!selector)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return selector->onMousePressEvent(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return selector->onMouseMoveEvent(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        selector->onMouseReleaseEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::KeyPress:
        selector->onKeyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    default:
        return false;
    }
}
