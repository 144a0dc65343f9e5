#ifndef BASELISTVIEW_H
#define BASELISTVIEW_H

#include "pallisk_global.h"

#include <QListView>
#include <QPoint>

// The icon grid of one class of a dock. It never scrolls itself (the dock
// gives it the height of all its rows, and the dock's one scroll area moves
// every class at once) and never selects by dragging: a press and a move
// past the drag distance drag the pressed item, except from the add button,
// where a press is the start of a click.
class PALLISK_EXPORT BaseListView : public QListView
{
    Q_OBJECT

public:
    explicit BaseListView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Drags the selected items with the mime data of the view's model and a
    // picture of the first one's icon.
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QPoint m_dragStartPosition;
    bool m_dragArmed = false;
};

#endif // BASELISTVIEW_H
