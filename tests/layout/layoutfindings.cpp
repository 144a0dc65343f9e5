#include "layoutfindings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

namespace LayoutFindings {

namespace {

const QChar kEllipsis(0x2026);

QString nameOf(const QObject* object)
{
    return object->objectName().isEmpty()
               ? QString::fromLatin1(object->metaObject()->className())
               : object->objectName();
}

// The widget with its nearest named parent, which is what a reader finds
// it by.
QString describe(const QWidget* widget)
{
    QString name = nameOf(widget);
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (!parent->objectName().isEmpty() && !parent->objectName().startsWith(QLatin1String("qt_"))) {
            name = parent->objectName() + QLatin1String("/") + name;
            break;
        }
    }
    return QStringLiteral("%1 (%2)").arg(name, QLatin1String(widget->metaObject()->className()));
}

QString size(const QSizeF& s)
{
    return QStringLiteral("%1x%2").arg(qRound(s.width())).arg(qRound(s.height()));
}

bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget)
           || qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QTabBar*>(widget)
           || qobject_cast<const QAbstractItemView*>(widget)
           || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
           || qobject_cast<const QQuickWidget*>(widget);
}

// The scroll area whose viewport the widget is.
const QAbstractScrollArea* areaOfViewport(const QWidget* widget)
{
    auto area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget ? area : nullptr;
}

// How far a scroll bar of that policy can move the contents.
int reach(const QScrollBar* bar, Qt::ScrollBarPolicy policy)
{
    return policy == Qt::ScrollBarAlwaysOff || !bar->isEnabled() ? 0 : bar->maximum();
}

// Follows the rectangle of a control up to its window; empty when a
// person can see all of it (after scrolling where a scroll area lets
// them), else what hides it. The controls of a scroll bar that
// belongs to an area and the widgets of a combo box's field are the
// area's and the box's.
QString hiddenBy(const QWidget* widget)
{
    if (widget->width() <= 0 || widget->height() <= 0)
        return QStringLiteral("has no room (%1)").arg(size(widget->size()));
    QRect rect(widget->pos(), widget->size());
    const QWidget* child = widget;
    for (const QWidget* parent = widget->parentWidget(); parent && !child->isWindow();
         child = parent, parent = parent->parentWidget()) {
        if (const QAbstractScrollArea* area = areaOfViewport(parent)) {
            // rect is in the viewport's coordinates; the contents (child)
            // move under it as far as the scroll bars go.
            const QRect content = rect.translated(-child->pos());
            const QSize view = parent->size();
            const int across = reach(area->horizontalScrollBar(), area->horizontalScrollBarPolicy());
            const int down = reach(area->verticalScrollBar(), area->verticalScrollBarPolicy());
            const bool item = child != widget;
            // A widget placed straight on the viewport (an item view's
            // editor) scrolls with the view's own offsets.
            const int x0 = item ? content.x() : rect.x() + area->horizontalScrollBar()->value();
            const int y0 = item ? content.y() : rect.y() + area->verticalScrollBar()->value();
            const int needRight = x0 + qMin(rect.width(), view.width()) - view.width();
            const int needDown = y0 + qMin(rect.height(), view.height()) - view.height();
            if (x0 < 0 || y0 < 0 || needRight > across || needDown > down)
                return QStringLiteral("lies outside what %1 can scroll to (%2 at %3,%4 in %5)")
                    .arg(describe(area), size(rect.size()))
                    .arg(x0)
                    .arg(y0)
                    .arg(size(view));
            // Scrolled to it, the part of the view it takes.
            rect = QRect(QPoint(qMin(x0, qMax(0, view.width() - rect.width())),
                               qMin(y0, qMax(0, view.height() - rect.height()))),
                         rect.size().boundedTo(view));
        } else if (!parent->rect().contains(rect)) {
            const QRect shown = parent->rect().intersected(rect);
            return QStringLiteral("is cut off by %1: %2 of its %3 show")
                .arg(describe(parent), size(shown.size()), size(rect.size()));
        }
        if (!parent->isWindow())
            rect.translate(parent->pos());
    }
    return QString();
}

// A control that is part of another control (a spin box's field, the
// scroll bars and views of an area, the buttons of a tab bar) is checked
// as part of the control it belongs to.
bool isPartOfControl(const QWidget* widget)
{
    for (const QWidget* parent = widget->parentWidget(); parent && !parent->isWindow();
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent)
            || qobject_cast<const QTabBar*>(parent))
            return true;
        if (qobject_cast<const QAbstractScrollArea*>(parent)
            && !areaOfViewport(widget->parentWidget()) && !qobject_cast<const QQuickWidget*>(widget))
            // The area's own scroll bars and corner.
            return qobject_cast<const QScrollBar*>(widget) != nullptr;
        if (areaOfViewport(parent))
            return false;
    }
    return false;
}

QString shownText(const QWidget* widget)
{
    if (auto label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return QString();
}

void checkText(QWidget* widget, QStringList* found)
{
    const QString text = shownText(widget);
    if (text.isEmpty())
        return;
    // ("..." after a button's text says that it opens a dialog.)
    if (text.contains(kEllipsis))
        *found << QStringLiteral("%1 shows \"%2\", a text cut short").arg(describe(widget), text);
    auto label = qobject_cast<QLabel*>(widget);
    if (label && label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            *found << QStringLiteral("%1: \"%2\" needs %3 pixels of height, it has %4")
                          .arg(describe(widget), text)
                          .arg(needed)
                          .arg(label->height());
        return;
    }
    // A tool button that shows only its icon does not show its text.
    auto tool = qobject_cast<QToolButton*>(widget);
    if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;
    const int needed = widget->sizeHint().width();
    if (needed > widget->width())
        *found << QStringLiteral("%1: \"%2\" needs %3 pixels, it has %4")
                      .arg(describe(widget), text)
                      .arg(needed)
                      .arg(widget->width());
}

void checkTabs(QTabBar* bar, QStringList* found)
{
    // Tabs that do not fit are reached by the bar's scroll buttons.
    const bool scrolls = bar->usesScrollButtons()
                         && bar->minimumSizeHint().width() <= bar->width();
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        if (!bar->rect().contains(tab) && !scrolls)
            *found << QStringLiteral("%1: the tab \"%2\" is cut off (%3 at %4 in %5)")
                          .arg(describe(bar), bar->tabText(i), size(tab.size()))
                          .arg(tab.x())
                          .arg(size(bar->size()));
        else if (bar->fontMetrics().horizontalAdvance(bar->tabText(i)) > tab.width())
            *found << QStringLiteral("%1: the tab \"%2\" needs %3 pixels, it has %4")
                          .arg(describe(bar), bar->tabText(i))
                          .arg(bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
                          .arg(tab.width());
    }
}

void walk(QWidget* widget, QStringList* found)
{
    checkText(widget, found);
    if (isControl(widget) && widget->isEnabled() && !isPartOfControl(widget)) {
        const QString hidden = hiddenBy(widget);
        if (!hidden.isEmpty())
            *found << describe(widget) + QLatin1Char(' ') + hidden;
    }
    if (auto bar = qobject_cast<QTabBar*>(widget))
        checkTabs(bar, found);
    if (auto view = qobject_cast<QQuickWidget*>(widget))
        *found << quickFindings(view);
    for (QObject* object : widget->children()) {
        auto child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && child->isVisible())
            walk(child, found);
    }
}

// QML --------------------------------------------------------------------

bool inherits(const QQuickItem* item, const char* className)
{
    return item->inherits(className);
}

QString describe(const QQuickItem* item)
{
    QString name = nameOf(item);
    for (const QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (!parent->objectName().isEmpty()) {
            name = parent->objectName() + QLatin1String("/") + name;
            break;
        }
    }
    QString text = item->property("text").toString();
    if (text.isEmpty())
        text = item->property("title").toString();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text);
    return name;
}

bool shows(const QQuickItem* item)
{
    return item->isVisible() && item->opacity() > 0.0;
}

// The Flickable whose contents item this is.
QQuickItem* flickableOfContents(const QQuickItem* item)
{
    QQuickItem* parent = item->parentItem();
    if (parent && inherits(parent, "QQuickFlickable")
        && parent->property("contentItem").value<QQuickItem*>() == item)
        return parent;
    return nullptr;
}

// A scroll bar of the Flickable that is not switched off (Controls 2's
// ScrollBar attached to it becomes its child).
bool hasScrollBar(const QQuickItem* flick, Qt::Orientation orientation)
{
    for (const QQuickItem* child : flick->childItems()) {
        if (inherits(child, "QQuickScrollBar") && child->property("orientation").toInt() == orientation
            && child->property("policy").toInt() != Qt::ScrollBarAlwaysOff)
            return true;
    }
    return false;
}

// Whether a person can move the Flickable's contents that way: by
// dragging, by its scroll bar, or by the scroll bar of a Flickable beside
// it whose contents it follows (the timeline's track heads follow its
// tracks).
bool canScroll(const QQuickItem* flick, Qt::Orientation orientation)
{
    if (flick->property("interactive").toBool() || hasScrollBar(flick, orientation))
        return true;
    const char* extent = orientation == Qt::Vertical ? "contentHeight" : "contentWidth";
    const QQuickItem* parent = flick->parentItem();
    if (!parent)
        return false;
    for (const QQuickItem* sibling : parent->childItems()) {
        if (sibling != flick && inherits(sibling, "QQuickFlickable")
            && qFuzzyCompare(sibling->property(extent).toReal(), flick->property(extent).toReal())
            && hasScrollBar(sibling, orientation))
            return true;
    }
    return false;
}

// Like hiddenBy for an item of the scene, up to the view's own rectangle.
QString hiddenBy(const QQuickItem* item, const QSizeF& viewSize)
{
    if (item->width() <= 0 || item->height() <= 0)
        return QStringLiteral("has no room (%1)").arg(size(item->size()));
    QRectF rect(item->position(), item->size());
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (QQuickItem* flick = flickableOfContents(parent)) {
            // rect is in the contents' coordinates, which move as far as
            // the contents are larger than the Flickable.
            const QSizeF all(canScroll(flick, Qt::Horizontal)
                                 ? qMax(flick->property("contentWidth").toReal(), flick->width())
                                 : flick->width(),
                             canScroll(flick, Qt::Vertical)
                                 ? qMax(flick->property("contentHeight").toReal(), flick->height())
                                 : flick->height());
            const QRectF needed(rect.topLeft(), rect.size().boundedTo(flick->size()));
            if (!QRectF(QPointF(0, 0), all).adjusted(-0.5, -0.5, 0.5, 0.5).contains(needed))
                return QStringLiteral("lies outside what %1 can scroll to (%2 at %3,%4 in %5)")
                    .arg(describe(flick), size(rect.size()))
                    .arg(qRound(rect.x()))
                    .arg(qRound(rect.y()))
                    .arg(size(all));
            // Scrolled to it, the part of the Flickable it takes.
            const QSizeF view = flick->size();
            rect = QRectF(QPointF(qMin(rect.x(), qMax(0.0, view.width() - rect.width())),
                                  qMin(rect.y(), qMax(0.0, view.height() - rect.height()))),
                          rect.size().boundedTo(view));
            parent = flick;
        }
        if (parent->clip()) {
            const QRectF room(QPointF(0, 0), parent->size());
            if (!room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
                return QStringLiteral("is cut off by %1: %2 of its %3 show")
                    .arg(describe(parent), size(room.intersected(rect).size()), size(rect.size()));
        }
        rect.translate(parent->position());
    }
    const QRectF view(QPointF(0, 0), viewSize);
    if (!view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
        return QStringLiteral("is cut off by the view: %1 of its %2 show")
            .arg(size(view.intersected(rect).size()), size(rect.size()));
    return QString();
}

bool insideControl(const QQuickItem* item)
{
    for (const QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (inherits(parent, "QQuickControl"))
            return true;
    }
    return false;
}

void walk(QQuickItem* item, const QSizeF& viewSize, QStringList* found)
{
    if (!shows(item))
        return;
    if (inherits(item, "QQuickText")) {
        const QString text = item->property("text").toString();
        const bool truncated = item->property("truncated").toBool();
        const bool oneLine = item->property("wrapMode").toInt() == 0
                             && item->property("elide").toInt() == 0
                             && item->property("lineCount").toInt() <= 1;
        const qreal needed = item->implicitWidth();
        if (!text.isEmpty() && truncated)
            *found << QStringLiteral("%1 is cut short").arg(describe(item));
        else if (!text.isEmpty() && oneLine && needed > item->width() + 1)
            *found << QStringLiteral("%1 needs %2 pixels, it has %3")
                          .arg(describe(item))
                          .arg(qRound(needed))
                          .arg(qRound(item->width()));
    }
    const bool control = inherits(item, "QQuickControl") || inherits(item, "QQuickTextInput")
                         || (inherits(item, "QQuickMouseArea") && !insideControl(item));
    if (control && item->isEnabled() && !insideControl(item)) {
        const QString hidden = hiddenBy(item, viewSize);
        if (!hidden.isEmpty())
            *found << describe(item) + QLatin1Char(' ') + hidden;
    }
    for (QQuickItem* child : item->childItems())
        walk(child, viewSize, found);
}

} // namespace

QStringList widgetFindings(QWidget* top)
{
    QStringList found;
    if (!top || !top->isVisible())
        return {QStringLiteral("%1 is not shown").arg(top ? describe(top) : QStringLiteral("nothing"))};
    walk(top, &found);
    return found;
}

QStringList quickFindings(QQuickWidget* view)
{
    QStringList found;
    QQuickItem* root = view->rootObject();
    if (!root)
        return found;
    const QString prefix = describe(view) + QLatin1String(": ");
    QStringList items;
    walk(root, view->size(), &items);
    for (const QString& item : qAsConst(items))
        found << prefix + item;
    return found;
}

} // namespace LayoutFindings
