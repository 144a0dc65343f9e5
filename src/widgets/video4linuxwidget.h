#ifndef VIDEO4LINUXWIDGET_H
#define VIDEO4LINUXWIDGET_H

#include "abstractproducerwidget.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class ServicePresetWidget;

// The form of a live Video4Linux capture device: the device file, the
// picture size and frame rate, the television standard and tuner channel,
// and an audio input joined to it. While the video mode is automatic, the
// capture adapts it to the chosen size and rate before the device opens.
//
// Every producer it makes is live (not seekable) and named
// "video4linux2:<device>". A device that cannot be opened gives a black
// "color:" producer with "error" set.
class Video4LinuxWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit Video4LinuxWidget(QWidget* parent = nullptr);
    ~Video4LinuxWidget() override;

    // The device address with the size, rate, standard and channel.
    QString URL() const;
    // Adapts an automatic profile first.
    Mlt::Producer* producer(Mlt::Profile& profile) override;
    // Shows the Apply button and the producer's values; keeps no producer.
    void setProducer(Mlt::Producer* producer) override;
    Mlt::Properties* getPreset() const override;
    void loadPreset(Mlt::Properties& preset) override;

    // Sets an automatic profile to the form's size and rate: the DV modes
    // for their own sizes, else square pixels at the rate typed. An
    // explicit profile is left as it is.
    void adaptProfile(Mlt::Profile& profile) const;

    // The audio form of the chosen audio input, or null.
    QWidget* audioForm() const { return m_audioForm; }

signals:
    // Why the capture the form built cannot run, for the status line.
    void showStatusMessage(const QString& message);

private slots:
    // Closes what plays (it may hold the device), then plays the capture as
    // the form shows it.
    void on_applyButton_clicked();
    void on_v4lAudioComboBox_activated(int index);
    void on_preset_selected(void* p);
    void on_preset_saveClicked();

private:
    void setAudioChoice(int index);
    // The text stored for the standard of the entry.
    QString standardName(int index) const;

    QLineEdit* m_device;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QDoubleSpinBox* m_framerate;
    QComboBox* m_standard;
    QSpinBox* m_channel;
    QComboBox* m_audio;
    QVBoxLayout* m_audioLayout;
    QPushButton* m_apply;
    ServicePresetWidget* m_preset;
    QPointer<QWidget> m_audioForm;
};

#endif // VIDEO4LINUXWIDGET_H
