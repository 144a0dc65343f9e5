#ifndef BASEITEMDELEGATE_H
#define BASEITEMDELEGATE_H

#include "pallisk_global.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTimer>

// Turns the mouse on a dock's item into the dock's gestures. A left click
// waits 300 ms for a second click before it counts as a single click, so a
// double click never previews first: the single click previews the item,
// or adds it when it landed on the add button drawn over the hovered item's
// top right corner; a double click adds the item at once; a right click
// previews the item (unless it is on the add button) and asks for the
// context menu.
class PALLISK_EXPORT BaseItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit BaseItemDelegate(QObject* parent = nullptr);

    // The add button: the 30 x 30 square in the top right corner of an
    // item's rectangle.
    static QRect addButtonRect(const QRect& itemRect);
    // How long a released click waits for a second click.
    static constexpr int kClickInterval = 300;
    // How long a double click swallows the left release that follows it.
    static constexpr int kDoubleClickReset = 400;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void addItem(const QModelIndex& index);
    void selectItem(const QModelIndex& index);
    void rightClickItem(const QModelIndex& index, const QPoint& pos);
    void doubleClickItem(const QModelIndex& index);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private slots:
    void singleClicked();
    void resetDoubleClicked();

private:
    bool m_addButtonHit = false;
    bool m_doubleClicked = false;
    QTimer m_clickTimer;
    QPersistentModelIndex m_pendingIndex;
};

#endif // BASEITEMDELEGATE_H
