// The framework every resource dock is built on, over a dock of the test's
// own: the class sections and their sizes, the jump to a class, the click
// gestures of an item in time, the start of a drag, the translation files
// and the search field.

#include "dockfixture.h"
#include "logcapture.h"
#include "testsupport.h"

#include "basedockwidget.h"
#include "baseitemdelegate.h"
#include "baseitemmodel.h"
#include "baselistview.h"
#include "lineeditclear.h"
#include "tamselsettings.h"
#include "translationhelper.h"
#include "unsortmap.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace DockFixture;

namespace {

// A dock whose classes the test names ("<class>:<item count>") and which
// records what the framework asks of it.
class FixtureDock : public BaseDockWidget
{
    Q_OBJECT

public:
    // Read only while the sections are built, so a change takes effect at the next setupUi().
    QStringList classes;
    // Takes precedence over classes: when set, the build gets a null map whatever classes holds.
    bool nullMap = false;
    // The framework's calls in the order they came, as "add A 2", "preview A 2" or "menu A 2"; it
    // is not cleared between steps.
    QStringList actions;

    // The size of the framework's own list of views. The tests compare it with the views really
    // present, so an entry left over from an earlier build shows up.
    int recordedViews() const { return m_listViews.size(); }

protected:
    // Builds one model per entry of classes, in that order. The models are children of the dock,
    // which lets sections() count them with findChildren(); the map is handed to the caller and no
    // pointer to it is kept here.
    UnsortMap<QString, BaseItemModel*>* createAllClassesItemModel() override
    {
        if (nullMap)
            return nullptr;
        auto map = new UnsortMap<QString, BaseItemModel*>;
        for (const QString& entry : qAsConst(classes)) {
            // "Titles:3" splits into the name "Titles" and the count 3. An entry without a colon
            // has an empty second part, which toInt() turns into 0, so its class has no items.
            const QString name = entry.section(QLatin1Char(':'), 0, 0);
            auto model = new BaseItemModel(this);
            // Items are numbered from 1 but rows from 0: row 1 of class "A" is "A 2", the item the
            // click tests aim at.
            for (int i = 1; i <= entry.section(QLatin1Char(':'), 1).toInt(); ++i)
                model->appendRow(BaseItemModel::createItem(QStringLiteral("%1 %2").arg(name).arg(i),
                                                           QIcon(), QByteArray()));
            map->insert(name, model);
        }
        return map;
    }
    void addItemToTimeline(const QStandardItem* item) override { actions << "add " + text(item); }
    void preview(const QStandardItem* item) override { actions << "preview " + text(item); }
    void showMeun(const QStandardItem* item, const QPoint&) override
    {
        actions << "menu " + text(item);
    }

private:
    // A null item is recorded as "null", so a call without an item fails a comparison of actions
    // instead of crashing the test.
    static QString text(const QStandardItem* item)
    {
        return item ? item->text() : QStringLiteral("null");
    }
};

// A list view that counts the drags it would start instead of running one.
class CountingListView : public BaseListView
{
public:
    int drags = 0;
    // The qualified call bypasses the override below, so the base class's own drag code runs and
    // drags stays as it is.
    void dragWithBase() { BaseListView::startDrag(Qt::MoveAction); }

protected:
    // Counts instead of calling the base: a real drag runs its own event loop and would hold up
    // the test until a drop.
    void startDrag(Qt::DropActions) override { ++drags; }
};

// The point is in viewport coordinates, so events must go to view->viewport(), not to the view.
// The list must have laid out its items first, which is why callers wait for a valid visualRect().
QPoint centreOf(QAbstractItemView* view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

// Takes the button's place from the delegate's own addButtonRect(), so the tests follow the button
// if its place in the cell changes.
QPoint addButtonOf(QAbstractItemView* view, int row)
{
    return BaseItemDelegate::addButtonRect(view->visualRect(view->model()->index(row, 0))).center();
}

// A move with the buttons held (QTest's moves carry none).
void sendMove(QWidget* widget, const QPoint& pos, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // A move is caused by no button, hence NoButton as the fourth argument; the buttons held
    // during it go in the separate buttons argument.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// Each test function builds its own dock, view or field, so widgets never carry over from one row
// to the next. The language setting and the captured log are shared, so the tests that use them
// set or clear them first.
class TestDockFramework : public QObject
{
    Q_OBJECT

private slots:
    void sections_data()
    {
        // A non-empty "before" is built first on the same dock, so the rows that fill it test a
        // rebuild. "shape" lists the section layout from top to bottom, and "entries" holds the
        // combo box's texts.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<bool>("nullMap");
        QTest::addColumn<QStringList>("shape");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("comboShown");

        const QStringList none;
        // The combo box is hidden for exactly one class only; with no classes, or no map at all,
        // it stays shown but empty.
        QTest::newRow("no classes") << none << none << false << none << none << true;
        QTest::newRow("no map") << none << none << true << none << none << true;
        QTest::newRow("one class") << none << QStringList {"Titles:3"} << false
                                   << QStringList {"view:3", "spacer"} << none << false;
        QTest::newRow("several classes")
            << none << QStringList {"Titles:3", "Captions:1", "Credits:2"} << false
            << QStringList {"label:Titles",  "view:3", "label:Captions", "view:1",
                            "label:Credits", "view:2", "spacer"}
            << QStringList {"Titles", "Captions", "Credits"} << true;
        // A class without items still gets its label, its list and its combo box entry.
        QTest::newRow("a class without items")
            << none << QStringList {"Titles:2", "Empty:0"} << false
            << QStringList {"label:Titles", "view:2", "label:Empty", "view:0", "spacer"}
            << QStringList {"Titles", "Empty"} << true;
        // Going from one class to two has to bring back the hidden combo box and add labels, with
        // nothing of "Old" left.
        QTest::newRow("rebuilt from one class")
            << QStringList {"Old:4"} << QStringList {"A:1", "B:2"} << false
            << QStringList {"label:A", "view:1", "label:B", "view:2", "spacer"}
            << QStringList {"A", "B"} << true;
        // The opposite way: the three earlier combo box entries must go and the box must hide,
        // although the new build adds no entry of its own.
        QTest::newRow("rebuilt from several classes")
            << QStringList {"A:1", "B:2", "C:3"} << QStringList {"D:2"} << false
            << QStringList {"view:2", "spacer"} << none << false;
        // Even the closing spacer of the earlier build has to go, since the expected shape is
        // empty.
        QTest::newRow("rebuilt to nothing")
            << QStringList {"A:1", "B:2"} << none << false << none << none << true;
    }

    // Section i is its label row at 2i and its list at 2i + 1, a spacer
    // closes them; one class has no label and no combo box; a build
    // replaces the sections of an earlier one, with their views and models.
    void sections()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, classes);
        QFETCH(bool, nullMap);
        QFETCH(QStringList, shape);
        QFETCH(QStringList, entries);
        QFETCH(bool, comboShown);

        FixtureDock dock;
        if (!before.isEmpty()) {
            dock.classes = before;
            dock.setupUi();
        }
        dock.classes = classes;
        dock.nullMap = nullMap;
        dock.setupUi();

        // The qualified name is needed because the fetched local variable shape hides the
        // fixture's function.
        QCOMPARE(DockFixture::shape(&dock), shape);
        QCOMPARE(comboEntries(&dock), entries);
        // The dock is never shown here, so isVisible() would be false in every row; isVisibleTo()
        // tells whether the box would show along with the dock.
        QCOMPARE(classCombo(&dock)->isVisibleTo(&dock), comboShown);
        // The number of lists follows from the expected shape: three "view:" entries for Titles,
        // Captions and Credits mean three views, delegates and models.
        const int views = shape.filter(QStringLiteral("view:")).size();
        QCOMPARE(dock.recordedViews(), views);
        // No event loop runs between the two builds, and an object waiting in deleteLater() is
        // still found as a child. The old views, delegates and models must therefore have left the
        // dock by the time setupUi() returns.
        QCOMPARE(dock.findChildren<BaseListView*>().size(), views);
        QCOMPARE(dock.findChildren<BaseItemDelegate*>().size(), views);
        QCOMPARE(dock.findChildren<BaseItemModel*>().size(), views);
        QCOMPARE(dock.findChildren<QLabel*>().size(),
                 shape.filter(QStringLiteral("label:")).size());
        for (QLabel* label : dock.findChildren<QLabel*>()) {
            QCOMPARE(label->height(), 40);
            QCOMPARE(label->font().pointSize(), 14);
        }
    }

    void resize_data()
    {
        QTest::addColumn<int>("scrollWidth");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<int>("viewHeight");

        // A width of 300 less 5 gives 295, which holds 295 / 140 = 2 columns; 5 items then need 3
        // rows, and 3 * 120 = 360.
        QTest::newRow("two columns, last row part full") << 300 << 5 << 295 << 360;
        QTest::newRow("two columns, rows full") << 300 << 4 << 295 << 240;
        QTest::newRow("no items") << 300 << 0 << 295 << 0;
        // 144 less 5 is 139, too narrow for one cell of 140. The column count must still be at
        // least 1, or the row count would divide by zero; 3 items make 3 rows, 360 high.
        QTest::newRow("narrower than one column") << 144 << 3 << 139 << 360;
        // The boundary to the row above: 145 less 5 is just 140, one full column, so 2 items are
        // 240 high.
        QTest::newRow("exactly one column") << 145 << 2 << 140 << 240;
        // 425 less 5 is 420, three full columns; 7 items fill two rows and start a third, so the
        // height is 360.
        QTest::newRow("three columns") << 425 << 7 << 420 << 360;
    }

    // Each list gets the scroll area's width less 5 and the height of all
    // its rows of 140 x 120 cells; a dock that shows runs the same sizing
    // with no resize event.
    void resize()
    {
        QFETCH(int, scrollWidth);
        QFETCH(int, items);
        QFETCH(int, viewWidth);
        QFETCH(int, viewHeight);

        FixtureDock dock;
        // The second class makes this a dock with labels; only the list of class A is measured.
        dock.classes = QStringList {QStringLiteral("A:%1").arg(items), QStringLiteral("B:1")};
        dock.setupUi();
        scrollArea(&dock)->resize(scrollWidth, 400);
        // The slot is called by its name, and invokeMethod() returns false if there is no such
        // slot. Being told that the dock is hidden must not size the lists, which the width check
        // below confirms before the call with true.
        QVERIFY(
            QMetaObject::invokeMethod(&dock, "onDockWidgetVisibilityChanged", Q_ARG(bool, false)));
        BaseListView* view = listViews(&dock).first();
        QVERIFY(view->width() != viewWidth);
        QVERIFY(
            QMetaObject::invokeMethod(&dock, "onDockWidgetVisibilityChanged", Q_ARG(bool, true)));
        // Equal minimum and maximum mean a fixed size, so the layout can neither stretch nor
        // squeeze the list; its contents scroll with the dock's scroll area instead.
        QCOMPARE(view->minimumWidth(), viewWidth);
        QCOMPARE(view->maximumWidth(), viewWidth);
        QCOMPARE(view->minimumHeight(), viewHeight);
        QCOMPARE(view->maximumHeight(), viewHeight);
    }

    // In a shown dock the lists follow the scroll area as the dock resizes.
    void resizeShown()
    {
        FixtureDock dock;
        dock.classes = QStringList {"A:5", "B:2"};
        dock.setupUi();
        dock.resize(420, 400);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        QScrollArea* scroll = scrollArea(&dock);
        BaseListView* view = listViews(&dock).first();
        // Never under the scroll bar, when it shows.
        auto room = [scroll] { return qMin(scroll->width() - 5, scroll->viewport()->width()); };
        // The new size arrives through layout and resize events, so the comparison is repeated
        // while the event loop runs; room() is worked out afresh at each try.
        QTRY_COMPARE(view->width(), room());
        dock.resize(330, 400);
        QTRY_COMPARE(view->width(), room());
        // The columns come from the real width, as the style's scroll bar can change it. With 2
        // columns the 5 items of class A need (5 + 2 - 1) / 2 = 3 rows, so 360.
        const int columns = qMax(1, view->width() / 140);
        QCOMPARE(view->height(), (5 + columns - 1) / columns * 120);
    }

    // Choosing a class in the combo box brings its label to the top.
    void jumpToClass()
    {
        FixtureDock dock;
        dock.classes = QStringList {"A:6", "B:6", "C:6"};
        dock.setupUi();
        // Low enough that three classes of six items don't fit, so there is something to scroll.
        dock.resize(330, 300);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        QScrollBar* bar = scrollArea(&dock)->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // Section 2 has its label row at layout item 2 * 2 = 4, and the label is the first widget
        // in that row.
        QWidget* third = sectionLayout(&dock)->itemAt(4)->layout()->itemAt(0)->widget();
        // A scroll bar clamps its value to its maximum. If the third label lay beyond that, it
        // could not reach the top and the comparison below would fail for no fault of the jump.
        QVERIFY(third->y() > 0 && third->y() <= bar->maximum());
        // Emitted by hand because setCurrentIndex() doesn't emit activated(); only a user's choice
        // does.
        emit classCombo(&dock)->activated(2);
        QCOMPARE(bar->value(), third->y());
        emit classCombo(&dock)->activated(0);
        QCOMPARE(bar->value(), 0);
        // An index of -1 means no entry and has no section to look up; the call must leave the bar
        // where it is.
        QVERIFY(QMetaObject::invokeMethod(&dock, "onClassComboBoxActivated", Q_ARG(int, -1)));
        QCOMPARE(bar->value(), 0);
    }

    void clicks_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Both columns hold the whole record so far, not just what is new: "atOnce" right after
        // the last step, "afterTimer" once the wait for a second click is over.
        QTest::addColumn<QStringList>("atOnce");
        QTest::addColumn<QStringList>("afterTimer");

        QTest::newRow("single click previews after the wait")
            << QStringList {"click"} << QStringList() << QStringList {"preview A 2"};
        QTest::newRow("click on the add button adds after the wait")
            << QStringList {"clickAdd"} << QStringList() << QStringList {"add A 2"};
        // A double click is spelled out as its separate events. The first click starts the wait,
        // and the second must cancel it, or "preview A 2" would appear in the later list.
        QTest::newRow("double click adds at once and never previews")
            << QStringList {"click", "dclick", "release"} << QStringList {"add A 2"}
            << QStringList {"add A 2"};
        // A right click doesn't wait for a second one, so both lists are the same; the preview
        // comes before the menu.
        QTest::newRow("right click previews and asks for the menu")
            << QStringList {"rclick"} << QStringList {"preview A 2", "menu A 2"}
            << QStringList {"preview A 2", "menu A 2"};
        QTest::newRow("right click on the add button only asks for the menu")
            << QStringList {"rclickAdd"} << QStringList {"menu A 2"} << QStringList {"menu A 2"};
        // Once the timer has run out the first click stands as a single click, so its preview is
        // kept and the double click adds to it.
        QTest::newRow("second click after the wait previews, then adds")
            << QStringList {"click", "waitTimer", "dclick", "release"}
            << QStringList {"preview A 2", "add A 2"} << QStringList {"preview A 2", "add A 2"};
    }

    // The gestures in time: a left click waits 300 ms for a second click.
    void clicks()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, afterTimer);

        FixtureDock dock;
        dock.classes = QStringList {"A:3"};
        dock.setupUi();
        dock.resize(420, 400);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        BaseListView* view = listViews(&dock).first();
        QWidget* viewport = view->viewport();
        QTRY_VERIFY(view->visualRect(view->model()->index(1, 0)).isValid());
        // The wait is a timer that is a child of the delegate; the test watches it instead of
        // sleeping for a fixed time.
        auto timer = view->itemDelegate()->findChild<QTimer*>();
        QVERIFY(timer);

        const QPoint centre = centreOf(view, 1);
        const QPoint add = addButtonOf(view, 1);
        // A step whose name matches none of the branches does nothing and raises no error, so a
        // misspelt one shows up only in the recorded actions.
        for (const QString& step : qAsConst(steps)) {
            if (step == QLatin1String("click"))
                QTest::mouseClick(viewport, Qt::LeftButton, {}, centre);
            else if (step == QLatin1String("clickAdd"))
                QTest::mouseClick(viewport, Qt::LeftButton, {}, add);
            else if (step == QLatin1String("dclick"))
                QTest::mouseDClick(viewport, Qt::LeftButton, {}, centre);
            else if (step == QLatin1String("release"))
                QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre);
            else if (step == QLatin1String("rclick"))
                QTest::mouseClick(viewport, Qt::RightButton, {}, centre);
            else if (step == QLatin1String("rclickAdd"))
                QTest::mouseClick(viewport, Qt::RightButton, {}, add);
            else if (step == QLatin1String("waitTimer"))
                QTRY_VERIFY(!timer->isActive());
        }
        // Has to run within 300 ms of a left click, before the event loop can deliver the timeout;
        // no waiting may be put between the steps and this line.
        QCOMPARE(dock.actions, atOnce);
        // Where no timer is running, as after a right click, this passes at once, and the next
        // line confirms that nothing was added.
        QTRY_VERIFY(!timer->isActive());
        QCOMPARE(dock.actions, afterTimer);
    }

    // A click in one class clears the selection of the others.
    void selectionFollowsTheClass()
    {
        FixtureDock dock;
        dock.classes = QStringList {"A:2", "B:2"};
        dock.setupUi();
        // High enough for both lists to be in view, so that each can be clicked without scrolling.
        dock.resize(420, 600);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        const QList<BaseListView*> views = listViews(&dock);
        QTRY_VERIFY(views.at(1)->visualRect(views.at(1)->model()->index(0, 0)).isValid());
        QTest::mouseClick(views.at(0)->viewport(), Qt::LeftButton, {}, centreOf(views.at(0), 0));
        // Waiting for the first preview ends the wait of the first click, so the click in the
        // other list starts a gesture of its own.
        QTRY_COMPARE(dock.actions, QStringList {"preview A 1"});
        QCOMPARE(views.at(0)->selectionModel()->selectedIndexes().size(), 1);
        QTest::mouseClick(views.at(1)->viewport(), Qt::LeftButton, {}, centreOf(views.at(1), 1));
        QTRY_COMPARE(dock.actions, (QStringList {"preview A 1", "preview B 2"}));
        // Each list has its own selection model, so Qt alone would leave "A 1" selected here; the
        // framework has to clear it.
        QVERIFY(views.at(0)->selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(views.at(1)->selectionModel()->selectedIndexes().size(), 1);
    }

    void dragStart_data()
    {
        QTest::addColumn<QString>("pressAt");
        QTest::addColumn<bool>("farEnough");
        QTest::addColumn<int>("drags");

        QTest::newRow("press on an item and move") << "item" << true << 1;
        QTest::newRow("press on the add button and move") << "add" << true << 0;
        QTest::newRow("move short of the drag distance") << "item" << false << 0;
        QTest::newRow("press beside the items and move") << "beside" << true << 0;
    }

    void dragStart()
    {
        QFETCH(QString, pressAt);
        QFETCH(bool, farEnough);
        QFETCH(int, drags);

        // Declared before the view, so it is destroyed after it and the view never outlives its
        // model.
        BaseItemModel model;
        for (int i = 0; i < 2; ++i)
            model.appendRow(
                BaseItemModel::createItem(QStringLiteral("item"), QIcon(), QByteArray()));
        CountingListView view;
        view.setModel(&model);
        // setItemDelegate() doesn't take ownership; the view as parent is what deletes the
        // delegate.
        view.setItemDelegate(new BaseItemDelegate(&view));
        view.resize(420, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.visualRect(model.index(1, 0)).isValid());

        // Two cells of 140 x 120 side by side end at x 280 and y 120, so the "beside" point 400,
        // 200 is inside the view but on no item.
        QPoint press = centreOf(&view, 0);
        if (pressAt == QLatin1String("add"))
            press = addButtonOf(&view, 0);
        else if (pressAt == QLatin1String("beside"))
            press = QPoint(400, 200);
        // With a drag distance of 10 the pointer moves 10 pixels straight down, or 9 in the short
        // row. Reaching the distance exactly must already start the drag.
        const int distance = QApplication::startDragDistance() + (farEnough ? 0 : -1);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, press);
        sendMove(view.viewport(), press + QPoint(0, distance));
        QCOMPARE(view.drags, drags);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, press + QPoint(0, distance));
        // A later move with the button up drags nothing.
        sendMove(view.viewport(), press + QPoint(0, 3 * distance), Qt::NoButton);
        // In the short row the last move ends 27 pixels from the press for a drag distance of 10,
        // so only the released button keeps the count at 0.
        QCOMPARE(view.drags, drags);
    }

    // A drag with nothing selected starts nothing (and does not block).
    void dragOfNothing()
    {
        BaseItemModel model;
        model.appendRow(BaseItemModel::createItem(QStringLiteral("item"), QIcon(), QByteArray()));
        CountingListView view;
        view.setModel(&model);
        view.clearSelection();
        // If the base started a drag here, its event loop would block the test; reaching the next
        // line shows that it returned.
        view.dragWithBase();
        QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());
    }

    void translation_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("logsEmpty");

        // Three cases in one table: both texts, only the English one, and both empty.
        const QByteArray table = R"({"Titles": {"zh_CN": "标题", "en": "Titles EN"},
                                     "NoChinese": {"zh_CN": "", "en": "Only English"},
                                     "Blank": {"zh_CN": "", "en": ""}})";
        QTest::newRow("no translations") << QByteArray("{}") << "en"
                                         << "Titles"
                                         << "Titles" << true;
        // A name that isn't in the file comes back unchanged and without a log message; only a
        // wholly empty object is logged.
        QTest::newRow("name not in the file") << table << "en"
                                              << "Other"
                                              << "Other" << false;
        QTest::newRow("zh is Chinese") << table << "zh"
                                       << "Titles"
                                       << "标题" << false;
        QTest::newRow("zh_CN is Chinese") << table << "zh_CN"
                                          << "Titles"
                                          << "标题" << false;
        QTest::newRow("en is English") << table << "en"
                                       << "Titles"
                                       << "Titles EN" << false;
        // Only "zh" and "zh_CN" give Chinese; matching on the prefix "zh" would break this row.
        QTest::newRow("zh_TW is English") << table << "zh_TW"
                                          << "Titles"
                                          << "Titles EN" << false;
        QTest::newRow("no language is English") << table << ""
                                                << "Titles"
                                                << "Titles EN" << false;
        QTest::newRow("no Chinese text falls back to English") << table << "zh_CN"
                                                               << "NoChinese"
                                                               << "Only English" << false;
        // A name that is in the file with empty texts gives an empty string, not the name itself
        // as for an unknown name.
        QTest::newRow("both texts empty") << table << "zh_CN"
                                          << "Blank"
                                          << "" << false;
    }

    void translation()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, logsEmpty);

        // The language is kept in the settings singleton and outlasts the row, so every row sets
        // its own, even the empty one.
        TamselSettings::singleton().setLanguage(language);
        LogCapture::instance()->clear();
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        QCOMPARE(TranslationHelper::getTranslationStr(name, object), text);
        // Compared with the expected flag, not just verified, so a message that should not be
        // there fails as well.
        QCOMPARE(LogCapture::instance()->contains(QStringLiteral("Error::QJsonObject is empty!")),
                 logsEmpty);
    }

    void readJson_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("log");

        const QStringList kept {"kept"};
        QTest::newRow("missing file") << false << QByteArray() << kept << "Error::could't open \"";
        // When the file can't be opened or parsed, the caller's object must keep its earlier
        // contents, here the key "kept".
        QTest::newRow("not JSON") << true << QByteArray("{ \"a\": ") << kept
                                  << "Error::json error!";
        // An array is valid JSON, so nothing is logged, but it holds no object: the result is
        // empty and "kept" is gone.
        QTest::newRow("top-level array") << true << QByteArray("[1, 2]") << QStringList() << "";
        // QJsonObject keeps its keys sorted, so "b" before "a" in the file comes back as "a", "b".
        QTest::newRow("object") << true << QByteArray(R"({"b": {}, "a": {}})")
                                << QStringList {"a", "b"} << "";
    }

    void readJson()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, keys);
        QFETCH(QString, log);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.json"));
        if (exists)
            QVERIFY(writeFile(path, content));
        // Filled beforehand so that an object left alone can be told from one that was emptied or
        // replaced.
        QJsonObject out {{QStringLiteral("kept"), QJsonObject()}};
        LogCapture::instance()->clear();
        TranslationHelper::readJsonFile(path, out);
        QCOMPARE(out.keys(), keys);
        // An empty log column means that no message at all may be logged, which is stricter than
        // looking for one text.
        if (log.isEmpty())
            QCOMPARE(LogCapture::instance()->count(), 0);
        else
            QVERIFY(LogCapture::instance()->contains(log));
    }

    // Typing shows the clear button and the text style; the button empties
    // the field, hides itself and brings the search glyph back.
    void lineEditClear()
    {
        QWidget window;
        auto edit = new LineEditClear(&window);
        edit->resize(200, 30);
        window.resize(220, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QToolButton* button = edit->clearButton();
        QVERIFY(!button->icon().isNull());
        // An icon made from a file name isn't null even if the image can't be loaded; asking for a
        // pixmap shows that there is a picture.
        QVERIFY(!button->icon().pixmap(16, 16).isNull());
        QVERIFY(button->isHidden());
        QVERIFY(edit->styleSheet().contains(QStringLiteral("search-icon")));
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        // The least width has to hold the button, the frame on both sides and 2 pixels more, so
        // the field can't shrink below its button.
        QVERIFY(edit->minimumWidth() >= button->sizeHint().width() + 2 * frame + 2);
        QVERIFY(edit->minimumHeight() >= button->sizeHint().height());

        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(edit->text(), QString("a"));
        QVERIFY(!button->isHidden());
        QVERIFY(!edit->styleSheet().contains(QStringLiteral("background-image")));
        // The button sits inside the right frame, centred in height. In a field of 200 x 30 with a
        // frame of 1 and a button of 20 x 20, x is 199 - 1 - 20 = 178 and y is 5.
        QCOMPARE(button->x(), edit->rect().right() - frame - button->sizeHint().width());
        QCOMPARE(button->y(), (edit->height() - button->sizeHint().height()) / 2);
        QTest::keyClick(edit, Qt::Key_B);
        QVERIFY(!button->isHidden());

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(button->isHidden());
        QVERIFY(edit->styleSheet().contains(QStringLiteral("search-icon")));

        // The first sheet is for the empty field and the second for one with text. The field is
        // empty at this point, so the first must apply at once, without waiting for a change of
        // text.
        edit->setStyleSheets(QStringLiteral("QLineEdit{color:red;}"),
                             QStringLiteral("QLineEdit{color:blue;}"));
        QCOMPARE(edit->styleSheet(), QString("QLineEdit{color:red;}"));
        // Text set by the program must switch the style just as typed keys do.
        edit->setText(QStringLiteral("x"));
        QCOMPARE(edit->styleSheet(), QString("QLineEdit{color:blue;}"));
    }

    // Keys come back in the order they were first inserted.
    void unsortMap()
    {
        UnsortMap<QString, QObject*> map;
        QObject a;
        QObject b;
        // "zeta" goes in before "alpha", so a map that sorted its keys would return them the other
        // way round.
        map.insert(QStringLiteral("zeta"), &a);
        map.insert(QStringLiteral("alpha"), &b);
        QCOMPARE(map.keys(), (QStringList {"zeta", "alpha"}));
        QCOMPARE(map.value(QStringLiteral("alpha")), &b);
        // An unknown key gives the default value, a null pointer for this value type.
        QCOMPARE(map.value(QStringLiteral("missing")), nullptr);
        QVERIFY(map.contains(QStringLiteral("zeta")));
        QVERIFY(!map.contains(QStringLiteral("missing")));
        // Inserting a known key again replaces its value but keeps its place: "zeta" stays first,
        // is not listed twice, and now gives &b.
        map.insert(QStringLiteral("zeta"), &b);
        QCOMPARE(map.keys(), (QStringList {"zeta", "alpha"}));
        QCOMPARE(map.value(QStringLiteral("zeta")), &b);
    }
};

ORVANTA_TEST_MAIN(TestDockFramework)

#include "tst_dockframework.moc"
