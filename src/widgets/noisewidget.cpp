/*
 * Builds a form that holds nothing but a title label, and makes "noise:" producers whose caption
 * and detail are read back from that label, so both follow the translated title.
 */
#include "noisewidget.h"

#include <Mlt.h>
#include <util.h>

#include <QLabel>
#include <QVBoxLayout>

NoiseWidget::NoiseWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NoiseWidget"));
    setWindowTitle(tr("Form"));
    auto layout = new QVBoxLayout(this);
    m_title = AbstractProducerWidget::titleLabel(tr("Noise"), QStringLiteral("nameLabel"), this);
    layout->addWidget(m_title);
    // The stretch takes the spare height, so the title stays at the top.
    layout->addStretch();
    Util::setColorsToHighlight(m_title, QPalette::Window);
}

Mlt::Producer* NoiseWidget::producer(Mlt::Profile& profile)
{
    auto p = new Mlt::Producer(profile, "noise:");
    p->set("orvanta:caption", m_title->text().toUtf8().constData());
    p->set("orvanta:detail", m_title->text().toUtf8().constData());
    return p;
}
