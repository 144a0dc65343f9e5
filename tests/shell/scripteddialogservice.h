#ifndef SCRIPTEDDIALOGSERVICE_H
#define SCRIPTEDDIALOGSERVICE_H

#include "dialogservice.h"

#include <QList>
#include <QQueue>

#include <functional>

// A dialog service for tests: every box and file dialog is recorded and
// answered from a script instead of waiting for a person. Installs itself
// while it lives.
//
// A box without a scripted answer gets its default button (else its escape
// button, else Ok); a file dialog or a text question without one is
// cancelled; one of the program's own dialogs without a script is confirmed
// as it opens.
class ScriptedDialogService : public DialogService
{
public:
    ScriptedDialogService();
    ~ScriptedDialogService() override;

    void answerNextMessage(QMessageBox::StandardButton button) { m_buttons.enqueue(button); }
    void answerNextFileDialog(const QStringList& files) { m_files.enqueue(files); }
    // The next text question is confirmed with this text.
    void answerNextText(const QString& text) { m_texts.enqueue(text); }
    // The script of the next dialog the program runs: it fills the dialog
    // in and ends it (pressOk, a button's click, reject()).
    using DialogScript = std::function<void(QDialog&)>;
    void answerNextDialog(const DialogScript& script) { m_dialogScripts.enqueue(script); }
    // The class names of the dialogs run so far, in order.
    QStringList dialogs() const { return m_dialogs; }

    QList<MessageBoxRequest> messages() const { return m_messages; }
    QStringList fileDialogCaptions() const { return m_fileCaptions; }
    // The folder (or proposed file) each file dialog started from.
    QStringList fileDialogFolders() const { return m_fileFolders; }
    QStringList textDialogTitles() const { return m_textTitles; }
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
    QString getText(QWidget* parent, const QString& title, const QString& label,
                    const QString& text, bool* ok) override;
    int exec(QDialog& dialog) override;

private:
    QStringList nextFiles(const QString& caption, const QString& folder);

    QQueue<QMessageBox::StandardButton> m_buttons;
    QQueue<QStringList> m_files;
    QList<MessageBoxRequest> m_messages;
    QStringList m_fileCaptions;
    QStringList m_fileFolders;
    QQueue<QString> m_texts;
    QStringList m_textTitles;
    QQueue<DialogScript> m_dialogScripts;
    QStringList m_dialogs;
};

#endif // SCRIPTEDDIALOGSERVICE_H
