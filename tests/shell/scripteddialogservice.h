#ifndef SCRIPTEDDIALOGSERVICE_H
#define SCRIPTEDDIALOGSERVICE_H

#include "dialogservice.h"

#include <QList>
#include <QQueue>

// A dialog service for tests: every box and file dialog is recorded and
// answered from a script instead of waiting for a person. Installs itself
// while it lives.
//
// A box without a scripted answer gets its default button (else its escape
// button, else Ok); a file dialog without one is cancelled.
class ScriptedDialogService : public DialogService
{
public:
    ScriptedDialogService();
    ~ScriptedDialogService() override;

    void answerNextMessage(QMessageBox::StandardButton button) { m_buttons.enqueue(button); }
    void answerNextFileDialog(const QStringList& files) { m_files.enqueue(files); }

    QList<MessageBoxRequest> messages() const { return m_messages; }
    QStringList fileDialogCaptions() const { return m_fileCaptions; }
    // The folder (or proposed file) each file dialog started from.
    QStringList fileDialogFolders() const { return m_fileFolders; }
    void clear();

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
    QStringList nextFiles(const QString& caption, const QString& folder);

    QQueue<QMessageBox::StandardButton> m_buttons;
    QQueue<QStringList> m_files;
    QList<MessageBoxRequest> m_messages;
    QStringList m_fileCaptions;
    QStringList m_fileFolders;
};

#endif // SCRIPTEDDIALOGSERVICE_H
