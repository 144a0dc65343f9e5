/*
 * Drives one real main window through its menu actions, settings store and methods, then checks
 * what the window, its docks, the video display and the undo stack show. The fixture is built once
 * and shared, so a test meets the state the earlier ones left. Qt Test runs the slots in the order
 * they are declared, and the first two need that order: the store has to be empty before the
 * window exists, and no geometry may have been saved before the stored defaults are checked. Most
 * tests therefore put back what they changed.
 */
#include "containerdock.h"
#include "jobsdock.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "windowfixture.h"

#include <QAction>
#include <QDockWidget>
#include <QProgressDialog>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QWindow>
#include <QtTest/QtTest>

#include <memory>

namespace {

// A command that counts its steps and whether it still exists; commands
// of one id merge.
class StepCommand : public QUndoCommand
{
public:
    // The log and the flag belong to the test and must outlive the command, whose destructor still
    // writes to the flag. The default id of -1 tells Qt never to merge the command.
    StepCommand(QList<int>* log, int value, bool* alive, int id = -1)
        : m_log(log)
        , m_value(value)
        , m_alive(alive)
        , m_id(id)
    {
        *m_alive = true;
    }
    ~StepCommand() override { *m_alive = false; }
    // QUndoStack::push calls redo itself, so the log already holds the value right after a push.
    void redo() override { m_log->append(m_value); }
    void undo() override { m_log->append(-m_value); }
    int id() const override { return m_id; }
    bool mergeWith(const QUndoCommand* other) override
    {
        // The cast relies on Qt offering a merge only between commands of the same id, and on this
        // test giving its id to no other class. Values add up: 1 merged with 2 makes 3, so a
        // single undo logs -3.
        m_value += static_cast<const StepCommand*>(other)->m_value;
        return true;
    }

private:
    QList<int>* m_log;
    int m_value;
    bool* m_alive;
    int m_id;
};

} // namespace

class TestWindowLayout : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fixture;

    // Dereferences the fixture unchecked, so it and the helpers built on it work only between
    // initTestCase and cleanupTestCase.
    MainWindow& window() { return m_fixture->window(); }
    // The name must be the object name of an action in the window: findChild gives null for an
    // unknown one, and callers use the result directly.
    QAction* action(const char* name) { return window().findChild<QAction*>(name); }
    QObject* video() { return Mlt::Controller::singleton()->videoWidget(); }

    // The names of the checked actions among these.
    QStringList checked(const QStringList& names)
    {
        // Keeps the order of the names given. Comparing the result with a list of one name proves
        // both that this action is checked and that its neighbours are not.
        QStringList result;
        for (const QString& name : names) {
            if (window().findChild<QAction*>(name)->isChecked())
                result << name;
        }
        return result;
    }

private slots:
    void initTestCase()
    {
        // Nothing stored yet: the first start of the program.
        QVERIFY(TamselSettings::singleton().windowGeometryDefault().isEmpty());
        // Built after the check above, because the window's start fills in the stored defaults.
        m_fixture.reset(new WindowFixture);
    }

    void cleanupTestCase() { m_fixture.reset(); }

    // The built-in arrangement is stored as the default at every start.
    void firstStartStoresTheDefaults()
    {
        TamselSettings& settings = TamselSettings::singleton();
        QVERIFY(!settings.windowGeometryDefault().isEmpty());
        QVERIFY(!settings.windowStateDefault().isEmpty());
        // Start-up stores the defaults but not a geometry of the user's; that one appears when
        // writeSettings runs in a later test.
        QVERIFY(settings.windowGeometry().isEmpty());
    }

    // The first four columns go into the store, the next three name the action expected to be
    // checked in each group, and the last two are the values expected on the display.
    void playerSettings_data()
    {
        QTest::addColumn<QString>("deinterlacer");
        QTest::addColumn<QString>("interpolation");
        QTest::addColumn<QString>("gamma");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<QString>("deinterlaceAction");
        QTest::addColumn<QString>("rescaleAction");
        QTest::addColumn<QString>("gammaAction");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("rescale");
        QTest::newRow("defaults") << "onefield" << "bilinear" << "iec61966_2_1" << true
                                  << "actionOneField" << "actionBilinear" << "actionGammaSRGB"
                                  << "onefield" << "bilinear";
        QTest::newRow("linear blend, nearest, Rec. 709")
            << "linearblend" << "nearest" << "bt709" << false << "actionLinearBlend"
            << "actionNearest" << "actionGammaRec709" << "linearblend" << "nearest";
        QTest::newRow("temporal yadif, bicubic")
            << "yadif-nospatial" << "bicubic" << "bt709" << true << "actionYadifTemporal"
            << "actionBicubic" << "actionGammaRec709" << "yadif-nospatial" << "bicubic";
        // The fallback case: "lanczos" matches no menu entry, so Hyper is checked and the display
        // receives "hyper", not the stored text.
        QTest::newRow("yadif and an unknown interpolation")
            << "yadif" << "lanczos" << "srgb" << true << "actionYadifSpatial" << "actionHyper"
            << "actionGammaSRGB" << "yadif" << "hyper";
    }

    // The Settings menu's choices come from the store, one per group, and
    // reach the display as its properties.
    void playerSettings()
    {
        QFETCH(QString, deinterlacer);
        QFETCH(QString, interpolation);
        QFETCH(QString, gamma);
        QFETCH(bool, progressive);
        QFETCH(QString, deinterlaceAction);
        QFETCH(QString, rescaleAction);
        QFETCH(QString, gammaAction);
        QFETCH(QString, method);
        QFETCH(QString, rescale);
        TamselSettings& settings = TamselSettings::singleton();
        settings.setPlayerDeinterlacer(deinterlacer);
        settings.setPlayerInterpolation(interpolation);
        settings.setPlayerGamma(gamma);
        settings.setPlayerProgressive(progressive);
        // Carries the store to the menu. The display's properties are examined after
        // configureVideoWidget below, so a failure shows which of the two steps went wrong.
        window().readPlayerSettings();
        QCOMPARE(checked({"actionOneField", "actionLinearBlend", "actionYadifTemporal",
                          "actionYadifSpatial"}),
                 QStringList {deinterlaceAction});
        QCOMPARE(checked({"actionNearest", "actionBilinear", "actionBicubic", "actionHyper"}),
                 QStringList {rescaleAction});
        QCOMPARE(checked({"actionGammaRec709", "actionGammaSRGB"}), QStringList {gammaAction});
        QCOMPARE(action("actionProgressive")->isChecked(), progressive);
        // Not among the values set here, so it has to stay checked in every row.
        QVERIFY(action("actionRealtime")->isChecked());

        window().configureVideoWidget();
        QCOMPARE(video()->property("deinterlace_method").toString(), method);
        QCOMPARE(video()->property("rescale").toString(), rescale);
        QCOMPARE(video()->property("progressive").toBool(), progressive);
        QCOMPARE(video()->property("realtime").toBool(), true);
    }

    // A device output stored by an earlier session but missing on this
    // machine (no DeckLink device: the menu offers no external monitor) is
    // not used: the preview stays in the player. Choosing a device is the
    // settings menu's test.
    void deviceMonitor()
    {
        TamselSettings& settings = TamselSettings::singleton();
        settings.setPlayerProgressive(true);
        settings.setPlayerGPU(true);
        window().readPlayerSettings();
        QVERIFY(action("actionGPU")->isChecked());
        QCOMPARE(video()->property("gpu").toBool(), true);
        // Switched off again before the device cases, which are about the external output alone.
        settings.setPlayerGPU(false);

        settings.setPlayerExternal("decklink:0");
        window().readPlayerSettings();
        window().configureVideoWidget();
        // An invalid variant means the property does not exist at all, which is stricter than an
        // empty service name.
        QVERIFY(!video()->property("mlt_service").isValid());
        QCOMPARE(video()->property("progressive").toBool(), true);
        QVERIFY(action("actionProgressive")->isEnabled());
        QVERIFY(action("actionExternalNone")->isChecked());

        // A screen number is no device.
        video()->setProperty("mlt_service", QVariant());
        // With the property removed and the action enabled, the second case starts from a known
        // state whatever the first one left.
        action("actionProgressive")->setEnabled(true);
        settings.setPlayerExternal("1");
        window().configureVideoWidget();
        QVERIFY(!video()->property("mlt_service").isValid());
        QVERIFY(action("actionProgressive")->isEnabled());
        settings.setPlayerExternal(QString());
    }

    // Geometry stored at close comes back at the next read; Restore Layout
    // goes back to the built-in one. The heights tell: the least width
    // changes with the height (the left tab strip's scroll bar).
    void geometry()
    {
        // The width is kept throughout, so the height is the one dimension that varies.
        const int width = window().width();
        window().resize(width, 760);
        // A resize may reach the window later through the event loop, hence the retrying
        // comparison.
        QTRY_COMPARE(window().height(), 760);
        window().writeSettings();
        TamselSettings& settings = TamselSettings::singleton();
        QVERIFY(!settings.windowGeometry().isEmpty());
        QVERIFY(!settings.windowState().isEmpty());

        window().resize(width, 700);
        QTRY_COMPARE(window().height(), 700);
        // The store holds 760 while the window stands at 700, so a height of 760 afterwards can
        // only come from the store.
        window().readWindowSettings();
        QTRY_COMPARE(window().height(), 760);

        // The default is what the read found before restoring.
        action("actionRestoreLayout")->trigger();
        // The read above met a window 700 high and kept that as the default, so the restore gives
        // 700 and not the 760 saved by writeSettings.
        QTRY_COMPARE(window().height(), 700);
        window().resize(width, 800);
        QTRY_COMPARE(window().height(), 800);
    }

    // Hidden title bars: every docked dock of the window gets an empty
    // title widget, a floating one keeps its own.
    void titleBars()
    {
        // Added before the docks are collected, so that the list includes it and the loops cover
        // the floating case.
        auto floating = new QDockWidget("floating", &window());
        window().addDockWidget(Qt::RightDockWidgetArea, floating);
        floating->setFloating(true);
        const QList<QDockWidget*> docks = window().findChildren<QDockWidget*>();
        // Guards the loops below, which would pass without checking anything on an empty list.
        QVERIFY(docks.size() > 10);

        // The action toggles. Being checked after this trigger shows that the title bars were
        // hidden before, and a null title widget means the dock draws its standard title bar.
        action("actionShowTitleBars")->trigger();
        QVERIFY(action("actionShowTitleBars")->isChecked());
        for (QDockWidget* dock : docks)
            QVERIFY2(!dock->titleBarWidget(), qPrintable(dock->objectName()));
        action("actionShowTitleBars")->trigger();
        for (QDockWidget* dock : docks) {
            if (dock == floating)
                QVERIFY(!dock->titleBarWidget());
            else
                QVERIFY2(dock->titleBarWidget(), qPrintable(dock->objectName()));
        }
        // Toggling does not pile up title widgets.
        const int widgets = window().timelineDock()->findChildren<QWidget*>().size();
        // The count was taken with the bars hidden, and two triggers lead back to that state, so
        // an empty widget left behind would raise it.
        action("actionShowTitleBars")->trigger();
        action("actionShowTitleBars")->trigger();
        QCOMPARE(window().timelineDock()->findChildren<QWidget*>().size(), widgets);
        delete floating;
    }

    void windowTitle_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("shown");
        QTest::newRow("untitled") << "" << false << "Untitled - Orvanta";
        QTest::newRow("untitled, modified") << "" << true << "Untitled* - Orvanta";
        QTest::newRow("the untitled project") << MainWindow::untitledFileName() << false
                                              << "Untitled - Orvanta";
        QTest::newRow("a project, modified") << "/a/b/clip.ovp" << true << "clip.ovp* - Orvanta";
    }

    // The title shows the project's name and, while it is modified, the
    // modification mark.
    void windowTitle()
    {
        QFETCH(QString, file);
        QFETCH(bool, modified);
        QFETCH(QString, shown);
        window().setCurrentFile(file);
        window().setWindowModified(modified);
        // The native window's title has the [*] placeholder already resolved to an asterisk or
        // nothing, while windowTitle() below returns the raw text with the placeholder.
        QCOMPARE(window().windowHandle()->title(), shown);
        window().setWindowModified(false);
        window().updateWindowTitle();
        window().setCurrentFile(QString());
        QCOMPARE(window().windowTitle(), QString("Untitled[*] - Orvanta"));
    }

    // Two ways into full screen: the menu action changes its own text and stays visible, whereas
    // setFullScreen(true) hides the full screen actions.
    void fullScreen()
    {
        QAction* enter = action("actionEnter_Full_Screen");
        enter->trigger();
        QTRY_VERIFY(window().isFullScreen());
        QCOMPARE(enter->text(), QString("Exit Full Screen"));
        enter->trigger();
        QTRY_VERIFY(!window().isFullScreen());
        QCOMPARE(enter->text(), QString("Enter Full Screen"));

        // Asking for the state the window is already in must not hide the action.
        window().setFullScreen(false);
        QVERIFY(!window().isFullScreen());
        QVERIFY(enter->isVisible());
        window().setFullScreen(true);
        QTRY_VERIFY(window().isFullScreen());
        QVERIFY(!enter->isVisible());
        QVERIFY(!action("actionFullscreen")->isVisible());
        // Leaves full screen by plain Qt calls and shows the action again by hand for the tests
        // that follow.
        window().showNormal();
        enter->setVisible(true);
        QTRY_VERIFY(!window().isFullScreen());
    }

    void dockSlots()
    {
        TimelineDock* timeline = window().timelineDock();
        timeline->hide();
        window().onPropertiesDockTriggered(false);
        // Called by name through the meta-object. False leaves the hidden dock hidden; the call
        // without an argument below shows it.
        QMetaObject::invokeMethod(&window(), "onTimelineDockTriggered", Q_ARG(bool, false));
        QVERIFY(!timeline->isVisible());
        QMetaObject::invokeMethod(&window(), "onTimelineDockTriggered");
        QVERIFY(timeline->isVisible());

        window().onJobsDockTriggered(false);
        QVERIFY(!window().jobsDock()->isVisible());

        // The busy dialog stays until the window says the load is over.
        QTimer::singleShot(50, &window(), [this] {
            // Runs inside the event loop that showLoadProgress spins, so the timer has to be armed
            // before that call.
            auto dialog = window().findChild<QProgressDialog*>();
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(dialog->labelText(), QString("Loading file..."));
            emit window().hideProgressDialog();
        });
        window().showLoadProgress();
        // The dialog must be gone when the call returns, not merely hidden.
        QVERIFY(!window().findChild<QProgressDialog*>());
    }

    // Every edit goes through the one stack with Qt's push rules.
    void pushCommand()
    {
        QUndoStack* stack = window().undoStack();
        stack->clear();
        QList<int> log;
        bool firstAlive = false;
        bool mergedAlive = false;
        bool thirdAlive = false;
        // The stack takes ownership of the commands, and the flags tell when it deletes them.
        window().pushCommand(new StepCommand(&log, 1, &firstAlive, 7));
        QCOMPARE(log, QList<int>() << 1);
        QVERIFY(action("actionUndo")->isEnabled());
        // A command that merges runs and is then deleted.
        window().pushCommand(new StepCommand(&log, 2, &mergedAlive, 7));
        // The merging command is executed first and absorbed afterwards, so its 2 is logged
        // although the stack still counts one command.
        QCOMPARE(log, (QList<int>() << 1 << 2));
        QVERIFY(!mergedAlive);
        QCOMPARE(stack->count(), 1);
        action("actionUndo")->trigger();
        QCOMPARE(log.last(), -3);
        QVERIFY(action("actionRedo")->isEnabled());
        // A new command drops the undone ones.
        window().pushCommand(new StepCommand(&log, 5, &thirdAlive));
        QVERIFY(!firstAlive);
        QVERIFY(!action("actionRedo")->isEnabled());
        QCOMPARE(stack->count(), 1);
        // Also needed because the stack outlives this function, while the remaining command points
        // at the local log and flag.
        stack->clear();
        QVERIFY(!thirdAlive);
        QVERIFY(!action("actionUndo")->isEnabled());
    }
};

ORVANTA_TEST_MAIN(TestWindowLayout)

#include "tst_windowlayout.moc"
