#include "dialogservice.h"

#include "widgetdialogservice.h"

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
    g_installed = service;
}
