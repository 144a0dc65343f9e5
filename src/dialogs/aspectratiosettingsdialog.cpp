/*
 * Offers project shapes in a combo box whose items carry a video mode name as their data. The
 * constructor fills the list and selects the stored player profile; profileName() reads the data
 * of the current item. OK writes that mode to the settings and sets it on the main window, unless
 * the caller turned this off with setApplyOnAccept().
 */
#include "aspectratiosettingsdialog.h"
#include "ui_aspectratiosettingsdialog.h"

#include "mainwindow.h"
#include "tamselsettings.h"
#include "videomodes.h"

#include <QFileInfo>
#include <QKeyEvent>

AspectRatioSettingsDialog::AspectRatioSettingsDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::AspectRatioSettingsDialog)
{
    ui->setupUi(this);
    // With CustomizeWindowHint only the hints named here apply, so the title bar is asked for
    // without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    addItemsToAspectRationComboBox();
    // Looks the stored mode up among the items, so they must have been added before.
    setDefaultItemOfAspectRationComboBox();
}

AspectRatioSettingsDialog::~AspectRatioSettingsDialog() = default;

void AspectRatioSettingsDialog::addItemsToAspectRationComboBox()
{
    QComboBox* combo = ui->aspectRationComboBox;
    combo->addItem(tr("16:9(Landscape)"), QStringLiteral("atsc_720p_24"));
    combo->addItem(tr("9:16(Portrait)"), QStringLiteral("atsc_1280X720_24_9_16"));
    combo->addItem(tr("4:3(Classic)"), QStringLiteral("dv_pal"));
    combo->addItem(tr("3:4(E-store)"), QStringLiteral("atsc_750X1000_24_3_4"));
    combo->addItem(tr("1:1(Square)"), QStringLiteral("atsc_800X800_24_1_1"));
}

void AspectRatioSettingsDialog::setDefaultItemOfAspectRationComboBox()
{
    QComboBox* combo = ui->aspectRationComboBox;
    const QString stored = TamselSettings::singleton().playerProfile();
    int index = combo->findData(stored);
    // A stored mode that does not resolve is not added; index stays -1 and the first item,
    // landscape, is selected below.
    if (index < 0 && !VideoModes::resolve(stored).isEmpty()) {
        // A mode the user chose in the settings is offered too, and chosen:
        // confirming the question at start keeps it instead of putting one
        // of the five in its place.
        QString title = VideoModes::stockTitle(stored);
        if (title.isEmpty())
            title = QFileInfo(stored).fileName();
        combo->addItem(title, stored);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(qMax(0, index));
}

QString AspectRatioSettingsDialog::profileName() const
{
    return ui->aspectRationComboBox->currentData().toString();
}

void AspectRatioSettingsDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Escape with reject().
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// Connected through its name by setupUi(), so the name must stay in step with the button box's
// object name.
void AspectRatioSettingsDialog::on_buttonBox_accepted()
{
    if (!m_applyOnAccept)
        return;
    TamselSettings::singleton().setPlayerProfile(profileName());
    MainWindow::singleton().setProfile(profileName());
}
