// The main window's Help menu: the product's pages, the about box, the
// application log and the version check's answer.
#include "mainwindow.h"

#include <QNetworkReply>

void MainWindow::on_actionAbout_Wexo_triggered() {}
void MainWindow::on_actionFAQ_triggered() {}
void MainWindow::on_actionForum_triggered() {}
void MainWindow::on_actionFacebook_triggered() {}
void MainWindow::on_actionHomePage_triggered() {}
void MainWindow::on_actionTutorials_triggered() {}
void MainWindow::on_actionTutorial_triggered() {}
void MainWindow::on_actionStoreVideoConverter_triggered() {}
void MainWindow::on_actionStoreScreenRecorder_triggered() {}
void MainWindow::onEmail_triggered() {}
void MainWindow::onHelpButtonTriggered() {}
void MainWindow::on_actionApplicationLog_triggered() {}
void MainWindow::onUpgradeCheckFinished(QNetworkReply*) {}
void MainWindow::onUpgradeTriggered() {}
void MainWindow::on_actionSystemTheme_triggered() {}
void MainWindow::on_actionFusionDark_triggered() {}
void MainWindow::on_actionFusionLight_triggered() {}
