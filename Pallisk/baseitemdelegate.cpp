/*
 * Draws a dock's items and turns mouse releases and double clicks on them into signals. A left
 * release is parked in m_pendingIndex and m_addButtonHit while m_clickTimer runs, and
 * singleClicked() then reports it as an add or a selection. A double click stops that timer and
 * raises m_doubleClicked, so neither of its two releases is reported as a click. A right release
 * is reported at once. Painting and hit testing share addButtonRect(), so the picture and the area
 * that reacts are the same square.
 */
#include "baseitemdelegate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

const char* const kAddButtonPicture = ":/icons/light/32x32/filter_add.png";

} // namespace

BaseItemDelegate::BaseItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_clickTimer(this)
{
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, &BaseItemDelegate::singleClicked);
}

QRect BaseItemDelegate::addButtonRect(const QRect& itemRect)
{
    // QRect counts both corner points as inside, and right() is left + width - 1. An item at x 0
    // that is 130 wide has right() 129, so the button spans 100 to 129, which is 30 pixels.
    return QRect(QPoint(itemRect.right() - 29, itemRect.top()),
                 QPoint(itemRect.right(), itemRect.top() + 29));
}

void BaseItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (option.state & QStyle::State_MouseOver) {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(addButtonRect(option.rect),
                            QPixmap(QString::fromLatin1(kAddButtonPicture)));
        painter->restore();
    }
}

QSize BaseItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return QSize(130, 110);
}

void BaseItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A cell has room for its icon and about one line of name: a wrapped
    // second line would show cut through, so a name too long for one line
    // shows elided on it instead (its tool tip holds it whole).
    if (option->features & QStyleOptionViewItem::WrapText) {
        // With a rectangle 110 high and an icon 80 high, room is 30. A font 16 high needs 2 * 16 +
        // 8 = 40, so wrapping goes off.
        const int room = option->rect.height() - option->decorationSize.height();
        if (room < 2 * option->fontMetrics.height() + 8)
            option->features &= ~QStyleOptionViewItem::WrapText;
    }
}

bool BaseItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        auto mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The first release of the pair has started the timer; left running, it would report a
            // single click after the double click.
            m_clickTimer.stop();
            m_doubleClicked = true;
            emit doubleClickItem(index);
            // If the closing release does not reach this delegate, the flag would swallow a later
            // click, so it also expires by time.
            QTimer::singleShot(kDoubleClickReset, this, &BaseItemDelegate::resetDoubleClicked);
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto mouse = static_cast<QMouseEvent*>(event);
        const bool onAddButton = addButtonRect(option.rect).contains(mouse->pos());
        if (mouse->button() == Qt::RightButton) {
            if (!onAddButton)
                emit selectItem(index);
            emit rightClickItem(index, mouse->pos());
        } else if (mouse->button() == Qt::LeftButton) {
            if (m_doubleClicked) {
                // The release that ends a double click is not a click.
                m_doubleClicked = false;
            } else if (index.isValid()) {
                // The index is persistent because the model may change during the wait: it follows
                // its row, or turns invalid when the row is removed, which singleClicked() checks.
                m_pendingIndex = index;
                m_addButtonHit = onAddButton;
                m_clickTimer.start(kClickInterval);
            }
        }
        break;
    }
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void BaseItemDelegate::singleClicked()
{
    if (!m_pendingIndex.isValid())
        return;
    if (m_addButtonHit)
        emit addItem(m_pendingIndex);
    else
        emit selectItem(m_pendingIndex);
}

void BaseItemDelegate::resetDoubleClicked()
{
    m_doubleClicked = false;
}
