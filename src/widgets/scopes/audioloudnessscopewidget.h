#ifndef AUDIOLOUDNESSSCOPEWIDGET_H
#define AUDIOLOUDNESSSCOPEWIDGET_H

#include "scopewidget.h"

#include <Mlt.h>

#include <QMutex>

class QLabel;
class QQuickWidget;
class QTimer;

// The loudness of the frames shown, measured by MLT's "loudness_meter"
// filter since its last reset, shown in a QML view. Which graphs the filter
// computes and the view shows is the user's choice, kept in the settings.
class AudioLoudnessScopeWidget : public ScopeWidget
{
    Q_OBJECT

public:
    AudioLoudnessScopeWidget();
    ~AudioLoudnessScopeWidget() override;

    QString getTitle() override;
    void setOrientation(Qt::Orientation orientation) override;

    QQuickWidget* view() const { return m_qview; }
    QLabel* timeLabel() const { return m_timeLabel; }
    // A filter property, read under the lock the worker holds while the
    // filter analyses.
    double filterValue(const char* name);

protected:
    void refreshScope(const QSize& size, bool full) override;
    bool event(QEvent* event) override;

private slots:
    void resetQview();
    void onResetButtonClicked();
    void onIntegratedToggled(bool checked);
    void onShorttermToggled(bool checked);
    void onMomentaryToggled(bool checked);
    void onRangeToggled(bool checked);
    void onPeakToggled(bool checked);
    void onTruePeakToggled(bool checked);
    void updateMeters();

private:
    void setGraph(const char* property, const QString& setting, bool checked);

    Mlt::Filter* m_loudnessFilter;
    double m_peak = -100.0;
    double m_true_peak = -100.0;
    bool m_newData = false;
    int m_orientation = -1;
    QQuickWidget* m_qview;
    QLabel* m_timeLabel;
    QTimer* m_timer;
    // Guards the filter, the two maxima and the new-data flag: the worker
    // analyses with the filter while the GUI thread resets it, switches its
    // graphs and reads its values.
    QMutex m_lock;
};

#endif // AUDIOLOUDNESSSCOPEWIDGET_H
