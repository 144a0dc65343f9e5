/*
 * Records each request in lists and answers it from first-in, first-out queues that a test fills
 * beforehand. The four file dialogs share one queue through nextFiles(), so answers go out in the
 * order the dialogs open, whatever their kind. The constructor installs the object as the dialog
 * service and the destructor sets the instance to null, so it has to outlive the code that asks.
 */
#include "scripteddialogservice.h"

#include <QDialog>

ScriptedDialogService::ScriptedDialogService()
{
    DialogService::setInstance(this);
}

ScriptedDialogService::~ScriptedDialogService()
{
    DialogService::setInstance(nullptr);
}

void ScriptedDialogService::clear()
{
    m_buttons.clear();
    m_files.clear();
    m_messages.clear();
    m_fileCaptions.clear();
    m_fileFolders.clear();
    m_texts.clear();
    m_textTitles.clear();
    m_dialogScripts.clear();
    m_dialogs.clear();
}

QMessageBox::StandardButton ScriptedDialogService::message(const MessageBoxRequest& request)
{
    m_messages.append(request);
    if (!m_buttons.isEmpty())
        return m_buttons.dequeue();
    if (request.defaultButton != QMessageBox::NoButton)
        return request.defaultButton;
    if (request.escapeButton != QMessageBox::NoButton)
        return request.escapeButton;
    return QMessageBox::Ok;
}

QStringList ScriptedDialogService::nextFiles(const QString& caption, const QString& folder)
{
    m_fileCaptions.append(caption);
    m_fileFolders.append(folder);
    return m_files.isEmpty() ? QStringList() : m_files.dequeue();
}

QString ScriptedDialogService::getOpenFileName(QWidget*, const QString& caption,
                                               const QString& folder, const QString&)
{
    // value(0) turns an empty list into an empty string, the mark of a cancelled dialog.
    return nextFiles(caption, folder).value(0);
}

QStringList ScriptedDialogService::getOpenFileNames(QWidget*, const QString& caption,
                                                    const QString& folder, const QString&)
{
    return nextFiles(caption, folder);
}

QString ScriptedDialogService::getSaveFileName(QWidget*, const QString& caption,
                                               const QString& folder, const QString&)
{
    return nextFiles(caption, folder).value(0);
}

QString ScriptedDialogService::getExistingDirectory(QWidget*, const QString& caption,
                                                    const QString& folder)
{
    return nextFiles(caption, folder).value(0);
}

QString ScriptedDialogService::getText(QWidget*, const QString& title, const QString&,
                                       const QString&, bool* ok)
{
    m_textTitles.append(title);
    // Read before the dequeue below; ok is what tells a cancelled question from one confirmed with
    // empty text.
    const bool answered = !m_texts.isEmpty();
    if (ok)
        *ok = answered;
    return answered ? m_texts.dequeue() : QString();
}

int ScriptedDialogService::exec(QDialog& dialog)
{
    m_dialogs.append(QString::fromLatin1(dialog.metaObject()->className()));
    if (m_dialogScripts.isEmpty())
        pressOk(dialog);
    else
        m_dialogScripts.dequeue()(dialog);
    // No event loop runs here: a script that returns without ending a fresh dialog leaves the
    // result at 0, which is Rejected.
    return dialog.result();
}
