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
// button, else Ok); file dialogs take the next file, else are cancelled; text
// questions are cancelled; the program's own dialogs are filled in from their
// answer, if any, and confirmed.
class AnsweringDialogService : public DialogService
{
public:
    // dialogs: answers for the program's own dialogs, each
    // "<class>:<widget>=<value>&<widget>=<value>", taken in order by the
    // next dialog of that class.
    AnsweringDialogService(const QList<QMessageBox::StandardButton>& answers,
                           const QStringList& files, const QStringList& dialogs = QStringList());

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
    QString getText(QWidget* parent, const QString& title, const QString& label,
                    const QString& text, bool* ok) override;
    // The program's own dialogs are confirmed as they open.
    int exec(QDialog& dialog) override;

private:
    QString nextFile(const QString& caption);
    static void fillIn(QDialog& dialog, const QString& fields);

    QList<QMessageBox::StandardButton> m_answers;
    QStringList m_files;
    QStringList m_dialogs;
};

#endif // ANSWERINGDIALOGSERVICE_H
