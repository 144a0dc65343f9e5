#ifndef AVFOUNDATIONPRODUCERWIDGET_H
#define AVFOUNDATIONPRODUCERWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

// The form for live capture from cameras, screens and audio inputs through
// FFmpeg's "avfoundation" input: one resource names a video and an audio
// device by their display names. FFmpeg has that input only on its own
// platform; elsewhere the form says so, and every producer it builds is the
// error producer that names the devices.
//
// In the properties dock (with a producer) a change of device reopens the
// capture at once and makes it the player's producer; in the dialog of new
// sources it only changes the controls.
class AvfoundationProducerWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit AvfoundationProducerWidget(QWidget* parent = nullptr);

    Mlt::Producer* producer(Mlt::Profile& profile) override;
    // Selects the devices the producer's resource names and the background
    // box from it, then keeps a wrapper on it. Null only drops the wrapper.
    void setProducer(Mlt::Producer* producer) override;

    // The capture resource for the current choice.
    QString resource() const;

signals:
    void producerChanged(Mlt::Producer* producer);

private slots:
    void on_videoCombo_activated(int index);
    void on_audioCombo_activated(int index);

private:
    void onDeviceChanged();
    // The entry's text with the translated "None" turned into the input's
    // "none".
    QString deviceName(const QComboBox* combo) const;

    QLabel* m_title;
    QLabel* m_note;
    QComboBox* m_videoCombo;
    QComboBox* m_audioCombo;
    QCheckBox* m_backgroundCheckBox;
};

#endif // AVFOUNDATIONPRODUCERWIDGET_H
