/*
 * Keeps the program's preferences in one persistent key/value store, shared through a single
 * object. Nothing is cached here: a getter asks the store at every call and falls back to a
 * default, or to an empty value, when the key is missing, and reading never writes that default
 * back. A setter writes its key at once into the store, and some setters then emit a change signal
 * for listeners. The organisation and application names must be set before the first call of
 * singleton(), since they decide where the store lives.
 */
#include "tamselsettings.h"

#include "logger.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QVariant>

namespace {

// A list of standard locations read as text: its entry when there is exactly
// one, otherwise an empty string (the variant conversion of a string list).
QString standardLocationText(QStandardPaths::StandardLocation location)
{
    return QVariant(QStandardPaths::standardLocations(location)).toString();
}

} // namespace

TamselSettings& TamselSettings::singleton()
{
    // Made once, thread-safely, and deliberately never destroyed: threads may
    // still read settings while the application object goes away.
    static TamselSettings* const instance = new TamselSettings;
    return *instance;
}

// There is no parent, so no other object can delete the one that singleton() hands out. As a
// QObject it belongs to the thread that happens to call singleton() first.
TamselSettings::TamselSettings()
    : QObject(nullptr)
{
    // Members are built before this body runs, so the check comes too late to choose another place
    // for the store. It can only report the wrong order; construction goes on and the object stays
    // usable.
    if (QCoreApplication::organizationName().isEmpty()
        || QCoreApplication::applicationName().isEmpty()) {
        // The store has just been placed by these names: made this early,
        // it reads and writes some other file than the user's settings.
        LOG_WARNING() << "settings store made before the organisation and application names"
                      << "were set; organisation:" << QCoreApplication::organizationName()
                      << "application:" << QCoreApplication::applicationName();
    }
}

TamselSettings::~TamselSettings() = default;

QString TamselSettings::language() const
{
    // The system locale's name, such as de_DE, is looked up afresh while no language is stored, so
    // a user who never chose one follows a later change of the system's language.
    return m_settings.value("language", QLocale::system().name()).toString();
}

void TamselSettings::setLanguage(const QString& language)
{
    m_settings.setValue("language", language);
}

QString TamselSettings::upgradeUrl() const
{
    // Nothing here writes this key: the built-in address holds unless the settings already contain
    // another one.
    return m_settings.value("upgradeUrl", "https://www.orvanta.org/download/").toString();
}

double TamselSettings::imageDuration() const
{
    // Seconds. The 4.0 stands in only for a missing key; a stored text that is no number converts
    // to 0.0, and zero or negative values come back as they were stored.
    return m_settings.value("imageDuration", 4.0).toDouble();
}

void TamselSettings::setImageDuration(double seconds)
{
    m_settings.setValue("imageDuration", seconds);
}

QString TamselSettings::openPath() const
{
    // The fallback is an ordinary argument, so it is worked out at each call even when a path is
    // stored. With two movie folders, or none, it is an empty string, and callers must be ready
    // for an empty path.
    return m_settings.value("openPath", standardLocationText(QStandardPaths::MoviesLocation))
        .toString();
}

void TamselSettings::setOpenPath(const QString& path)
{
    m_settings.setValue("openPath", path);
    // Emitted after the write, so a slot that calls openPath() already gets the new path. There is
    // no comparison with the old value: setting the same path again signals again.
    emit openPathChanged();
}

QString TamselSettings::savePath() const
{
    return m_settings.value("savePath", standardLocationText(QStandardPaths::DocumentsLocation))
        .toString();
}

void TamselSettings::setSavePath(const QString& path)
{
    m_settings.setValue("savePath", path);
    emit savePathChanged();
}

QStringList TamselSettings::recent() const
{
    // A list of one entry may come back from a text-based store as a plain string; toStringList()
    // turns that into a list of one again. A missing key gives an empty list.
    return m_settings.value("recent").toStringList();
}

void TamselSettings::setRecent(const QStringList& recent)
{
    // Replaces the whole list as given: order, duplicates and length are the caller's business.
    m_settings.setValue("recent", recent);
}

QString TamselSettings::theme() const
{
    return m_settings.value("theme", "light").toString();
}

void TamselSettings::setTheme(const QString& theme)
{
    m_settings.setValue("theme", theme);
}

bool TamselSettings::showTitleBars() const
{
    // The store may return the value as text. toBool() then takes an empty text, "0" and "false"
    // as false and anything else as true, so a hand-written "no" would count as true.
    return m_settings.value("titleBars", true).toBool();
}

void TamselSettings::setShowTitleBars(bool show)
{
    m_settings.setValue("titleBars", show);
}

bool TamselSettings::showToolBar() const
{
    return m_settings.value("toolBar", true).toBool();
}

void TamselSettings::setShowToolBar(bool show)
{
    m_settings.setValue("toolBar", show);
}

QByteArray TamselSettings::windowGeometry() const
{
    // An empty array means that no geometry has been saved yet; there is no other fallback.
    return m_settings.value("geometry").toByteArray();
}

void TamselSettings::setWindowGeometry(const QByteArray& geometry)
{
    m_settings.setValue("geometry", geometry);
}

QByteArray TamselSettings::windowGeometryDefault() const
{
    return m_settings.value("geometryDefault").toByteArray();
}

void TamselSettings::setWindowGeometryDefault(const QByteArray& geometry)
{
    // Kept under its own key, so that saving the current geometry leaves the default one
    // untouched, and the other way round. The window state is held as the same kind of pair.
    m_settings.setValue("geometryDefault", geometry);
}

QByteArray TamselSettings::windowState() const
{
    return m_settings.value("windowState").toByteArray();
}

void TamselSettings::setWindowState(const QByteArray& state)
{
    m_settings.setValue("windowState", state);
}

QByteArray TamselSettings::windowStateDefault() const
{
    return m_settings.value("windowStateDefault").toByteArray();
}

void TamselSettings::setWindowStateDefault(const QByteArray& state)
{
    m_settings.setValue("windowStateDefault", state);
}

QString TamselSettings::encodePath() const
{
    // Shares its fallback with openPath() but not its key: once either path is stored, the two go
    // separate ways.
    return m_settings.value("encode/path", standardLocationText(QStandardPaths::MoviesLocation))
        .toString();
}

void TamselSettings::setEncodePath(const QString& path)
{
    m_settings.setValue("encode/path", path);
}

bool TamselSettings::meltedEnabled() const
{
    return m_settings.value("melted/enabled", false).toBool();
}

void TamselSettings::setMeltedEnabled(bool enabled)
{
    m_settings.setValue("melted/enabled", enabled);
}

QStringList TamselSettings::meltedServers() const
{
    return m_settings.value("melted/servers").toStringList();
}

void TamselSettings::setMeltedServers(const QStringList& servers)
{
    m_settings.setValue("melted/servers", servers);
}

QString TamselSettings::playerDeinterlacer() const
{
    return m_settings.value("player/deinterlacer", "onefield").toString();
}

void TamselSettings::setPlayerDeinterlacer(const QString& deinterlacer)
{
    m_settings.setValue("player/deinterlacer", deinterlacer);
}

QString TamselSettings::playerExternal() const
{
    // A missing key and a stored empty string both read as empty, so a caller cannot tell "never
    // set" from "cleared".
    return m_settings.value("player/external", QString()).toString();
}

void TamselSettings::setPlayerExternal(const QString& external)
{
    m_settings.setValue("player/external", external);
}

QString TamselSettings::playerGamma() const
{
    return m_settings.value("player/gamma", "iec61966_2_1").toString();
}

void TamselSettings::setPlayerGamma(const QString& gamma)
{
    m_settings.setValue("player/gamma", gamma);
}

bool TamselSettings::playerGPU() const
{
    return m_settings.value("player/gpu", false).toBool();
}

void TamselSettings::setPlayerGPU(bool enabled)
{
    m_settings.setValue("player/gpu", enabled);
    emit playerGpuChanged();
}

bool TamselSettings::playerJACK() const
{
    return m_settings.value("player/jack", false).toBool();
}

void TamselSettings::setPlayerJACK(bool enabled)
{
    m_settings.setValue("player/jack", enabled);
}

QString TamselSettings::playerInterpolation() const
{
    return m_settings.value("player/interpolation", "bilinear").toString();
}

void TamselSettings::setPlayerInterpolation(const QString& interpolation)
{
    m_settings.setValue("player/interpolation", interpolation);
}

int TamselSettings::playerKeyerMode() const
{
    return m_settings.value("player/keyer", 0).toInt();
}

void TamselSettings::setPlayerKeyerMode(int mode)
{
    m_settings.setValue("player/keyer", mode);
}

bool TamselSettings::playerMuted() const
{
    return m_settings.value("player/muted", false).toBool();
}

void TamselSettings::setPlayerMuted(bool muted)
{
    m_settings.setValue("player/muted", muted);
}

QString TamselSettings::playerProfile() const
{
    return m_settings.value("player/profile", QString()).toString();
}

void TamselSettings::setPlayerProfile(const QString& profile)
{
    m_settings.setValue("player/profile", profile);
}

bool TamselSettings::playerProgressive() const
{
    return m_settings.value("player/progressive", true).toBool();
}

void TamselSettings::setPlayerProgressive(bool progressive)
{
    m_settings.setValue("player/progressive", progressive);
}

bool TamselSettings::playerRealtime() const
{
    // The user's choice is read back; a constant here would make the
    // real-time action in the main window have no effect at all.
    return m_settings.value("player/realtime", true).toBool();
}

void TamselSettings::setPlayerRealtime(bool realtime)
{
    m_settings.setValue("player/realtime", realtime);
}

bool TamselSettings::playerScrubAudio() const
{
    return m_settings.value("player/scrubAudio", true).toBool();
}

void TamselSettings::setPlayerScrubAudio(bool scrub)
{
    m_settings.setValue("player/scrubAudio", scrub);
}

int TamselSettings::playerVolume() const
{
    // The 35 applies only while the key is missing. A stored 0 stays 0, a text that is no number
    // also gives 0, and no range is enforced here or in the setter.
    return m_settings.value("player/volume", 35).toInt();
}

void TamselSettings::setPlayerVolume(int volume)
{
    m_settings.setValue("player/volume", volume);
}

float TamselSettings::playerZoom() const
{
    return m_settings.value("player/zoom", 0.0f).toFloat();
}

void TamselSettings::setPlayerZoom(float zoom)
{
    m_settings.setValue("player/zoom", zoom);
}

QString TamselSettings::playlistThumbnails() const
{
    return m_settings.value("playlist/thumbnails", "small").toString();
}

void TamselSettings::setPlaylistThumbnails(const QString& size)
{
    m_settings.setValue("playlist/thumbnails", size);
    emit playlistThumbnailsChanged();
}

bool TamselSettings::timelineShowWaveforms() const
{
    return m_settings.value("timeline/waveforms", true).toBool();
}

void TamselSettings::setTimelineShowWaveforms(bool show)
{
    m_settings.setValue("timeline/waveforms", show);
    emit timelineShowWaveformsChanged();
}

bool TamselSettings::timelineShowThumbnails() const
{
    return m_settings.value("timeline/thumbnails", true).toBool();
}

void TamselSettings::setTimelineShowThumbnails(bool show)
{
    m_settings.setValue("timeline/thumbnails", show);
    emit timelineShowThumbnailsChanged();
}

bool TamselSettings::timelineRippleAllTracks() const
{
    return m_settings.value("timeline/rippleAllTracks", false).toBool();
}

void TamselSettings::setTimelineRippleAllTracks(bool ripple)
{
    m_settings.setValue("timeline/rippleAllTracks", ripple);
    emit timelineRippleAllTracksChanged();
}

QString TamselSettings::filterFavorite(const QString& filterId) const
{
    // The id follows the prefix directly: stored favourites use this form.
    return m_settings.value("filter/favorite/" + filterId, QString()).toString();
}

void TamselSettings::setFilterFavorite(const QString& filterId, const QString& value)
{
    // An empty value is stored like any other and leaves the key in place; filterFavorite()
    // answers with an empty string either way. A slash within the id would open a further group in
    // the store.
    m_settings.setValue("filter/favorite/" + filterId, value);
}

double TamselSettings::audioInDuration() const
{
    // Seconds. The audio and video fades, in and out, have four separate keys, so changing one of
    // them leaves the other three as they were.
    return m_settings.value("filter/audioInDuration", 1.0).toDouble();
}

void TamselSettings::setAudioInDuration(double seconds)
{
    m_settings.setValue("filter/audioInDuration", seconds);
    emit audioInDurationChanged();
}

double TamselSettings::audioOutDuration() const
{
    return m_settings.value("filter/audioOutDuration", 1.0).toDouble();
}

void TamselSettings::setAudioOutDuration(double seconds)
{
    m_settings.setValue("filter/audioOutDuration", seconds);
    emit audioOutDurationChanged();
}

double TamselSettings::videoInDuration() const
{
    return m_settings.value("filter/videoInDuration", 1.0).toDouble();
}

void TamselSettings::setVideoInDuration(double seconds)
{
    m_settings.setValue("filter/videoInDuration", seconds);
    emit videoInDurationChanged();
}

double TamselSettings::videoOutDuration() const
{
    return m_settings.value("filter/videoOutDuration", 1.0).toDouble();
}

void TamselSettings::setVideoOutDuration(double seconds)
{
    m_settings.setValue("filter/videoOutDuration", seconds);
    emit videoOutDurationChanged();
}

bool TamselSettings::loudnessScopeShowMeter(const QString& meterName) const
{
    // A meter whose name has never been stored counts as shown, so a new meter needs no entry of
    // its own to appear.
    return m_settings.value("scope/loudness/" + meterName, true).toBool();
}

void TamselSettings::setLoudnessScopeShowMeter(const QString& meterName, bool show)
{
    m_settings.setValue("scope/loudness/" + meterName, show);
}

int TamselSettings::drawMethod() const
{
    // The number is passed through unchecked, and 16 is returned only when the key is missing.
    // Numbers already stored by users must keep their meaning if the set of methods changes.
    return m_settings.value("opengl", 16).toInt();
}

void TamselSettings::setDrawMethod(int method)
{
    m_settings.setValue("opengl", method);
}

bool TamselSettings::stickerDockShowPrompt() const
{
    // "Dcok" is how the key has always been stored.
    return m_settings.value("stickerDcokPrompt", true).toBool();
}

void TamselSettings::setStickerDockShowPrompt(bool show)
{
    m_settings.setValue("stickerDcokPrompt", show);
}

void TamselSettings::sync()
{
    // Writes pending changes out now and picks up what other processes have written. The singleton
    // is never destroyed, so no destructor does a last write at exit.
    m_settings.sync();
}

void TamselSettings::remove(const QString& key)
{
    // Removes the key together with everything below it: "filter" would drop the favourites and
    // the four fade durations alike, and an empty key clears all settings of the current group.
    // Getters then return their defaults again, but no change signal is emitted, so listeners are
    // not told.
    m_settings.remove(key);
}
