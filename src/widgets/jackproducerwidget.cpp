/*
 * Lays out a title and a wrapped note in one column; producer() reads nothing from them and opens
 * a fixed resource.
 */
#include "jackproducerwidget.h"

#include "captureformstyle.h"

#include <Mlt.h>

#include <QLabel>
#include <QVBoxLayout>

const char* const JackProducerWidget::kResource = "jack:Orvanta";

JackProducerWidget::JackProducerWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("JackProducerWidget"));
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(CaptureFormStyle::title(tr("JACK Audio"), this));
    auto note = new QLabel(tr("You need to manually connect the JACK input ports."), this);
    note->setObjectName(QStringLiteral("label_2"));
    note->setWordWrap(true);
    layout->addWidget(note);
    // Takes the spare height, so the title and note stay at the top.
    layout->addStretch();
    CaptureFormStyle::apply(this);
}

JackProducerWidget::~JackProducerWidget() = default;

// Each call makes a new producer, which the caller must delete.
Mlt::Producer* JackProducerWidget::producer(Mlt::Profile& profile)
{
    return new Mlt::Producer(profile, kResource);
}
