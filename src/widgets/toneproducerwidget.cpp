/*
 * Builds MLT "tone:" producers from a frequency and a level box, and keeps a held producer in step
 * with them. A typed value goes through its valueChanged slot, which writes that one property,
 * refreshes the detail text and emits producerChanged. A chosen preset goes through loadPreset()
 * instead, which silences both boxes and makes a single announcement. Frequency and level are
 * taken from the boxes, so whatever the boxes clamp is also what the producer gets.
 */
#include "toneproducerwidget.h"

#include "servicepresetwidget.h"

#include <Mlt.h>
#include <util.h>

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

ToneProducerWidget::ToneProducerWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ToneProducerWidget"));
    setWindowTitle(tr("Form"));
    auto layout = new QVBoxLayout(this);
    m_title = AbstractProducerWidget::titleLabel(tr("Audio Tone"), QStringLiteral("nameLabel"), this);
    layout->addWidget(m_title);

    m_preset = new ServicePresetWidget(this);
    m_preset->setObjectName(QStringLiteral("preset"));
    layout->addWidget(m_preset);

    auto grid = new QGridLayout;
    auto frequencyLabel = new QLabel(tr("Frequency"), this);
    frequencyLabel->setObjectName(QStringLiteral("label"));
    m_frequency = new QSpinBox(this);
    m_frequency->setObjectName(QStringLiteral("frequencySpinBox"));
    m_frequency->setRange(20, 20000);
    m_frequency->setValue(1000);
    m_frequency->setSuffix(tr(" Hz"));
    frequencyLabel->setBuddy(m_frequency);
    auto levelLabel = new QLabel(tr("Level"), this);
    levelLabel->setObjectName(QStringLiteral("label_3"));
    m_level = new QSpinBox(this);
    m_level->setObjectName(QStringLiteral("levelSpinBox"));
    m_level->setRange(-90, 0);
    m_level->setValue(0);
    m_level->setSuffix(tr(" dB"));
    levelLabel->setBuddy(m_level);
    grid->addWidget(frequencyLabel, 0, 0);
    grid->addWidget(m_frequency, 0, 1);
    grid->addWidget(levelLabel, 1, 0);
    grid->addWidget(m_level, 1, 1);
    m_frequency->setMinimumWidth(120);
    m_level->setMinimumWidth(120);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addStretch();

    // Slots are matched by object name, so the boxes and the preset row must already carry theirs.
    // The start values are set before this and call no slot.
    QMetaObject::connectSlotsByName(this);
    Util::setColorsToHighlight(m_title, QPalette::Window);
    QScopedPointer<Mlt::Properties> defaults(getPreset());
    m_preset->saveDefaultPreset(*defaults);
    m_preset->loadPresets();
}

QString ToneProducerWidget::detail() const
{
    return tr("Tone: %1Hz %2dB").arg(m_frequency->value()).arg(m_level->value());
}

Mlt::Producer* ToneProducerWidget::producer(Mlt::Profile& profile)
{
    auto p = new Mlt::Producer(profile, "tone:");
    p->set("frequency", m_frequency->value());
    p->set("level", m_level->value());
    p->set("orvanta:caption", m_title->text().toUtf8().constData());
    p->set("orvanta:detail", detail().toUtf8().constData());
    return p;
}

Mlt::Properties* ToneProducerWidget::getPreset() const
{
    auto p = new Mlt::Properties;
    p->set("frequency", m_frequency->value());
    p->set("level", m_level->value());
    return p;
}

void ToneProducerWidget::loadPreset(Mlt::Properties& preset)
{
    const int frequency = m_frequency->value();
    const int level = m_level->value();
    {
        // Unblocked, each setValue() that changes a box would run its slot and announce the
        // producer separately.
        const QSignalBlocker blockFrequency(m_frequency);
        const QSignalBlocker blockLevel(m_level);
        m_frequency->setValue(preset.get_int("frequency"));
        m_level->setValue(preset.get_int("level"));
    }
    if (!m_producer)
        return;
    // The comparison uses what the boxes show after clamping: a preset with 30000 Hz loaded over
    // 20000 Hz, at the same level, counts as no change and announces nothing.
    if (m_frequency->value() == frequency && m_level->value() == level)
        return;
    m_producer->set("frequency", m_frequency->value());
    m_producer->set("level", m_level->value());
    m_producer->set("orvanta:detail", detail().toUtf8().constData());
    emit producerChanged(m_producer.data());
}

void ToneProducerWidget::on_frequencySpinBox_valueChanged(int value)
{
    if (!m_producer)
        return;
    m_producer->set("frequency", value);
    // The box already holds the new value when it signals, so detail() describes it.
    m_producer->set("orvanta:detail", detail().toUtf8().constData());
    emit producerChanged(m_producer.data());
}

void ToneProducerWidget::on_levelSpinBox_valueChanged(int value)
{
    if (!m_producer)
        return;
    m_producer->set("level", value);
    m_producer->set("orvanta:detail", detail().toUtf8().constData());
    emit producerChanged(m_producer.data());
}

void ToneProducerWidget::on_preset_selected(void* p)
{
    // The set arrives as an untyped pointer and belongs to this slot, which deletes it after
    // loading. Null is ignored.
    auto preset = static_cast<Mlt::Properties*>(p);
    if (!preset)
        return;
    loadPreset(*preset);
    delete preset;
}

void ToneProducerWidget::on_preset_saveClicked()
{
    // The set lives only until the slot returns, so the pointer passed on is good for the call
    // alone.
    QScopedPointer<Mlt::Properties> preset(getPreset());
    m_preset->savePreset(preset.data());
}
