#ifndef GIFPRODUCERWIDGET_H
#define GIFPRODUCERWIDGET_H

#include "abstractproducerwidget.h"

#include <QScopedPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TimeSpinBox;

// The properties panel of an animated GIF clip (the "gifdec" producer):
// what the still-image panel shows of a picture (its file, size and pixel
// aspect ratio), the clip's duration, the length of one pass through the
// animation, and whether the animation repeats when the clip lasts longer
// than one pass ("loop") or holds its last frame.
//
// As on the image panel, the controls change nothing until Apply, which
// rebuilds the clip from the GIF and either reopens it in the player or,
// for a clip of the timeline, hands it to the timeline as one undo step.
// Reset goes back to one pass, not repeated, square pixels.
class GifProducerWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit GifProducerWidget(QWidget* parent = nullptr);
    ~GifProducerWidget() override;

    // A new producer of the clip's GIF through MLT's loader; the caller
    // owns it. Invalid while the panel holds no clip.
    Mlt::Producer* producer(Mlt::Profile& profile) override;
    void setProducer(Mlt::Producer* producer) override;

signals:
    void producerChanged(Mlt::Producer* producer);
    void producerReopened();
    void showStatusMessage(const QString& message, int timeoutSeconds);

public slots:
    // The player's out point moved: the clip lasts up to it.
    void setOutPoint(int out);

private:
    void apply();
    void reset();
    void reopen(Mlt::Producer* producer);

    QLabel* m_fileLabel = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    TimeSpinBox* m_duration = nullptr;
    QLabel* m_pass = nullptr;
    QCheckBox* m_loop = nullptr;
    QSpinBox* m_aspectNum = nullptr;
    QSpinBox* m_aspectDen = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_apply = nullptr;
    // One pass through the animation at the engine's rate, in frames.
    int m_passLength = 0;
};

#endif // GIFPRODUCERWIDGET_H
