/*
 * Maps an entry of the audio choice list to a capture form, and joins that form's producer to a
 * video producer in a two-track tractor. The forms are told apart by their dynamic type, so a new
 * audio input needs an entry in the enum and the texts, a case in makeForm() and a branch in
 * resourceOf().
 */
#include "captureaudioinput.h"

#include "abstractproducerwidget.h"
#include "alsawidget.h"
#include "jackproducerwidget.h"
#include "pulseaudiowidget.h"

#include <Mlt.h>
#include <logger.h>

#include <QScopedPointer>

QStringList CaptureAudioInput::choiceTexts()
{
    return {tr("None"), tr("PulseAudio"), tr("JACK"), tr("ALSA")};
}

QWidget* CaptureAudioInput::makeForm(int choice, QWidget* parent)
{
    switch (choice) {
    case PulseAudio:
        return new PulseAudioWidget(parent);
    case Jack:
        return new JackProducerWidget(parent);
    case Alsa:
        return new AlsaWidget(parent);
    default:
        return nullptr;
    }
}

// The ALSA form is asked for its resource, while the other two have a fixed one. Null or another
// kind of form gives an empty string.
QString CaptureAudioInput::resourceOf(AbstractProducerWidget* audio)
{
    if (auto alsa = dynamic_cast<AlsaWidget*>(audio))
        return alsa->resource();
    if (dynamic_cast<PulseAudioWidget*>(audio))
        return QString::fromLatin1(PulseAudioWidget::kResource);
    if (dynamic_cast<JackProducerWidget*>(audio))
        return QString::fromLatin1(JackProducerWidget::kResource);
    return QString();
}

Mlt::Producer* CaptureAudioInput::join(Mlt::Profile& profile, Mlt::Producer* video,
                                       AbstractProducerWidget* audio, QString* refusal)
{
    // The scoped pointers free both wrappers on every return path. The tractor takes its own
    // references to the tracks, so they outlive these wrappers.
    QScopedPointer<Mlt::Producer> picture(video);
    QScopedPointer<Mlt::Producer> sound(audio->producer(profile));
    if (!sound || !sound->is_valid()) {
        // A producer MLT could not open has no properties: the form tells
        // what it asked for.
        const QString resource = resourceOf(audio);
        LOG_WARNING() << "the audio input cannot be opened:" << resource;
        if (refusal) {
            // Only a "jack:" or "pulse:" resource gets the hint about a sound server;
            // "alsa:default", say, gets the shorter message.
            const bool server = resource.startsWith(QLatin1String("jack:"))
                                || resource.startsWith(QLatin1String("pulse:"));
            if (server)
                *refusal = tr("The audio input %1 cannot be opened: is its sound server running? "
                              "Choose another audio input.")
                               .arg(resource);
            else
                *refusal = tr("The audio input %1 cannot be opened. Choose another audio input.")
                               .arg(resource);
        }
        return nullptr;
    }
    Mlt::Tractor tractor;
    // The tractor is made without a profile, so it is set by hand. No destructor is passed: the
    // tractor only borrows the profile, which has to outlive it.
    tractor.set("_profile", profile.get_profile(), 0);
    tractor.set_track(*picture, 0);
    tractor.set_track(*sound, 1);
    // The new wrapper holds its own reference, which keeps the tractor alive when the local one
    // goes out of scope.
    return new Mlt::Producer(tractor.get_producer());
}
