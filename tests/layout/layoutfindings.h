#ifndef LAYOUTFINDINGS_H
#define LAYOUTFINDINGS_H

#include <QStringList>

class QQuickWidget;
class QWidget;

// What a person cannot read or reach in a shown window, found on its
// widgets and QML items rather than by eye. Each finding is one line that
// names the widget or item by its object name (its class when it has none)
// and says what is wrong; the lists are empty when all is well.
namespace LayoutFindings {

// The visible widgets under top (top included):
//  - a label or button whose text needs more width than it has (a
//    word-wrapped label: more height than it has), or that shows a text
//    cut short with "…";
//  - an enabled control (button, field, spin or combo box, slider, list,
//    QML view) that lies, whole or in part, outside the window or outside
//    a parent that clips it, unless it lies inside the contents of a
//    scroll area that can scroll to it; or that was given no room at all.
// The QML views among them are searched with quickFindings.
QStringList widgetFindings(QWidget* top);

// The visible items of the view's scene:
//  - a Text item that is truncated, or that is narrower than its one line
//    of text and neither wraps nor elides;
//  - an enabled control (a Controls 2 control, a text input, a mouse area
//    outside any control) that lies outside the view or outside an item
//    that clips it, unless it lies inside the contents of a Flickable that
//    can scroll to it.
QStringList quickFindings(QQuickWidget* view);

} // namespace LayoutFindings

#endif // LAYOUTFINDINGS_H
