/*
 * Builds the scope docks once, at construction: each scope is created, wrapped in a dock that
 * starts hidden, and given a menu entry that toggles it. The order of the calls is the order of
 * the menu entries.
 */
#include "scopecontroller.h"

#include "audioloudnessscopewidget.h"
#include "audiopeakmeterscopewidget.h"
#include "audiospectrumscopewidget.h"
#include "audiowaveformscopewidget.h"
#include "scopedock.h"

#include <logger.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>

ScopeController::ScopeController(QMainWindow* mainWindow, QMenu* menu)
    : QObject(mainWindow)
{
    LOG_DEBUG() << "begin";
    QMenu* scopeMenu = menu->addMenu(tr("Scopes"));
    createScopeDock<AudioLoudnessScopeWidget>(mainWindow, scopeMenu);
    createScopeDock<AudioPeakMeterScopeWidget>(mainWindow, scopeMenu);
    createScopeDock<AudioSpectrumScopeWidget>(mainWindow, scopeMenu);
    createScopeDock<AudioWaveformScopeWidget>(mainWindow, scopeMenu);
    LOG_DEBUG() << "end";
}

// Defined here and not in the header, so it can only be instantiated from this file.
template<typename ScopeType>
void ScopeController::createScopeDock(QMainWindow* mainWindow, QMenu* menu)
{
    ScopeWidget* scope = new ScopeType();
    ScopeDock* dock = new ScopeDock(this, scope);
    dock->hide();
    menu->addAction(dock->toggleViewAction());
    mainWindow->addDockWidget(Qt::RightDockWidgetArea, dock);
}
