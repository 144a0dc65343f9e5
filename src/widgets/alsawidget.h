#ifndef ALSAWIDGET_H
#define ALSAWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QSpinBox;
class ServicePresetWidget;

// The form of an ALSA capture: a PCM device and a channel count, read
// through the media service's "alsa" input. It serves as a clip panel of
// its own and as the ALSA entry of the video capture forms' audio input.
//
// Its producer is made as MLT makes it, without a validity test; the host
// that opens it reports a device that cannot be opened.
class AlsaWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit AlsaWidget(QWidget* parent = nullptr);
    ~AlsaWidget() override;

    Mlt::Producer* producer(Mlt::Profile& profile) override;
    // Shows the Apply button and the producer's values; keeps no producer.
    void setProducer(Mlt::Producer* producer) override;
    // "resource" (alsa:<device>, without the channel query) and "channels".
    Mlt::Properties* getPreset() const override;
    void loadPreset(Mlt::Properties& preset) override;

    // "alsa:<device>" with "?channels=<n>" when the count is above 0.
    QString resource() const;

private slots:
    // Replaces the player's producer with the capture as the form shows it.
    void on_applyButton_clicked();
    void on_preset_selected(void* p);
    void on_preset_saveClicked();

private:
    // The device typed, or "default" when the field is empty.
    QString device() const;

    QLineEdit* m_device;
    QSpinBox* m_channels;
    QPushButton* m_apply;
    ServicePresetWidget* m_preset;
};

#endif // ALSAWIDGET_H
