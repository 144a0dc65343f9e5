#ifndef UNLINKEDFILESDIALOG_H
#define UNLINKEDFILESDIALOG_H

#include <QDialog>

class QModelIndex;
class QStandardItemModel;

namespace Ui {
class UnlinkedFilesDialog;
}

// Lists the media files of a project that no longer exist and lets the user
// choose a replacement for each: by double-clicking a row, or by searching
// a folder for files of the same names. The dialog edits the checker's model
// in place; a replacement whose file hash equals the one recorded in the
// project is marked as the very same file.
class UnlinkedFilesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UnlinkedFilesDialog(QWidget* parent = nullptr);
    ~UnlinkedFilesDialog() override;

    // Shows the model (not owned) with the headers "Missing" and
    // "Replacement".
    void setModel(QStandardItemModel& model);

    // Looks in the folder and its subfolders for files named like the
    // missing ones and makes them the replacements: a file with the
    // recorded hash wins over any choice made before, any other file of the
    // name only fills a row without a replacement. Returns the number of
    // rows that got a replacement.
    int searchFolder(const QString& folder);

private slots:
    void on_tableView_doubleClicked(const QModelIndex& index);
    void on_searchFolderButton_clicked();

private:
    // Puts the file into the row as its replacement; true when its hash is
    // the one recorded for the missing file.
    bool setReplacement(int row, const QString& fileName, const QString& hash);
    bool isConfirmed(int row) const;

    Ui::UnlinkedFilesDialog* ui;
    QStandardItemModel* m_model;
};

#endif // UNLINKEDFILESDIALOG_H
