/*
 * Declares the service implementation that shows real widgets; callers reach it through the
 * DialogService interface, so each method here overrides one of that class.
 */
#ifndef WIDGETDIALOGSERVICE_H
#define WIDGETDIALOGSERVICE_H

#include "dialogservice.h"

// The dialogs a person sees: QMessageBox, QFileDialog and QInputDialog.
class WidgetDialogService : public DialogService
{
public:
    QMessageBox::StandardButton message(const MessageBoxRequest& request) override;
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) override;
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
    QString getExistingDirectory(QWidget* parent, const QString& caption,
                                 const QString& folder) override;
    // An accepted empty text and a cancelled dialog both return an empty string; ok is what tells
    // them apart.
    QString getText(QWidget* parent, const QString& title, const QString& label,
                    const QString& text, bool* ok) override;
};

#endif // WIDGETDIALOGSERVICE_H
