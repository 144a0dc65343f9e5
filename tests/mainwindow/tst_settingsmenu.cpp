// The Settings menu of the main window and the video-mode dialogs: what the
// menu offers, what each option stores and drives, the restart questions,
// the user's own video modes and the project's aspect ratio.

#include "aspectratiosettingsdialog.h"
#include "commandtestutil.h"
#include "customprofiledialog.h"
#include "dialogservice.h"
#include "layoutcheck.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "scripteddialogservice.h"
#include "startup.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "treepaths.h"
#include "timelinedock.h"
#include "videomodes.h"
#include "videomodesettingsdialog.h"
#include "windowfixture.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Keeps the window open when an option closes every window to restart, so
// a test sees what the option did before the program would have ended.
class CloseBlocker : public QObject
{
public:
    // The target is kept as a plain pointer and is used again in the destructor, so it must
    // outlive the blocker. The tests keep to this by making the blocker a local of a case while
    // m_fixture owns the window.
    explicit CloseBlocker(QObject* target)
        : m_target(target)
    {
        // Qt asks an object's event filters before the object itself, so the blocker sees the
        // Close event before the window's own close handling can run.
        target->installEventFilter(this);
    }
    // Taking the filter off lets later closes through again, among them the window's real end when
    // the fixture is reset.
    ~CloseBlocker() override { m_target->removeEventFilter(this); }
    int closes() const { return m_closes; }

protected:
    // Returning true ends delivery, so the window's own closeEvent is not reached; with false all
    // other events pass on unchanged.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        ++m_closes;
        // A close event starts out accepted, and QWidget::close() hides the window when it comes
        // back that way. Swallowing the event is therefore not enough; it must also be ignored for
        // the window to stay open.
        event->ignore();
        return true;
    }

private:
    QObject* m_target;
    int m_closes = 0;
};

// A file that cannot be opened gives the same empty string as an empty file. The callers compare
// with text that is not empty, so a missing file shows up as a failed comparison.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// QVERIFY returns from this helper alone: on a failed open the case is marked as failed, but its
// caller carries on with the next line. WriteOnly by itself truncates, so an existing file is
// replaced and not appended to.
void writeFile(const QString& path, const QByteArray& content)
{
    // mkpath also succeeds when the folder is there already, so this works for the first custom
    // mode and for later ones.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The values of a profile as "width height sar dar progressive colorspace
// fps" for comparisons.
QString describe(Mlt::Profile& profile)
{
    // The mode of the earlier session reads "640x360 1:1 16:9 p1 709 15/1". Fractions are printed
    // as they are stored, not reduced, so 30/1 and 30000/1000 compare as different though both are
    // 30 frames per second.
    return QStringLiteral("%1x%2 %3:%4 %5:%6 p%7 %8 %9/%10")
        .arg(profile.width())
        .arg(profile.height())
        .arg(profile.sample_aspect_num())
        .arg(profile.sample_aspect_den())
        .arg(profile.display_aspect_num())
        .arg(profile.display_aspect_den())
        .arg(profile.progressive())
        .arg(profile.colorspace())
        .arg(profile.frame_rate_num())
        .arg(profile.frame_rate_den());
}

// The search covers all descendants and needs both the object name and the type T to match; a
// renamed widget, or one changed to another class, gives null.
template<typename T> T* child(QObject& parent, const char* name)
{
    return parent.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// One window and one settings singleton serve all cases, and Qt Test runs the cases in the order
// of their declaration. A case that changes the stored mode, the live mode or the language
// therefore puts it back at its end, since later cases start from the "Earlier mode" that
// initTestCase stored.
class TestSettingsMenu : public QObject
{
    Q_OBJECT

private:
    // Empty until the end of initTestCase, because the settings must be in place before the window
    // is built; the accessors below must not be used before that.
    std::unique_ptr<WindowFixture> m_fixture;

    MainWindow& window() { return m_fixture->window(); }
    ScriptedDialogService& dialogs() { return m_fixture->dialogs(); }
    TamselSettings& settings() { return TamselSettings::singleton(); }
    // The mode the engine works in now, as opposed to settings().playerProfile(), the mode that is
    // stored. The two can differ: a mode added from the menu changes the live one and leaves the
    // stored one, so the cases check both.
    Mlt::Profile& liveProfile() { return Mlt::Controller::singleton()->profile(); }
    QAction* action(const char* name) { return window().findChild<QAction*>(QString::fromLatin1(name)); }

    // Compares with the entry's data, not with its text: a stock mode carries its name, a custom
    // mode the full path of its file, and the automatic mode an empty string. "Earlier mode" thus
    // finds nothing here, while its customPath does.
    QAction* profileEntry(const QString& data)
    {
        for (QAction* entry : window().profileGroup()->actions()) {
            if (entry->data().toString() == data)
                return entry;
        }
        return nullptr;
    }

    // Fills the custom mode dialog in.
    static void fillCustom(QDialog& dialog, const QString& name, int width, int height, int num,
                           int den, double fps, int scan, int colour)
    {
        // The field names are the object names in the dialog's form; setting the values directly
        // does the same work as typing them, without needing the dialog to be shown.
        child<QLineEdit>(dialog, "nameEdit")->setText(name);
        child<QSpinBox>(dialog, "widthSpinner")->setValue(width);
        child<QSpinBox>(dialog, "heightSpinner")->setValue(height);
        child<QSpinBox>(dialog, "aspectNumSpinner")->setValue(num);
        child<QSpinBox>(dialog, "aspectDenSpinner")->setValue(den);
        // A double spin box rounds to its number of decimals, so the rates 23.976 and 47.952 need
        // a box with three of them to arrive unchanged.
        child<QDoubleSpinBox>(dialog, "fpsSpinner")->setValue(fps);
        // Index 0 is written to the file as progressive=0 and index 1 as progressive=1, as the
        // expected texts of customModeFile show.
        child<QComboBox>(dialog, "scanModeCombo")->setCurrentIndex(scan);
        // Index 0 becomes colorspace=601 and index 1 colorspace=709 in the saved file.
        child<QComboBox>(dialog, "colorspaceCombo")->setCurrentIndex(colour);
    }

private slots:
    // Runs once before the cases. When a check fails in here, also one inside writeFile, Qt Test
    // leaves the cases out instead of running them on a half-built state.
    void initTestCase()
    {
        // A mode of the user's own from an earlier session, stored by its
        // bare name as the Video Mode dialog stores it.
        writeFile(VideoModes::customPath(QStringLiteral("Earlier mode")),
                  "width=640\nheight=360\nsample_aspect_num=1\nsample_aspect_den=1\n"
                  "display_aspect_num=16\ndisplay_aspect_den=9\nprogressive=1\ncolorspace=709\n"
                  "frame_rate_num=15\nframe_rate_den=1\n");
        TamselSettings::singleton().setPlayerProfile(QStringLiteral("Earlier mode"));
        // Chosen because it matches neither language entry, "en" or "zh_CN": the menu starts with
        // no language checked, which languageChoice needs for its No answer.
        TamselSettings::singleton().setLanguage(QStringLiteral("en_US"));
        // The window comes last, since it picks up the stored mode while it is built. With the two
        // steps swapped, storedCustomModeIsFoundAtStart would find another entry checked.
        m_fixture.reset(new WindowFixture);
    }

    // Ends the window at a fixed point after the last case instead of with the test object. The
    // close blockers were locals of their cases, so none of them holds the window open by now.
    void cleanupTestCase() { m_fixture.reset(); }

    // Runs before each case and before each data row, so a case can count messages and dialogs
    // from zero and does not depend on how the one before it ended.
    void init()
    {
        dialogs().clear();
        // languageChoice leaves the restart code in the window. Without this reset, later cases
        // that expect 0 as proof that no restart was asked for would fail.
        window().setExitCode(0);
        // A modified project can bring up the save question, which the cases do not expect in
        // their message counts. newProjectAspectRatio sets the flag itself where it wants that
        // question.
        window().setWindowModified(false);
    }

    // A mode stored by its name is found in the menu, whose entries name
    // the modes' files, and is the mode the engine works in.
    void storedCustomModeIsFoundAtStart()
    {
        const QString path = VideoModes::customPath(QStringLiteral("Earlier mode"));
        QAction* entry = window().profileGroup()->checkedAction();
        QVERIFY(entry);
        QCOMPARE(entry->data().toString(), path);
        QCOMPARE(entry->text(), QString("Earlier mode"));
        // The checked entry alone would not prove that the file was read; the engine's own
        // numbers, with the unusual rate of 15/1, do.
        QCOMPARE(describe(liveProfile()), QString("640x360 1:1 16:9 p1 709 15/1"));
    }

    void menuOffersThisPlatform()
    {
        QActionGroup* modes = window().profileGroup();
        // In an exclusive group checking one entry unchecks the others, which lets the other cases
        // rely on checkedAction() alone to learn the chosen mode.
        QVERIFY(modes->isExclusive());
        const QList<QAction*> entries = modes->actions();
        // Automatic, the 36 stock modes, the mode from the earlier session.
        QCOMPARE(entries.size(), 38);
        QCOMPARE(entries.first(), action("actionProfileAutomatic"));
        // Empty data stands for the automatic mode, the same value that the settings hold for it,
        // as deviceMonitorFixesTheMode uses it.
        QCOMPARE(entries.first()->data().toString(), QString());
        // A position in the middle of the list ties order, text and data together: a mode
        // inserted, dropped or moved before it shifts this one and fails the case.
        QCOMPARE(entries.at(10)->text(), QString("HD 1080p 30 fps"));
        QCOMPARE(entries.at(10)->data().toString(), QString("atsc_1080p_30"));
        QVERIFY(profileEntry("hdv_1080_30p"));

        QMenu* profileMenu = window().findChild<QMenu*>("menuProfile");
        // A menu is hidden through its menuAction, not through the menu widget, which is invisible
        // anyway while it is closed. The entries still exist and stay reachable through
        // profileGroup.
        QVERIFY(!profileMenu->menuAction()->isVisible());
        QMenu* nonBroadcast = nullptr;
        for (QMenu* menu : profileMenu->findChildren<QMenu*>()) {
            // The submenu is found by its title, so this lookup depends on the window's texts
            // being in English.
            if (menu->title() == QLatin1String("Non-Broadcast"))
                nonBroadcast = menu;
        }
        QVERIFY(nonBroadcast);
        QCOMPARE(nonBroadcast->actions().size(), 16);
        QCOMPARE(nonBroadcast->actions().first()->data().toString(), QString("atsc_720p_2398"));
        QMenu* custom = window().customProfileMenu();
        // The fixed layout of this menu is the Add entry, a separator, then the user's modes from
        // index 2 on. addCustomFromMenu builds on it when it expects a new mode at the end and no
        // second separator.
        QCOMPARE(custom->actions().first(), action("actionAddCustomProfile"));
        QVERIFY(custom->actions().at(1)->isSeparator());
        QCOMPARE(custom->actions().at(2)->text(), QString("Earlier mode"));

        // One screen and no DeckLink device: no external monitor; no
        // display method to choose; no gamma without GPU processing.
        QVERIFY(!window().findChild<QMenu*>("menuExternal"));
        QVERIFY(!window().findChild<QMenu*>("menuDrawingMethod"));
        QVERIFY(!window().findChild<QMenu*>("menuGamma"));
        // The group itself must be absent, not just empty, so code that uses keyerGroup() has to
        // allow for null.
        QVERIFY(!window().keyerGroup());
        // Looks at the entries directly inside each menu of the menu bar, not at those of
        // submenus; entries of the bar that open no menu are skipped.
        for (QAction* entry : window().menuBar()->actions()) {
            if (entry->menu()) {
                for (QAction* item : entry->menu()->actions())
                    QVERIFY2(!item->text().contains("DirectX"), qPrintable(item->text()));
            }
        }

        QActionGroup* languages = window().languageGroup();
        QCOMPARE(languages->actions().size(), 2);
        QCOMPARE(languages->actions().at(0)->text(), QString("English"));
        QCOMPARE(languages->actions().at(0)->data().toString(), QString("en"));
        QCOMPARE(languages->actions().at(1)->text(), QString("Chinese"));
        QCOMPARE(languages->actions().at(1)->data().toString(), QString("zh_CN"));
        // "en_US" is stored: no entry's code starts with it.
        QVERIFY(!languages->checkedAction());
    }

    // Each preview option stores its choice and hands it to the display.
    void previewOptions_data()
    {
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        // Changed while the timeline plays or while it stands still.
        QTest::addColumn<bool>("playing");
        // Within both properties the rows alternate between playing and standing still, so each of
        // the two settings is changed in both states.
        QTest::newRow("one field") << "actionOneField" << "deinterlace_method" << "onefield"
                                   << false;
        QTest::newRow("linear blend") << "actionLinearBlend" << "deinterlace_method"
                                      << "linearblend" << true;
        // The value differs from the label: the temporal choice is stored and passed on as
        // "yadif-nospatial", while plain "yadif" belongs to the spatial action below.
        QTest::newRow("yadif temporal") << "actionYadifTemporal" << "deinterlace_method"
                                        << "yadif-nospatial" << false;
        QTest::newRow("yadif") << "actionYadifSpatial" << "deinterlace_method" << "yadif" << true;
        QTest::newRow("nearest") << "actionNearest" << "rescale" << "nearest" << true;
        QTest::newRow("bilinear") << "actionBilinear" << "rescale" << "bilinear" << false;
        QTest::newRow("bicubic") << "actionBicubic" << "rescale" << "bicubic" << true;
        QTest::newRow("hyper") << "actionHyper" << "rescale" << "hyper" << false;
    }

    // The choice has to arrive in four places: the check mark, the video widget's property, the
    // stored setting and the running consumer. Each is compared by itself, because one can be
    // updated while another keeps the old value.
    void previewOptions()
    {
        QFETCH(QString, actionName);
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(bool, playing);
        // The temporary byte array lives until the end of the whole statement, so the pointer from
        // constData() is still valid while action() reads it.
        QAction* option = action(actionName.toLatin1().constData());
        QVERIFY(option);
        if (playing)
            Mlt::Controller::singleton()->play(1.0);
        // The pointer is kept to compare it after the change: an option that tore the consumer
        // down and built a new one would give another address and fail.
        Mlt::Consumer* consumer = Mlt::Controller::singleton()->consumer();
        QVERIFY(consumer);
        // Read before the trigger, since afterwards it could no longer be told whether the option
        // had started or stopped the consumer.
        const bool stopped = consumer->is_stopped();
        option->trigger();
        QVERIFY(option->isChecked());
        QObject* video = Mlt::Controller::singleton()->videoWidget();
        QCOMPARE(video->property(property.toLatin1().constData()).toString(), value);
        // The rows know two properties: "rescale" is stored as the interpolation, the other one,
        // "deinterlace_method", as the deinterlacer.
        const QString stored = property == QLatin1String("rescale") ? settings().playerInterpolation()
                                                                    : settings().playerDeinterlacer();
        QCOMPARE(stored, value);
        // The consumer renders with it from the next frame, and runs (or
        // not) as before.
        QCOMPARE(Mlt::Controller::singleton()->consumer(), consumer);
        // Read from the consumer itself, because the widget's property could be right while the
        // consumer still renders with the old value.
        QCOMPARE(QString::fromLatin1(consumer->get(property.toLatin1().constData())), value);
        QCOMPARE(consumer->is_stopped(), stopped);
        QVERIFY(dialogs().messages().isEmpty());
        // Ends the playback that a row with playing set has started, so the next row begins from a
        // standstill.
        Mlt::Controller::singleton()->pause();
    }

    // Both options are triggered twice, which checks the two directions and leaves the settings as
    // they were found, whatever their starting state.
    void realtimeAndProgressive()
    {
        QAction* realtime = action("actionRealtime");
        realtime->trigger();
        // Compares the setting with the check mark and not with a fixed value, so the case holds
        // whether the option starts switched on or off.
        QCOMPARE(settings().playerRealtime(), realtime->isChecked());
        realtime->trigger();
        QCOMPARE(settings().playerRealtime(), realtime->isChecked());

        QAction* progressive = action("actionProgressive");
        const bool before = progressive->isChecked();
        progressive->trigger();
        QCOMPARE(settings().playerProgressive(), !before);
        QCOMPARE(Mlt::Controller::singleton()->videoWidget()->property("progressive").toBool(),
                 !before);
        progressive->trigger();
        QCOMPARE(settings().playerProgressive(), before);
    }

    // GPU processing asks to restart; No keeps the new setting for the next
    // start. A display that cannot do it switches it off for good.
    void gpuProcessing()
    {
        // The answer must be queued before the slot runs: the question is asked inside the call,
        // and the call comes back only after it was answered.
        dialogs().answerNextMessage(QMessageBox::No);
        // Called by name, with the argument standing for the click. Within one thread invokeMethod
        // runs the slot directly, so its effects can be checked on the next line.
        QMetaObject::invokeMethod(&window(), "on_actionGPU_triggered", Q_ARG(bool, true));
        QCOMPARE(dialogs().messages().size(), 1);
        const MessageBoxRequest question = dialogs().messages().first();
        QCOMPARE(question.text, QString("You must restart Orvanta to switch using GPU "
                                        "processing.\nDo you want to restart now?"));
        QCOMPARE(question.icon, QMessageBox::NoIcon);
        QCOMPARE(question.defaultButton, QMessageBox::Yes);
        QCOMPARE(question.escapeButton, QMessageBox::No);
        // No declines the restart, not the option: the setting is already stored, while the exit
        // code of 0 below shows that nothing is about to end.
        QVERIFY(settings().playerGPU());
        QCOMPARE(window().exitCode(), 0);

        // Plays the display's report that it cannot do GPU processing, at a moment when the
        // setting is on, so switching it off is a real change.
        QMetaObject::invokeMethod(&window(), "onGpuNotSupported");
        QVERIFY(!settings().playerGPU());
        QVERIFY(!action("actionGPU")->isChecked());
        QVERIFY(!action("actionGPU")->isEnabled());
        // The question from above is still counted: one question and one error message make 2.
        QCOMPARE(dialogs().messages().size(), 2);
        QCOMPARE(dialogs().messages().last().icon, QMessageBox::Critical);
        QCOMPARE(dialogs().messages().last().text, QString("GPU Processing is not supported"));
    }

    // A DeckLink output needs a fixed video mode: the automatic one gives
    // way to 720p 50 and cannot be chosen until the output is None again.
    void deviceMonitorFixesTheMode()
    {
        const QString storedBefore = settings().playerProfile();
        // The automatic mode has to be the stored one here; with a fixed mode in the settings
        // there would be nothing for the device to replace.
        settings().setPlayerProfile(QString());
        // A local action stands in for a device entry, as this machine offers none. It has no
        // parent and joins no group, and it only has to live through the direct call below.
        QAction device(QStringLiteral("DeckLink Mini"), nullptr);
        device.setCheckable(true);
        device.setData(QStringLiteral("decklink:0"));
        QMetaObject::invokeMethod(&window(), "onExternalTriggered", Q_ARG(QAction*, &device));
        QCOMPARE(settings().playerExternal(), QString("decklink:0"));
        // The replacement is also stored and checked in the menu, not just set in the engine; the
        // next lines compare all three.
        QCOMPARE(settings().playerProfile(), QString("atsc_720p_50"));
        QCOMPARE(window().profileGroup()->checkedAction(), profileEntry("atsc_720p_50"));
        QCOMPARE(describe(liveProfile()), QString("1280x720 1:1 16:9 p1 709 50/1"));
        QVERIFY(!action("actionProfileAutomatic")->isEnabled());
        QVERIFY(!action("actionProgressive")->isEnabled());
        QCOMPARE(Mlt::Controller::singleton()->videoWidget()->property("mlt_service").toString(),
                 QString("decklink:0"));

        QMetaObject::invokeMethod(&window(), "onExternalTriggered",
                                  Q_ARG(QAction*, action("actionExternalNone")));
        // None is stored as an empty string, the counterpart of the automatic mode's empty name.
        QCOMPARE(settings().playerExternal(), QString());
        QVERIFY(action("actionProfileAutomatic")->isEnabled());
        QVERIFY(action("actionProgressive")->isEnabled());
        // Going back to None allows the automatic mode again but does not choose it: the fixed
        // mode stays until the user picks another.
        QCOMPARE(settings().playerProfile(), QString("atsc_720p_50"));
        // An invalid value means the property is gone. A check for an empty string would also
        // accept a property that is still there with nothing in it.
        QVERIFY(!Mlt::Controller::singleton()->videoWidget()->property("mlt_service").isValid());
        // The setting and the engine's mode are put back in two steps, because setting one does
        // not move the other.
        settings().setPlayerProfile(storedBefore);
        QMetaObject::invokeMethod(&window(), "setProfile", Q_ARG(QString, storedBefore));
    }

    // Opening the menu on the screen the video was sent to brings the
    // video back: the menu, the setting and the display agree.
    void externalScreenUnderTheWindow()
    {
        const int own = QGuiApplication::screens().indexOf(window().screen());
        // indexOf gives -1 for a screen that is not in the list, and that would go on into the
        // entry's data as a false screen number.
        QVERIFY(own >= 0);
        auto screenEntry = new QAction(QStringLiteral("Screen %1").arg(own), &window());
        screenEntry->setCheckable(true);
        // The entry carries the screen's index as a number, while the setting below holds the same
        // index as text; for screen 0 that is 0 and "0".
        screenEntry->setData(own);
        window().externalGroup()->addAction(screenEntry);
        screenEntry->setChecked(true);
        settings().setPlayerExternal(QString::number(own));
        QObject* video = Mlt::Controller::singleton()->videoWidget();
        // Puts the display into the state of an active external screen. Without this, the check at
        // the end would pass even if the None choice had never been carried out.
        video->setProperty("mlt_service", QStringLiteral("sdl2_audio"));

        // The slot is called by its name because there is no external menu to open when just one
        // screen is present.
        QMetaObject::invokeMethod(&window(), "on_menuExternal_aboutToShow");
        QVERIFY(action("actionExternalNone")->isChecked());
        // The screen under the window cannot be chosen while the window is on it, so its entry is
        // switched off and not merely unchecked.
        QVERIFY(!screenEntry->isEnabled());
        QCOMPARE(settings().playerExternal(), QString());
        // The None choice was carried out, not only checked.
        QVERIFY(!video->property("mlt_service").isValid());
        // The window owns the entry and would keep it until its own end. Deleting it here also
        // takes it out of the group, so later cases see the group as before.
        delete screenEntry;
    }

    // The language question: No leaves the entry the user chose checked
    // when no entry matches the stored language; Yes stores the language
    // and closes every window with the restart code.
    void languageChoice()
    {
        QAction* chinese = window().languageGroup()->actions().at(1);
        dialogs().answerNextMessage(QMessageBox::No);
        chinese->trigger();
        QCOMPARE(dialogs().messages().size(), 1);
        QCOMPARE(dialogs().messages().first().text,
                 QString("You must restart Orvanta to switch to the new language.\nDo you want "
                         "to change language now?"));
        QCOMPARE(settings().language(), QString("en_US"));
        // There is no entry for "en_US" that the check mark could go back to, so it stays on the
        // refused choice even though the setting did not change.
        QVERIFY(chinese->isChecked());
        QCOMPARE(window().exitCode(), 0);

        // Created just before the Yes answer, which closes every window; the cases after this one
        // still need this window.
        CloseBlocker blocker(&window());
        dialogs().answerNextMessage(QMessageBox::Yes);
        chinese->trigger();
        // The cast gives both sides of QCOMPARE the same type, which the macro needs to compare
        // them.
        QCOMPARE(window().exitCode(), int(kRestartExitCode));
        QCOMPARE(settings().language(), QString("zh_CN"));
        QCOMPARE(blocker.closes(), 1);
        // Brings back the language that initTestCase stored. The restart code is still set at this
        // point and is cleared by init() before the next case.
        settings().setLanguage(QStringLiteral("en_US"));
    }

    // The custom mode file: the pixel aspect from the frame and display
    // aspects, the NTSC rates by their usual decimals, keys in MLT's order.
    void customModeFile_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("den");
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("scan");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("expected");
        // The pixel aspect is the width that square pixels would need over the real width: 576 *
        // 16 / 9 = 1024, so 1024 over 720, written without reducing it. The rate 24000/1001 is
        // 23.976 when rounded to three decimals.
        QTest::newRow("PAL wide 23.976") << 720 << 576 << 16 << 9 << 23.976 << 0 << 0
                                         << "width=720\nheight=576\nsample_aspect_num=1024\n"
                                            "sample_aspect_den=720\ndisplay_aspect_num=16\n"
                                            "display_aspect_den=9\nprogressive=0\ncolorspace=601\n"
                                            "frame_rate_num=24000\nframe_rate_den=1001\n";
        // Here the square-pixel width, 720 * 16 / 9 = 1280, equals the real one, and the aspect is
        // written as 1 and 1, not as 1280 and 1280. A rate that is no NTSC one is multiplied by
        // 1000: 25 becomes 25000/1000.
        QTest::newRow("720p 25") << 1280 << 720 << 16 << 9 << 25.0 << 1 << 1
                                 << "width=1280\nheight=720\nsample_aspect_num=1\n"
                                    "sample_aspect_den=1\ndisplay_aspect_num=16\n"
                                    "display_aspect_den=9\nprogressive=1\ncolorspace=709\n"
                                    "frame_rate_num=25000\nframe_rate_den=1000\n";
        // 480 * 4 / 3 = 640 makes square pixels again, now with a 4:3 display. 30000/1001 is about
        // 29.970, so the two typed decimals are enough to recognise the rate.
        QTest::newRow("29.97") << 640 << 480 << 4 << 3 << 29.97 << 1 << 0
                               << "width=640\nheight=480\nsample_aspect_num=1\n"
                                  "sample_aspect_den=1\ndisplay_aspect_num=4\n"
                                  "display_aspect_den=3\nprogressive=1\ncolorspace=601\n"
                                  "frame_rate_num=30000\nframe_rate_den=1001\n";
        QTest::newRow("47.952") << 1920 << 1080 << 16 << 9 << 47.952 << 1 << 1
                                << "width=1920\nheight=1080\nsample_aspect_num=1\n"
                                   "sample_aspect_den=1\ndisplay_aspect_num=16\n"
                                   "display_aspect_den=9\nprogressive=1\ncolorspace=709\n"
                                   "frame_rate_num=48000\nframe_rate_den=1001\n";
        // 1080 * 16 / 9 = 1920 over a stored width of 1440 gives pixels wider than high, this time
        // together with an NTSC rate.
        QTest::newRow("59.94 anamorphic") << 1440 << 1080 << 16 << 9 << 59.94 << 1 << 1
                                          << "width=1440\nheight=1080\nsample_aspect_num=1920\n"
                                             "sample_aspect_den=1440\ndisplay_aspect_num=16\n"
                                             "display_aspect_den=9\nprogressive=1\n"
                                             "colorspace=709\nframe_rate_num=60000\n"
                                             "frame_rate_den=1001\n";
        // A fractional rate outside the NTSC family keeps its fraction through the factor of 1000:
        // 12.5 becomes 12500/1000.
        QTest::newRow("12.5") << 320 << 240 << 4 << 3 << 12.5 << 1 << 0
                              << "width=320\nheight=240\nsample_aspect_num=1\n"
                                 "sample_aspect_den=1\ndisplay_aspect_num=4\n"
                                 "display_aspect_den=3\nprogressive=1\ncolorspace=601\n"
                                 "frame_rate_num=12500\nframe_rate_den=1000\n";
    }

    void customModeFile()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, num);
        QFETCH(int, den);
        QFETCH(double, fps);
        QFETCH(int, scan);
        QFETCH(int, colour);
        QFETCH(QString, expected);
        const QString live = describe(liveProfile());
        // The row's tag makes a separate mode name for each row. A tag such as "29.97" also shows
        // that a dot inside a name is accepted, unlike one at its start.
        const QString name = QStringLiteral("Mode %1").arg(QTest::currentDataTag());
        CustomProfileDialog dialog;
        fillCustom(dialog, name, width, height, num, den, fps, scan, colour);
        DialogService::pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The saved path is how the dialog tells its caller where the mode went; it is the same
        // path that the mode's menu entry carries as data.
        QCOMPARE(dialog.savedPath(), VideoModes::customPath(name));
        QCOMPARE(readFile(dialog.savedPath()), expected);
        // MLT reads it back as the same mode.
        Mlt::Profile loaded(dialog.savedPath().toUtf8().constData());
        QCOMPARE(loaded.width(), width);
        QCOMPARE(loaded.height(), height);
        // Making a mode leaves the one the project works in alone.
        QCOMPARE(describe(liveProfile()), live);
        QVERIFY(dialogs().messages().isEmpty());
        // Leaves the folder as it was found, since later cases compare or count the names in it.
        QVERIFY(QFile::remove(dialog.savedPath()));
    }

    // A typed name becomes a file name: names that would leave the folder,
    // hide the file or replace a mode without asking keep the dialog open.
    void customModeNames_data()
    {
        QTest::addColumn<QString>("name");
        // This one would climb out of the folder and land beside it, which is why the case also
        // compares the contents of the parent folder.
        QTest::newRow("slash") << "../outside";
        QTest::newRow("nested") << "a/b";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("hidden") << ".hidden";
        QTest::newRow("control") << QStringLiteral("tab\there");
        // The Video Mode dialog uses this word as the data of its "Custom" item, so a mode of this
        // name could not be told apart from that item.
        QTest::newRow("reserved") << "ov_custom";
    }

    void customModeNames()
    {
        QFETCH(QString, name);
        const QStringList before = VideoModes::customNames();
        const QString parent = QFileInfo(VideoModes::customFolder()).absolutePath();
        // Files that start with a dot are left out of a listing unless Hidden is given, so the
        // flag is needed to notice such a file.
        const QStringList parentBefore = QDir(parent).entryList(QDir::AllEntries | QDir::Hidden);
        CustomProfileDialog dialog;
        // The dialog must be shown first: one that was never shown is invisible anyway, and the
        // check that it stays open would mean nothing.
        dialog.show();
        fillCustom(dialog, name, 720, 576, 16, 9, 25.0, 1, 0);
        DialogService::pressOk(dialog);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.savedPath().isEmpty());
        QCOMPARE(dialogs().messages().size(), 1);
        QCOMPARE(dialogs().messages().first().icon, QMessageBox::Warning);
        QCOMPARE(VideoModes::customNames(), before);
        // The list of modes covers their own folder alone; this comparison catches a file written
        // one level higher.
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden), parentBefore);
        dialog.reject();
    }

    void customModeReplaceAndEmpty()
    {
        const QString path = VideoModes::customPath(QStringLiteral("Kept"));
        // The short content differs from anything the dialog writes, so the checks below can tell
        // a kept file from a replaced one.
        writeFile(path, "width=1\n");
        CustomProfileDialog dialog;
        dialog.show();
        fillCustom(dialog, QStringLiteral("Kept"), 720, 576, 16, 9, 25.0, 1, 0);
        dialogs().answerNextMessage(QMessageBox::No);
        DialogService::pressOk(dialog);
        QVERIFY(dialog.isVisible());
        QCOMPARE(readFile(path), QString("width=1\n"));
        // With No as the default, pressing Enter without reading does not overwrite a mode.
        QCOMPARE(dialogs().messages().last().defaultButton, QMessageBox::No);

        dialogs().answerNextMessage(QMessageBox::Yes);
        DialogService::pressOk(dialog);
        QVERIFY(!dialog.isVisible());
        QVERIFY(readFile(path).startsWith("width=720\nheight=576\n"));
        QVERIFY(QFile::remove(path));

        // No name: nothing to save, and the dialog still closes as accepted.
        const QStringList before = VideoModes::customNames();
        CustomProfileDialog empty;
        DialogService::pressOk(empty);
        QCOMPARE(empty.result(), int(QDialog::Accepted));
        // Accepted does not mean that a mode was made. A caller has to look at savedPath(), which
        // is empty when nothing was written.
        QVERIFY(empty.savedPath().isEmpty());
        QCOMPARE(VideoModes::customNames(), before);
    }

    // A mode that cannot be written is reported and not offered.
    void unwritableCustomMode()
    {
        // A folder in the way of the file: no write succeeds, not even as
        // root.
        const QString blocked = VideoModes::customPath(QStringLiteral("Blocked"));
        // The folder is given content of its own because an empty one might still be replaced or
        // removed by a save; one with something in it cannot be replaced by a plain rename.
        QVERIFY(QDir().mkpath(blocked + "/inside"));
        CustomProfileDialog dialog;
        dialog.show();
        fillCustom(dialog, QStringLiteral("Blocked"), 720, 576, 16, 9, 25.0, 1, 0);
        dialogs().answerNextMessage(QMessageBox::Yes); // replace it
        DialogService::pressOk(dialog);
        QVERIFY(dialog.isVisible());
        // The path is set after a successful write and not when OK is pressed, so a failed save
        // leaves nothing that could be offered as a mode.
        QVERIFY(dialog.savedPath().isEmpty());
        QCOMPARE(dialogs().messages().last().icon, QMessageBox::Warning);
        QVERIFY(dialogs().messages().last().text.startsWith("The video mode could not be saved"));
        dialog.reject();
        QVERIFY(QDir(blocked).removeRecursively());
    }

    void aspectRatioDialog_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("items");
        // The dialog has five ratios of its own, and an empty setting, the automatic mode, shows
        // the landscape one.
        QTest::newRow("automatic") << "" << "16:9(Landscape)" << 5;
        QTest::newRow("square") << "atsc_800X800_24_1_1" << "1:1(Square)" << 5;
        QTest::newRow("classic") << "dv_pal" << "4:3(Classic)" << 5;
        // This stored mode belongs to none of the five ratios, so it is added under its own name
        // as a sixth item and selected, which keeps the dialog from showing a ratio that is not in
        // use.
        QTest::newRow("chosen in settings") << "atsc_1080p_30" << "HD 1080p 30 fps" << 6;
        // A stored name without a mode behind it falls back to landscape like the automatic mode,
        // and no sixth item is added for it.
        QTest::newRow("names nothing") << "ov_custom" << "16:9(Landscape)" << 5;
    }

    void aspectRatioDialog()
    {
        QFETCH(QString, stored);
        QFETCH(QString, selected);
        QFETCH(int, items);
        const QString storedBefore = settings().playerProfile();
        // Stored before the dialog is built, because the selected item follows from the setting at
        // that moment.
        settings().setPlayerProfile(stored);
        AspectRatioSettingsDialog dialog(&window());
        QComboBox* combo = child<QComboBox>(dialog, "aspectRationComboBox");
        QCOMPARE(combo->count(), items);
        QCOMPARE(combo->currentText(), selected);
        // CustomizeWindowHint turns off the default title bar buttons; without it the window
        // system could still add a close button.
        QVERIFY(dialog.windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A plain QDialog is rejected by Escape. This one has to stay open, so that the user
        // leaves it with a ratio chosen.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        settings().setPlayerProfile(storedBefore);
        dialog.reject();
    }

    // OK applies the ratio's mode at once and stores it; no restart.
    void aspectRatioApplies()
    {
        const QString storedBefore = settings().playerProfile();
        // The function is kept and run when the dialog opens inside setProjectAspectRatio(), which
        // waits for the dialog's end; choosing the ratio after that call would be too late.
        dialogs().answerNextDialog([](QDialog& dialog) {
            child<QComboBox>(dialog, "aspectRationComboBox")->setCurrentIndex(1);
            DialogService::pressOk(dialog);
        });
        window().setProjectAspectRatio();
        QCOMPARE(dialogs().dialogs(), QStringList {"AspectRatioSettingsDialog"});
        QCOMPARE(settings().playerProfile(), QString("atsc_1280X720_24_9_16"));
        // The frame is 720 wide and 1280 high although the mode's name puts 1280 first, so the
        // size must be taken from the profile and not from the name.
        QCOMPARE(describe(liveProfile()), QString("720x1280 1:1 9:16 p1 709 24/1"));
        QCOMPARE(window().exitCode(), 0);
        QVERIFY(dialogs().messages().isEmpty());
        settings().setPlayerProfile(storedBefore);
        QMetaObject::invokeMethod(&window(), "setProfile", Q_ARG(QString, storedBefore));
    }

    // A new project asks its ratio first; a Cancel in the save question
    // keeps the project as it was, mode and setting included.
    void newProjectAspectRatio()
    {
        const QString storedBefore = settings().playerProfile();
        const QString live = describe(liveProfile());
        // Taken before anything is changed, to prove that Cancel leaves the project's content
        // alone as well as its mode.
        const QString before = m_fixture->project();
        // Used for both rounds, so Cancel and Discard differ in the answer to the save question
        // and in nothing else. Index 4 is the square ratio.
        auto chooseSquare = [](QDialog& dialog) {
            child<QComboBox>(dialog, "aspectRationComboBox")->setCurrentIndex(4);
            DialogService::pressOk(dialog);
        };
        // Makes the save question appear; init() has cleared the flag, and a project without
        // changes has nothing to save.
        window().setWindowModified(true);
        dialogs().answerNextDialog(chooseSquare);
        dialogs().answerNextMessage(QMessageBox::Cancel);
        action("actionNewProject")->trigger();
        QCOMPARE(dialogs().dialogs(), QStringList {"AspectRatioSettingsDialog"});
        QCOMPARE(dialogs().messages().size(), 1);
        // By now the ratio was already chosen in the dialog, so it must not be stored or applied
        // until the save question has been answered.
        QCOMPARE(settings().playerProfile(), storedBefore);
        QCOMPARE(describe(liveProfile()), live);
        QVERIFY(window().isWindowModified());
        VERIFY_SAME_PROJECT(m_fixture->project(), before);

        // The second round starts with the project still modified, because Cancel kept the flag,
        // so the save question comes up again.
        dialogs().answerNextDialog(chooseSquare);
        dialogs().answerNextMessage(QMessageBox::Discard);
        action("actionNewProject")->trigger();
        QCOMPARE(settings().playerProfile(), QString("atsc_800X800_24_1_1"));
        QCOMPARE(describe(liveProfile()), QString("800x800 1:1 1:1 p1 709 24/1"));
        QVERIFY(!window().isWindowModified());
        MultitrackModel& model = m_fixture->model();
        // A new project starts with four rows in its model and with the track at index 1 as the
        // current one.
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(window().timelineDock()->currentTrack(), 1);
        settings().setPlayerProfile(storedBefore);
        QMetaObject::invokeMethod(&window(), "setProfile", Q_ARG(QString, storedBefore));
    }

    void videoModeDialogList()
    {
        VideoModeSettingsDialog dialog(&window());
        QComboBox* combo = child<QComboBox>(dialog, "videoModeComboBox");
        QCOMPARE(dialog.size(), QSize(456, 216));
        QCOMPARE(combo->itemText(0), QString("Automatic"));
        QCOMPARE(combo->itemData(0).toString(), QString());
        QCOMPARE(combo->itemText(combo->count() - 1), QString("Custom"));
        QCOMPARE(combo->itemData(combo->count() - 1).toString(), QString("ov_custom"));
        // The dialog lists 35 stock modes where the menu's group counts 36; this name is one that
        // must not be found here.
        QVERIFY(combo->findText("HDV 1080p 29.97 fps") < 0);
        // Index 0 belongs to "Automatic" and a missing text gives -1, so a listed mode is always
        // above 0.
        QVERIFY(combo->findText("HD 1080p 30 fps") > 0);
        QVERIFY(combo->findText("DVD Widescreen PAL") > 0);
        // 35 stock modes, the user's own, Custom.
        QCOMPARE(combo->count(), 1 + 35 + VideoModes::customNames().size() + 1);
        // The stored mode of the earlier session is chosen.
        QCOMPARE(combo->currentText(), QString("Earlier mode"));
        // Also when the menu stored it by its file.
        const QString storedBefore = settings().playerProfile();
        // The setting can hold a custom mode in two forms, by its bare name or by the path of its
        // file, and the dialog has to select the same item for both.
        settings().setPlayerProfile(VideoModes::customPath("Earlier mode"));
        VideoModeSettingsDialog byPath(&window());
        QCOMPARE(child<QComboBox>(byPath, "videoModeComboBox")->currentText(),
                 QString("Earlier mode"));
        settings().setPlayerProfile(storedBefore);
    }

    // OK on the stored mode does nothing; on another mode it asks to
    // restart, and No leaves everything as it was.
    void videoModeDialogChoice()
    {
        const QString storedBefore = settings().playerProfile();
        const QString live = describe(liveProfile());
        // The script presses OK and leaves the selection alone, so the chosen mode equals the
        // stored one and no question may follow.
        dialogs().answerNextDialog([](QDialog& dialog) { DialogService::pressOk(dialog); });
        action("actionVideoMode")->trigger();
        QCOMPARE(dialogs().dialogs(), QStringList {"VideoModeSettingsDialog"});
        QVERIFY(dialogs().messages().isEmpty());

        dialogs().answerNextDialog([](QDialog& dialog) {
            QComboBox* combo = child<QComboBox>(dialog, "videoModeComboBox");
            // Chosen by its text and not by a fixed index, so the case does not depend on the
            // order of the list.
            combo->setCurrentIndex(combo->findText("HD 1080p 30 fps"));
            DialogService::pressOk(dialog);
        });
        // No question came up in the first round, so this answer belongs to the restart question
        // of the second one.
        dialogs().answerNextMessage(QMessageBox::No);
        action("actionVideoMode")->trigger();
        QCOMPARE(dialogs().messages().size(), 1);
        QCOMPARE(dialogs().messages().first().text,
                 QString("You must restart Orvanta to change the video mode.\nDo you want to "
                         "change video mode now?"));
        QCOMPARE(settings().playerProfile(), storedBefore);
        QCOMPARE(describe(liveProfile()), live);
        QCOMPARE(window().exitCode(), 0);
    }

    // The dialog the menu entry opens is titled as the entry names it, in
    // the language of the run.
    void videoModeDialogTitle_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << QString() << QString("Video Mode");
        QTest::newRow("Chinese") << QString("ov_zh_CN") << QString::fromUtf8("视频模式");
    }

    void videoModeDialogTitle()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QTranslator translator;
        if (!language.isEmpty()) {
            QVERIFY(translator.load(language, OrvantaTest::inBuildTree(ORVANTA_TRANSLATIONS)));
            // Installed before the action is triggered, because the dialog looks its title up
            // while it is being built.
            QCoreApplication::installTranslator(&translator);
        }
        QString shown;
        dialogs().answerNextDialog([&shown](QDialog& dialog) {
            // The title is copied out while the dialog is open; it is compared after the action
            // has returned.
            shown = dialog.windowTitle();
            dialog.reject();
        });
        action("actionVideoMode")->trigger();
        // Removed before the comparisons, which leave the function when they fail; the following
        // cases look for English texts.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(dialogs().dialogs(), QStringList {"VideoModeSettingsDialog"});
        QCOMPARE(shown, title);
    }

    // Yes stores the mode, closes the project and every window with the
    // restart code.
    void videoModeRestart()
    {
        const QString storedBefore = settings().playerProfile();
        // Keeps the window from really closing, since the cases after this one go on using it.
        CloseBlocker blocker(&window());
        dialogs().answerNextMessage(QMessageBox::Yes);
        window().changeProfile(QStringLiteral("atsc_1080p_30"));
        QCOMPARE(window().exitCode(), int(kRestartExitCode));
        QCOMPARE(settings().playerProfile(), QString("atsc_1080p_30"));
        QCOMPARE(blocker.closes(), 1);
        settings().setPlayerProfile(storedBefore);
        window().setExitCode(0);
        // The restart has closed the project, so the shared window needs a new model before the
        // next case can work with it.
        window().createMultitrackModelIfNeeded();
        QVERIFY(m_fixture->model().tractor());
    }

    // "Custom" makes a mode; cancelling it chooses the earlier item again,
    // so "Custom" is never passed on as a mode, and making one changes
    // neither the live mode nor the stored one until OK and a restart.
    void videoModeDialogCustom()
    {
        const QString storedBefore = settings().playerProfile();
        const QString live = describe(liveProfile());
        VideoModeSettingsDialog dialog(&window());
        QComboBox* combo = child<QComboBox>(dialog, "videoModeComboBox");
        // Noted before "Custom" is chosen, as this is the item the dialog must return to after a
        // Cancel.
        const int earlier = combo->currentIndex();

        // Choosing the last item opens the custom mode dialog at once, inside setCurrentIndex, so
        // the script has to be waiting by then.
        dialogs().answerNextDialog([](QDialog& custom) { custom.reject(); });
        combo->setCurrentIndex(combo->count() - 1);
        QCOMPARE(dialogs().dialogs(), QStringList {"CustomProfileDialog"});
        QCOMPARE(combo->currentIndex(), earlier);
        // With the earlier item chosen again, OK meets the stored mode and asks nothing. Had
        // "Custom" stayed selected, the restart question would come up here.
        DialogService::pressOk(dialog);
        QVERIFY(dialogs().messages().isEmpty());
        QCOMPARE(settings().playerProfile(), storedBefore);

        VideoModeSettingsDialog second(&window());
        QComboBox* combo2 = child<QComboBox>(second, "videoModeComboBox");
        const int count = combo2->count();
        dialogs().answerNextDialog([](QDialog& custom) {
            fillCustom(custom, QStringLiteral("Wide PAL"), 720, 576, 16, 9, 23.976, 1, 0);
            DialogService::pressOk(custom);
        });
        combo2->setCurrentIndex(count - 1);
        // The new mode goes in just before "Custom". With 38 items before, there are 39 after: the
        // mode takes index 37 and "Custom" moves to 38.
        QCOMPARE(combo2->count(), count + 1);
        QCOMPARE(combo2->currentText(), QString("Wide PAL"));
        QCOMPARE(combo2->currentIndex(), count - 1);
        QCOMPARE(combo2->itemText(count), QString("Custom"));
        QCOMPARE(describe(liveProfile()), live);
        second.reject();
        QCOMPARE(settings().playerProfile(), storedBefore);
        QCOMPARE(describe(liveProfile()), live);
        // Rejecting the outer dialog does not undo the mode: its file was written when the inner
        // dialog was accepted, so the case removes it itself.
        QVERIFY(QFile::exists(VideoModes::customPath("Wide PAL")));
        QVERIFY(QFile::remove(VideoModes::customPath("Wide PAL")));
    }

    // The menu's Add...: the mode is saved, added and checked, and the
    // session works in it; the first one gets a separator of its own.
    void addCustomFromMenu()
    {
        const QString storedBefore = settings().playerProfile();
        QMenu* custom = window().customProfileMenu();
        const int separatorsBefore = std::count_if(custom->actions().cbegin(), custom->actions().cend(),
                                                   [](QAction* a) { return a->isSeparator(); });
        dialogs().answerNextDialog([](QDialog& dialog) {
            fillCustom(dialog, QStringLiteral("Menu mode"), 960, 540, 16, 9, 30.0, 1, 1);
            DialogService::pressOk(dialog);
        });
        action("actionAddCustomProfile")->trigger();
        const QString path = VideoModes::customPath("Menu mode");
        QVERIFY(QFile::exists(path));
        QAction* entry = window().profileGroup()->checkedAction();
        QVERIFY(entry);
        QCOMPARE(entry->data().toString(), path);
        QCOMPARE(custom->actions().last(), entry);
        // The earlier session's mode made the separator already.
        QCOMPARE(std::count_if(custom->actions().cbegin(), custom->actions().cend(),
                               [](QAction* a) { return a->isSeparator(); }),
                 separatorsBefore);
        // 30.0 passed through the mode's file, where a rate is written over 1000, so it comes back
        // as 30000/1000 and not as 30/1.
        QCOMPARE(describe(liveProfile()), QString("960x540 1:1 16:9 p1 709 30000/1000"));
        // Adding a mode changes the mode of this session alone; the stored one stays and would be
        // used at the next start.
        QCOMPARE(settings().playerProfile(), storedBefore);
        QCOMPARE(window().exitCode(), 0);
        // The setting never changed, so the engine's mode alone has to be brought back.
        QMetaObject::invokeMethod(&window(), "setProfile", Q_ARG(QString, storedBefore));
    }

    // The video-mode dialogs as a person sees them: their fields and the
    // chosen mode whole, nothing cut off. The pictures go into the folder
    // ORVANTA_PANEL_SCREENSHOTS=<folder> when it is set.
    void dialogPictures_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("aspect ratio") << "aspectratio" << QStringList {"OK"};
        QTest::newRow("video mode") << "videomode" << QStringList {"Video Mode:"};
        QTest::newRow("custom mode") << "customprofile"
                                     << QStringList {"Name", "Resolution", "Aspect ratio",
                                                     "Frames/sec", "Scan mode", "Colorspace"};
    }
    void dialogPictures()
    {
        QFETCH(QString, dialog);
        QFETCH(QStringList, texts);
        // Held by a unique_ptr so the dialog also goes when a failed check leaves the function
        // early. The window is its parent, and a child that is deleted first takes itself off the
        // parent's list.
        std::unique_ptr<QDialog> shown;
        if (dialog == QLatin1String("aspectratio"))
            shown.reset(new AspectRatioSettingsDialog(&window()));
        else if (dialog == QLatin1String("videomode"))
            shown.reset(new VideoModeSettingsDialog(&window()));
        else
            shown.reset(new CustomProfileDialog(&window()));
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const QStringList problems = LayoutCheck::problems(shown.get(), texts);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // A chosen mode or ratio shows in every combo box.
        for (QComboBox* combo : shown->findChildren<QComboBox*>()) {
            // Hidden combo boxes are passed over, since nobody would see that they are empty.
            if (combo->isVisible())
                QVERIFY2(!combo->currentText().isEmpty(), qPrintable(combo->objectName()));
        }
        const QImage picture = shown->grab().toImage();
        QVERIFY(!LayoutCheck::isBlank(picture));
        QVERIFY(LayoutCheck::savePicture(picture, dialog));
        shown->reject();
    }

    // The Settings menu open under the menu bar: every entry on the screen
    // and inside the menu, with its text.
    void menuPicture()
    {
        QMenu* settingsMenu = window().findChild<QMenu*>("menuSettings");
        QVERIFY(settingsMenu);
        // popup() returns at once, while exec() would wait for the menu to close and leave the
        // test standing here.
        settingsMenu->popup(window().mapToGlobal(QPoint(100, 30)));
        QVERIFY(QTest::qWaitForWindowExposed(settingsMenu));
        // The available area leaves out panels and docks of the desktop. A menu is a window of its
        // own, so its geometry is in the same screen coordinates and can be compared directly.
        const QRect screen = settingsMenu->screen()->availableGeometry();
        QVERIFY2(screen.contains(settingsMenu->geometry()),
                 qPrintable(QStringLiteral("the menu at %1,%2 of %3x%4 is off the screen")
                                .arg(settingsMenu->x())
                                .arg(settingsMenu->y())
                                .arg(settingsMenu->width())
                                .arg(settingsMenu->height())));
        int entries = 0;
        for (QAction* entry : settingsMenu->actions()) {
            if (!entry->isVisible() || entry->isSeparator())
                continue;
            ++entries;
            QVERIFY2(!entry->text().isEmpty(), qPrintable(entry->objectName()));
            // actionGeometry() counts from the menu's own corner, so it is compared with rect(),
            // which starts at 0,0, and not with the menu's place on the screen.
            const QRect place = settingsMenu->actionGeometry(entry);
            QVERIFY2(!place.isEmpty() && settingsMenu->rect().contains(place),
                     qPrintable(entry->text()));
            // Only the label is measured: the part after the tab is the shortcut, and the
            // ampersand marks the access key without being drawn. "&Save\tCtrl+S" is measured as
            // "Save".
            const int needed = settingsMenu->fontMetrics().horizontalAdvance(
                entry->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
            // The row must be wider than the bare label, as it also has to hold the menu's
            // margins.
            QVERIFY2(place.width() > needed, qPrintable(entry->text()));
        }
        // Without the count, a menu in which everything is hidden would pass, because the loop
        // would have checked nothing.
        QVERIFY(entries > 0);
        const QImage picture = settingsMenu->grab().toImage();
        QVERIFY(!LayoutCheck::isBlank(picture));
        QVERIFY(LayoutCheck::savePicture(picture, "settingsmenu"));
        settingsMenu->hide();
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so its generated meta-object code has to
// be included below; without it the program would not link.
ORVANTA_TEST_MAIN(TestSettingsMenu)

#include "tst_settingsmenu.moc"
