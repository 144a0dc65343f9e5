#ifndef COLORPRODUCERWIDGET_H
#define COLORPRODUCERWIDGET_H

#include "abstractproducerwidget.h"

#include <QColor>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class ServicePresetWidget;

// The form of a solid colour source, which may be translucent. The colour
// lives in one place, the text of the swatch ("#AARRGGBB"): producers and
// presets are made from it and every choice of colour goes through it.
class ColorProducerWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit ColorProducerWidget(QWidget* parent = nullptr);

    Mlt::Producer* producer(Mlt::Profile& profile) override;
    Mlt::Properties* getPreset() const override;
    // Shows the colour of the set's "resource"; with a producer held, also
    // writes it there and announces the change.
    void loadPreset(Mlt::Properties& preset) override;

    // "#AARRGGBB", alpha first, upper-case digits.
    static QString colorText(const QColor& color);
    // The colour a "color" producer's resource names: a file-like text is
    // reduced to its base name first; the engine's own "0xRRGGBBAA" is read
    // as the engine reads it; anything unreadable is opaque black.
    static QColor colorFromResource(const QString& resource);
    // The swatch's look: the colour without alpha behind a text that stays
    // readable on it.
    static QString swatchStyle(const QColor& color);

signals:
    void producerChanged(Mlt::Producer* producer);

private slots:
    void on_colorButton_clicked();
    void on_preset_selected(void* p);
    void on_preset_saveClicked();

private:
    void showColor(const QColor& color);
    void writeColor();

    QLabel* m_title;
    ServicePresetWidget* m_preset;
    QFrame* m_line;
    QPushButton* m_colorButton;
    QLabel* m_colorLabel;
};

#endif // COLORPRODUCERWIDGET_H
