/*
 * Translates between the controls of an ALSA capture form and two descriptions of it: the full
 * resource text handed to MLT, and a preset holding device and channel count apart. Presets and
 * producers are both read through loadPreset(). The inherited m_producer stays empty, since
 * setProducer() is overridden without keeping anything, so Apply talks to the player directly.
 */
#include "alsawidget.h"

#include "captureformstyle.h"
#include "servicepresetwidget.h"

#include <Mlt.h>
#include <mltcontroller.h>

#include <QLabel>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedPointer>
#include <QSpinBox>
#include <QVBoxLayout>

AlsaWidget::AlsaWidget(QWidget* parent)
    : QWidget(parent)
{
    // Named before the preset row is made: the row keeps this name as its
    // folder, also when a host renames the form later.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AlsaWidget"));
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(CaptureFormStyle::title(tr("ALSA Audio"), this));

    m_preset = new ServicePresetWidget(this);
    m_preset->setObjectName(QStringLiteral("preset"));
    layout->addWidget(m_preset);

    auto fields = new QFormLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(10);
    m_device = new QLineEdit(QStringLiteral("default"), this);
    m_device->setObjectName(QStringLiteral("lineEdit"));
    fields->addRow(tr("PCM Device"), m_device);
    m_channels = new QSpinBox(this);
    m_channels->setObjectName(QStringLiteral("alsaChannelsSpinBox"));
    // 0 stands for no channel count at all; resource() then leaves the query out.
    m_channels->setRange(0, 8);
    m_channels->setValue(2);
    fields->addRow(tr("Channels"), m_channels);
    layout->addLayout(fields);

    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    layout->addWidget(m_apply, 0, Qt::AlignRight);
    layout->addStretch();
    setTabOrder(m_device, m_channels);
    setTabOrder(m_channels, m_apply);

    CaptureFormStyle::apply(this);
    // Slots are matched by name, on_<object name>_<signal>, so the children must have their object
    // names by now. Renaming "preset" or "applyButton" would cut the connection to its slot.
    QMetaObject::connectSlotsByName(this);
    m_apply->hide();
    // The default preset is read back from the controls, so this must follow their initial values:
    // "alsa:default" and 2 channels.
    QScopedPointer<Mlt::Properties> defaults(getPreset());
    m_preset->saveDefaultPreset(*defaults);
    m_preset->loadPresets();
}

AlsaWidget::~AlsaWidget() = default;

QString AlsaWidget::device() const
{
    const QString text = m_device->text();
    return text.isEmpty() ? QStringLiteral("default") : text;
}

// The device "hw:0" with 2 channels gives "alsa:hw:0?channels=2"; with 0 channels it gives
// "alsa:hw:0".
QString AlsaWidget::resource() const
{
    QString result = QStringLiteral("alsa:%1").arg(device());
    if (m_channels->value() > 0)
        result += QStringLiteral("?channels=%1").arg(m_channels->value());
    return result;
}

Mlt::Producer* AlsaWidget::producer(Mlt::Profile& profile)
{
    return new Mlt::Producer(profile, resource().toUtf8().constData());
}

void AlsaWidget::setProducer(Mlt::Producer* producer)
{
    m_apply->show();
    // Null leaves the fields as they were, but Apply is shown all the same.
    if (producer)
        loadPreset(*producer);
}

Mlt::Properties* AlsaWidget::getPreset() const
{
    auto preset = new Mlt::Properties;
    preset->set("resource", QStringLiteral("alsa:%1").arg(device()).toUtf8().constData());
    preset->set("channels", m_channels->value());
    return preset;
}

void AlsaWidget::loadPreset(Mlt::Properties& preset)
{
    const QString resource = QString::fromUtf8(preset.get("resource"));
    // The first colon ends the "alsa" prefix; later ones belong to the device, so
    // "alsa:hw:0,1?channels=2" yields "hw:0,1". Without a colon the device field is left alone.
    const int colon = resource.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        // A capture this form made carries its channel query in the
        // resource; the device ends before it, so that Apply does not
        // append a second one.
        QString device = resource.mid(colon + 1);
        const int query = device.indexOf(QLatin1Char('?'));
        if (query >= 0)
            device.truncate(query);
        m_device->setText(device);
    }
    // A set without this property leaves the count unchanged; setValue() keeps a larger one within
    // the 0 to 8 of the box.
    if (preset.property_exists("channels"))
        m_channels->setValue(preset.get_int("channels"));
}

void AlsaWidget::on_applyButton_clicked()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // The capture being shown may hold the device, and a hardware device
    // opens only once: it is closed before the new capture opens it.
    engine->close();
    engine->setProducer(producer(engine->profile()), false);
    engine->play(1.0);
}

void AlsaWidget::on_preset_selected(void* p)
{
    // The slot takes ownership of the set and deletes it on return.
    QScopedPointer<Mlt::Properties> properties(static_cast<Mlt::Properties*>(p));
    loadPreset(*properties);
}

void AlsaWidget::on_preset_saveClicked()
{
    // The set lives only until this slot returns.
    QScopedPointer<Mlt::Properties> preset(getPreset());
    m_preset->savePreset(preset.data());
}
