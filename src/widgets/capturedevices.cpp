/*
 * Takes a snapshot of the capture sources of this machine: cameras, screens, audio inputs, SDI
 * cards, video device nodes, sound servers and platform inputs. Nothing is cached, so each call of
 * current() probes again unless an override is set, which is then returned instead of any probing.
 */
#include "capturedevices.h"

#include <Mlt.h>

#include <QAudioDeviceInfo>
#include <QCameraInfo>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <unistd.h>

namespace {

// Borrowed, not owned: the object has to stay alive for as long as it is set here.
const CaptureDevices* s_override = nullptr;

// Looks only for signs of a server and does not connect. A set PULSE_SERVER is enough; otherwise
// the "native" socket must exist in the user's runtime folder.
bool pulseServerRuns()
{
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native"));
}

// A running JACK server leaves its shared memory (JACK 2) or its sockets
// folder (JACK 1) behind.
bool jackServerRuns()
{
    const QStringList shm =
        QDir(QStringLiteral("/dev/shm")).entryList({QStringLiteral("jack*")}, QDir::Files);
    for (const QString& name : shm) {
        if (name.startsWith(QLatin1String("jack_default")) || name.contains(QLatin1String("jack-")))
            return true;
    }
    // The folder is per user: with user id 1000 and /tmp as the temporary folder this is
    // /tmp/jack-1000/default.
    return QFileInfo(QDir::tempPath() + QStringLiteral("/jack-%1/default").arg(getuid())).isDir();
}

} // namespace

CaptureDevices CaptureDevices::current()
{
    if (s_override)
        return *s_override;
    CaptureDevices devices;
    for (const QCameraInfo& camera : QCameraInfo::availableCameras())
        devices.cameras << camera.description();
    devices.screens = QGuiApplication::screens().size();
    for (const QAudioDeviceInfo& input : QAudioDeviceInfo::availableDevices(QAudio::AudioInput))
        devices.audioInputs << input.deviceName();
    devices.sdiCards = probeSdiCards();
    // Device nodes are not regular files, so QDir lists them only with the System filter. "video0"
    // becomes "/dev/video0".
    for (const QString& device :
         QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System))
        devices.videoDevices << QStringLiteral("/dev/") + device;
    devices.pulseServer = pulseServerRuns();
    devices.jackServer = jackServerRuns();
    // True only when Qt itself runs on X11; a Wayland session with Qt's own Wayland plugin gives
    // false.
    devices.x11Display = QGuiApplication::platformName() == QLatin1String("xcb");
    for (const QString& format : {QStringLiteral("avfoundation"), QStringLiteral("dshow"),
                                  QStringLiteral("gdigrab")}) {
        if (platformHasInput(format))
            devices.platformInputs << format;
    }
    return devices;
}

QStringList CaptureDevices::probeSdiCards()
{
    QStringList cards;
    Mlt::Profile profile;
    // Without the decklink module or its driver the probe is not valid, and the list stays empty.
    Mlt::Producer probe(profile, "decklink:");
    if (!probe.is_valid())
        return cards;
    // Asking for the list makes the producer publish its cards.
    probe.set("list_devices", 1);
    // An unset property reads as 0, so the loop is then skipped. With a count of 2 it reads
    // device.0 and device.1.
    const int count = probe.get_int("devices");
    for (int i = 0; i < count; ++i) {
        cards << QString::fromUtf8(
            probe.get(QStringLiteral("device.%1").arg(i).toLatin1().constData()));
    }
    return cards;
}

// Decided by the platform at compile time; FFmpeg is not asked whether it was built with the
// input.
bool CaptureDevices::platformHasInput(const QString& format)
{
#if defined(Q_OS_MACOS)
    return format == QLatin1String("avfoundation");
#elif defined(Q_OS_WIN)
    return format == QLatin1String("dshow") || format == QLatin1String("gdigrab");
#else
    Q_UNUSED(format)
    return false;
#endif
}

// Keeps the pointer without a copy; null brings back the real probing.
void CaptureDevices::setOverride(const CaptureDevices* devices)
{
    s_override = devices;
}
