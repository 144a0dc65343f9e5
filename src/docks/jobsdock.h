#ifndef JOBSDOCK_H
#define JOBSDOCK_H

#include <QDockWidget>
#include <QPoint>

class QMenu;
class QModelIndex;

namespace Ui {
class JobsDock;
}

// The window that lists the jobs of the job queue ("List of Exported
// Files"): one line per job with its label and status, and under a failed
// job the lines that say why (shown at once). From it the user
// stops the selected job, runs a stopped job again, removes jobs and uses a
// finished job's own actions (open the exported file, show its folder).
//
// It ends the queue's jobs when it goes: nothing renders on after the
// window that lists it.
//
// GUI thread only.
class JobsDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit JobsDock(QWidget* parent = nullptr);
    ~JobsDock() override;

    // Selects the row of the job at index (none for an index out of range).
    void highlightCurrentJobs(int index);
    // The selected row, -1 for none.
    int highlightedRow() const;

    // The context menu for the current row, parented to the dock; null when
    // no row is current. The caller shows and deletes it.
    QMenu* createContextMenu();

private slots:
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void on_treeView_customContextMenuRequested(const QPoint& pos);
    void on_treeView_doubleClicked(const QModelIndex& index);
    void on_actionStopJob_triggered();
    void on_actionRun_triggered();
    void on_actionRemove_triggered();
    void on_pauseButton_toggled(bool checked);
    void on_stopButton_clicked();
    void on_closeButton_clicked();

private:
    Ui::JobsDock* ui;
};

#endif // JOBSDOCK_H
