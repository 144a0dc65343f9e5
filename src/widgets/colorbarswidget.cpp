/*
 * Makes and edits a "frei0r.test_pat_B" producer from a single combo box. The chosen index travels
 * as property "0" between the box, presets and the producer, and the entry's text becomes the
 * caption and detail. producer() adds the aspect type worked out from the profile, while a later
 * choice by the user rewrites the pattern and texts of the held producer and then emits
 * producerChanged.
 */
#include "colorbarswidget.h"

#include <Mlt.h>
#include <util.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ColorBarsWidget::ColorBarsWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ColorBarsWidget"));
    setWindowTitle(tr("Form"));
    auto layout = new QVBoxLayout(this);
    m_title = AbstractProducerWidget::titleLabel(tr("Color Bars"), QStringLiteral("label_2"), this);
    layout->addWidget(m_title);

    auto row = new QHBoxLayout;
    auto label = new QLabel(tr("Type"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_comboBox = new QComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    // The entry's index is the pattern's number in the plug-in.
    m_comboBox->addItems({tr("100% PAL color bars"), tr("100% PAL color bars with red"),
                          tr("95% BBC PAL color bars"), tr("75% EBU color bars"),
                          tr("SMPTE color bars"), tr("Philips PM5544"), tr("FuBK"),
                          tr("Simplified FuBK")});
    label->setBuddy(m_comboBox);
    row->addWidget(label);
    row->addWidget(m_comboBox, 1);
    layout->addLayout(row);
    layout->addStretch();

    // Index 4 is "SMPTE color bars", the pattern a new form starts with.
    m_comboBox->setCurrentIndex(4);
    // Connects on_comboBox_activated by its name, so the combo box must already exist as a child
    // named "comboBox".
    QMetaObject::connectSlotsByName(this);
    Util::setColorsToHighlight(m_title, QPalette::Window);
}

// Looks for an exact match of both numbers, so an unreduced ratio such as 32:30 is not taken for
// 16:15. A null type pointer just asks whether the ratio is known, and on false the target is left
// untouched.
bool ColorBarsWidget::aspectType(int num, int den, double* type)
{
    // The plug-in's types are steps of 1/7 of its parameter range; a step
    // just below keeps each value inside its type.
    struct Row
    {
        int num;
        int den;
        double type;
    };
    static const Row rows[] = {{16, 15, 1.0}, {64, 45, 2.0}, {8, 9, 3.0}, {32, 27, 4.0},
                               {4, 3, 5.0}};
    for (const Row& row : rows) {
        if (row.num == num && row.den == den) {
            // For 4:3 this gives 5 / 6.9999 = 0.714296, just above the step at 5 / 7 = 0.714286.
            if (type)
                *type = row.type / 6.9999;
            return true;
        }
    }
    return false;
}

Mlt::Producer* ColorBarsWidget::producer(Mlt::Profile& profile)
{
    auto p = new Mlt::Producer(profile, "frei0r.test_pat_B");
    p->set("0", m_comboBox->currentIndex());
    double type = 0.0;
    // With square pixels, 1:1, there is no match and parameter "1" keeps the plug-in's default.
    if (aspectType(profile.sample_aspect_num(), profile.sample_aspect_den(), &type))
        p->set("1", type);
    p->set("orvanta:caption", m_comboBox->currentText().toUtf8().constData());
    p->set("orvanta:detail", m_comboBox->currentText().toUtf8().constData());
    return p;
}

Mlt::Properties* ColorBarsWidget::getPreset() const
{
    auto p = new Mlt::Properties;
    p->set("0", m_comboBox->currentIndex());
    return p;
}

// setCurrentIndex() does not emit activated(), so the slot below stays out of it. A set without
// "0" reads as 0 and selects the first pattern.
void ColorBarsWidget::loadPreset(Mlt::Properties& preset)
{
    // Only a choice the user makes writes into the producer.
    m_comboBox->setCurrentIndex(preset.get_int("0"));
}

void ColorBarsWidget::on_comboBox_activated(int index)
{
    if (!m_producer)
        return;
    m_producer->set("0", index);
    const QByteArray text = m_comboBox->itemText(index).toUtf8();
    m_producer->set("orvanta:caption", text.constData());
    m_producer->set("orvanta:detail", text.constData());
    emit producerChanged(m_producer.data());
}
