#ifndef LUMAMIXTRANSITION_H
#define LUMAMIXTRANSITION_H

#include <Mlt.h>

#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMovie;
class QRadioButton;
class QSlider;
class QSpinBox;
class TimeSpinBox;

// The properties panel of a transition clip: the wipe between clip A and
// clip B (a dissolve, a cut, one of MLT's built-in lumas or a luma file of
// the project's own), its softness and inversion, how the audio of the two
// clips is mixed, and the length of the transition on its track. The
// transition clip is a small tractor holding the wipe ("luma", or
// "movit.luma_mix" with GPU processing) and the audio mix ("mix").
//
// Building the panel only reads; every change the user makes is one
// command on the window's undo stack, addressed by track and clip index so
// that it still finds the transition after other edits were undone.
//
// GUI thread only.
class LumaMixTransition : public QWidget
{
    Q_OBJECT

public:
    // Entries of the wipe list with a fixed meaning.
    enum Wipe { Dissolve = 0, Cut = 1, FirstLuma = 2 };
    // The wipes every transition offers; a luma file of the user's own
    // adds an entry after them.
    static constexpr int kWipeCount = 24;

    LumaMixTransition(Mlt::Producer& transition, int trackIndex, int clipIndex,
                      QWidget* parent = nullptr);
    ~LumaMixTransition() override;

    int trackIndex() const { return m_trackIndex; }
    int clipIndex() const { return m_clipIndex; }

public slots:
    void on_lumaCombo_activated(int index);
    void on_invertCheckBox_clicked(bool checked);
    void on_softnessSlider_valueChanged(int value);
    void on_crossfadeRadioButton_toggled(bool checked);
    void on_mixRadioButton_toggled(bool checked);
    void on_mixSlider_valueChanged(int value);
    void setTransitionDuration(int duration);

private:
    void setupForm();
    void applyStyle();
    void load();
    void loadWipe(Mlt::Transition& wipe);
    void loadMix(Mlt::Transition& mix);
    void showPreview(int index);
    void updateCustomLumaLabel(Mlt::Transition& transition);
    // The transition of that service inside the transition clip, or null;
    // the caller owns it.
    Mlt::Transition* getTransition(const QString& name);
    // The length of the transition clip on its track, as the timeline
    // holds it; -1 when the clip is not there.
    int trackLength();
    void pushProperty(const QString& transitionName, const QString& propertyName,
                      const QString& value, int invert = 0, double softness = 0.0);
    void setSoftnessControls(int value);

    Mlt::Producer m_producer;
    int m_trackIndex;
    int m_clipIndex;
    // The resource of a luma file of the user's own, listed after the
    // built-in wipes; empty when the transition has none.
    QString m_customResource;
    QMovie* m_movie = nullptr;

    QLabel* m_heading = nullptr;
    QLabel* m_videoLabel = nullptr;
    QComboBox* m_lumaCombo = nullptr;
    QLabel* m_customLumaLabel = nullptr;
    QCheckBox* m_invertCheckBox = nullptr;
    QLabel* m_softnessLabel = nullptr;
    QSlider* m_softnessSlider = nullptr;
    QSpinBox* m_softnessSpinner = nullptr;
    QFrame* m_line = nullptr;
    QLabel* m_audioLabel = nullptr;
    QRadioButton* m_crossfadeRadioButton = nullptr;
    QRadioButton* m_mixRadioButton = nullptr;
    QLabel* m_mixALabel = nullptr;
    QSlider* m_mixSlider = nullptr;
    QLabel* m_mixBLabel = nullptr;
    QSpinBox* m_mixSpinner = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    QFrame* m_line2 = nullptr;
    QLabel* m_durationLabel = nullptr;
    QHBoxLayout* m_durationLayout = nullptr;
    TimeSpinBox* m_duration = nullptr;
    QLabel* m_preview = nullptr;
};

#endif // LUMAMIXTRANSITION_H
