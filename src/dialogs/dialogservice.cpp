/*
 * Keeps the installed service in one pointer and falls back to the widget service, created at its
 * first use. warning() builds its request and sends it through instance(), so an installed service
 * receives these notices too.
 */
#include "dialogservice.h"

#include "widgetdialogservice.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {

DialogService* g_installed = nullptr;

} // namespace

DialogService::~DialogService() = default;

DialogService& DialogService::instance()
{
    if (g_installed)
        return *g_installed;
    static WidgetDialogService widgets;
    return widgets;
}

void DialogService::setInstance(DialogService* service)
{
    // Only the pointer is kept: the service must outlive its use here or be replaced before it is
    // destroyed.
    g_installed = service;
}

int DialogService::exec(QDialog& dialog)
{
    return dialog.exec();
}

void DialogService::pressOk(QDialog& dialog)
{
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
            // A disabled button ignores the click, and the dialog then stays unconfirmed.
            ok->click();
            return;
        }
    }
    dialog.accept();
}

void DialogService::warning(QWidget* parent, const QString& text, const QString& informativeText)
{
    MessageBoxRequest request;
    request.parent = parent;
    request.icon = QMessageBox::Warning;
    request.text = text;
    request.informativeText = informativeText;
    instance().message(request);
}
