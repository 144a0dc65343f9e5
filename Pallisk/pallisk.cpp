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
// while the dock builds itself gets the dock being built. A dock builds its
// sections when it is first shown: the window shows one dock at start, and
// the pictures of the others (hundreds of files) wait for a person to turn
// to them.
template<typename Dock, typename Make>
QDockWidget* createOnce(Dock*& instance, MainInterface* main, bool build, Make make)
{
    if (!main || instance)
        return instance;
    instance = make();
    if (build)
        instance->setupUiWhenShown();
    return instance;
}

// The sections are built anew on every hand-over, from the list the dock
// keeps: at once when the dock shows, else when it is next shown.
void setFiltersInfo(FilterDockWidget* dock, const QList<FilterInfo>& list)
{
    if (!dock)
        return;
    dock->setFiltersInfo(list);
    dock->setupUiWhenShown();
}

} // namespace

QDockWidget* Pallisk_CreateRecentDock(MainInterface* main)
{
    if (!main || g_recentDock)
        return g_recentDock;
    // Built at once: it is the page the window shows first, and files
    // opened before it shows join its classes.
    g_recentDock = new RecentDockWidget(main);
    g_recentDock->setupUi();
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
