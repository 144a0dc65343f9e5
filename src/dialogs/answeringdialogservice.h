#ifndef ANSWERINGDIALOGSERVICE_H
#define ANSWERINGDIALOGSERVICE_H

#include "dialogservice.h"

#include <QList>
#include <QStringList>

// Answers the program's questions from fixed lists instead of a person, for
// runs of the whole program under test (see TestHooks). Every question and
// its answer go to the log, so a test can read what was asked.
//
// Boxes take the next answer, else their default button (else the escape
// button, else Ok); file dialogs take the next file, else are cancelled.
class AnsweringDialogService : public DialogService
{
public:
    AnsweringDialogService(const QList<QMessageBox::StandardButton>& answers,
                           const QStringList& files);

    // The button a name such as "Yes" or "Discard" stands for; NoButton for
    // an unknown name.
    static QMessageBox::StandardButton buttonNamed(const QString& name);

    QMessageBox::StandardButton message(const MessageBoxRequest& request) override;
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) override;
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
    QString getExistingDirectory(QWidget* parent, const QString& caption,
                                 const QString& folder) override;

private:
    QString nextFile(const QString& caption);

    QList<QMessageBox::StandardButton> m_answers;
    QStringList m_files;
};

#endif // ANSWERINGDIALOGSERVICE_H
