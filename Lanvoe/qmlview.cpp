/*
 * Gives a window's origin in screen coordinates, computed on each call.
 */
#include "qmlview.h"

#include <QWindow>

QmlView::QmlView(QWindow* qview)
    : QObject(qview)
    , m_qview(qview)
{
}

QPoint QmlView::pos()
{
    return m_qview ? m_qview->mapToGlobal(QPoint(0, 0)) : QPoint();
}
