#include "pallisk.h"

#include "audiodockwidget.h"
#include "filterdockwidget.h"
#include "recentdockwidget.h"
#include "stickerdockwidget.h"
#include "textdockwidget.h"

#include <QDialog>

namespace {

// One dock of each kind per process; the library never deletes them.
TextDockWidget* g_textDock = nullptr;
StickerDockWidget* g_stickerDock = nullptr;
FilterDockWidget* g_videoFilterDock = nullptr;
FilterDockWidget* g_audioFilterDock = nullptr;
RecentDockWidget* g_recentDock = nullptr;
AudioDockWidget* g_audioDock = nullptr;

// The pointer is stored before the content is built, so a factory call made
// while the dock builds itself gets the dock being built.
template<typename Dock, typename Make>
QDockWidget* createOnce(Dock*& instance, MainInterface* main, bool build, Make make)
{
    if (!main || instance)
        return instance;
    instance = make();
    if (build)
        instance->setupUi();
    return instance;
}

// The sections are built on every hand-over, from the list the dock keeps.
void setFiltersInfo(FilterDockWidget* dock, const QList<FilterInfo>& list)
{
    if (!dock)
        return;
    dock->setFiltersInfo(list);
    dock->setupUi();
}

} // namespace

QDockWidget* Pallisk_CreateRecentDock(MainInterface* main)
{
    if (!main || g_recentDock)
        return g_recentDock;
    createOnce(g_recentDock, main, true, [main] { return new RecentDockWidget(main); });
    // The classes' lists take their filtering proxies once they exist.
    g_recentDock->setProxyModel();
    return g_recentDock;
}

QDockWidget* Pallisk_CreateVideoFilterDock(MainInterface* main)
{
    return createOnce(g_videoFilterDock, main, false, [main] {
        return new FilterDockWidget(FilterDockWidget::VideoFilter, main);
    });
}

QDockWidget* Pallisk_CreateAudioFilterDock(MainInterface* main)
{
    return createOnce(g_audioFilterDock, main, false, [main] {
        return new FilterDockWidget(FilterDockWidget::AudioFilter, main);
    });
}

QDockWidget* Pallisk_CreateTextDock(MainInterface* main)
{
    return createOnce(g_textDock, main, true, [main] { return new TextDockWidget(main); });
}

QDockWidget* Pallisk_CreateStickerDock(MainInterface* main)
{
    return createOnce(g_stickerDock, main, true, [main] { return new StickerDockWidget(main); });
}

QDockWidget* Pallisk_CreateAudioDock(MainInterface* main)
{
    return createOnce(g_audioDock, main, true, [main] { return new AudioDockWidget(main); });
}

void Pallisk_SetVideoFiltersInfo(QList<FilterInfo> list)
{
    setFiltersInfo(g_videoFilterDock, list);
}

void Pallisk_SetAudioFiltersInfo(QList<FilterInfo> list)
{
    setFiltersInfo(g_audioFilterDock, list);
}

void Pallisk_AddFileToRecentDock(const QString& path)
{
    if (g_recentDock)
        g_recentDock->add(path);
}

namespace {

PalliskDialogRunner g_dialogRunner = nullptr;

} // namespace

void Pallisk_SetDialogRunner(PalliskDialogRunner runner)
{
    g_dialogRunner = runner;
}

int Pallisk_RunDialog(QDialog& dialog)
{
    return g_dialogRunner ? g_dialogRunner(dialog) : dialog.exec();
}
