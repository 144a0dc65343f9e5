// The main window's Settings menu: preview options, the external monitor,
// the language and the video mode, with the restart some of them need.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "aspectratiosettingsdialog.h"
#include "customprofiledialog.h"
#include "dialogservice.h"
#include "enginecriticalsection.h"
#include "logger.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "player.h"
#include "qmlapplication.h"
#include "startup.h"
#include "tamselsettings.h"
#include "timelinedock.h"
#include "videomodes.h"
#include "videomodesettingsdialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QScreen>
#include <QScrollArea>
#include <QUrl>

#ifndef ORVANTA_LANGUAGES
// Fallback for a build that defines no list, so the language menu still has one entry. A build
// supplies codes separated by commas, without spaces, since shippedLanguages() does not trim them.
#define ORVANTA_LANGUAGES "en"
#endif

namespace {

// The languages the program ships translations for, English first.
QStringList shippedLanguages()
{
    // A list such as "fr,en,,de" gives fr, en, de: the empty part is dropped. English is then
    // taken out, the rest sorted to de, fr, and English put back in front, giving en, de, fr.
    // English is therefore offered once, whether the list names it or not.
    QStringList codes = QString::fromLatin1(ORVANTA_LANGUAGES).split(QLatin1Char(','),
                                                                     Qt::SkipEmptyParts);
    codes.removeAll(QStringLiteral("en"));
    codes.sort();
    codes.prepend(QStringLiteral("en"));
    return codes;
}

// Tells the screen entries of the external monitor menu from the others. Screen data is an integer
// and parses as "0" or "1", while the empty text of None and a text such as "decklink:0" do not.
bool isScreenNumber(const QVariant& data)
{
    bool ok = false;
    data.toString().toInt(&ok);
    return ok;
}

} // namespace

// Builds the groups and the entries that depend on the machine. The order matters:
// setupVideoModeMenu() creates m_profileGroup and addDeckLinkOutputs() fills m_externalGroup and
// perhaps m_keyerGroup, and all of these are used further down.
void MainWindow::setupSettingsMenu()
{
    LOG_DEBUG() << "begin";
    TamselSettings& settings = TamselSettings::singleton();

    // An action group is exclusive by default, so choosing one method unchecks the others.
    auto deinterlacers = new QActionGroup(this);
    for (QAction* action :
         {ui->actionOneField, ui->actionLinearBlend, ui->actionYadifTemporal, ui->actionYadifSpatial})
        deinterlacers->addAction(action);
    auto interpolations = new QActionGroup(this);
    for (QAction* action : {ui->actionNearest, ui->actionBilinear, ui->actionBicubic, ui->actionHyper})
        interpolations->addAction(action);

    // The gamma choice exists only with GPU processing. Without it the menu is deleted and its
    // pointer cleared, so later code must test ui->menuGamma before using it.
    if (settings.playerGPU()) {
        auto gamma = new QActionGroup(this);
        gamma->addAction(ui->actionGammaRec709);
        gamma->addAction(ui->actionGammaSRGB);
    } else {
        delete ui->menuGamma;
        ui->menuGamma = nullptr;
    }

    setupVideoModeMenu();

    m_externalGroup = new QActionGroup(this);
    // Empty data stands for no external monitor; onExternalTriggered() and the setting use the
    // same empty text.
    ui->actionExternalNone->setData(QString());
    m_externalGroup->addAction(ui->actionExternalNone);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() > 1) {
        // The index in QGuiApplication::screens() is both the label and the data, counted from 0,
        // so two screens give "Screen 0" and "Screen 1". With a single screen there is nowhere
        // else to send the video, and no entry is made.
        for (int i = 0; i < screens.size(); ++i) {
            auto action = new QAction(tr("Screen %1").arg(i), this);
            action->setCheckable(true);
            action->setData(i);
            m_externalGroup->addAction(action);
        }
    }
    addDeckLinkOutputs();

    // None is in the group from the start, so fewer than two actions means that neither a second
    // screen nor a device was found. The group itself outlives the deleted menu and can still be
    // used.
    if (m_externalGroup->actions().size() < 2) {
        delete ui->menuExternal;
        ui->menuExternal = nullptr;
    } else {
        ui->menuExternal->addActions(m_externalGroup->actions());
        if (m_keyerGroup) {
            m_keyerMenu = ui->menuExternal->addMenu(tr("DeckLink Keyer"));
            m_keyerMenu->addActions(m_keyerGroup->actions());
            // The keyer applies to DeckLink outputs only; onExternalTriggered() enables this menu
            // when such an output is chosen.
            m_keyerMenu->setDisabled(true);
            connect(m_keyerGroup, &QActionGroup::triggered, this, &MainWindow::onKeyerTriggered);
        }
    }
    connect(m_externalGroup, &QActionGroup::triggered, this, &MainWindow::onExternalTriggered);
    connect(m_profileGroup, &QActionGroup::triggered, this, &MainWindow::onProfileTriggered);

    m_languageGroup = new QActionGroup(this);
    const QString language = settings.language();
    bool languageChecked = false;
    for (const QString& code : shippedLanguages()) {
        auto action = new QAction(QLocale::languageToString(QLocale(code).language()), this);
        action->setCheckable(true);
        action->setData(code);
        m_languageGroup->addAction(action);
        ui->menuLanguage->addAction(action);
        // The prefix test lets a stored "pt" check an entry "pt_BR". The first match wins. The
        // test for an empty setting is needed because every text starts with the empty one, which
        // would check English when no language is stored.
        if (!languageChecked && !language.isEmpty() && code.startsWith(language)) {
            action->setChecked(true);
            languageChecked = true;
        }
    }
    connect(m_languageGroup, &QActionGroup::triggered, this, &MainWindow::onLanguageTriggered);

    setupThemeMenu();

    // The Display Method choices are not offered: the preview always draws
    // with OpenGL here, and there is no DirectX on this platform.
    delete ui->menuDrawingMethod;
    ui->menuDrawingMethod = nullptr;
    // Hidden rather than deleted: the custom mode submenu hangs from this menu, and the actions in
    // m_profileGroup still record which mode is in use.
    ui->menuProfile->menuAction()->setVisible(false);
    LOG_DEBUG() << "end";
}

// Asks MLT's decklink consumer which devices are present and adds an entry for each one that has a
// name. The consumer and its profile are local and serve only for this query. Where MLT cannot
// create the consumer, nothing is added and m_keyerGroup is not created.
void MainWindow::addDeckLinkOutputs()
{
    Mlt::Profile profile;
    Mlt::Consumer decklink(profile, "decklink:");
    if (!decklink.is_valid())
        return;
    // Setting this property makes the consumer fill in "devices" and the "device.N" names, so it
    // has to come before they are read.
    decklink.set("list_devices", 1);
    const int devices = decklink.get_int("devices");
    for (int i = 0; i < devices; ++i) {
        const QString name = QString::fromUtf8(decklink.get(QStringLiteral("device.%1").arg(i).toLatin1().constData()));
        if (name.isEmpty())
            continue;
        auto action = new QAction(name, this);
        action->setCheckable(true);
        // The data keeps the device's own index even when a nameless device before it was skipped:
        // if device 0 has no name, the first entry still carries "decklink:1". The text is later
        // used as the mlt_service of the video widget.
        action->setData(QStringLiteral("decklink:%1").arg(i));
        m_externalGroup->addAction(action);
        // The keyer choices are shared by all devices, so they are made once, with the first named
        // device. Their data is the mode number: 0 for Off, 1 for Internal, 2 for External.
        if (!m_keyerGroup) {
            m_keyerGroup = new QActionGroup(this);
            const char* const keyers[] = {QT_TR_NOOP("Off"), QT_TR_NOOP("Internal"),
                                          QT_TR_NOOP("External")};
            for (int mode = 0; mode < 3; ++mode) {
                auto keyer = new QAction(tr(keyers[mode]), this);
                keyer->setCheckable(true);
                keyer->setData(mode);
                m_keyerGroup->addAction(keyer);
            }
        }
    }
}

// Makes a checkable mode entry whose data is the text that goes into the settings when it is
// chosen: a stock mode's name or a custom mode's path. The action joins the group but no menu;
// placing it is left to the caller.
QAction* MainWindow::addProfile(QActionGroup* group, const QString& title, const QString& profile)
{
    auto action = new QAction(title, this);
    action->setCheckable(true);
    action->setData(profile);
    group->addAction(action);
    return action;
}

void MainWindow::setupVideoModeMenu()
{
    m_profileGroup = new QActionGroup(this);
    ui->actionProfileAutomatic->setData(QString());
    // Automatic has to stay first in the group: onExternalTriggered() finds it by position when it
    // disables it for a device.
    m_profileGroup->addAction(ui->actionProfileAutomatic);
    QMenu* nonBroadcast = nullptr;
    for (const VideoModes::Mode& mode : VideoModes::stock()) {
        const QString title = mode.translatedTitle ? tr(mode.title) : QString::fromLatin1(mode.title);
        QAction* action = addProfile(m_profileGroup, title, QString::fromLatin1(mode.name));
        if (!mode.nonBroadcast) {
            ui->menuProfile->addAction(action);
            continue;
        }
        // The submenu is made when the first non-broadcast mode turns up, so it sits at that
        // mode's place in the list and never appears empty.
        if (!nonBroadcast)
            nonBroadcast = ui->menuProfile->addMenu(tr("Non-Broadcast"));
        nonBroadcast->addAction(action);
    }
    m_customProfileMenu = ui->menuProfile->addMenu(tr("Custom"));
    m_customProfileMenu->addAction(ui->actionAddCustomProfile);
    const QStringList custom = VideoModes::customNames();
    if (!custom.isEmpty())
        m_customProfileMenu->addSeparator();
    for (const QString& name : custom)
        m_customProfileMenu->addAction(addProfile(m_profileGroup, name, VideoModes::customPath(name)));
}

// Restarting.

bool MainWindow::askToRestart(const QString& question)
{
    // Enter accepts the restart, while dismissing the question counts as No, so only an explicit
    // Yes returns true.
    MessageBoxRequest request;
    request.parent = this;
    request.text = question;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    request.escapeButton = QMessageBox::No;
    return DialogService::instance().message(request) == QMessageBox::Yes;
}

void MainWindow::restartProgram()
{
    // Set before the windows close, because the close handling runs inside closeAllWindows() and
    // must already find the restart code.
    m_exitCode = kRestartExitCode;
    QApplication::closeAllWindows();
}

// Playback options.

void MainWindow::on_actionRealtime_triggered(bool checked)
{
    TamselSettings::singleton().setPlayerRealtime(checked);
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // With GPU processing the player is paused before the consumer is restarted. Without a
    // consumer there is nothing to restart, and storing the setting is enough.
    if (TamselSettings::singleton().playerGPU())
        engine->pause();
    if (engine->consumer())
        engine->restart();
}

void MainWindow::on_actionProgressive_triggered(bool checked)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    engine->videoWidget()->setProperty("progressive", checked);
    if (TamselSettings::singleton().playerGPU())
        engine->pause();
    if (engine->consumer()) {
        // The profile must change before the restart, so that the consumer comes up with the new
        // scan mode.
        engine->profile().set_progressive(checked);
        engine->restart();
    }
    TamselSettings::singleton().setPlayerProgressive(checked);
}

// Shared by the four deinterlacer actions. A checked action passes the method to the video widget
// and to the running consumer, which takes it without a restart; the setting is stored in either
// case.
void MainWindow::changeDeinterlacer(bool checked, const char* method)
{
    if (checked) {
        Mlt::Controller* engine = Mlt::Controller::singleton();
        engine->videoWidget()->setProperty("deinterlace_method", QString::fromLatin1(method));
        engine->changeConsumerProperty("deinterlace_method", method);
        // MLT 7's consumers read the deinterlacer under this name.
        engine->changeConsumerProperty("deinterlacer", method);
    }
    TamselSettings::singleton().setPlayerDeinterlacer(QString::fromLatin1(method));
}

// Works as changeDeinterlacer() does, but the scaler has a single property name, "rescale".
void MainWindow::changeInterpolation(bool checked, const char* method)
{
    if (checked) {
        Mlt::Controller* engine = Mlt::Controller::singleton();
        engine->videoWidget()->setProperty("rescale", QString::fromLatin1(method));
        engine->changeConsumerProperty("rescale", method);
    }
    TamselSettings::singleton().setPlayerInterpolation(QString::fromLatin1(method));
}

void MainWindow::on_actionOneField_triggered(bool checked)
{
    changeDeinterlacer(checked, "onefield");
}

void MainWindow::on_actionLinearBlend_triggered(bool checked)
{
    changeDeinterlacer(checked, "linearblend");
}

void MainWindow::on_actionYadifTemporal_triggered(bool checked)
{
    changeDeinterlacer(checked, "yadif-nospatial");
}

void MainWindow::on_actionYadifSpatial_triggered(bool checked)
{
    changeDeinterlacer(checked, "yadif");
}

void MainWindow::on_actionNearest_triggered(bool checked)
{
    changeInterpolation(checked, "nearest");
}

void MainWindow::on_actionBilinear_triggered(bool checked)
{
    changeInterpolation(checked, "bilinear");
}

void MainWindow::on_actionBicubic_triggered(bool checked)
{
    changeInterpolation(checked, "bicubic");
}

void MainWindow::on_actionHyper_triggered(bool checked)
{
    changeInterpolation(checked, "hyper");
}

// The flag is not needed: in an exclusive group a triggered action ends up checked. The same holds
// for the Rec. 709 action.
void MainWindow::on_actionGammaSRGB_triggered(bool)
{
    TamselSettings::singleton().setPlayerGamma(QStringLiteral("iec61966_2_1"));
    Mlt::Controller::singleton()->restart();
    Mlt::Controller::singleton()->refreshConsumer(false);
}

void MainWindow::on_actionGammaRec709_triggered(bool)
{
    TamselSettings::singleton().setPlayerGamma(QStringLiteral("bt709"));
    Mlt::Controller::singleton()->restart();
    Mlt::Controller::singleton()->refreshConsumer(false);
}

void MainWindow::on_actionGPU_triggered(bool checked)
{
    // Stored first: a No still changes the mode at the next start.
    TamselSettings::singleton().setPlayerGPU(checked);
    if (askToRestart(tr("You must restart Orvanta to switch using GPU processing.\n"
                        "Do you want to restart now?")))
        restartProgram();
}

// Clearing the setting keeps the next start from asking for GPU processing again.
void MainWindow::onGpuNotSupported()
{
    TamselSettings::singleton().setPlayerGPU(false);
    if (ui->actionGPU) {
        // Unchecking from code emits toggled, not triggered, so on_actionGPU_triggered() does not
        // run and no restart question appears.
        ui->actionGPU->setChecked(false);
        ui->actionGPU->setDisabled(true);
    }
    LOG_WARNING() << "";
    MessageBoxRequest request;
    request.parent = this;
    request.icon = QMessageBox::Critical;
    request.text = tr("GPU Processing is not supported");
    DialogService::instance().message(request);
}

void MainWindow::on_actionJack_triggered(bool checked)
{
    // Stored on the assumption that the connection works; if enableJack() fails, both the setting
    // and the check mark are taken back before the message is shown.
    TamselSettings::singleton().setPlayerJACK(checked);
    if (Mlt::Controller::singleton()->enableJack(checked))
        return;
    if (ui->actionJack)
        ui->actionJack->setChecked(false);
    TamselSettings::singleton().setPlayerJACK(false);
    MessageBoxRequest request;
    request.parent = this;
    request.icon = QMessageBox::Warning;
    request.text = tr("Failed to connect to JACK.\nPlease verify that JACK is installed and running.");
    DialogService::instance().message(request);
}

void MainWindow::on_actionScrubAudio_triggered(bool checked)
{
    TamselSettings::singleton().setPlayerScrubAudio(checked);
}

// The external monitor.

void MainWindow::onExternalTriggered(QAction* action)
{
    LOG_DEBUG() << action->data().toString();
    TamselSettings& settings = TamselSettings::singleton();
    Mlt::Controller* engine = Mlt::Controller::singleton();
    QObject* video = engine->videoWidget();
    const QString data = action->data().toString();
    // The data has three forms: empty for None, a number for a screen, anything else for a device.
    // This flag ends up true for a device only, as the screen branch below clears it.
    bool external = !data.isEmpty();
    settings.setPlayerExternal(data);

    bool ok = false;
    const int screen = data.toInt(&ok);
    if (ok) {
        m_player->moveVideoToScreen(screen);
        // A screen shows the player's own video widget moved there, so any device service left
        // from an earlier choice is cleared. The same is done for None.
        video->setProperty("mlt_service", QVariant());
        external = false;
    } else if (data.isEmpty()) {
        m_player->moveVideoToScreen(-2);
        video->setProperty("mlt_service", QVariant());
    } else {
        video->setProperty("mlt_service", data);
    }

    // With "decklink:0" chosen while the stored mode is empty, meaning automatic, the mode becomes
    // atsc_720p_50 in the settings, the engine and the menu. With a mode already stored, or for
    // None and screens, the mode stays and only the consumer is told of the change.
    if (external && settings.playerProfile().isEmpty()) {
        // A device shows a fixed video mode, never the automatic one.
        const QString mode = QStringLiteral("atsc_720p_50");
        settings.setPlayerProfile(mode);
        setProfile(mode);
        engine->restart();
        if (QAction* entry = actionWithData(m_profileGroup, mode))
            entry->setChecked(true);
    } else {
        engine->consumerChanged();
    }

    // The first action is Automatic, which is blocked while a device is in use, as is the
    // progressive switch.
    if (m_profileGroup && !m_profileGroup->actions().isEmpty())
        m_profileGroup->actions().first()->setEnabled(!external);
    ui->actionProgressive->setEnabled(!external);

    // A device follows the scan of its video mode; otherwise the user's menu choice counts. This
    // is read after the block above, which may just have changed the mode.
    const bool progressive = external ? engine->profile().progressive() != 0
                                      : ui->actionProgressive->isChecked();
    video->setProperty("progressive", progressive);
    if (engine->consumer()) {
        engine->changeConsumerProperty("progressive", progressive ? "1" : "0");
        engine->restart();
    }
    if (m_keyerMenu)
        m_keyerMenu->setEnabled(data.startsWith(QLatin1String("decklink")));
}

void MainWindow::on_menuExternal_aboutToShow()
{
    // Screen entries were numbered by this same list, so the index can be compared with their
    // data. With the window on screen 1, "Screen 1" is disabled and "Screen 0" stays available.
    const int own = QGuiApplication::screens().indexOf(screen());
    for (QAction* action : m_externalGroup->actions()) {
        // This test is more than a shortcut: the empty data of None and the text of a device both
        // convert to 0 and would be taken for screen 0.
        if (!isScreenNumber(action->data()))
            continue;
        const bool ownScreen = action->data().toInt() == own;
        if (ownScreen && action->isChecked()) {
            // The window has moved onto the screen the video was sent to:
            // the video comes back into the player, so the menu, the
            // setting and the picture all say the same.
            ui->actionExternalNone->setChecked(true);
            // Called by hand because setChecked() does not emit the group's triggered signal.
            onExternalTriggered(ui->actionExternalNone);
        }
        action->setEnabled(!ownScreen);
    }
}

void MainWindow::onKeyerTriggered(QAction* action)
{
    LOG_DEBUG() << action->data().toString();
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // The property is set first, so that the consumer change that follows can pick it up.
    engine->videoWidget()->setProperty("keyer", action->data());
    engine->consumerChanged();
    TamselSettings::singleton().setPlayerKeyerMode(action->data().toInt());
}

// Language.

void MainWindow::onLanguageTriggered(QAction* action)
{
    if (askToRestart(tr("You must restart Orvanta to switch to the new language.\n"
                        "Do you want to change language now?"))) {
        // Unlike the GPU switch, the language is stored only after a Yes; a No leaves the setting
        // untouched.
        TamselSettings::singleton().setLanguage(action->data().toString());
        restartProgram();
        return;
    }
    const QString stored = TamselSettings::singleton().language();
    qDebug() << action->data().toString() << ",checked:" << action->isChecked();
    // The click has already moved the check to the new entry. Checking the stored language again
    // unchecks it, as the group is exclusive, and does not trigger this method a second time.
    for (QAction* entry : m_languageGroup->actions()) {
        qDebug() << entry->data().toString() << ",checked:" << entry->isChecked();
        if (entry->data().toString() == stored)
            entry->setChecked(true);
    }
}

void MainWindow::on_actionUpgrade_triggered()
{
    QDesktopServices::openUrl(QUrl(TamselSettings::singleton().upgradeUrl()));
}

void MainWindow::onMeltedUnitOpened()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // A plain colour producer takes the place of whatever was open, and speed 0 keeps it paused.
    auto producer = new Mlt::Producer(engine->profile(), "color:");
    engine->setProducer(producer, false);
    engine->play(0);
    // Deleting the widget empties the properties area; if it is already empty, the pointer is null
    // and the delete does nothing.
    if (QScrollArea* area = propertiesArea())
        delete area->widget();
    engine->refreshConsumer(false);
    m_player->onProducerOpened(false);
}

void MainWindow::onMeltedUnitActivated()
{
}

// Video modes.

void MainWindow::setProfile(const QString& name)
{
    LOG_DEBUG() << name;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // The automatic mode reads frames of the current producer, which the
    // player may be rendering; no render thread may see the mode half
    // changed.
    Mlt::EngineCriticalSection::enter();
    engine->setProfile(VideoModes::resolve(name));
    // The section is left before profileChanged is emitted, so the slots connected to it do not
    // run while rendering is held back.
    Mlt::EngineCriticalSection::leave();
    // The menu's check follows the mode in use.
    if (QAction* entry = profileEntry(name))
        entry->setChecked(true);
    emit profileChanged();
}

// Finds the menu entry for a stored mode, either by the exact text or by what that text resolves
// to. An empty stored mode matches Automatic, whose data is empty. The test for an empty result
// keeps a name that resolves to nothing from matching Automatic as well. Returns null before the
// menu is built or when no entry fits.
QAction* MainWindow::profileEntry(const QString& stored) const
{
    if (!m_profileGroup)
        return nullptr;
    const QString resolved = VideoModes::resolve(stored);
    for (QAction* entry : m_profileGroup->actions()) {
        const QString data = entry->data().toString();
        if (data == stored || (!resolved.isEmpty() && data == resolved))
            return entry;
    }
    return nullptr;
}

void MainWindow::changeProfile(const QString& name)
{
    const QString stored = TamselSettings::singleton().playerProfile();
    // Two different texts can resolve to the same mode, so both forms are compared before the user
    // is bothered with a restart.
    if (name == stored || VideoModes::resolve(name) == VideoModes::resolve(stored))
        return;
    // The question about unsaved changes comes second and only after a Yes, so refusing the
    // restart never leads to a save prompt.
    if (!askToRestart(tr("You must restart Orvanta to change the video mode.\n"
                         "Do you want to change video mode now?"))
        || !continueModified())
        return;
    restartInMode(name);
}

// Callers must have had continueModified() return true first: the timeline is closed here without
// any further question. The mode is not applied to the running engine, only stored for the next
// start.
void MainWindow::restartInMode(const QString& name)
{
    m_exitCode = kRestartExitCode;
    MultitrackModel& model = m_timelineDock->model();
    if (model.tractor())
        model.close();
    TamselSettings::singleton().setPlayerProfile(name);
    QApplication::closeAllWindows();
}

void MainWindow::onProfileTriggered(QAction* action)
{
    if (askToRestart(tr("You must restart Orvanta to change the video mode.\n"
                        "Do you want to change video mode now?"))
        && continueModified()) {
        restartInMode(action->data().toString());
        return;
    }
    // The click has already checked the new entry, so a refusal in either question puts the check
    // back on the stored mode.
    if (QAction* entry = profileEntry(TamselSettings::singleton().playerProfile()))
        entry->setChecked(true);
}

void MainWindow::onProfileChanged()
{
    MultitrackModel& model = m_timelineDock->model();
    if (!model.tractor() || !Mlt::Controller::singleton()->isMultitrack())
        return;
    // Selects the whole timeline again when no clip is selected or no track is current, so that
    // what is shown for it follows the new mode. With a clip selected on track 0, for example, the
    // selection is left alone.
    if (m_timelineDock->selection().isEmpty() || m_timelineDock->currentTrack() == -1)
        emit m_timelineDock->selected(model.tractor());
}

void MainWindow::on_actionAddCustomProfile_triggered()
{
    CustomProfileDialog dialog(this);
    dialog.setWindowModality(QmlApplication::dialogModality());
    // An accepted dialog may still have saved nothing; without a path there is no mode to apply or
    // list.
    if (DialogService::instance().exec(dialog) != QDialog::Accepted || dialog.savedPath().isEmpty())
        return;
    const QString path = dialog.savedPath();
    // The user made the mode to work in it: it applies to the running
    // session; the stored mode, for the next start, stays as it was.
    Mlt::EngineCriticalSection::enter();
    dialog.applyTo(Mlt::Controller::singleton()->profile());
    Mlt::EngineCriticalSection::leave();
    emit profileChanged();
    QAction* entry = actionWithData(m_profileGroup, path);
    // Saving over an existing custom mode finds its entry already in the menu, and no second one
    // is added.
    if (!entry) {
        // A single custom name means the menu was built with none, and so without a separator;
        // with more names the separator is already there.
        if (VideoModes::customNames().size() == 1)
            m_customProfileMenu->addSeparator();
        // The entry shows the bare file name, while its data keeps the full path that
        // profileEntry() and the settings work with.
        entry = addProfile(m_profileGroup, QFileInfo(path).fileName(), path);
        m_customProfileMenu->addAction(entry);
    }
    entry->setChecked(true);
}

void MainWindow::on_actionVideoMode_triggered()
{
    VideoModeSettingsDialog dialog(this);
    dialog.setWindowModality(QmlApplication::dialogModality());
    DialogService::instance().exec(dialog);
}

void MainWindow::setProjectAspectRatio()
{
    // The dialog is not told to hold its result back here, in contrast to
    // on_actionNewProject_triggered().
    AspectRatioSettingsDialog dialog(this);
    DialogService::instance().exec(dialog);
}

void MainWindow::on_actionNewProject_triggered()
{
    AspectRatioSettingsDialog dialog(this);
    // Applied only once the current project is really closed: a Cancel in
    // the save-changes question keeps the project as it was, mode included.
    dialog.setApplyOnAccept(false);
    DialogService::instance().exec(dialog);
    // The choice is only read at this point; neither the setting nor the project changes until
    // continueModified() agrees.
    const QString mode = dialog.profileName();
    if (!continueModified())
        return;
    // Stored before the project closes, so anything that reads the setting during closeProject()
    // already finds the new mode.
    TamselSettings::singleton().setPlayerProfile(mode);
    closeProject();
}
