#ifndef CAPTUREDEVICES_H
#define CAPTUREDEVICES_H

#include <QString>
#include <QStringList>

// What the capture forms can offer on this machine: the cameras, screens
// and audio inputs the platform's multimedia services report, the capture
// cards MLT's SDI/HDMI producer finds, and which of FFmpeg's platform
// capture inputs exist at all. The forms read it once when they are built.
//
// A test replaces the answer with setOverride(), so the forms' logic can be
// tried with devices this machine does not have.
class CaptureDevices
{
public:
    QStringList cameras;
    int screens = 0;
    QStringList audioInputs;
    // Card names by card number; an empty name is a card that cannot be
    // offered.
    QStringList sdiCards;
    // FFmpeg's input format names that may be opened here ("avfoundation",
    // "dshow", "gdigrab").
    QStringList platformInputs;
    // The capture sources of this platform that need a device or a
    // running service: video devices (/dev/video*), a sound server, a JACK
    // server, an X11 display to grab.
    QStringList videoDevices;
    bool pulseServer = false;
    bool jackServer = false;
    bool x11Display = false;

    // The devices of this machine, or the override when one is set.
    static CaptureDevices current();
    // The names of the cards of MLT's "decklink" producer, by card number
    // (a card without a name gives an empty entry); empty without the
    // service, without its driver or without cards.
    static QStringList probeSdiCards();
    // Whether an FFmpeg capture input of another platform can exist here:
    // those inputs are built into FFmpeg only on their own platform.
    static bool platformHasInput(const QString& format);

    // Replaces current() until cleared with a null pointer; the caller
    // keeps the object alive meanwhile.
    static void setOverride(const CaptureDevices* devices);
};

#endif // CAPTUREDEVICES_H
