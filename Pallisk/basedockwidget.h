#ifndef BASEDOCKWIDGET_H
#define BASEDOCKWIDGET_H

#include "pallisk_global.h"
#include "unsortmap.h"

#include <QDockWidget>
#include <QFileInfoList>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPoint>
#include <QString>

class BaseItemModel;
class BaseListView;
class QHBoxLayout;
class QStandardItem;
class Ui_BaseDockWidget;

// A resource dock: ready-made material laid out as one titled section per
// class, each an icon grid, with a combo box in the top bar that jumps to a
// class. The user's gestures on an item (a click, a click on the item's add
// button, a double click, a right click) arrive as calls of the virtual
// operations below, which each concrete dock implements; what a dock does
// with an item goes to the program through its MainInterface.
//
// The order of the virtual operations is kept as it is: concrete docks of
// later versions of the library rely on it.
//
// GUI thread only.
class PALLISK_EXPORT BaseDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit BaseDockWidget(QWidget* parent = nullptr);
    ~BaseDockWidget() override;

    // Builds the top bar (on the first call only) and then the class
    // sections. A later call builds the sections again in place of the
    // earlier ones.
    virtual void setupUi();
    // setupUi() now when the dock shows, else when it is first shown: a
    // dock behind another tab costs nothing until a person turns to it.
    void setupUiWhenShown();
    // Whether a build waits for the dock to show.
    bool isSetupPending() const { return m_setupPending; }

    // The folder the docks find their installed material in:
    // Util::resourcesPath() unless a test has pointed the docks at a
    // fixture folder of its own. The program never sets it.
    static QString resourcesPath();
    // An empty path goes back to Util::resourcesPath().
    static void setResourcesPath(const QString& path);

protected:
    // A dock adds its own controls to the top bar here.
    virtual void setupTopBarUi();
    // The sections: a new map from class display name to the model of the
    // class's items, in section order. The models are new on each call and
    // children of the dock; the next build deletes them with their sections.
    // The caller deletes the map.
    virtual UnsortMap<QString, BaseItemModel*>* createAllClassesItemModel() = 0;
    virtual void addItemToTimeline(const QStandardItem* item) = 0;
    virtual void preview(const QStandardItem* item) = 0;
    // A dock may show a context menu for the item; pos is in the item's
    // list view's viewport.
    virtual void showMeun(const QStandardItem* item, const QPoint& pos);
    // Only the list view of the index's class keeps a selection.
    virtual void clearSelectionOfNotCurrentListView(const QModelIndex& index);

protected slots:
    virtual void onLeftClickedAddButtonInItem(const QModelIndex& index);
    virtual void onLeftClickedItem(const QModelIndex& index);
    // Scrolls the class's label to the top of the scroll area.
    virtual void onClassComboBoxActivated(int index);
    virtual void onRightClickedItem(const QModelIndex& index, const QPoint& pos);
    // A double click adds the item.
    virtual void onDoubleClickedItem(const QModelIndex& index);
    virtual void onDockWidgetVisibilityChanged(bool visible);

protected:
    // Gives every list view the width of the scroll area and the height of
    // all its rows, and keeps the chosen class in view. Also called with no
    // event when the dock shows.
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Runs a build that waits for the dock to show while it is still
    // hidden, so that it is laid out as a dock built beforehand.
    void setVisible(bool visible) override;

protected:
    // The same for a dock shown with its parent, without setVisible().
    void showEvent(QShowEvent* event) override;

    // Lays the map's classes out in the scroll area in the map's order, in
    // place of the sections there were. A class whose model is null is left
    // out. The map stays the caller's.
    void setupAllClassesUi(UnsortMap<QString, BaseItemModel*>* map);
    // The label row of a class section.
    QHBoxLayout* createClassLabel(const QString& name);
    // A list view of the model with the dock's item gestures; null for a
    // null model.
    BaseListView* createClassListView(BaseItemModel* model);

    // For docks that show folders of files. The class folders of a folder:
    // its subfolders, hidden ones excluded, by name ignoring case.
    static QFileInfoList classFolders(const QString& folder);
    // The files of a class folder: regular files, no symbolic links and no
    // hidden files, by name ignoring case.
    static QFileInfoList classFiles(const QString& folder);
    // The key under which a class shows in the map: its display name, or,
    // when an earlier class already shows under that name (two folders
    // translated alike), the name followed by its folder name in
    // parentheses, so that both classes keep a section of their own.
    static QString uniqueClassName(const UnsortMap<QString, BaseItemModel*>& map,
                                   const QString& name, const QString& folder);
    // An item icon of the given size showing the picture stretched over the
    // docks' dark ground, which shows through transparent pictures; the
    // palette's base colour when there is no picture.
    static QIcon pictureIcon(const QImage& picture, const QSize& size);

    Ui_BaseDockWidget* ui;
    // The list view of each class section.
    QMap<QString, BaseListView*> m_listViews;

private:
    void clearClassesUi();
    void updateListViewSizes();

    // The models of the sections shown, which a rebuild replaces.
    QList<BaseItemModel*> m_classModels;
    bool m_topBarReady = false;
    bool m_setupPending = false;
};

#endif // BASEDOCKWIDGET_H
