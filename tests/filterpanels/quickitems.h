#ifndef QUICKITEMS_H
#define QUICKITEMS_H

#include <QList>
#include <QString>

#include <functional>

class FiltersDock;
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

} // namespace PanelTest

#endif // QUICKITEMS_H
