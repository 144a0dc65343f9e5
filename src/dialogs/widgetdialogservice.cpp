/*
 * Answers dialog requests with Qt's own widgets and blocks until the user has closed them. Plain
 * warnings and errors go through the static QMessageBox functions, and other messages use a box
 * assembled here. File choosers are passed straight to QFileDialog, while text input is assembled
 * by hand like the message box.
 */
#include "widgetdialogservice.h"

#include "qmlapplication.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QPixmap>

QMessageBox::StandardButton WidgetDialogService::message(const MessageBoxRequest& request)
{
    // The static functions take no text interaction flags, so a warning whose text is to be
    // selectable is built further down instead.
    if ((request.icon == QMessageBox::Warning || request.icon == QMessageBox::Critical)
        && !request.selectableText) {
        const QString title = request.title.isEmpty() ? QCoreApplication::applicationName()
                                                      : request.title;
        return request.icon == QMessageBox::Warning
                   ? QMessageBox::warning(request.parent, title, request.text, request.buttons,
                                          request.defaultButton)
                   : QMessageBox::critical(request.parent, title, request.text, request.buttons,
                                           request.defaultButton);
    }
    QMessageBox box(request.icon, request.title.isEmpty() ? QCoreApplication::applicationName()
                                                          : request.title,
                    request.text, request.buttons, request.parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // A request without a standard icon shows the program's logo in its place.
    if (request.icon == QMessageBox::NoIcon)
        box.setIconPixmap(QPixmap(QStringLiteral(":/icons/orvanta-pro-logo-64.png")));
    if (!request.informativeText.isEmpty())
        box.setInformativeText(request.informativeText);
    if (request.selectableText)
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Modality has to be settled before exec() shows the window; changing it on a visible window
    // has no effect until it is hidden and shown again.
    box.setWindowModality(QmlApplication::dialogModality());
    // NoButton means the caller has no preference, and QMessageBox then picks a default itself.
    // The same holds for the escape button below.
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    if (request.escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(request.escapeButton);
    // The box holds standard buttons only, so the result of exec() is one of their values and the
    // cast is exact.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString WidgetDialogService::getOpenFileName(QWidget* parent, const QString& caption,
                                             const QString& folder, const QString& filter)
{
    // A cancelled chooser returns a null string, so callers test isEmpty().
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList WidgetDialogService::getOpenFileNames(QWidget* parent, const QString& caption,
                                                  const QString& folder, const QString& filter)
{
    // Cancelling gives an empty list; callers must check before they take the first entry.
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString WidgetDialogService::getSaveFileName(QWidget* parent, const QString& caption,
                                             const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

QString WidgetDialogService::getExistingDirectory(QWidget* parent, const QString& caption,
                                                  const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

QString WidgetDialogService::getText(QWidget* parent, const QString& title, const QString& label,
                                     const QString& text, bool* ok)
{
    // Built rather than QInputDialog::getText(), which offers no say over
    // the modality the program's dialogs share.
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setWindowModality(QmlApplication::dialogModality());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // A caller that does not need to know about cancelling may pass null.
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}
