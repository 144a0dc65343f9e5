#ifndef DOCKFIXTURE_H
#define DOCKFIXTURE_H

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class BaseListView;
class QAbstractItemView;
class QComboBox;
class QScrollArea;
class QStandardItem;
class QVBoxLayout;
class QWidget;

// Small folders of dock material made by the tests, and readings of what a
// dock shows.
namespace DockFixture {

// Writes the file, making its folders; false when it could not.
bool writeFile(const QString& path, const QByteArray& content = QByteArray("x"));
// A translation file; each row is {key, Chinese text, English text}.
bool writeTranslations(const QString& path, const QList<QStringList>& rows);
// A 120 x 80 JPEG thumbnail: a field of the colour with a lighter band.
bool drawThumbnail(const QString& path, const QColor& colour);

// Shows the dock at a size that lays out its sections and waits until the
// first item of every list shown has its place on the screen.
bool showDock(QWidget* dock, int height = 700);
// Runs a gesture on the row-th item of the view: "click", "add" (a click on
// the add button), "double", "right", "right-add" (a right click on the add
// button). Waits for a click's timer to fire.
bool perform(BaseListView* view, const QString& gesture, int row = 0);

QVBoxLayout* sectionLayout(QWidget* dock);
QComboBox* classCombo(QWidget* dock);
QScrollArea* scrollArea(QWidget* dock);

// The items of the section layout, in order: "label:<text>" for a label
// row, "view:<rows>" for a list view, "spacer" for the closing spacer,
// "?" for anything else.
QStringList shape(QWidget* dock);
// The list views of the sections, in layout order.
QList<BaseListView*> listViews(QWidget* dock);
// The texts of the class combo box's entries.
QStringList comboEntries(QWidget* dock);

// The item of the view's row, also through a filtering proxy.
QStandardItem* item(QAbstractItemView* view, int row);
// The display names of a view's items.
QStringList names(QAbstractItemView* view);
// The file names of the files a view's items stand for.
QStringList fileNames(QAbstractItemView* view);
// The colour in the middle of the item's icon; invalid when it has no
// picture.
QColor iconColour(QStandardItem* item);

} // namespace DockFixture

#endif // DOCKFIXTURE_H
