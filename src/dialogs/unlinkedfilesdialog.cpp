/*
 * Edits a table of missing media files in place: column 0 holds the missing path and its recorded
 * hash, column 1 the replacement and that file's hash. A double click fills one row from a file
 * chooser, and a folder search fills as many rows as it can. Both ways end in setReplacement(),
 * and isConfirmed() later reads the two hashes back to tell which rows a search can skip.
 * setModel() has to come first; until then clicks and searches change nothing.
 */
#include "unlinkedfilesdialog.h"

#include "dialogservice.h"
#include "mltxmlchecker.h"
#include "securitybookmark.h"
#include "ui_unlinkedfilesdialog.h"

#include <logger.h>
#include <tamselsettings.h>
#include <util.h>

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QStandardItemModel>

// Resources of a static library are registered by hand, outside any
// namespace.
static void initUnlinkedFilesResources()
{
    Q_INIT_RESOURCE(projects);
}

namespace {

const char* const kCompleteIcon = ":/icons/oxygen/32x32/status/task-complete.png";
const char* const kAttemptIcon = ":/icons/oxygen/32x32/status/task-attempt.png";

} // namespace

UnlinkedFilesDialog::UnlinkedFilesDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::UnlinkedFilesDialog)
    , m_model(nullptr)
{
    initUnlinkedFilesResources();
    ui->setupUi(this);
}

UnlinkedFilesDialog::~UnlinkedFilesDialog()
{
    delete ui;
}

void UnlinkedFilesDialog::setModel(QStandardItemModel& model)
{
    // Only the address is kept, so the model must stay alive for as long as the dialog uses it.
    m_model = &model;
    model.setHorizontalHeaderLabels({tr("Missing"), tr("Replacement")});
    ui->tableView->setModel(&model);
    ui->tableView->resizeColumnsToContents();
}

void UnlinkedFilesDialog::on_tableView_doubleClicked(const QModelIndex& index)
{
    if (!m_model || !index.isValid())
        return;
    const QStringList fileNames = DialogService::instance().getOpenFileNames(
        this, tr("Open File"), TamselSettings::singleton().openPath() + QStringLiteral("/*"),
        QString());
    if (fileNames.isEmpty())
        return;
    // The chooser can return several files, but a row takes one replacement, so the first is used.
    const QString fileName = fileNames.first();
    setReplacement(index.row(), fileName, Util::getFileHash(fileName));
}

void UnlinkedFilesDialog::on_searchFolderButton_clicked()
{
    const QString folder = DialogService::instance().getExistingDirectory(
        this, tr("Search in Folder"), TamselSettings::singleton().openPath());
    if (folder.isEmpty())
        return;
    // The search walks and hashes on this thread, so the window does not respond until it returns.
    // Each override cursor needs exactly one restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int found = searchFolder(folder);
    QApplication::restoreOverrideCursor();
    // The first number counts the rows filled by this search: with 5 rows, 2 confirmed earlier and
    // 1 filled now, the label says 1 of 5.
    ui->searchResultLabel->setText(
        tr("Found %1 of %2 missing files.").arg(found).arg(m_model ? m_model->rowCount() : 0));
}

// Works in three passes: collect the wanted names, walk the tree once noting the paths of each
// name, then hash only those paths. Rows that share a file name share one entry and see the same
// paths.
int UnlinkedFilesDialog::searchFolder(const QString& folder)
{
    if (!m_model)
        return 0;

    // The names still worth looking for: rows without the very same file.
    QHash<QString, QStringList> candidates;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (!isConfirmed(row))
            candidates.insert(QFileInfo(m_model->index(row, 0).data().toString()).fileName(),
                              QStringList());
    }
    // A row without a path yields an empty name, which no file on disk can have.
    candidates.remove(QString());
    if (candidates.isEmpty())
        return 0;

    // Links to folders are not followed, so a link back up the tree cannot
    // make the walk endless.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The lookup is case-sensitive, so Clip.MP4 does not answer for clip.mp4.
        auto match = candidates.find(it.fileName());
        if (match != candidates.end())
            match->append(path);
    }

    int found = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (isConfirmed(row))
            continue;
        QStringList paths =
            candidates.value(QFileInfo(m_model->index(row, 0).data().toString()).fileName());
        if (paths.isEmpty())
            continue;
        // Directory order is not defined; sorting makes the choice among equally named files the
        // same at each search.
        paths.sort();
        const QString recorded = m_model->index(row, 0).data(MltXmlChecker::HashRole).toString();
        QString chosen;
        QString chosenHash;
        // The first path is the fallback and a path with the recorded hash ends the loop. With
        // a/x.mov and b/x.mov, where only the second has that hash, chosen is first a/x.mov and
        // then b/x.mov.
        for (const QString& path : qAsConst(paths)) {
            const QString hash = Util::getFileHash(path);
            if (!recorded.isEmpty() && hash == recorded) {
                chosen = path;
                chosenHash = hash;
                break;
            }
            if (chosen.isEmpty()) {
                chosen = path;
                chosenHash = hash;
            }
        }
        // Another file of the same name does not take the place of a file
        // the user chose.
        const bool hasReplacement = !m_model->index(row, 1).data().toString().isEmpty();
        const bool sameFile = !recorded.isEmpty() && chosenHash == recorded;
        if (hasReplacement && !sameFile)
            continue;
        setReplacement(row, chosen, chosenHash);
        ++found;
    }
    LOG_INFO() << "found" << found << "missing files in" << folder;
    return found;
}

// Needs m_model to be set, which the callers check. The test for an empty recorded hash matters
// because two empty hashes would compare equal.
bool UnlinkedFilesDialog::isConfirmed(int row) const
{
    const QString recorded = m_model->index(row, 0).data(MltXmlChecker::HashRole).toString();
    const QModelIndex replacement = m_model->index(row, 1);
    return !recorded.isEmpty() && !replacement.data().toString().isEmpty()
           && replacement.data(MltXmlChecker::HashRole).toString() == recorded;
}

bool UnlinkedFilesDialog::setReplacement(int row, const QString& fileName, const QString& hash)
{
    const QModelIndex missing = m_model->index(row, 0);
    const QModelIndex replacement = m_model->index(row, 1);
    // A file that cannot be read has no hash and so is never the same file,
    // nor is any file of a project that recorded no hash.
    const QString recorded = missing.data(MltXmlChecker::HashRole).toString();
    const bool same = !hash.isEmpty() && hash == recorded;
    m_model->setData(missing, QIcon(QString::fromLatin1(same ? kCompleteIcon : kAttemptIcon)),
                     Qt::DecorationRole);
    m_model->setData(replacement, fileName, Qt::EditRole);
    m_model->setData(replacement, fileName, Qt::ToolTipRole);
    m_model->setData(replacement, hash, MltXmlChecker::HashRole);
    // The UTF-8 bytes are a temporary that lives until the end of this statement, so the pointer
    // is good for the call alone.
    create_security_bookmark(fileName.toUtf8().constData());
    return same;
}
