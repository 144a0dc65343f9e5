#ifndef PRODUCERSUMMARYWIDGET_H
#define PRODUCERSUMMARYWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QLabel;

// The properties panel that stands in for a clip's own panel while that
// panel is not built: it names the panel it stands for (its object name is
// that panel's class) and shows what the clip is, its service, its file or
// device and its length. It never changes the producer, so it declares
// neither producerChanged nor producerReopened.
class ProducerSummaryWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit ProducerSummaryWidget(const QString& panelClass, QWidget* parent = nullptr);

    Mlt::Producer* producer(Mlt::Profile& profile) override;
    void setProducer(Mlt::Producer* producer) override;
    // Shows the producer's values without keeping it (the timeline's own
    // items are described, not edited).
    void describe(Mlt::Producer& producer);

    QString panelClass() const { return objectName(); }
    // The length shown, in frames; 0 before a producer was described.
    int duration() const { return m_duration; }

public slots:
    // The player's out point: the clip now lasts out + 1 frames.
    void setOutPoint(int out);

private:
    void showDuration();

    QLabel* m_name = nullptr;
    QLabel* m_service = nullptr;
    QLabel* m_resource = nullptr;
    QLabel* m_length = nullptr;
    int m_duration = 0;
};

#endif // PRODUCERSUMMARYWIDGET_H
