#ifndef CAPTUREAUDIOINPUT_H
#define CAPTUREAUDIOINPUT_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class AbstractProducerWidget;
class QWidget;

namespace Mlt {
class Producer;
class Profile;
} // namespace Mlt

// The audio input of the video capture forms: a list of the audio capture
// forms (none, PulseAudio, JACK, ALSA), the form made for the chosen entry,
// and the joining of its producer to the video producer as a second track
// of a tractor.
class CaptureAudioInput
{
    Q_DECLARE_TR_FUNCTIONS(CaptureAudioInput)

public:
    enum Choice
    {
        None = 0,
        PulseAudio,
        Jack,
        Alsa
    };

    // The entries of the choice list, in the order of Choice.
    static QStringList choiceTexts();

    // A new audio form for the entry, with the parent as its owner; null
    // for None and any value outside the list.
    static QWidget* makeForm(int choice, QWidget* parent);

    // The source the audio form's producer reads ("alsa:...", ...).
    static QString resourceOf(AbstractProducerWidget* audio);

    // The video producer with the audio form's producer: a tractor with the
    // video on track 0 and the audio on track 1, no transition between
    // them. Takes ownership of video; returns null, after freeing video,
    // when the audio source cannot be opened, with the reason in refusal.
    // MLT plays a tractor holding a producer that failed to open until its
    // first frame, and then crashes, so such an audio source is refused
    // rather than joined.
    static Mlt::Producer* join(Mlt::Profile& profile, Mlt::Producer* video,
                               AbstractProducerWidget* audio, QString* refusal);
};

#endif // CAPTUREAUDIOINPUT_H
