/*
 * Wires the item to the screen selector it owns: pickColor() starts a selection, and the
 * selector's result or cancellation is passed on as the item's own signals.
 */
#include "colorpickeritem.h"

#include "screenselector.h"

ColorPickerItem::ColorPickerItem(QObject* parent)
    : QObject(parent)
    , m_selector(new ScreenSelector)
{
    connect(this, &ColorPickerItem::pickColor, m_selector.get(), &ScreenSelector::startSelection);
    connect(m_selector.get(), &ScreenSelector::colorPicked, this, &ColorPickerItem::colorPicked);
    connect(m_selector.get(), &ScreenSelector::cancelled, this, &ColorPickerItem::cancelled);
}

// Out of line: the selector's type is complete only here.
ColorPickerItem::~ColorPickerItem() = default;
