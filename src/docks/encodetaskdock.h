#ifndef ENCODETASKDOCK_H
#define ENCODETASKDOCK_H

#include <QDockWidget>
#include <QPoint>

class QMenu;
class QModelIndex;

namespace Ui {
class EncodeTaskDock;
}

// The window that lists the in-process render tasks of the render-task
// queue (filter analyses): one line per task with its label and status.
// From it the user stops the selected task and removes tasks that are not
// rendering.
//
// The tasks end with the window: when it goes, the queue's tasks are
// deleted (running renders stopped and waited for).
//
// GUI thread only.
class EncodeTaskDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit EncodeTaskDock(QWidget* parent = nullptr);
    ~EncodeTaskDock() override;

    // Makes the row current (none for a row out of range).
    void setCurrentRow(int row);
    // The context menu for the current row, parented to the dock: "Stop
    // This Task" while the task has not ended, "Remove" while it is not
    // rendering. Null when no row is current. The caller shows and deletes
    // it.
    QMenu* createContextMenu();

private slots:
    void on_treeView_customContextMenuRequested(const QPoint& pos);
    void on_actionStopTask_triggered();
    void on_actionRemove_triggered();
    void on_stopButton_clicked();
    void on_closeButton_clicked();

private:
    Ui::EncodeTaskDock* ui;
};

#endif // ENCODETASKDOCK_H
