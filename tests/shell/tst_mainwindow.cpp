/*
 * Builds one MainWindow and checks it from the outside: its construction log, actions, menus, tool
 * bar, docks, undo stack, empty timeline and title. The window is made once in initTestCase() and
 * shared by the test functions, which Qt Test runs in the order they are declared. That order
 * matters: the early functions read the window as its constructor left it, while later ones push
 * commands, turn pages, create the timeline and change the title. Functions that change shared
 * state therefore mostly put it back at their end. Wiring between the parts is tested by emitting
 * a part's signal by hand and looking at what the window did.
 */
#include "containerdock.h"
#include "encodedock.h"
#include "filtercontroller.h"
#include "filtersdock.h"
#include "glwidget.h"
#include "jobqueue.h"
#include "jobsdock.h"
#include "logcapture.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "player.h"
#include "scripteddialogservice.h"
#include "testsupport.h"
#include "timelinedock.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoCommand>
#include <QUndoStack>
#include <QtTest/QtTest>

namespace {

// Asks for the window while it is being built, as code run by its
// constructor would.
class ConstructionProbe : public QObject
{
public:
    // The window the filter caught under construction, and what singleton() answered at that
    // moment. Both stay null if no suitable event came by, so a test has to check for null before
    // it compares them.
    MainWindow* building = nullptr;
    MainWindow* answered = nullptr;

protected:
    // Qt sends ChildAdded synchronously when an object gets a parent, so this runs in the middle
    // of the constructor that adds the child.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The first hit is enough; once answered is set, later events pass straight through.
        if (!answered && event->type() == QEvent::ChildAdded) {
            // While the QMainWindow base is still being constructed, the object does not yet count
            // as a MainWindow and the cast gives null. The first match therefore falls in
            // MainWindow's own part of the construction.
            if (auto window = qobject_cast<MainWindow*>(watched)) {
                building = window;
                answered = &MainWindow::singleton();
            }
        }
        // False lets the event go on to its receiver, so the probe watches without changing how
        // the window is built.
        return false;
    }
};

// An undo command whose counter shows how often it is applied on balance: 1 after a redo, back to
// 0 after an undo.
class CountingCommand : public QUndoCommand
{
public:
    // The counter is borrowed, not owned. It has to outlive the command, which belongs to the undo
    // stack once pushed.
    explicit CountingCommand(int* counter)
        : QUndoCommand("count")
        , m_counter(counter)
    {
    }
    // QUndoStack::push() calls redo() itself, so the counter already goes up on the push.
    void redo() override { ++*m_counter; }
    void undo() override { --*m_counter; }

private:
    int* m_counter;
};

// Flattens one level of a menu into names that can be compared as a list, order included. A
// submenu contributes its own name but not its entries. The menu must not be null.
QStringList menuEntries(QMenu* menu)
{
    QStringList result;
    for (QAction* action : menu->actions()) {
        // Separators become "-", so their places are checked too. A submenu goes by the object
        // name of its QMenu, not by that of the action that opens it.
        if (action->isSeparator())
            result << "-";
        else if (action->menu())
            result << action->menu()->objectName();
        else
            result << action->objectName();
    }
    return result;
}

// Collects the image paths from a button's style sheet in the order they are written there.
// toolBar() relies on that order to tell the normal, pressed and disabled images apart.
QStringList styleImages(QToolButton* button)
{
    QStringList images;
    // The capture stops at the first closing parenthesis, so "url(a.png) url(b.png)" gives "a.png"
    // and "b.png" rather than one long match.
    QRegularExpression url("url\\(([^)]*)\\)");
    auto it = url.globalMatch(button->styleSheet());
    while (it.hasNext())
        images << it.next().captured(1);
    return images;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Both objects are created in initTestCase() and deleted in cleanupTestCase(); the test
    // functions only borrow them.
    ScriptedDialogService* m_dialogs = nullptr;
    MainWindow* m_window = nullptr;
    // Holds its findings after the build, for singletonDuringConstruction() to read.
    ConstructionProbe m_probe;

    // Finds a descendant of the window by object name, at whatever depth. Without a template
    // argument it looks for a QAction. The result is null when nothing of that type has the name.
    template<typename T = QAction>
    T* child(const char* name)
    {
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }

private slots:
    void initTestCase()
    {
        // Set before the window exists, so that a controller asked for during the construction
        // already comes from this factory.
        Mlt::Controller::setFactory(&Mlt::GLWidget::create);
        // Created before the window and deleted after it, so it is there for the window's whole
        // life.
        m_dialogs = new ScriptedDialogService;
        // The call makes sure the capture exists before the constructor writes its first line;
        // constructionIsLoggedInOrder() needs those lines.
        LogCapture::instance();
        // The filter sits on the application because there is no window to install it on yet. It
        // comes off right after the build, so the probe sees events from the construction only.
        qApp->installEventFilter(&m_probe);
        m_window = &MainWindow::singleton();
        qApp->removeEventFilter(&m_probe);
    }

    void cleanupTestCase()
    {
        // The window goes first, while the dialog service still exists.
        delete m_window;
        delete m_dialogs;
    }

    void singletonDuringConstruction()
    {
        // Without this check, two null pointers would pass the next comparison although the probe
        // had caught nothing.
        QVERIFY(m_probe.building);
        // A call to singleton() from inside the constructor has to return the window being built,
        // not null and not a second window.
        QCOMPARE(m_probe.answered, m_probe.building);
        QCOMPARE(m_probe.answered, m_window);
        QCOMPARE(&MainWindow::singleton(), m_window);
    }

    void constructionIsLoggedInOrder()
    {
        // The probe ran first; this test reads the lines the build wrote.
        const QStringList expected {"MainWindow 1", "MainWindow 2", "begin", "setup ui",
                                    "setup ui end", "Connect UI signals", "Set up Undo Stack",
                                    "customize toolbar", "Add the player widget", "Add the docks",
                                    "timelinedock", "FilterController", "history dock",
                                    "EncodeDock", "RecentDock", "VideoFilterDock",
                                    "AudioFilterDock", "TextDock", "StickersDock", "Auido",
                                    "setWindowTitle", "end"};
        // Nothing in this class clears the capture beforehand, so the records of the build are
        // still there.
        QStringList seen;
        for (const LogCapture::Record& record : LogCapture::instance()->records(Logger::Debug)) {
            // The two prefixes differ because a constructor's signature has no return type, while
            // that of addResourceDocks starts with "void".
            if (record.function.startsWith("MainWindow::MainWindow")
                || record.function.startsWith("void MainWindow::addResourceDocks"))
                seen << record.message.trimmed();
        }
        // This line is left out of the comparison, whether it was logged once, several times or
        // not at all.
        seen.removeAll("setStyleSheet(QMainWindow::separator)");
        QCOMPARE(seen, expected);
        // Neither debugging aid is on without its variable.
        QVERIFY(!LogCapture::instance()->contains("Focuswidget changed"));
    }

    void windowProperties()
    {
        QCOMPARE(m_window->objectName(), QString("MainWindow"));
        // The plain program name holds only until a project is set. From emptyTimeline() on, the
        // title has the form "Untitled[*] - Orvanta", so this check has to run earlier.
        QCOMPARE(m_window->windowTitle(), QString("Orvanta"));
        QCOMPARE(m_window->iconSize(), QSize(40, 40));
        QVERIFY(!m_window->windowIcon().isNull());
        // isVisibleTo() tells whether the bar would show if the window did, so the answer doesn't
        // depend on the window being on screen.
        QVERIFY(!m_window->findChild<QStatusBar*>("statusBar")->isVisibleTo(m_window));
        // The call goes through the base class, where the function is public, and still reaches an
        // override because it is virtual. Null means that a right click on the tool bar or a dock
        // title offers no menu.
        QCOMPARE(static_cast<QMainWindow*>(m_window)->createPopupMenu(), static_cast<QMenu*>(nullptr));
    }

    // One row for each action checked, by object name. An empty shortcut means that the action
    // must have none.
    void actions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        // hasIcon: 1 yes, 0 no, -1 whatever the platform's icon theme has
        QTest::addColumn<int>("hasIcon");
        QTest::addColumn<QString>("state");
        // state: e enabled, d disabled, h hidden, c checkable, x checked
        QTest::newRow("new") << "actionNewProject" << "&New Project" << "Ctrl+N" << 0 << "e";
        QTest::newRow("open") << "actionOpen" << "&Open File..." << "Ctrl+O" << 1 << "e";
        QTest::newRow("open other") << "actionOpenOther" << "Open Other..." << "Ctrl+Shift+O"
                                    << 0 << "e";
        QTest::newRow("save") << "actionSave" << "&Save" << "Ctrl+S" << 1 << "e";
        QTest::newRow("save as") << "actionSave_As" << "Save &As..." << "Ctrl+Shift+S" << 0
                                 << "e";
        // The 'e' is for the reader: the test looks for 'd', 'h', 'c' and 'x' only. With "eh" it
        // checks that the action is hidden and neither checkable nor checked, and skips the
        // enabled state.
        QTest::newRow("edl") << "actionExportEDL" << "Export EDL..." << "" << 0 << "eh";
        QTest::newRow("close") << "actionClose" << "Close" << "Ctrl+W" << -1 << "e";
        QTest::newRow("exit") << "actionExit" << "E&xit" << "Ctrl+Q" << 0 << "e";
        QTest::newRow("cut") << "actionCut" << "Cu&t" << "Ctrl+X" << 1 << "d";
        QTest::newRow("copy") << "actionCopy" << "&Copy" << "Ctrl+C" << 1 << "d";
        QTest::newRow("paste") << "actionPaste" << "&Paste" << "Ctrl+V" << 1 << "d";
        QTest::newRow("template") << "actionExport_selected_clip_as_template_file"
                                  << "Export Selected Clip as Template" << "" << 0 << "d";
        QTest::newRow("encode") << "actionEncode" << "Export" << "" << 1 << "e";
        // These two have no shortcut. Ctrl+Z and Ctrl+Shift+Z belong to the separate entries
        // undoStackUndo and undoStackRedo of the Edit menu, which menus() checks; Qt treats a
        // shortcut shared by two active actions as ambiguous and triggers neither.
        QTest::newRow("undo") << "actionUndo" << "&Undo" << "" << 1 << "d";
        QTest::newRow("redo") << "actionRedo" << "&Redo" << "" << 1 << "d";
        QTest::newRow("full screen") << "actionEnter_Full_Screen" << "Enter Full Screen"
                                     << "Ctrl+Meta+F" << 1 << "e";
        QTest::newRow("fullscreen") << "actionFullscreen" << "Full Screen" << "" << 1 << "eh";
        QTest::newRow("meter") << "actionAudioMeter" << "Peak Meter" << "" << 1 << "eh";
        QTest::newRow("properties") << "actionProperties" << "Properties" << "" << 1 << "eh";
        QTest::newRow("history") << "actionHistory" << "History" << "" << 1 << "eh";
        QTest::newRow("filters") << "actionFilters" << "Filters" << "" << 1 << "eh";
        QTest::newRow("timeline") << "actionTimeline" << "Timeline" << "" << 1 << "ehc";
        QTest::newRow("gpu") << "actionGPU" << "GPU Processing (experimental)" << "" << 0
                             << "dhc";
        QTest::newRow("realtime") << "actionRealtime" << "Realtime (frame dropping)" << "" << 0
                                  << "ecx";
        // Checked from the stored setting, whose default is on.
        QTest::newRow("scrub") << "actionScrubAudio" << "Scrub Audio" << "" << 0 << "dhcx";
        QTest::newRow("jack") << "actionJack" << "Use JACK Audio" << "" << 0 << "ehc";
        QTest::newRow("one field") << "actionOneField" << "One Field (fast)" << "" << 0 << "ecx";
        QTest::newRow("hyper") << "actionHyper" << "Hyper/Lanczos (best)" << "" << 0 << "ec";
        QTest::newRow("srgb") << "actionGammaSRGB" << "sRGB (computer)" << "" << 0 << "ecx";
        QTest::newRow("opengl") << "actionDrawingOpenGL" << "OpenGL" << "" << 0 << "ec";
        QTest::newRow("project caption") << "actionProject" << "Project" << "" << 0 << "d";
        QTest::newRow("about") << "actionAbout_Wexo" << "About Orvanta" << "" << 0 << "e";
        QTest::newRow("feedback") << "actionEmail" << "Feedback" << "" << 1 << "e";
        QTest::newRow("forum") << "actionForum" << "Forum" << "" << 1 << "eh";
        QTest::newRow("python") << "actionExecute_Python" << "Execute Python" << "" << 0
                                << "eh";
        QTest::newRow("remove") << "actionRemove" << "Remove" << "" << 1 << "e";
        // The object name really is just "action".
        QTest::newRow("record") << "action" << "RecordAudio" << "" << 0 << "e";
    }

    void actions()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(int, hasIcon);
        QFETCH(QString, state);
        QAction* action = m_window->findChild<QAction*>(name);
        // Stops the row with the missing name in the report, before the pointer is used.
        QVERIFY2(action, qPrintable(name));
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        // For -1 both icon checks are skipped, since the outcome depends on the installed theme.
        if (hasIcon >= 0)
            QCOMPARE(!action->icon().isNull(), hasIcon == 1);
        // An icon made from a file name is not null even when the file is missing. Asking for a
        // pixmap shows that there is an image behind it.
        if (hasIcon == 1)
            QVERIFY(!action->icon().pixmap(32).isNull());
        // A hidden action is disabled whatever its own state.
        if (!state.contains('h'))
            QCOMPARE(action->isEnabled(), !state.contains('d'));
        QCOMPARE(action->isVisible(), !state.contains('h'));
        QCOMPARE(action->isCheckable(), state.contains('c'));
        QCOMPARE(action->isChecked(), state.contains('x'));
    }

    void menus()
    {
        QMenuBar* bar = m_window->menuBar();
        QStringList titles;
        for (QAction* action : bar->actions())
            titles << action->text();
        QCOMPARE(titles, (QStringList {"&File", "&Edit", "Settings", "&Help"}));

        QCOMPARE(menuEntries(child<QMenu>("menuFile")),
                 (QStringList {"actionNewProject", "actionOpen", "actionOpenOther", "-",
                               "actionSave", "actionSave_As", "actionExportEDL", "actionClose",
                               "-", "actionExit"}));
        QCOMPARE(menuEntries(child<QMenu>("menuEdit")),
                 (QStringList {"undoStackUndo", "undoStackRedo", "-", "actionCut", "actionCopy",
                               "actionPaste", "-", "actionExport_selected_clip_as_template_file"}));
        // The set-up of the menu took out what this machine does not offer:
        // the external monitor (one screen, no DeckLink), gamma (no GPU
        // processing) and the display method.
        QCOMPARE(menuEntries(child<QMenu>("menuSettings")),
                 (QStringList {"actionProject", "actionGPU", "actionVideoMode", "menuProfile", "-",
                               "actionPlayer", "actionScrubAudio", "actionJack", "actionRealtime",
                               "actionProgressive", "menuDeinterlacer", "menuInterpolation", "-",
                               "menuLanguage", "-"}));
        QCOMPARE(menuEntries(child<QMenu>("menuDeinterlacer")),
                 (QStringList {"actionOneField", "actionLinearBlend", "actionYadifTemporal",
                               "actionYadifSpatial"}));
        const QStringList help = menuEntries(child<QMenu>("menuHelp"));
        // The first eleven entries are compared by name. The size check below accounts for the
        // remaining two, which are counted but not named.
        QCOMPARE(help.mid(0, 11),
                 (QStringList {"actionFAQ", "actionTutorials", "actionAbout_Wexo",
                               "actionTutorial", "actionHomePage", "actionForum",
                               "actionFacebook", "actionEmail", "-", "actionExecute_Python", "-"}));
        QCOMPARE(help.size(), 13);

        QMenu* edit = child<QMenu>("menuEdit");
        // Positions 0 and 1 are undoStackUndo and undoStackRedo, as the comparison of the Edit
        // menu above has established.
        QCOMPARE(edit->actions().at(0)->shortcut(), QKeySequence("Ctrl+Z"));
        QCOMPARE(edit->actions().at(1)->shortcut(), QKeySequence("Ctrl+Shift+Z"));
        // The role lets macOS move the entry into the application menu.
        QCOMPARE(child("actionAbout_Wexo")->menuRole(), QAction::AboutRole);
    }

    void toolBar()
    {
        auto toolbar = m_window->findChild<QToolBar*>("MainToolBar");
        QVERIFY(toolbar);
        QVERIFY(!toolbar->isMovable());
        QVERIFY(!toolbar->isFloatable());
        QCOMPARE(m_window->toolBarArea(toolbar), Qt::TopToolBarArea);

        // What one button must show. The last three fields follow the order in which the style
        // sheet names its images.
        struct Expected
        {
            QString title, tooltip, image, pressed, disabled;
        };
        const QString base = ":/icons/light/32x32/toolbar-";
        // Only Undo and Redo have a disabled image of their own; the other four repeat the normal
        // one. The order is that of toolButtons(), and undoFollowsTheStack() uses positions 2 and
        // 3 from it.
        const QList<Expected> expected {
            {"Open", "Open a video, audio or image file", base + "add.png", base + "add-pressed.png", base + "add.png"},
            {"Record Audio", "Record Audio", base + "audio-record.png", base + "audio-record-pressed.png", base + "audio-record.png"},
            {"Undo", "Undo", base + "undo.png", base + "undo-pressed.png", base + "undo-disable.png"},
            {"Redo", "Redo", base + "redo.png", base + "redo-pressed.png", base + "redo-disable.png"},
            {"Save Project", "Save Project", base + "save.png", base + "save-pressed.png", base + "save.png"},
            {"Export Video", "Export video, audio or image file", base + "export.png", base + "export-pressed.png", base + "export.png"},
        };
        const QList<QToolButton*> buttons = m_window->toolButtons();
        // Equal sizes keep the index below within both lists.
        QCOMPARE(buttons.size(), expected.size());
        for (int i = 0; i < buttons.size(); ++i) {
            QToolButton* button = buttons.at(i);
            QVERIFY(toolbar->isAncestorOf(button));
            QCOMPARE(button->text(), expected.at(i).title);
            QCOMPARE(button->toolTip(), expected.at(i).tooltip);
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            const QStringList images = styleImages(button);
            QCOMPARE(images, (QStringList {expected.at(i).image, expected.at(i).pressed,
                                           expected.at(i).disabled}));
            // A path in a style sheet can be wrong without any error, so each image is loaded
            // here. QPixmap is null when the resource isn't there.
            for (const QString& image : images)
                QVERIFY2(!QPixmap(image).isNull(), qPrintable(image));
        }
    }

    // Undo and redo follow the stack from its first change on.
    void undoFollowsTheStack()
    {
        QAction* undo = child("actionUndo");
        QAction* redo = child("actionRedo");
        // Positions 2 and 3 are Undo and Redo, in the order toolBar() checks.
        QToolButton* undoButton = m_window->toolButtons().at(2);
        QToolButton* redoButton = m_window->toolButtons().at(3);
        // Holds only while the stack is empty, so no earlier test may leave a command on it.
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        int counter = 0;
        // The stack takes the command over and runs its redo() at once, which takes the counter
        // from 0 to 1.
        m_window->pushCommand(new CountingCommand(&counter));
        QCOMPARE(counter, 1);
        QVERIFY(undo->isEnabled());
        QVERIFY(undoButton->isEnabled());
        QVERIFY(!redo->isEnabled());
        // Undo goes through the button and redo below through the action, so both routes to the
        // stack are covered. Neither does anything while disabled, so the changed counter also
        // proves that they were enabled.
        undoButton->click();
        QCOMPARE(counter, 0);
        QVERIFY(!undo->isEnabled());
        QVERIFY(!undoButton->isEnabled());
        QVERIFY(redoButton->isEnabled());
        redo->trigger();
        QCOMPARE(counter, 1);
        // The command still points at the local counter. Clearing deletes it before the counter
        // goes out of scope, and leaves the stack empty for later tests.
        m_window->undoStack()->clear();
    }

    void containers()
    {
        ContainerDock* left = m_window->resourceContainer();
        ContainerDock* right = m_window->propertiesContainer();
        QCOMPARE(left->objectName(), QString("ResourceDockContainer"));
        QCOMPARE(right->objectName(), QString("PropertiesDockContainer"));
        QCOMPARE(m_window->dockWidgetArea(left), Qt::LeftDockWidgetArea);
        QCOMPARE(m_window->dockWidgetArea(right), Qt::RightDockWidgetArea);
        QCOMPARE(m_window->dockWidgetArea(m_window->timelineDock()), Qt::BottomDockWidgetArea);
        // Room for the tab strip and one column of items.
        QVERIFY(left->minimumSizeHint().width() >= 70 + 260);

        QStringList leftTips;
        for (const button_info& info : left->buttons())
            leftTips << info.button->toolTip();
        QCOMPARE(leftTips, (QStringList {"Media", "Video Filters", "Audio Filters", "Text/Credit",
                                         "Stickers", "Music/Sound"}));
        // This order gives the positions used further on: 0 for properties, 1 for video filters, 2
        // for audio filters.
        QCOMPARE(right->docks(), (QList<QDockWidget*> {m_window->simplePropertiesDock(),
                                                       m_window->videoFiltersDock(),
                                                       m_window->audioFiltersDock()}));
        // A page on the left needs 260 in width; with 70 for the tab strip that makes the 330
        // asked of the container above.
        for (QDockWidget* dock : left->docks())
            QVERIFY(dock->minimumSize().width() >= 260 && dock->minimumSize().height() >= 272);
        for (QDockWidget* dock : right->docks())
            QVERIFY(dock->minimumSize().width() >= 410 && dock->minimumSize().height() >= 272);

        // The first page of each is the shown one, with its button highlighted.
        QVERIFY(!left->docks().first()->isHidden());
        QVERIFY(!right->docks().first()->isHidden());
        QCOMPARE(right->buttons().first().button->styleSheet(),
                 QString(ContainerDock::buttonSytleSheetSelected));
        QCOMPARE(right->buttons().at(1).button->styleSheet(),
                 QString(ContainerDock::buttonSytleSheetNormal));
    }

    // A filter added on the timeline shows the page of its kind, which the
    // filter controller names; the timeline's own notice turns no page.
    void filterAddedShowsThePageOfItsKind()
    {
        ContainerDock* right = m_window->propertiesContainer();
        // The signal is emitted by hand in the controller's place, so no real filter is needed and
        // only the window's reaction is tested.
        emit m_window->filterController()->showVideoFilterPanel();
        QVERIFY(m_window->videoFiltersDock()->isVisibleTo(right));
        // The video page is already showing here, so this checks that the notice doesn't turn away
        // from it.
        emit m_window->timelineDock()->filterAdded();
        QVERIFY(m_window->videoFiltersDock()->isVisibleTo(right));
        emit m_window->filterController()->showAudioFilterPanel();
        QVERIFY(m_window->audioFiltersDock()->isVisibleTo(right));
        QVERIFY(!m_window->videoFiltersDock()->isVisibleTo(right));
        // Button 2 belongs to the audio page, so the highlight has moved along with the page.
        QCOMPARE(right->buttons().at(2).button->styleSheet(),
                 QString(ContainerDock::buttonSytleSheetSelected));
        m_window->showPropertiesDock();
        QVERIFY(m_window->simplePropertiesDock()->isVisibleTo(right));
        QVERIFY(!m_window->audioFiltersDock()->isVisibleTo(right));
        // A click on a page's button shows that page.
        right->buttons().at(1).button->click();
        QVERIFY(m_window->videoFiltersDock()->isVisibleTo(right));
        QCOMPARE(right->buttons().at(0).button->styleSheet(),
                 QString(ContainerDock::buttonSytleSheetNormal));
        // Back to the first page, the state in which the test found the container.
        m_window->showPropertiesDock();
    }

    void captureState_data()
    {
        QTest::addColumn<bool>("started");
        QTest::newRow("capture ends") << false;
        QTest::newRow("capture starts") << true;
    }

    // The open-other action is hidden, so disabled whatever the capture.
    void captureState()
    {
        QFETCH(bool, started);
        // Stands in for a real capture; true means that one has started.
        emit m_window->encodeDock()->captureStateChanged(started);
        // The list mixes widgets and actions, whose only common base is QObject. That is why the
        // state is read below through the "enabled" property instead of isEnabled().
        const QList<QObject*> targets {m_window->videoFiltersDock(), m_window->audioFiltersDock(),
                                       child("actionOpen"), child("actionExit"), m_window->historyDock(),
                                       m_window->propertiesDock()};
        for (QObject* target : targets)
            QCOMPARE(target->property("enabled").toBool(), !started);
        // After the row that starts a capture, this enables the targets again for the tests that
        // follow.
        emit m_window->encodeDock()->captureStateChanged(false);
    }

    void jobsWindowComesForward()
    {
        // isVisible() is used here, not isVisibleTo(): the dock has to be really shown, not merely
        // ready to appear along with its parent.
        QVERIFY(!m_window->jobsDock()->isVisible());
        emit JobQueue::singleton().jobAdded();
        QVERIFY(m_window->jobsDock()->isVisible());
        // Hidden again, so the dock is left as it was found.
        m_window->jobsDock()->hide();
    }

    // The empty timeline of a new project.
    void emptyTimeline()
    {
        m_window->createMultitrackModelIfNeeded();
        MultitrackModel& model = m_window->timelineDock()->model();
        QVERIFY(model.tractor());
        QStringList names;
        // Only the top-level rows are read, which are the tracks, in the order the model lists
        // them.
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, 0).data(MultitrackModel::NameRole).toString();
        QCOMPARE(names, (QStringList {"V2", "V1", "A1", "A2"}));
        // The background track lies under the four.
        QCOMPARE(model.tractor()->count(), 5);
        QCOMPARE(m_window->timelineDock()->currentTrack(), 1);
        // Creating the timeline must not count as a change by the user, or a new project would
        // start out as modified.
        QVERIFY(!m_window->isWindowModified());
        // windowTitle() returns the "[*]" as written. On screen Qt puts an asterisk there when the
        // window is modified and nothing otherwise.
        QCOMPARE(m_window->windowTitle(), QString("Untitled[*] - Orvanta"));
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());

        // A second call leaves the timeline as it is.
        Mlt::Tractor* tractor = model.tractor();
        m_window->createMultitrackModelIfNeeded();
        QCOMPARE(model.tractor(), tractor);
    }

    // An empty timeline has nothing to export: the window says so and the
    // export window stays closed.
    void exportNeedsClips()
    {
        // Drops what earlier tests left in the list, so the count of 1 below refers to this export
        // alone.
        m_dialogs->clear();
        // trigger() has no effect on a disabled action, so the message also shows that export is
        // enabled while the timeline is empty.
        child("actionEncode")->trigger();
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(m_dialogs->messages().first().text,
                 QString("To export video, you must add one or more files to timeline."));
        QVERIFY(!m_window->encodeDock()->isVisible());
    }

    // An empty name and the untitled file name must give the same title. For "/a/b/clip.ovp" only
    // the last part, "clip.ovp", appears; the test creates no such file.
    void titleFollowsTheFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("untitled") << "" << "Untitled[*] - Orvanta";
        QTest::newRow("untitled project") << MainWindow::untitledFileName()
                                          << "Untitled[*] - Orvanta";
        QTest::newRow("project") << "/a/b/clip.ovp" << "clip.ovp[*] - Orvanta";
    }

    void titleFollowsTheFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        m_window->setCurrentFile(file);
        QCOMPARE(m_window->windowTitle(), title);
        // Each row ends with the empty name, so the path of the last one doesn't stay behind as
        // the current file.
        m_window->setCurrentFile(QString());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so moc's output for it is included at the end,
// after the full definition.
ORVANTA_TEST_MAIN(TestMainWindow)

#include "tst_mainwindow.moc"
