#ifndef ADVANCEDDOCK_H
#define ADVANCEDDOCK_H

#include <QDockWidget>
#include <QString>

namespace Mlt {
class Properties;
}

// The Export Settings window: detailed settings of the Export window's
// current preset, which it borrows (never owns) and edits in place.
//
// For now it only holds the preset it is lent and the signals the Export
// window listens to; its controls come with the export settings' own work.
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

public slots:
    // Makes preset the one the window edits (null: none).
    void setPreset(Mlt::Properties* preset, bool bVideo, bool bDisableReset);

signals:
    // The settings were applied; strFps is the frame rate shown.
    void updateAdvancedSetting(QString strFps);
    // A custom preset file of that name was saved.
    void addCustomPreset(QString presetName);
    // The user asked to discard the edits.
    void resetCurrentPreset();

private:
    Mlt::Properties* m_preset = nullptr;
    bool m_video = true;
};

#endif // ADVANCEDDOCK_H
