#ifndef TONEPRODUCERWIDGET_H
#define TONEPRODUCERWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QLabel;
class QSpinBox;
class ServicePresetWidget;

// The form of an audio tone source: its frequency and level, and a detail
// text that describes both.
class ToneProducerWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit ToneProducerWidget(QWidget* parent = nullptr);

    Mlt::Producer* producer(Mlt::Profile& profile) override;
    Mlt::Properties* getPreset() const override;
    // Sets the boxes from the set. The set itself is only read: a producer
    // shown here keeps its own detail. With a producer held, a changed set
    // is written into it and announced once, so it never holds the new
    // frequency with the old level.
    void loadPreset(Mlt::Properties& preset) override;

    // "Tone: <frequency>Hz <level>dB" for the values the boxes show.
    QString detail() const;

signals:
    void producerChanged(Mlt::Producer* producer);

private slots:
    void on_frequencySpinBox_valueChanged(int value);
    void on_levelSpinBox_valueChanged(int value);
    void on_preset_selected(void* p);
    void on_preset_saveClicked();

private:
    QLabel* m_title;
    ServicePresetWidget* m_preset;
    QSpinBox* m_frequency;
    QSpinBox* m_level;
};

#endif // TONEPRODUCERWIDGET_H
