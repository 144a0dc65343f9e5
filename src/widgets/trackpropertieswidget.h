#ifndef TRACKPROPERTIESWIDGET_H
#define TRACKPROPERTIESWIDGET_H

#include <Mlt.h>

#include <QString>
#include <QWidget>

namespace Ui {
class TrackPropertiesWidget;
}

// The properties panel of a timeline track: its name and, for a video
// track composited by cairoblend, the blend mode, changed through one undo
// step each. The panel follows undo and redo of the steps it made for as
// long as it exists.
//
// GUI thread only.
class TrackPropertiesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TrackPropertiesWidget(Mlt::Producer& track, QWidget* parent = nullptr);
    ~TrackPropertiesWidget() override;

    // The blend mode an entry of the combo stands for, as cairoblend names
    // it; a spelling that older projects wrote is read as the mode meant.
    static QString canonicalBlendMode(const QString& mode);

public slots:
    // Shows the mode in force (none as "Over"); a mode no entry stands for
    // leaves the selection as it is.
    void onModeChanged(QString& mode);

private slots:
    void on_blendModeCombo_currentIndexChanged(int index);
    void onBlendModeActivated(int index);

private:
    // The compositing transition whose B track is this track, or null. The
    // caller deletes it.
    Mlt::Transition* getTransition(const QString& name);

    Ui::TrackPropertiesWidget* ui;
    Mlt::Producer m_track;
};

#endif // TRACKPROPERTIESWIDGET_H
