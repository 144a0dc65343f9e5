#include "colorpickeritem.h"

ColorPickerItem::ColorPickerItem(QObject* parent)
    : QObject(parent)
{
    connect(this, &ColorPickerItem::pickColor, this, &ColorPickerItem::onPickRequested);
}

void ColorPickerItem::onPickRequested()
{
    emit cancelled();
}
