#ifndef COLORPICKERITEM_H
#define COLORPICKERITEM_H

#include <QColor>
#include <QObject>

#include <memory>

class ScreenSelector;

// Takes a colour from the screen for a filter panel: the panel emits
// pickColor() and gets colorPicked() with the average colour of the band
// the person drags, or cancelled() when the pick ends without one.
//
// The screen selector is a window of its own (made without a parent) and
// goes with the item, ending a pick still under way.
class ColorPickerItem : public QObject
{
    Q_OBJECT

public:
    explicit ColorPickerItem(QObject* parent = nullptr);
    ~ColorPickerItem() override;

    ScreenSelector* selector() const { return m_selector.get(); }

signals:
    void pickColor();
    void colorPicked(const QColor& color);
    void cancelled();

private:
    std::unique_ptr<ScreenSelector> m_selector;
};

#endif // COLORPICKERITEM_H
