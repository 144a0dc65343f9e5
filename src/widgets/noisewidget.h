#ifndef NOISEWIDGET_H
#define NOISEWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QLabel;

// The form of the noise generator, which has no parameters: only its title,
// which is also the caption and detail of the producers it makes.
class NoiseWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit NoiseWidget(QWidget* parent = nullptr);

    Mlt::Producer* producer(Mlt::Profile& profile) override;

private:
    QLabel* m_title;
};

#endif // NOISEWIDGET_H
