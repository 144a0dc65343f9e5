/*
 * Offers the video modes in a combo box whose item data is the name passed to the main window on
 * OK. The constructor fills the list before it selects the stored profile, because the selection
 * searches the items. m_settingUp silences the text-changed slot while code moves the selection,
 * and m_lastIndex is where the selection returns when no new mode is made.
 */
#include "videomodesettingsdialog.h"
#include "ui_videomodesettingsdialog.h"

#include "customprofiledialog.h"
#include "dialogservice.h"
#include "mainwindow.h"
#include "qmlapplication.h"
#include "tamselsettings.h"
#include "videomodes.h"

#include <logger.h>

#include <QFileInfo>

const char* const VideoModeSettingsDialog::kCustomData = "ov_custom";

const QMap<QString, QString>& VideoModeSettingsDialog::profileNameMap()
{
    // The lambda runs once, at the first call. QMap sorts by key, which puts the empty name first
    // whatever the order of the inserts.
    static const QMap<QString, QString> map = [] {
        QMap<QString, QString> modes;
        modes.insert(QString(), QStringLiteral("Automatic"));
        for (const VideoModes::Mode& mode : VideoModes::stock()) {
            if (mode.inDialog)
                modes.insert(QString::fromLatin1(mode.name), QString::fromLatin1(mode.title));
        }
        return modes;
    }();
    return map;
}

VideoModeSettingsDialog::VideoModeSettingsDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::VideoModeSettingsDialog)
{
    ui->setupUi(this);
    setUpVideoModeComboBox();
    setupCurrentProfileUI();
}

// Defined here because QScopedPointer needs the complete Ui type to delete it, and the header only
// declares that type.
VideoModeSettingsDialog::~VideoModeSettingsDialog() = default;

void VideoModeSettingsDialog::setUpVideoModeComboBox()
{
    // Adding the first item to an empty combo box already changes its current text, which would
    // run the slot.
    m_settingUp = true;
    const QMap<QString, QString>& modes = profileNameMap();
    for (auto it = modes.cbegin(); it != modes.cend(); ++it)
        ui->videoModeComboBox->addItem(it.value(), it.key());
    for (const QString& name : VideoModes::customNames())
        ui->videoModeComboBox->addItem(name, name);
    // Has to stay the last item: new modes are inserted at count() - 1, just before it.
    ui->videoModeComboBox->addItem(QStringLiteral("Custom"), QString::fromLatin1(kCustomData));
    m_settingUp = false;
}

void VideoModeSettingsDialog::setupCurrentProfileUI()
{
    const QString stored = TamselSettings::singleton().playerProfile();
    int index = -1;
    if (profileNameMap().contains(stored)) {
        // Stock modes show a title that differs from their name, so the stored name is turned into
        // its title before the search.
        index = ui->videoModeComboBox->findText(profileNameMap().value(stored));
    } else {
        index = ui->videoModeComboBox->findText(stored);
        // The menu stores a mode of the user's own by the path of its file.
        if (index < 0 && QFileInfo(stored).isAbsolute()
            && QFileInfo(stored).absolutePath() == QFileInfo(VideoModes::customFolder()).absoluteFilePath())
            index = ui->videoModeComboBox->findData(QFileInfo(stored).fileName());
    }
    m_settingUp = true;
    // Without a match the selection stays where it is, and m_lastIndex records that item.
    if (index >= 0)
        ui->videoModeComboBox->setCurrentIndex(index);
    m_lastIndex = ui->videoModeComboBox->currentIndex();
    m_settingUp = false;
}

void VideoModeSettingsDialog::on_videoModeComboBox_currentTextChanged(const QString& text)
{
    if (m_settingUp)
        return;
    QComboBox* combo = ui->videoModeComboBox;
    // Both text and data are compared, so a user's mode that happens to be called "Custom" is
    // treated as an ordinary mode.
    if (text != QLatin1String("Custom")
        || combo->currentData().toString() != QLatin1String(kCustomData)) {
        m_lastIndex = combo->currentIndex();
        return;
    }
    CustomProfileDialog dialog(this);
    dialog.setWindowModality(QmlApplication::dialogModality());
    const bool made = DialogService::instance().exec(dialog) == QDialog::Accepted
                      && !dialog.savedPath().isEmpty();
    m_settingUp = true;
    if (made) {
        const QString name = QFileInfo(dialog.savedPath()).fileName();
        // A name already in the list is selected again and not added twice. With "Custom" at index
        // 9 of 10 items, a new name takes index 9 and "Custom" moves to 10.
        int index = combo->findData(name);
        if (index < 0) {
            index = combo->count() - 1;
            combo->insertItem(index, name, name);
        }
        combo->setCurrentIndex(index);
    } else {
        // "Custom" names no mode: leaving it chosen would store it as one.
        combo->setCurrentIndex(m_lastIndex);
    }
    m_lastIndex = combo->currentIndex();
    m_settingUp = false;
}

void VideoModeSettingsDialog::on_buttonBox_accepted()
{
    const QString profile = ui->videoModeComboBox->currentData().toString();
    if (profile == QLatin1String(kCustomData))
        return;
    MainWindow::singleton().changeProfile(profile);
}

// Goes back to the stored profile, so that the same dialog shown again does not start from the
// abandoned choice.
void VideoModeSettingsDialog::on_buttonBox_rejected()
{
    setupCurrentProfileUI();
}
