#ifndef SCOPEDOCK_H
#define SCOPEDOCK_H

#include <QDockWidget>
#include <QMetaObject>

class ScopeController;
class ScopeWidget;

// The dock around one scope. The scope receives the controller's frames only
// while the dock's toggle action is checked, so a hidden scope does no work.
class ScopeDock : public QDockWidget
{
    Q_OBJECT

public:
    ScopeDock(ScopeController* controller, ScopeWidget* scope);

    ScopeWidget* scope() const { return m_scope; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onActionToggled(bool checked);

private:
    ScopeController* m_controller;
    ScopeWidget* m_scope;
    QMetaObject::Connection m_frameConnection;
};

#endif // SCOPEDOCK_H
