/*
 * Presents the render-task queue in a tree view and turns clicks into calls on its tasks. The
 * queue singleton is itself the view's model, so the dock keeps no list of its own. The menu and
 * the action slots start from the view's current index and look the task up again when they run,
 * because its state can change in between.
 */
#include "encodetaskdock.h"
#include "ui_encodetaskdock.h"

#include "abstracttask.h"
#include "dialogservice.h"
#include "encodetaskqueue.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>

EncodeTaskDock::EncodeTaskDock(QWidget* parent)
    : QDockWidget(parent)
    , ui(new Ui::EncodeTaskDock)
{
    // Also connects the on_object_signal slots by name, so renaming a widget, an action or a slot
    // here breaks its link without a compile error.
    ui->setupUi(this);
    // Comes before the header calls: sections 0 and 1 exist only once a model supplies the
    // columns.
    ui->treeView->setModel(&EncodeTaskQueue::singleton());
    ui->treeView->setBackgroundRole(QPalette::Dark);
    ui->treeView->setAutoFillBackground(true);
    QHeaderView* header = ui->treeView->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

EncodeTaskDock::~EncodeTaskDock()
{
    // The tasks end with the window that lists them; their threads are
    // waited for, so no render outlives it.
    EncodeTaskQueue::singleton().cleanup();
    delete ui;
}

void EncodeTaskDock::setCurrentRow(int row)
{
    EncodeTaskQueue& queue = EncodeTaskQueue::singleton();
    QItemSelectionModel* selection = ui->treeView->selectionModel();
    // With three rows, 0 to 2 pass, while -1 and 3 clear the selection; an empty queue accepts no
    // row.
    if (row < 0 || row >= queue.rowCount()) {
        selection->clear();
        ui->treeView->setCurrentIndex(QModelIndex());
        return;
    }
    selection->setCurrentIndex(queue.index(row, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QMenu* EncodeTaskDock::createContextMenu()
{
    const QModelIndex index = ui->treeView->currentIndex();
    if (!index.isValid())
        return nullptr;
    AbstractTask* task = EncodeTaskQueue::singleton().taskFromIndex(index);
    if (!task)
        return nullptr;
    auto menu = new QMenu(this);
    // A waiting task gets both entries, a rendering one only Stop, an ended one only Remove.
    if (!task->stopped())
        menu->addAction(ui->actionStopTask);
    // A rendering task is not removed under its thread's feet.
    if (!task->started() || task->stopped())
        menu->addAction(ui->actionRemove);
    return menu;
}

void EncodeTaskDock::on_treeView_customContextMenuRequested(const QPoint& pos)
{
    QMenu* menu = createContextMenu();
    if (!menu)
        return;
    menu->exec(mapToGlobal(pos));
    // The actions belong to the form, not to the menu, so they survive for the next one.
    delete menu;
}

void EncodeTaskDock::on_actionStopTask_triggered()
{
    AbstractTask* task = EncodeTaskQueue::singleton().taskFromIndex(ui->treeView->currentIndex());
    // An ended task has nothing left to stop.
    if (task && !task->stopped())
        task->stop();
}

void EncodeTaskDock::on_actionRemove_triggered()
{
    const QModelIndex index = ui->treeView->currentIndex();
    AbstractTask* task = EncodeTaskQueue::singleton().taskFromIndex(index);
    // The row may have started rendering since the menu was made.
    if (task && (!task->started() || task->stopped()))
        EncodeTaskQueue::singleton().remove(index);
}

void EncodeTaskDock::on_stopButton_clicked()
{
    on_actionStopTask_triggered();
}

void EncodeTaskDock::on_closeButton_clicked()
{
    if (EncodeTaskQueue::singleton().hasIncomplete()) {
        MessageBoxRequest request;
        request.parent = this;
        request.title = tr("Tips");
        request.text = tr("The tasks will be stop, continue to close?");
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.defaultButton = QMessageBox::Yes;
        // Dismissing the question with Escape counts as No and leaves the tasks running.
        request.escapeButton = QMessageBox::No;
        if (DialogService::instance().message(request) != QMessageBox::Yes)
            return;
        EncodeTaskQueue::singleton().stopTasks();
    }
    // The dock is only hidden, so the destructor's cleanup does not run here.
    hide();
}
