#ifndef DIRECTSHOWVIDEOWIDGET_H
#define DIRECTSHOWVIDEOWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QComboBox;
class QLabel;

// The form for a video and an audio device of FFmpeg's "dshow" input,
// joined into one two-track producer when both are chosen. That input exists
// only on its own platform; elsewhere the form says so, its lists hold only
// "None", and what it builds is the error producer.
class DirectShowVideoWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit DirectShowVideoWidget(QWidget* parent = nullptr);

    Mlt::Producer* producer(Mlt::Profile& profile) override;
    // Selects the devices that "resource" and "resource2" name, then keeps
    // a wrapper on the producer. Null only drops the wrapper.
    void setProducer(Mlt::Producer* producer) override;

signals:
    void producerChanged(Mlt::Producer* producer);

private slots:
    void on_videoCombo_activated(int index);
    void on_audioCombo_activated(int index);

private:
    void onDeviceChanged();

    QComboBox* m_videoCombo;
    QComboBox* m_audioCombo;
};

#endif // DIRECTSHOWVIDEOWIDGET_H
