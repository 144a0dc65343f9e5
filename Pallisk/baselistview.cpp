/*
 * Shows items as an icon grid and starts drags by its own rule. mousePressEvent() notes where a
 * left press landed and arms the drag, mouseMoveEvent() sets it off once the pointer has gone far
 * enough, and startDrag() fetches the model's mime data and runs it. The base class still gets
 * each press, and the selection it makes is what startDrag() later reads.
 */
#include "baselistview.h"

#include "baseitemdelegate.h"
#include "baseitemmodel.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardItemModel>

namespace {

const char* const kStyleSheet =
    "QListView{background-color:transparent;color:rgb(99,100,101);}"
    "QListView::item:selected,QListView::item:hover{background-color:rgb(165,65,47);"
    "color:rgb(185,185,185);border-radius:4px;}"
    "QToolTip{background-color:rgb(205,205,205);}";

} // namespace

BaseListView::BaseListView(QWidget* parent)
    : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setGridSize(QSize(140, 120));
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(120, 80));
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    setDragDropMode(QAbstractItemView::DragOnly);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The delegate draws the add button over the item under the mouse.
    viewport()->setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setStyleSheet(QString::fromLatin1(kStyleSheet));
}

void BaseListView::mousePressEvent(QMouseEvent* event)
{
    // Disarming comes first, so a press with another button, on empty ground or on the add button
    // cannot leave an earlier press armed.
    m_dragArmed = false;
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid()
            && !BaseItemDelegate::addButtonRect(visualRect(index)).contains(event->pos())) {
            m_dragStartPosition = event->pos();
            m_dragArmed = true;
        }
    }
    QListView::mousePressEvent(event);
}

void BaseListView::mouseMoveEvent(QMouseEvent* event)
{
    // No selection by dragging and no rubber band: a move only starts a drag.
    if (!(event->buttons() & Qt::LeftButton) || !m_dragArmed || !model())
        return;
    // The distance is the sum of both axes: with a start distance of 10, a move of 6 across and 4
    // down is enough.
    if ((event->pos() - m_dragStartPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag because exec() runs an event loop of its own, and one press must
    // start no more than one drag.
    m_dragArmed = false;
    startDrag(Qt::MoveAction);
}

void BaseListView::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions)
    const QModelIndexList indexes = selectedIndexes();
    // Nothing selected (the press landed on no item the view kept) drags
    // nothing.
    if (indexes.isEmpty() || !model())
        return;
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    QPixmap picture;
    if (const QStandardItem* item = BaseItemModel::itemOf(indexes.first()))
        picture = item->icon().pixmap(QSize(80, 45));
    auto drag = new QDrag(this);
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(0, 0));
    // The drag takes ownership of the mime data here.
    drag->setMimeData(data);
    // The result is not used, so a completed move does not take the item out of the model.
    drag->exec(Qt::MoveAction);
}
