#ifndef COLORPICKERITEM_H
#define COLORPICKERITEM_H

#include <QColor>
#include <QObject>

// Takes a colour from the screen for a filter panel.
//
// For now a pick ends at once without a colour; the screen selector comes
// with the colour pickers' own work.
class ColorPickerItem : public QObject
{
    Q_OBJECT

public:
    explicit ColorPickerItem(QObject* parent = nullptr);

signals:
    void pickColor();
    void colorPicked(const QColor& color);
    void cancelled();

private slots:
    void onPickRequested();
};

#endif // COLORPICKERITEM_H
