#ifndef ENCODETASKDOCK_H
#define ENCODETASKDOCK_H

#include <QDockWidget>

class QListWidget;

// The window that lists the in-process render tasks.
//
// For now the list stays empty until tasks exist.
class EncodeTaskDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit EncodeTaskDock(QWidget* parent = nullptr);
    ~EncodeTaskDock() override;

private:
    QListWidget* m_list = nullptr;
};

#endif // ENCODETASKDOCK_H
