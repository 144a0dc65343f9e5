/*
 * Measures the widgets of a shown window and puts each fault into words, so that an empty list
 * means none was found. faults() and shownTexts() each walk down the visible widgets, one
 * comparing sizes and the other gathering texts, and problems() joins their results. itemFaults()
 * does the like for the cells of an item view, which are not widgets, and pictureProblems() looks
 * at the drawn pixels instead. Nothing is kept between calls: sizes are read as they stand at that
 * moment.
 */
#include "layoutcheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSizePolicy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWidget>

namespace LayoutCheck {

namespace {

// Goes up to the nearest window and joins the names on the way back, as in
// "Dialog/QFrame/okButton", where the unnamed frame goes by its class. A dialog's path starts at
// the dialog even when it has a parent.
QString nameOf(const QWidget* widget)
{
    const QString own = widget->objectName().isEmpty()
                            ? QString::fromLatin1(widget->metaObject()->className())
                            : widget->objectName();
    const QWidget* parent = widget->parentWidget();
    return parent && !widget->isWindow() ? nameOf(parent) + QLatin1Char('/') + own : own;
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QString describe(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The contents of a scroll area's viewport move under it.
bool scrolls(const QWidget* widget)
{
    // The chain is widget, viewport, area. Only a direct child of the viewport is excused;
    // anything deeper is still held to its own parent.
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return false;
    const auto area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    return area && area->viewport() == parent;
}

// A size policy of Ignored asks for no room: the widget takes what it gets.
bool ignoresHint(const QWidget* widget, Qt::Orientation orientation)
{
    // Each direction is judged by itself, so a widget that ignores its width can still be too low.
    const QSizePolicy policy = widget->sizePolicy();
    return (orientation == Qt::Horizontal ? policy.horizontalPolicy()
                                          : policy.verticalPolicy())
           == QSizePolicy::Ignored;
}

// The width a field has for its text, as QLineEdit lays it out.
int textRoom(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    // initFrom() sets the whole widget's rectangle; the style has to start from the contents
    // rectangle. If it leaves 100 pixels and there are no text margins, the text has 100 - 4 = 96.
    option.rect = edit->contentsRect();
    QStyle* style = edit->style();
    option.lineWidth =
        edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    // QLineEdit keeps two pixels clear at each side of its text.
    return style->subElementRect(QStyle::SE_LineEditContents, &option, edit)
               .marginsRemoved(edit->textMargins())
               .width()
           - 2 * 2;
}

// Adds the widget's own faults, then those of its children, so a parent's line comes before its
// children's. One widget can add several lines.
void check(QWidget* widget, QStringList* found)
{
    const QString name = nameOf(widget);
    // A window's geometry is in screen coordinates and says nothing about its parent. The test
    // also keeps the next line from a null parent, since a widget without a parent is a window.
    if (!widget->isWindow() && !scrolls(widget)) {
        const QRect room = widget->parentWidget()->rect();
        // Both rectangles are in the parent's coordinates: a child at x 90 that is 20 wide does
        // not fit a parent 100 wide.
        if (!room.contains(widget->geometry()))
            *found << QStringLiteral("%1 (%2) reaches out of its parent (%3)")
                          .arg(name, describe(widget->geometry()), describe(room.size()));
    }

    const auto label = qobject_cast<QLabel*>(widget);
    // A wrapped label is judged by height alone. One without text falls through to the general
    // size test below.
    if (label && label->wordWrap() && !label->text().isEmpty()) {
        // Its minimum width is a word's; its height follows its width.
        const int needed = label->heightForWidth(label->width());
        if (label->height() < needed)
            *found << QStringLiteral("%1 is %2 high, its lines need %3")
                          .arg(name)
                          .arg(label->height())
                          .arg(needed);
    } else if (!qobject_cast<QComboBox*>(widget)
               && !qobject_cast<QAbstractSpinBox*>(widget->parentWidget())) {
        // (A combo box's hint is its longest entry's, which its list shows
        // whole when it opens; its current text is checked below. A spin
        // box's field has the room its box makes for it; its text is
        // checked below.)
        const QSize hint = widget->minimumSizeHint();
        // A widget without a layout or a hint of its own has an invalid hint and passes. With a
        // hint of 75x20, a widget of 60x20 is narrow but not low.
        const bool narrow = hint.isValid() && widget->width() < hint.width()
                            && !ignoresHint(widget, Qt::Horizontal);
        const bool low = hint.isValid() && widget->height() < hint.height()
                         && !ignoresHint(widget, Qt::Vertical);
        if (narrow || low)
            *found << QStringLiteral("%1 is %2, smaller than the %3 it needs")
                          .arg(name, describe(widget->size()), describe(hint));
    }

    if (auto combo = qobject_cast<QComboBox*>(widget)) {
        // An editable combo box shows its text in a line edit, which the walk reaches as a child.
        if (!combo->isEditable() && !combo->currentText().isEmpty()) {
            // initFrom() fills in only what all widgets share, so the combo box's own values are
            // set by hand before the style is asked for the text field.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = false;
            option.currentText = combo->currentText();
            option.currentIcon = combo->itemIcon(combo->currentIndex());
            option.iconSize = combo->iconSize();
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, combo);
            // An icon takes its width and a gap of 4 from the same field: a text of 70 pixels with
            // a 16 pixel icon needs 70 + 16 + 4 = 90.
            int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
            if (!option.currentIcon.isNull())
                needed += option.iconSize.width() + 4;
            if (field.width() < needed)
                *found << QStringLiteral("%1 shows \"%2\" in %3 pixels, it needs %4")
                              .arg(name, combo->currentText())
                              .arg(field.width())
                              .arg(needed);
        }
    }

    // A value shown in a field that is not typed in (a spin box's, a
    // read-only one) is meant to be read whole.
    auto edit = qobject_cast<QLineEdit*>(widget);
    // Other fields are left out, because text longer than the field scrolls there while a person
    // types.
    if (edit && (edit->isReadOnly() || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))) {
        const int room = textRoom(edit);
        const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
        if (room < needed)
            *found << QStringLiteral("%1 shows \"%2\" in %3 pixels, it needs %4")
                          .arg(name, edit->text())
                          .arg(room)
                          .arg(needed);
    }

    // The children include layouts and other objects that are no widgets, for which the cast gives
    // null. Child windows and hidden widgets are passed over with all they contain.
    for (QObject* child : widget->children()) {
        auto childWidget = qobject_cast<QWidget*>(child);
        if (childWidget && !childWidget->isWindow() && childWidget->isVisible())
            check(childWidget, found);
    }
}

} // namespace

QStringList faults(QWidget* top)
{
    QStringList found;
    // A window that was never shown gets a line of its own, as an empty list would pass for a
    // faultless one.
    if (!top || !top->isVisible())
        return QStringList {QStringLiteral("the window is not shown")};
    check(top, &found);
    return found;
}

namespace {

// Doubled ampersands are set aside before the single ones are removed, then put back as one: "Cut
// && &Paste" becomes "Cut & Paste". Removing first would lose the literal one.
QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

void collectTexts(QWidget* widget, QStringList* texts)
{
    QString text;
    // A label treats an ampersand as a mnemonic only when it has a buddy; otherwise it is shown
    // and stays in the text.
    if (auto label = qobject_cast<QLabel*>(widget))
        text = label->buddy() ? withoutMnemonic(label->text()) : label->text();
    else if (auto button = qobject_cast<QAbstractButton*>(widget))
        text = withoutMnemonic(button->text());
    else if (auto group = qobject_cast<QGroupBox*>(widget))
        text = withoutMnemonic(group->title());
    else if (auto combo = qobject_cast<QComboBox*>(widget))
        text = combo->currentText();
    else if (auto edit = qobject_cast<QLineEdit*>(widget))
        text = edit->text();
    if (!text.isEmpty())
        *texts << text;
    // A spin box has no case above; its value is read from the line edit among its children. An
    // editable combo box gives its text twice, once itself and once through its field.
    for (QObject* child : widget->children()) {
        auto childWidget = qobject_cast<QWidget*>(child);
        if (childWidget && !childWidget->isWindow() && childWidget->isVisible())
            collectTexts(childWidget, texts);
    }
}

} // namespace

// Measures as check() does; a text exactly as wide as the room still fits.
bool showsWholeText(const QLineEdit* edit)
{
    return edit->fontMetrics().horizontalAdvance(edit->text()) <= textRoom(edit);
}

QStringList shownTexts(QWidget* top)
{
    QStringList texts;
    // A null or hidden window gives an empty list and no message; problems() has that message from
    // faults().
    if (top && top->isVisible())
        collectTexts(top, &texts);
    return texts;
}

QStringList itemFaults(QAbstractItemView* view)
{
    QStringList found;
    const QAbstractItemModel* model = view->model();
    if (!model)
        return QStringList {QStringLiteral("the view has no model")};
    // visualRect() is in viewport coordinates, so cells are compared with the viewport's rectangle
    // and not the view's.
    const QRect visible = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QRect cell = view->visualRect(index);
            const QString text = index.data().toString();
            // A cell without an area has no size worth comparing, so the remaining tests are
            // skipped.
            if (cell.isEmpty()) {
                // Other columns may be hidden on purpose; the row may not.
                if (column == 0)
                    found << QStringLiteral("row %1 (\"%2\") is not shown").arg(row).arg(text);
                continue;
            }
            if (!visible.contains(cell))
                found << QStringLiteral("row %1 column %2 (\"%3\", %4) is out of the view (%5)")
                             .arg(row)
                             .arg(column)
                             .arg(text, describe(cell), describe(visible.size()));
            // The hint comes from the delegate. A cell that is both out of view and too narrow
            // gets two lines.
            const int needed = view->sizeHintForIndex(index).width();
            if (cell.width() < needed)
                found << QStringLiteral("row %1 column %2 (\"%3\") is %4 wide, it needs %5")
                             .arg(row)
                             .arg(column)
                             .arg(text)
                             .arg(cell.width())
                             .arg(needed);
        }
    }
    return found;
}

bool isBlank(const QImage& picture)
{
    if (picture.isNull())
        return true;
    // In this format each pixel is one QRgb, which is what lets the scan lines be read as QRgb
    // arrays below.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // The first pixel is the measure for the rest: one that differs proves that something was
    // drawn. A null picture has no such pixel and was dealt with above.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != first)
                return false;
        }
    }
    return true;
}

bool savePicture(const QImage& picture, const QString& name)
{
    // Without a folder there is nothing to save, which counts as success, so callers need not ask
    // whether pictures are wanted.
    const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
    if (folder.isEmpty())
        return true;
    return QDir().mkpath(folder) && picture.save(QDir(folder).filePath(name + ".png"));
}

// A text has to equal a whole shown text, without its mnemonic mark: "Save" finds a button
// "&Save", but not one reading "Save As".
QStringList problems(QWidget* top, const QStringList& texts)
{
    QStringList found = faults(top);
    const QStringList shown = shownTexts(top);
    for (const QString& text : texts) {
        if (!shown.contains(text))
            found << QStringLiteral("\"%1\" is not among %2").arg(text, shown.join(QStringLiteral(", ")));
    }
    return found;
}

QStringList pictureProblems(QWidget* top, const QString& name)
{
    const QImage picture = top->grab().toImage();
    // Tested before saving, so a blank picture is reported and not written.
    if (isBlank(picture))
        return {QStringLiteral("%1: nothing was drawn").arg(name)};
    if (!savePicture(picture, name))
        return {QStringLiteral("%1: the picture could not be saved").arg(name)};
    return {};
}

} // namespace LayoutCheck
