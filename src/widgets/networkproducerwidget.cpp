/*
 * Plays a network stream from an address that the user types or picks as a preset. The text of the
 * URL field is the state everything shares: producer and getPreset read it, and loadPreset writes
 * it, so applying, saving a preset and showing an existing producer all go through that field.
 */
#include "networkproducerwidget.h"

#include "mltcontroller.h"
#include "servicepresetwidget.h"

#include <Mlt.h>
#include <util.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NetworkProducerWidget::NetworkProducerWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NetworkProducerWidget"));
    setWindowTitle(tr("Form"));
    auto layout = new QVBoxLayout(this);
    m_title = AbstractProducerWidget::titleLabel(tr("Network Stream"), QStringLiteral("label"), this);
    layout->addWidget(m_title);

    m_preset = new ServicePresetWidget(this);
    m_preset->setObjectName(QStringLiteral("preset"));
    layout->addWidget(m_preset);

    auto row = new QHBoxLayout;
    auto urlLabel = new QLabel(tr("&URL"), this);
    urlLabel->setObjectName(QStringLiteral("label_2"));
    m_url = new QLineEdit(this);
    m_url->setObjectName(QStringLiteral("urlLineEdit"));
    urlLabel->setBuddy(m_url);
    row->addWidget(urlLabel);
    row->addWidget(m_url, 1);
    layout->addLayout(row);

    auto buttons = new QHBoxLayout;
    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    buttons->addStretch();
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);
    layout->addStretch();

    // Matches slots such as on_applyButton_clicked to child widgets by object name, so the
    // children must already exist and be named; changing a name without its slot breaks the
    // connection.
    QMetaObject::connectSlotsByName(this);
    Util::setColorsToHighlight(m_title, QPalette::Window);
    m_apply->hide();
    // The URL field is still empty at this point, so the default preset is stored with an empty
    // resource.
    QScopedPointer<Mlt::Properties> defaults(getPreset());
    m_preset->saveDefaultPreset(*defaults);
    m_preset->loadPresets();
}

Mlt::Producer* NetworkProducerWidget::producer(Mlt::Profile& profile)
{
    return new Mlt::Producer(profile, m_url->text().toUtf8().constData());
}

void NetworkProducerWidget::setProducer(Mlt::Producer* producer)
{
    // The button stays hidden until this call; a null producer still reveals it but leaves the
    // address alone.
    m_apply->show();
    if (producer)
        loadPreset(*producer);
}

Mlt::Properties* NetworkProducerWidget::getPreset() const
{
    // The caller owns the result; both callers here hold it in a scoped pointer.
    auto p = new Mlt::Properties;
    p->set("resource", m_url->text().toUtf8().constData());
    return p;
}

void NetworkProducerWidget::loadPreset(Mlt::Properties& preset)
{
    m_url->setText(QString::fromUtf8(preset.get("resource")));
}

void NetworkProducerWidget::on_applyButton_clicked()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // The engine refuses an address it cannot open; there is then nothing
    // to play.
    if (engine->setProducer(producer(engine->profile()), false) == 0)
        engine->play(1.0);
}

void NetworkProducerWidget::on_preset_selected(void* p)
{
    auto preset = static_cast<Mlt::Properties*>(p);
    if (!preset)
        return;
    loadPreset(*preset);
    // This slot owns the preset it receives, and frees it once the address is in the field.
    delete preset;
}

void NetworkProducerWidget::on_preset_saveClicked()
{
    QScopedPointer<Mlt::Properties> preset(getPreset());
    m_preset->savePreset(preset.data());
}
