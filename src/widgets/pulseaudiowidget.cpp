/*
 * Makes producers from one fixed resource string and shows a form with only a title, so no widget
 * is read when a producer is asked for.
 */
#include "pulseaudiowidget.h"

#include "captureformstyle.h"

#include <Mlt.h>

#include <QLabel>
#include <QVBoxLayout>

// ProducerPanelChoice recognises such a clip by the "pulse:" prefix.
const char* const PulseAudioWidget::kResource = "pulse:default?name=Orvanta";

PulseAudioWidget::PulseAudioWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PulseAudioWidget"));
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->addWidget(CaptureFormStyle::title(tr("PulseAudio"), this));
    layout->addStretch();
    CaptureFormStyle::apply(this);
}

PulseAudioWidget::~PulseAudioWidget() = default;

Mlt::Producer* PulseAudioWidget::producer(Mlt::Profile& profile)
{
    return new Mlt::Producer(profile, kResource);
}
