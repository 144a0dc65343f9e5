#ifndef AUDIOMETERWIDGET_H
#define AUDIOMETERWIDGET_H

#include <QLinearGradient>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVector>
#include <QWidget>

// The deflection of the level meters: a piecewise-linear dB scale in the
// style of IEC 60268-18, 0 below -70 dB and 1 at 0 dB; the last piece goes on
// above 0 dB (+3 dB is 1.075).
double IEC_ScalePosition(double dB);
// The position of dB relative to a meter whose full scale is maxDb, so that
// maxDb itself lands at 1. A full scale at or below -70 dB has no extent on
// the scale; every value then sits at 0 rather than at an infinite place.
double IEC_ScaleMax(double dB, double maxDb);

// One level bar per channel (or per frequency band) with a slowly falling
// peak mark, dB scale labels and channel labels. It knows nothing of audio:
// its owner hands it dB values through showAudio().
class AudioMeterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AudioMeterWidget(QWidget* parent = nullptr);

    void setDbLabels(const QVector<int>& labels);
    void setChannelLabels(const QStringList& labels);
    void setChannelLabelUnits(const QString& units);
    void setOrientation(Qt::Orientation orientation);

    Qt::Orientation orientation() const { return m_orientation; }
    double maximum() const { return m_maxDb; }
    QVector<int> dbLabels() const { return m_dbLabels; }
    QVector<double> levels() const { return m_levels; }
    QVector<double> peaks() const { return m_peaks; }
    QRectF graphRect() const { return m_graphRect; }
    QSizeF barSize() const { return m_barSize; }
    QGradientStops gradientStops() const { return m_gradient.stops(); }
    // The text the tooltip shows for a point in widget coordinates; empty
    // where the point names no channel.
    QString levelTextAt(const QPointF& pos) const;

public slots:
    void showAudio(const QVector<double>& dbLevels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int channelCount() const;
    void calcGraphRect();
    void drawDbLabels(QPainter& p);
    void drawChannelLabels(QPainter& p);
    void drawBars(QPainter& p);
    void drawPeaks(QPainter& p);
    void updateToolTip();

    QRectF m_graphRect;
    QSizeF m_barSize {-1, -1};
    Qt::Orientation m_orientation = Qt::Vertical;
    QVector<double> m_levels;
    QVector<double> m_peaks;
    QVector<int> m_dbLabels;
    QStringList m_channelLabels;
    QLinearGradient m_gradient;
    double m_maxDb = 0.0;
    QString m_channelLabelUnits;
};

#endif // AUDIOMETERWIDGET_H
