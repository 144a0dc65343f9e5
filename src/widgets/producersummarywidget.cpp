/*
 * Fills four labels with what a producer says of itself. setProducer() hands the pointer to the
 * base class and then calls describe(), which can also be called alone. Both describe() and
 * setOutPoint() store a duration and leave showing it to showDuration(), so the number and the
 * label stay in step.
 */
#include "producersummarywidget.h"

#include <Mlt.h>

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>

ProducerSummaryWidget::ProducerSummaryWidget(const QString& panelClass, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(panelClass);
    auto layout = new QFormLayout(this);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_name->setWordWrap(true);
    m_service = new QLabel(this);
    m_service->setObjectName(QStringLiteral("serviceLabel"));
    m_resource = new QLabel(this);
    m_resource->setObjectName(QStringLiteral("resourceLabel"));
    m_resource->setWordWrap(true);
    m_resource->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_length = new QLabel(this);
    m_length->setObjectName(QStringLiteral("lengthLabel"));
    layout->addRow(m_name);
    layout->addRow(tr("Service"), m_service);
    layout->addRow(tr("Resource"), m_resource);
    layout->addRow(tr("Length"), m_length);
}

Mlt::Producer* ProducerSummaryWidget::producer(Mlt::Profile&)
{
    // Nothing here edits the clip: the new producer is the one held.
    return new Mlt::Producer(m_producer.data());
}

void ProducerSummaryWidget::setProducer(Mlt::Producer* producer)
{
    AbstractProducerWidget::setProducer(producer);
    if (producer && producer->is_valid())
        describe(*producer);
}

void ProducerSummaryWidget::describe(Mlt::Producer& producer)
{
    const QString resource = QString::fromUtf8(producer.get("resource"));
    QString name = QString::fromUtf8(producer.get("orvanta:caption"));
    // Without a caption, "/media/clip.mp4" is shown as "clip.mp4". A resource that ends in a slash
    // has no file name, so the whole of it is shown.
    if (name.isEmpty())
        name = QFileInfo(resource).fileName();
    if (name.isEmpty())
        name = resource;
    m_name->setText(name);
    m_service->setText(QString::fromUtf8(producer.get("mlt_service")));
    m_resource->setText(resource);
    // describe() can be called directly with an invalid producer, which then shows 0 frames.
    m_duration = producer.is_valid() ? producer.get_playtime() : 0;
    showDuration();
}

void ProducerSummaryWidget::setOutPoint(int out)
{
    // Frames count from 0: an out point of 99 makes 100 frames.
    m_duration = out + 1;
    showDuration();
}

void ProducerSummaryWidget::showDuration()
{
    // The count replaces %n and lets a translation pick its plural form.
    m_length->setText(tr("%n frame(s)", nullptr, m_duration));
}
