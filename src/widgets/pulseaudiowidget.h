#ifndef PULSEAUDIOWIDGET_H
#define PULSEAUDIOWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

// The form of a PulseAudio capture: the server's default source, with the
// program's name as the client's. It has no settings; it serves as a clip
// panel of its own and as an entry of the video capture forms' audio input.
class PulseAudioWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    static const char* const kResource;

    explicit PulseAudioWidget(QWidget* parent = nullptr);
    ~PulseAudioWidget() override;

    // As MLT makes it: invalid while no server runs.
    Mlt::Producer* producer(Mlt::Profile& profile) override;
};

#endif // PULSEAUDIOWIDGET_H
