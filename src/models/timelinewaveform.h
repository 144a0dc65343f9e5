#ifndef TIMELINEWAVEFORM_H
#define TIMELINEWAVEFORM_H

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariant>

// The audio waveform of a timeline clip, drawn from the clip's audio-level
// list: numbers from 0 to 256, two entries (channels) per level frame, 25
// level frames a second. inPoint and outPoint choose the stretch of the
// list that fills the item's width.
//
// The property "visible" is the waveform's own switch: it shadows the
// item's visibility for QML, so that QML can turn the drawing off while
// the item itself stays in the scene.
class TimelineWaveform : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QVariant levels READ levels WRITE setLevels NOTIFY propertyChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY propertyChanged)
    Q_PROPERTY(int inPoint READ inPoint WRITE setInPoint NOTIFY inPointChanged)
    Q_PROPERTY(int outPoint READ outPoint WRITE setOutPoint NOTIFY outPointChanged)
    Q_PROPERTY(bool visible READ isWaveformVisible WRITE setWaveformVisible NOTIFY visableChanged)

public:
    explicit TimelineWaveform(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QVariant levels() const { return m_levels; }
    void setLevels(const QVariant& levels);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);
    int inPoint() const { return m_inPoint; }
    void setInPoint(int inPoint);
    int outPoint() const { return m_outPoint; }
    void setOutPoint(int outPoint);
    bool isWaveformVisible() const { return m_isVisible; }
    void setWaveformVisible(bool visible);

signals:
    void propertyChanged();
    void inPointChanged();
    void outPointChanged();
    void visableChanged();

private:
    QVariant m_levels;
    int m_inPoint = 0;
    int m_outPoint = 0;
    QColor m_fillColor;
    bool m_isVisible = true;
};

#endif // TIMELINEWAVEFORM_H
