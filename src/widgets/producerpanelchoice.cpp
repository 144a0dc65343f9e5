/*
 * Maps a producer to a panel constant, and the constant to a widget class name. choose() reads the
 * producer's service, its resource and some of the program's own properties, then runs a chain of
 * tests that ends at the first match. className() and isProducerForm() work on the constant alone,
 * so a new panel needs a rule in the first and a case in the second.
 */
#include "producerpanelchoice.h"

#include <Mlt.h>

namespace {

// A property that is not set gives a null pointer, which fromUtf8() turns into a null string; that
// matches none of the prefixes and names tested below.
QString text(Mlt::Properties& properties, const char* name)
{
    return QString::fromUtf8(properties.get(name));
}

} // namespace

ProducerPanelChoice::Panel ProducerPanelChoice::choose(Mlt::Producer* producer)
{
    if (!producer || !producer->is_valid() || producer->property_exists("orvanta:imageName"))
        return None;

    const QString service = QString::fromLatin1(producer->get("mlt_service"));
    const QString resource = text(*producer, "resource");
    const QString kind = text(*producer, "orvanta:producer");
    // A capture that could not be opened stands in as a colour producer,
    // which rewrites its resource when it plays; it names the capture here.
    const QString captured = text(*producer, "orvanta:capture");

    // A resource such as "pulse:default?name=Orvanta" gives PulseAudio whatever service reads it.
    // This search has to precede the avformat test, which would take a device opened through that
    // service for a media file.
    static const struct
    {
        const char* prefix;
        Panel panel;
    } captures[] = {
        {"video4linux2:", Video4Linux}, {"pulse:", PulseAudio},   {"jack:", Jack},
        {"alsa:", Alsa},                {"dshow:", DirectShowVideo},
        {"avfoundation:", Avfoundation}, {"x11grab:", X11grab},   {"gdigrab:", GDIgrab},
    };
    for (const auto& capture : captures) {
        const QLatin1String prefix(capture.prefix);
        if (resource.startsWith(prefix) || captured.startsWith(prefix))
            return capture.panel;
    }

    // The prefix test also covers "avformat-novalidate".
    if (service.startsWith(QLatin1String("avformat")) || kind == QLatin1String("avformat"))
        return AvformatSimple;
    // The engine's own rule for a still image.
    if (service == QLatin1String("pixbuf") || service == QLatin1String("qimage"))
        return Image;
    if (service == QLatin1String("gifdec"))
        return Gif;
    // A media file named decklink.mp4 that avformat reads has already returned above, so this
    // loose search of the resource does not catch it.
    if (service == QLatin1String("decklink") || resource.contains(QLatin1String("decklink")))
        return Decklink;
    if (service == QLatin1String("color"))
        return Color;
    if (service == QLatin1String("noise"))
        return Noise;
    if (service == QLatin1String("frei0r.ising0r"))
        return Ising;
    if (service == QLatin1String("frei0r.lissajous0r"))
        return Lissajous;
    if (service == QLatin1String("frei0r.plasma"))
        return Plasma;
    if (service == QLatin1String("frei0r.test_pat_B"))
        return ColorBars;
    if (service.contains(QLatin1String("webvfx")))
        return Webvfx;
    if (service == QLatin1String("tone"))
        return Tone;

    // For a cut, parent() is the producer it was cut from, so the mark is found there too. It is
    // looked for before the type, since a marked tractor would otherwise count as the timeline.
    Mlt::Producer parent = producer->parent();
    if (parent.is_valid() && parent.property_exists("orvanta:transition"))
        return Transition;
    switch (producer->type()) {
    case mlt_service_playlist_type:
        return Track;
    case mlt_service_tractor_type:
        return Timeline;
    default:
        return None;
    }
}

QString ProducerPanelChoice::className(Panel panel)
{
    // Without a default label a compiler can warn of a constant that has no case; the return after
    // the switch serves values outside the enum.
    switch (panel) {
    case None:
        return QString();
    case Video4Linux:
        return QStringLiteral("Video4LinuxWidget");
    case PulseAudio:
        return QStringLiteral("PulseAudioWidget");
    case Jack:
        return QStringLiteral("JackProducerWidget");
    case Alsa:
        return QStringLiteral("AlsaWidget");
    case DirectShowVideo:
        return QStringLiteral("DirectShowVideoWidget");
    case Avfoundation:
        return QStringLiteral("AvfoundationProducerWidget");
    case X11grab:
        return QStringLiteral("X11grabWidget");
    case GDIgrab:
        return QStringLiteral("GDIgrabWidget");
    case AvformatSimple:
        return QStringLiteral("AvformatProducerSimpleWidget");
    case Image:
        return QStringLiteral("ImageProducerWidget");
    case Gif:
        return QStringLiteral("GifProducerWidget");
    case Decklink:
        return QStringLiteral("DecklinkProducerWidget");
    case Color:
        return QStringLiteral("ColorProducerWidget");
    case Noise:
        return QStringLiteral("NoiseWidget");
    case Ising:
        return QStringLiteral("IsingWidget");
    case Lissajous:
        return QStringLiteral("LissajousWidget");
    case Plasma:
        return QStringLiteral("PlasmaWidget");
    case ColorBars:
        return QStringLiteral("ColorBarsWidget");
    case Webvfx:
        return QStringLiteral("WebvfxProducer");
    case Tone:
        return QStringLiteral("ToneProducerWidget");
    case Transition:
        return QStringLiteral("LumaMixTransition");
    case Track:
        return QStringLiteral("TrackPropertiesWidget");
    case Timeline:
        return QStringLiteral("TimelinePropertiesWidget");
    }
    return QString();
}

bool ProducerPanelChoice::isProducerForm(Panel panel)
{
    // Works by exclusion: a constant added to the enum counts as a producer form unless it is
    // named here.
    return panel != None && panel != Transition && panel != Track && panel != Timeline;
}
