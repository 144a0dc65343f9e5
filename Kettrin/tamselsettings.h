#ifndef TAMSELSETTINGS_H
#define TAMSELSETTINGS_H

#include "kettrin_global.h"

#include <QByteArray>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>

// The one persistent store of user preferences and window state.
//
// Every getter reads the store and every setter writes it; nothing is cached,
// so a value written through one accessor is seen at once by every other
// reader, also on other threads. A few settings are QML properties (the QML
// documents reach this object through the context property "settings").
//
// Key names are what existing users' settings files hold: keep them as they
// are spelt, mistakes included.
class KETTRIN_EXPORT TamselSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool timelineShowWaveforms READ timelineShowWaveforms WRITE setTimelineShowWaveforms
                   NOTIFY timelineShowWaveformsChanged)
    Q_PROPERTY(bool timelineShowThumbnails READ timelineShowThumbnails WRITE
                   setTimelineShowThumbnails NOTIFY timelineShowThumbnailsChanged)
    Q_PROPERTY(bool timelineRippleAllTracks READ timelineRippleAllTracks WRITE
                   setTimelineRippleAllTracks NOTIFY timelineRippleAllTracksChanged)
    Q_PROPERTY(QString openPath READ openPath WRITE setOpenPath NOTIFY openPathChanged)
    Q_PROPERTY(QString savePath READ savePath WRITE setSavePath NOTIFY savePathChanged)
    Q_PROPERTY(QString playlistThumbnails READ playlistThumbnails WRITE setPlaylistThumbnails
                   NOTIFY playlistThumbnailsChanged)
    // Read-only for QML: switching GPU processing needs a restart that only
    // the main window can arrange.
    Q_PROPERTY(bool playerGPU READ playerGPU NOTIFY playerGpuChanged)
    Q_PROPERTY(double audioInDuration READ audioInDuration WRITE setAudioInDuration NOTIFY
                   audioInDurationChanged)
    Q_PROPERTY(double audioOutDuration READ audioOutDuration WRITE setAudioOutDuration NOTIFY
                   audioOutDurationChanged)
    Q_PROPERTY(double videoInDuration READ videoInDuration WRITE setVideoInDuration NOTIFY
                   videoInDurationChanged)
    Q_PROPERTY(double videoOutDuration READ videoOutDuration WRITE setVideoOutDuration NOTIFY
                   videoOutDurationChanged)
    // The language takes effect only after a restart, so QML need not follow it.
    Q_PROPERTY(QString language READ language CONSTANT)

public:
    // The one instance, made on the first call and never destroyed. The
    // application must have set its organisation and application names
    // before the first call: they decide where the store lives.
    static TamselSettings& singleton();

    // general
    QString language() const;
    void setLanguage(const QString& language);
    // The page where newer versions of the program are offered.
    QString upgradeUrl() const;
    double imageDuration() const;
    void setImageDuration(double seconds);
    QString openPath() const;
    void setOpenPath(const QString& path);
    QString savePath() const;
    void setSavePath(const QString& path);
    QStringList recent() const;
    void setRecent(const QStringList& recent);
    QString theme() const;
    void setTheme(const QString& theme);
    bool showTitleBars() const;
    void setShowTitleBars(bool show);
    bool showToolBar() const;
    void setShowToolBar(bool show);
    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);
    QByteArray windowGeometryDefault() const;
    void setWindowGeometryDefault(const QByteArray& geometry);
    QByteArray windowState() const;
    void setWindowState(const QByteArray& state);
    QByteArray windowStateDefault() const;
    void setWindowStateDefault(const QByteArray& state);

    // export
    QString encodePath() const;
    void setEncodePath(const QString& path);

    // melted
    bool meltedEnabled() const;
    void setMeltedEnabled(bool enabled);
    QStringList meltedServers() const;
    void setMeltedServers(const QStringList& servers);

    // player
    QString playerDeinterlacer() const;
    void setPlayerDeinterlacer(const QString& deinterlacer);
    QString playerExternal() const;
    void setPlayerExternal(const QString& external);
    QString playerGamma() const;
    void setPlayerGamma(const QString& gamma);
    bool playerGPU() const;
    void setPlayerGPU(bool enabled);
    bool playerJACK() const;
    void setPlayerJACK(bool enabled);
    QString playerInterpolation() const;
    void setPlayerInterpolation(const QString& interpolation);
    int playerKeyerMode() const;
    void setPlayerKeyerMode(int mode);
    bool playerMuted() const;
    void setPlayerMuted(bool muted);
    QString playerProfile() const;
    void setPlayerProfile(const QString& profile);
    bool playerProgressive() const;
    void setPlayerProgressive(bool progressive);
    bool playerRealtime() const;
    void setPlayerRealtime(bool realtime);
    bool playerScrubAudio() const;
    void setPlayerScrubAudio(bool scrub);
    int playerVolume() const;
    void setPlayerVolume(int volume);
    float playerZoom() const;
    void setPlayerZoom(float zoom);

    // playlist
    QString playlistThumbnails() const;
    void setPlaylistThumbnails(const QString& size);

    // timeline
    bool timelineShowWaveforms() const;
    void setTimelineShowWaveforms(bool show);
    bool timelineShowThumbnails() const;
    void setTimelineShowThumbnails(bool show);
    bool timelineRippleAllTracks() const;
    void setTimelineRippleAllTracks(bool ripple);

    // filters
    QString filterFavorite(const QString& filterId) const;
    void setFilterFavorite(const QString& filterId, const QString& value);
    double audioInDuration() const;
    void setAudioInDuration(double seconds);
    double audioOutDuration() const;
    void setAudioOutDuration(double seconds);
    double videoInDuration() const;
    void setVideoInDuration(double seconds);
    double videoOutDuration() const;
    void setVideoOutDuration(double seconds);

    // scopes
    bool loudnessScopeShowMeter(const QString& meterName) const;
    void setLoudnessScopeShowMeter(const QString& meterName, bool show);

    // drawing method
    int drawMethod() const;
    void setDrawMethod(int method);

    // resource docks
    bool stickerDockShowPrompt() const;
    void setStickerDockShowPrompt(bool show);

    // Writes pending changes to the backing file and picks up changes made by
    // other processes.
    void sync();
    void remove(const QString& key);

signals:
    void openPathChanged();
    void savePathChanged();
    void timelineShowWaveformsChanged();
    void timelineShowThumbnailsChanged();
    void timelineRippleAllTracksChanged();
    void playerGpuChanged();
    void audioInDurationChanged();
    void audioOutDurationChanged();
    void videoInDurationChanged();
    void videoOutDurationChanged();
    void playlistThumbnailsChanged();

private:
    TamselSettings();
    ~TamselSettings() override;
    Q_DISABLE_COPY(TamselSettings)

    QSettings m_settings;
};

#endif // TAMSELSETTINGS_H
