#ifndef SCOPECONTROLLER_H
#define SCOPECONTROLLER_H

#include <sharedframe.h>

#include <QObject>

class QMainWindow;
class QMenu;

// Makes the audio scopes, each in a hidden dock of the given window, and a
// "Scopes" submenu that shows and hides them. Frames to analyse come in
// through newFrame.
class ScopeController : public QObject
{
    Q_OBJECT

public:
    ScopeController(QMainWindow* mainWindow, QMenu* menu);

signals:
    void newFrame(const SharedFrame& frame);

private:
    template<typename ScopeType>
    void createScopeDock(QMainWindow* mainWindow, QMenu* menu);
};

#endif // SCOPECONTROLLER_H
