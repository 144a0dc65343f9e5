#include "abstractproducerwidget.h"

#include <Mlt.h>
#include <mltcontroller.h>

#include <QLabel>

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

Mlt::Producer* AbstractProducerWidget::replaceShownProducer()
{
    if (!m_producer)
        return nullptr;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    engine->pause();
    Mlt::Producer* built = producer(engine->profile());
    // The engine takes the built wrapper over; the panel keeps one of its
    // own on the same service.
    m_producer.reset(new Mlt::Producer(built));
    engine->setProducer(built, false);
    engine->play(1.0);
    return m_producer.data();
}

QLabel* AbstractProducerWidget::titleLabel(const QString& text, const QString& objectName, QWidget* parent)
{
    auto label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont bold = label->font();
    bold.setWeight(QFont::Bold);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
