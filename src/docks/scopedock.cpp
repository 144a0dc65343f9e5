/*
 * Puts a scope widget into a scroll area inside a dock and switches its supply of frames on and
 * off. The constructor ties the dock's toggle action to onActionToggled(), which keeps the single
 * frame connection in m_frameConnection.
 */
#include "scopedock.h"

#include "scopecontroller.h"
#include "scopewidget.h"

#include <logger.h>

#include <QAction>
#include <QResizeEvent>
#include <QScrollArea>

ScopeDock::ScopeDock(ScopeController* controller, ScopeWidget* scope)
    : QDockWidget()
    , m_controller(controller)
    , m_scope(scope)
{
    LOG_DEBUG() << "begin";
    // The name has to be set on the scope beforehand, as QMainWindow uses dock names to save and
    // restore its layout.
    setObjectName(scope->objectName() + "Dock");
    auto scrollArea = new QScrollArea;
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(scope);
    setWidget(scrollArea);
    setWindowTitle(scope->getTitle());
    connect(toggleViewAction(), &QAction::toggled, this, &ScopeDock::onActionToggled);
    LOG_DEBUG() << "end";
}

void ScopeDock::onActionToggled(bool checked)
{
    // One connection at most: a repeated check must not deliver each frame
    // twice.
    disconnect(m_frameConnection);
    if (checked)
        m_frameConnection = connect(m_controller, &ScopeController::newFrame, m_scope,
                                    &ScopeWidget::onNewFrame);
}

void ScopeDock::resizeEvent(QResizeEvent* e)
{
    // A square dock counts as vertical; 400 by 300 gives horizontal.
    m_scope->setOrientation(width() > height() ? Qt::Horizontal : Qt::Vertical);
    QDockWidget::resizeEvent(e);
}
