#ifndef QUICKITEMS_H
#define QUICKITEMS_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class FiltersDock;
class MetadataModel;
class QQuickItem;
class QQuickWidget;

namespace PanelTest {

// The items below item (itself included) that match, depth first.
QList<QQuickItem*> findItems(QQuickItem* item, const std::function<bool(QQuickItem*)>& match);
// The first item of that object name below root; null when there is none.
QQuickItem* findItem(QQuickItem* root, const QString& objectName);
// The current filter's panel in a filters dock; null when none is shown.
QQuickItem* panelOf(FiltersDock& dock);
// Clicks the item where the view shows it (its centre, or dy from its
// bottom when dy is positive), once the scene has placed it.
void clickItem(QQuickWidget* view, QQuickItem* item, int fromBottom = 0);
// The catalogue's row of the filter of that unique id; -1 when there is none.
int catalogueRow(MetadataModel& catalogue, const char* id);
// Adds the catalogue entry through the dock's + button and the tile the
// search leaves; false when an item on the way did not show.
bool addFromCatalogue(FiltersDock& filters, MetadataModel& catalogue, const char* id);
// Runs a program (melt, ffmpeg) to its end in the document's own video mode
// (no MLT_PROFILE); its output in log, or what went wrong when it did not
// start, did not end within 240 s or failed.
bool runTool(const QString& program, const QStringList& arguments, QByteArray* log);

} // namespace PanelTest

#endif // QUICKITEMS_H
