#ifndef X11GRABWIDGET_H
#define X11GRABWIDGET_H

#include "abstractproducerwidget.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class ServicePresetWidget;

// The form of a live capture of a region of an X11 screen, read through the
// media service's "x11grab" input: the display, the region and how it
// follows the mouse, whether the region is outlined and the mouse drawn,
// whether the capture runs in the background, and an audio input joined to
// it. While the video mode is automatic, the capture sets it to the
// region's size at 25 frames per second.
//
// Every producer it makes is live (not seekable). A capture that cannot be
// opened gives a black "color:" producer with "error" set, whose resource
// names the capture, so that the host's report and the properties page
// still name and offer the screen capture.
class X11grabWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit X11grabWidget(QWidget* parent = nullptr);
    ~X11grabWidget() override;

    // The device address; sets an automatic profile to the region first.
    QString URL(Mlt::Profile& profile) const;
    Mlt::Producer* producer(Mlt::Profile& profile) override;
    // Shows the Apply button and the producer's values; keeps no producer.
    void setProducer(Mlt::Producer* producer) override;
    Mlt::Properties* getPreset() const override;
    void loadPreset(Mlt::Properties& preset) override;

    // The audio form of the chosen audio input, or null.
    QWidget* audioForm() const { return m_audioForm; }

signals:
    // Why the capture the form built cannot run, for the status line.
    void showStatusMessage(const QString& message);

private slots:
    void on_positionComboBox_activated(int index);
    void on_audioComboBox_activated(int index);
    // Replaces the player's producer with the capture as the form shows it.
    void on_applyButton_clicked();
    void on_preset_selected(void* p);
    void on_preset_saveClicked();

private:
    void setAudioChoice(int index);
    void enableRegion();

    QLineEdit* m_display;
    QComboBox* m_position;
    QSpinBox* m_x;
    QSpinBox* m_y;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QCheckBox* m_showRegion;
    QCheckBox* m_drawMouse;
    QCheckBox* m_background;
    QComboBox* m_audio;
    QVBoxLayout* m_audioLayout;
    QPushButton* m_apply;
    ServicePresetWidget* m_preset;
    QPointer<QWidget> m_audioForm;
};

#endif // X11GRABWIDGET_H
