#ifndef ADVANCEDDOCK_H
#define ADVANCEDDOCK_H

#include <QDockWidget>
#include <QString>

namespace Mlt {
class Properties;
}

namespace Ui {
class AdvancedDock;
}

// The Export Settings window: every setting of the Export window's current
// preset that a person tunes (codecs, rate control and quality, GOP and B
// frames, threads, frame size, scan mode, deinterlacer, scaler, frame
// rate, audio rate and bitrate, leaving audio or video out), shown from the
// preset's avformat consumer properties and written back into them.
//
// The window borrows the preset (never owns it) and edits it in place, only
// when the user presses OK or saves the settings as a custom preset.
// Properties it has no control for pass through untouched. Save Preset
// writes the settings, with everything else the preset holds, as a file in
// the user's custom export presets.
//
// GUI thread only.
class AdvancedDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit AdvancedDock(QWidget* parent = nullptr);
    ~AdvancedDock() override;

    // The borrowed preset; null until one is lent.
    Mlt::Properties* preset() const { return m_preset; }
    // Whether the video settings are offered (false for audio-only presets).
    bool isVideo() const { return m_video; }

    // Writes the controls into the current preset; realTime, when not 0, is
    // stored as "real_time". Does nothing without a valid preset.
    void updateCurrentPreset(int realTime);
    // A new property set, owned by the caller, with a copy (as text) of
    // every named property of the current preset; empty without one.
    Mlt::Properties* collectProperties(int);

    // The folder of the user's custom export presets (it need not exist).
    static QString customPresetFolder();
    // Why a name cannot name a custom preset's file (empty: it can).
    static QString presetNameProblem(const QString& name);

    // The quality conversions between the window's percentages (higher is
    // better) and the encoders' scales.
    static int videoQualityFromPercent(const QString& codec, int percent);
    static int videoPercentFromQuality(const QString& codec, int quality);
    static int audioQualityFromPercent(const QString& codec, int percent);
    static int audioPercentFromQuality(const QString& codec, int quality);

    // The real-time value OK and Save Preset store: the negative number of
    // rendering threads for a machine with that many processor threads.
    static int realTimeForThreads(int threads);

public slots:
    // Makes preset the one the window edits and shows it in the controls;
    // bVideo false offers the audio settings alone. Null: none.
    void setPreset(Mlt::Properties* preset, bool bVideo, bool bDisableReset);

signals:
    // The settings were applied; strFps is the frame rate shown.
    void updateAdvancedSetting(QString strFps);
    // A custom preset file of that name was saved.
    void addCustomPreset(QString presetName);
    // The user asked to discard the edits.
    void resetCurrentPreset();

private slots:
    void on_widthSpinner_editingFinished();
    void on_heightSpinner_editingFinished();
    void on_scanModeCombo_currentIndexChanged(int index);
    void on_resolutionBox_currentIndexChanged(int index);
    void on_videoRateControlCombo_activated(int index);
    void on_audioRateControlCombo_activated(int index);
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_resetPresetButton_clicked();
    void on_addPresetButton_clicked();

private:
    // Writes the controls into preset (see updateCurrentPreset).
    void writeControls(Mlt::Properties& preset, int realTime);
    void loadCodecLists();

    Ui::AdvancedDock* ui;
    Mlt::Properties* m_preset = nullptr;
    bool m_video = true;
};

#endif // ADVANCEDDOCK_H
