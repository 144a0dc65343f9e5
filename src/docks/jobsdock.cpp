#include "jobsdock.h"
#include "ui_jobsdock.h"

#include "abstractjob.h"
#include "dialogservice.h"
#include "jobqueue.h"

#include <logger.h>

#include <QAction>
#include <QFontDatabase>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStyledItemDelegate>

namespace {

// Run starts a job again only when nothing of it runs: a job that ended
// (done, failed or stopped), one stopped before it ran, or one waiting in a
// paused queue. A running job, also one that was stopped once and runs
// again or one whose stop is still ending, would get a second render.
bool canRun(const AbstractJob& job, const JobQueue& queue)
{
    if (job.isRunning())
        return false;
    return job.ran() || job.stopped() || queue.isPaused();
}

// Draws the lines under a failed job: the failure in the colour of an
// error (readable on the light and the dark theme), the program's own
// lines as the program wrote them, in a fixed-width font, and the log's
// place in italics.
class FailureLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        switch (index.data(JobQueue::LineKindRole).toInt()) {
        case JobQueue::FailureLine:
            option->palette.setColor(QPalette::Text, QColor(214, 72, 50));
            option->font.setBold(true);
            break;
        case JobQueue::ErrorLine:
            option->font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
            break;
        case JobQueue::LogFileLine:
            option->font.setItalic(true);
            break;
        default:
            break;
        }
    }
};

} // namespace

JobsDock::JobsDock(QWidget* parent)
    : QDockWidget(parent)
    , ui(new Ui::JobsDock)
{
    // The icon lives in a static library; nothing else pulls it in.
    Q_INIT_RESOURCE(exportwindow);
    LOG_DEBUG() << "begin";
    ui->setupUi(this);
    resize(455, 165);
    const QIcon icon = QIcon::fromTheme(
        QStringLiteral("run-build"), QIcon(QStringLiteral(":/icons/oxygen/32x32/actions/run-build.png")));
    setWindowIcon(icon);
    toggleViewAction()->setIcon(icon);

    ui->treeView->setModel(&JobQueue::singleton());
    QHeaderView* header = ui->treeView->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Why a job failed shows under it, across the whole width, without a
    // click: a failed export must say why where the person looks.
    ui->treeView->setItemDelegate(new FailureLineDelegate(ui->treeView));
    connect(&JobQueue::singleton(), &QAbstractItemModel::rowsInserted, this,
            &JobsDock::onRowsInserted);

    ui->cleanButton->hide();
    ui->pauseButton->hide();
    LOG_DEBUG() << "end";
}

JobsDock::~JobsDock()
{
    // The jobs end with the window that lists them; a render left running
    // would outlive the program.
    JobQueue::singleton().cleanup();
    delete ui;
}

void JobsDock::onRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (!parent.isValid())
        return;
    for (int row = first; row <= last; ++row)
        ui->treeView->setFirstColumnSpanned(row, parent, true);
    ui->treeView->expand(parent);
}

void JobsDock::highlightCurrentJobs(int index)
{
    QItemSelectionModel* selection = ui->treeView->selectionModel();
    JobQueue& queue = JobQueue::singleton();
    if (index < 0 || index >= queue.rowCount()) {
        selection->clear();
        return;
    }
    const QModelIndex current = queue.index(index, 0);
    selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect
                                            | QItemSelectionModel::Rows);
    ui->treeView->scrollTo(current);
}

int JobsDock::highlightedRow() const
{
    const QModelIndexList rows = ui->treeView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QMenu* JobsDock::createContextMenu()
{
    const QModelIndex index = ui->treeView->currentIndex();
    if (!index.isValid())
        return nullptr;
    JobQueue& queue = JobQueue::singleton();
    AbstractJob* job = queue.jobFromIndex(index);
    if (!job)
        return nullptr;
    auto menu = new QMenu(this);
    const bool running = job->isRunning();
    // Open and Show In Folder only for a job that ended well: a failed
    // export has no file worth opening.
    if (job->ran() && !running && job->succeeded())
        menu->addActions(job->successActions());
    const bool runnable = canRun(*job, queue);
    ui->actionRun->setEnabled(runnable);
    if (runnable)
        menu->addAction(ui->actionRun);
    if (running)
        menu->addAction(ui->actionStopJob);
    else
        menu->addAction(ui->actionRemove);
    return menu;
}

void JobsDock::on_treeView_customContextMenuRequested(const QPoint& pos)
{
    QMenu* menu = createContextMenu();
    if (!menu)
        return;
    menu->exec(mapToGlobal(pos));
    delete menu;
}

void JobsDock::on_treeView_doubleClicked(const QModelIndex& index)
{
    AbstractJob* job = JobQueue::singleton().jobFromIndex(index);
    if (!job || !job->ran() || job->state() != QProcess::NotRunning || !job->succeeded())
        return;
    const QList<QAction*> actions = job->successActions();
    for (QAction* action : actions) {
        // The untranslated word, as the jobs name their action.
        if (action->text() == QLatin1String("Open")) {
            action->trigger();
            break;
        }
    }
}

void JobsDock::on_actionStopJob_triggered()
{
    // The selected job only, as the action says; the Stop button stops all.
    if (AbstractJob* job = JobQueue::singleton().jobFromIndex(ui->treeView->currentIndex()))
        job->stop();
}

void JobsDock::on_actionRun_triggered()
{
    JobQueue& queue = JobQueue::singleton();
    AbstractJob* job = queue.jobFromIndex(ui->treeView->currentIndex());
    // The row may have changed since the menu was made.
    if (job && canRun(*job, queue))
        job->start();
}

void JobsDock::on_actionRemove_triggered()
{
    const QModelIndex index = ui->treeView->currentIndex();
    if (index.isValid())
        JobQueue::singleton().remove(index);
}

void JobsDock::on_pauseButton_toggled(bool checked)
{
    if (checked)
        JobQueue::singleton().pause();
    else
        JobQueue::singleton().resume();
}

void JobsDock::on_stopButton_clicked()
{
    JobQueue::singleton().stopJobs();
}

void JobsDock::on_closeButton_clicked()
{
    if (JobQueue::singleton().hasIncomplete()) {
        MessageBoxRequest request;
        request.parent = this;
        request.title = tr("Tips");
        request.text = tr("The jobs will be stop, continue to close?");
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.defaultButton = QMessageBox::Yes;
        request.escapeButton = QMessageBox::No;
        if (DialogService::instance().message(request) != QMessageBox::Yes)
            return;
        JobQueue::singleton().stopJobs();
    }
    hide();
}
