#ifndef AUDIOSCALE_H
#define AUDIOSCALE_H

#include <QVector>
#include <QWidget>

// A narrow strip of dB labels on the level meters' scale, upright when taller
// than wide and lying otherwise.
class AudioScale : public QWidget
{
    Q_OBJECT

public:
    explicit AudioScale(QWidget* parent = nullptr);

    QVector<int> dbScale() const { return m_dbscale; }
    // Where each label is drawn: its text and the start of its baseline.
    QVector<QPair<QString, QPoint>> labelPositions() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<int> m_dbscale;
};

#endif // AUDIOSCALE_H
