#ifndef PRODUCERPANELCHOICE_H
#define PRODUCERPANELCHOICE_H

#include <QString>

namespace Mlt {
class Producer;
} // namespace Mlt

// Which properties panel the clip properties page shows for a producer.
// The rules are tried in order and the first that matches decides:
// capture sources by the prefix of their resource first (a device can be
// read through the media service), then media files, images and the
// generators by service (an animated GIF, read by our own producer, has
// a panel of its own), then the timeline's own items (a transition, a
// track, the whole timeline). All comparisons are case-sensitive.
class ProducerPanelChoice
{
public:
    enum Panel
    {
        None, // no panel: the page is emptied
        Video4Linux,
        PulseAudio,
        Jack,
        Alsa,
        DirectShowVideo,
        Avfoundation,
        X11grab,
        GDIgrab,
        AvformatSimple,
        Image,
        Gif,
        Decklink,
        Color,
        Noise,
        Ising,
        Lissajous,
        Plasma,
        ColorBars,
        Webvfx,
        Tone,
        Transition,
        Track,
        Timeline
    };

    // None for a null or invalid producer and for one that names an image
    // of a template ("orvanta:imageName").
    static Panel choose(Mlt::Producer* producer);

    // The class of the panel ("AvformatProducerSimpleWidget", ...); empty
    // for None.
    static QString className(Panel panel);

    // True for the producer panels, which are given the producer and may
    // change it; false for the timeline's transition, track and timeline
    // panels and for None.
    static bool isProducerForm(Panel panel);
};

#endif // PRODUCERPANELCHOICE_H
