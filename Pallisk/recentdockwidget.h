#ifndef RECENTDOCKWIDGET_H
#define RECENTDOCKWIDGET_H

#include "basedockwidget.h"

#include <QIcon>
#include <QJsonObject>
#include <QList>
#include <QStringList>

class MainInterface;
class QAction;
class QSortFilterProxyModel;
class QLayout;
class QStandardItem;
class QStandardItemModel;

// The media files the user has opened, newest first, in four fixed classes
// whose positions are the program's file types (MainInterface::getFileType):
// backgrounds (0, also the sample backgrounds installed with the program),
// videos (1), audio files (2) and images (3); a file of none (a document of
// the engine, such as another program's project) is not listed. Files of a
// class that share a name show their extension, or their folder too. A class without entries is
// hidden, section and class box entry alike. The opened files are kept in
// the setting "recent" across restarts; the samples never are:
//   <resources>/template/backgrounds/background_name_translation_info.json
//   <resources>/template/backgrounds/videos/<sample file>
//   <resources>/template/backgrounds/thumbnails/<sample name>.png
// (the sample's first picture, made at build time, from which its swatch
// comes without opening the clip).
// Each class's model sits behind a proxy that filters it by the search
// field. Made once by Pallisk_CreateRecentDock(): setupUi(), then
// setProxyModel().
class PALLISK_EXPORT RecentDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    enum FileClass { Backgrounds = 0, Videos = 1, Audios = 2, Images = 3 };

    explicit RecentDockWidget(MainInterface* mainInterface, QWidget* parent = nullptr);

    // Lists a file the program has opened and stores it first in "recent".
    // Projects, clip templates, XML files, files of the system's temporary
    // folder or of the resources folder, files listed already and files the
    // program cannot open are left out.
    void add(const QString& path);
    // Puts each class's proxy model into its list view and hides the empty
    // classes; run once after setupUi().
    void setProxyModel();

    // The stored list, newest first.
    QStringList files() const { return m_recent; }

protected:
    void setupTopBarUi() override;
    UnsortMap<QString, BaseItemModel*>* createAllClassesItemModel() override;
    void addItemToTimeline(const QStandardItem* item) override;
    void preview(const QStandardItem* item) override;
    // Remove and Remove All, for any class but the backgrounds.
    void showMeun(const QStandardItem* item, const QPoint& pos) override;

protected slots:
    void onLeftClickedAddButtonInItem(const QModelIndex& index) override;
    void onLeftClickedItem(const QModelIndex& index) override;
    // Entry i of the class box names a shown class at section i or later.
    void onClassComboBoxActivated(int index) override;
    void onRightClickedItem(const QModelIndex& index, const QPoint& pos) override;

private slots:
    void on_actionRemove_triggered();
    void on_actionRemoveAll_triggered();
    void on_lineEdit_textChanged(QString strSearch);

private:
    // Makes the file's item at the top of its class; the class position, or
    // -1 when the program cannot open the file.
    int setItemModelInfo(const QString& path);
    // Names the class's opened files so that no two read alike.
    void distinguishNames(QStandardItemModel* model) const;
    // Puts the file's item with that icon at the top of the class.
    void insertItem(int position, const QString& path, const QIcon& icon);
    void showModelTitle(int index);
    void hideModelTitle(int index);
    void addSampleResource();
    // A 120 x 80 picture of the file; of the file itself when the program
    // cannot open it.
    QIcon getItemIcon(const QString& path);
    QIcon itemIcon(void* handle, const QString& path);
    // A sample background's icon: the colour of the picture's middle.
    static QIcon swatchIcon(const QImage& picture);

    QStandardItemModel* classModel(int index) const;
    // The class of the item's model; -1 for none.
    int classOf(const QStandardItem* item) const;
    QLayout* labelRow(int index) const;
    bool isInsideResources(const QString& path) const;
    // Sizes the sections, settles the layout and scrolls to the class of
    // the class box's current entry.
    void relayout();

    MainInterface* m_mainInterface;
    QAction* m_actionRemove;
    QAction* m_actionRemoveAll;
    QStringList m_recent;
    QStringList m_classNames;
    QList<QSortFilterProxyModel*> m_proxyModels;
    QStandardItem* m_currentItem = nullptr;
    QJsonObject m_backgroundNames;
};

#endif // RECENTDOCKWIDGET_H
