/*
 * Brings the window up in a fixed order: display factory before the window singleton, timeline
 * view before show(), model and untitled project after exposure.
 */
#include "shownmainwindow.h"

#include "glwidget.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "timelinedock.h"
#include "treepaths.h"

#include <QUrl>
#include <QtTest/QtTest>

MainWindow* startShownMainWindow()
{
    Mlt::Controller::setFactory(&Mlt::GLWidget::create);
    MainWindow* window = &MainWindow::singleton();
    window->setAutosaveInterval(3600 * 1000);
    // Thumbnails and waveforms read the media too.
    window->timelineDock()->setQmlSource(
        QUrl::fromLocalFile(OrvantaTest::inBuildTree(ORVANTA_TIMELINE_QML)));
    window->timelineDock()->load(true);
    window->resize(1200, 800);
    window->show();
    // Returning here leaves the window shown, but without the multitrack model and the project.
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    window->createMultitrackModelIfNeeded();
    window->open(MainWindow::untitledFileName());
    return window;
}
