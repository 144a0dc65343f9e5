#ifndef SCRUBBAR_H
#define SCRUBBAR_H

#include <QPixmap>
#include <QWidget>

// The player's slim time ruler: a groove over the frames, a band between
// the in and out points, the play head and the in and out handles. It knows
// frames only; clicks and drags come out as seek requests and in and out
// changes.
class ScrubBar : public QWidget
{
    Q_OBJECT

public:
    enum Control { NoControl = 0, HeadControl = 1, InControl = 2, OutControl = 3 };

    explicit ScrubBar(QWidget* parent = nullptr);

    // Sets how many frames the ruler spans; the head disappears until the
    // next onSeek().
    void setScale(int maximum);
    void setInPoint(int in);
    void setOutPoint(int out);
    int position() const { return m_head; }

    int maximum() const { return m_max; }
    int inPoint() const { return m_in; }
    int outPoint() const { return m_out; }
    // Pixels per frame; negative while the ruler has no usable scale.
    double scale() const { return m_scale; }
    int activeControl() const { return m_activeControl; }

    static const int kMargin = 14;
    static const int kMarkerHeight = 20;
    static const int kGrooveHeight = 10;

public slots:
    bool onSeek(int value);

signals:
    void seeked(int);
    void inChanged(int);
    void outChanged(int);
    void oneActionTrimIn(int);
    void oneActionTrimOut(int);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int frameAt(double x) const;
    int pixelOf(int frame) const;
    bool hasScale() const { return m_scale > 0.0; }
    void updatePixmap();
    void updateHeadStrip(int headPixel);

    int m_head = -1;
    int m_headPixel = 0;
    double m_scale = -1.0;
    int m_max = 1;
    int m_in = -1;
    int m_out = -1;
    int m_inAtPress = -1;
    int m_outAtPress = -1;
    int m_activeControl = NoControl;
    QPixmap m_pixmap;
};

#endif // SCRUBBAR_H
