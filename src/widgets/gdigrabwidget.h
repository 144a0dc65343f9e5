#ifndef GDIGRABWIDGET_H
#define GDIGRABWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class ServicePresetWidget;

// The form for capturing a rectangle of the desktop through FFmpeg's
// "gdigrab" input, with an optional "dshow" audio device. Those inputs exist
// only on their own platform; elsewhere the form says so and what it builds
// is the error producer carrying the region.
//
// It never holds a producer: in the properties dock it only shows the
// producer's region, and Apply opens a new capture in the player.
class GDIgrabWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit GDIgrabWidget(QWidget* parent = nullptr);

    // The capture resource; an automatic video mode is first changed to the
    // region's size at 25 frames per second.
    QString URL(Mlt::Profile& profile) const;
    Mlt::Producer* producer(Mlt::Profile& profile) override;
    Mlt::Properties* getPreset() const override;
    void loadPreset(Mlt::Properties& preset) override;
    // Shows Apply and the producer's region; keeps no wrapper.
    void setProducer(Mlt::Producer* producer) override;

private slots:
    void on_preset_selected(void* p);
    void on_preset_saveClicked();
    void on_applyButton_clicked();

private:
    QSpinBox* spinBox(const char* name, const QString& toolTip);

    ServicePresetWidget* m_preset;
    QSpinBox* m_xSpinBox;
    QSpinBox* m_ySpinBox;
    QSpinBox* m_widthSpinBox;
    QSpinBox* m_heightSpinBox;
    QCheckBox* m_showRegionCheckBox;
    QCheckBox* m_drawMouseCheckBox;
    QLabel* m_audioLabel;
    QComboBox* m_audioComboBox;
    QPushButton* m_applyButton;
};

#endif // GDIGRABWIDGET_H
