// The main window's exports of the timeline for other uses: a clip
// template and an edit decision list.
#include "mainwindow.h"

void MainWindow::onExportTemplate()
{
}

void MainWindow::loadTemplateInfo(Mlt::Producer*)
{
}

void MainWindow::on_actionExportEDL_triggered()
{
}
