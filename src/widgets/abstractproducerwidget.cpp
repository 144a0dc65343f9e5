#include "abstractproducerwidget.h"

#include <Mlt.h>

AbstractProducerWidget::AbstractProducerWidget() = default;

AbstractProducerWidget::~AbstractProducerWidget() = default;

void AbstractProducerWidget::setProducer(Mlt::Producer* producer)
{
    m_producer.reset();
    if (!producer)
        return;
    // Loaded while no producer is held, so that a panel whose loadPreset
    // writes back to its producer changes nothing and announces nothing.
    loadPreset(*producer);
    m_producer.reset(new Mlt::Producer(producer));
}

Mlt::Properties* AbstractProducerWidget::getPreset() const
{
    return new Mlt::Properties;
}

void AbstractProducerWidget::loadPreset(Mlt::Properties&)
{
}
