/*
 * Builds the device form in code, turns the two selected entries into an avfoundation resource
 * string and reads such a string back into the controls. producer() opens that resource or falls
 * back to a marked colour producer; setProducer() takes the same colon-separated layout apart, so
 * the two have to change together. The device lists are read once, in the constructor. A choice
 * made by the user goes through onDeviceChanged(), which settles the background box before the
 * shown producer is replaced.
 */
#include "avfoundationproducerwidget.h"

#include "capturedevices.h"

#include <logger.h>
#include <mltcontroller.h>
#include <util.h>

#include <Mlt.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Screen entries are built with this prefix and recognised by it, for instance "Capture screen 0",
// so changing it in one place keeps both in step.
const QString kScreenPrefix = QStringLiteral("Capture screen");
} // namespace

AvfoundationProducerWidget::AvfoundationProducerWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AvfoundationProducerWidget"));
    auto layout = new QVBoxLayout(this);
    m_title = AbstractProducerWidget::titleLabel(tr("OS X A/V Device"), QStringLiteral("label"), this);
    Util::setColorsToHighlight(m_title, QPalette::Window);
    layout->addWidget(m_title);

    auto grid = new QGridLayout;
    auto videoLabel = new QLabel(tr("Video Input"), this);
    videoLabel->setObjectName(QStringLiteral("label_3"));
    m_videoCombo = new QComboBox(this);
    m_videoCombo->setObjectName(QStringLiteral("videoCombo"));
    m_videoCombo->addItem(tr("None"));
    auto audioLabel = new QLabel(tr("Audio Input"), this);
    audioLabel->setObjectName(QStringLiteral("label_2"));
    m_audioCombo = new QComboBox(this);
    m_audioCombo->setObjectName(QStringLiteral("audioCombo"));
    m_audioCombo->addItem(tr("None"));
    m_backgroundCheckBox = new QCheckBox(tr("Capture Orvanta"), this);
    m_backgroundCheckBox->setObjectName(QStringLiteral("backgroundCheckBox"));
    m_backgroundCheckBox->setToolTip(
        tr("Use this when you are going to capture Orvanta itself.\n"
           "It makes the capture run in the background, but\n"
           "you will not be able to simultaneously send\n"
           "the screen capture to SDI/HDMI in this mode."));
    m_backgroundCheckBox->setEnabled(false);
    videoLabel->setBuddy(m_videoCombo);
    audioLabel->setBuddy(m_audioCombo);
    grid->addWidget(videoLabel, 0, 0);
    grid->addWidget(m_videoCombo, 0, 1);
    grid->addWidget(audioLabel, 1, 0);
    grid->addWidget(m_audioCombo, 1, 1);
    grid->addWidget(m_backgroundCheckBox, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("noteLabel"));
    m_note->setWordWrap(true);
    m_note->setText(tr("This system has no capture input for these devices: "
                       "a source chosen here cannot be opened."));
    layout->addWidget(m_note);
    layout->addStretch();

    const CaptureDevices devices = CaptureDevices::current();
    m_note->setVisible(!devices.platformInputs.contains(QLatin1String("avfoundation")));
    for (const QString& camera : devices.cameras)
        m_videoCombo->addItem(camera);
    // The capture input knows screens by these names, so they stay
    // untranslated.
    for (int i = 0; i < devices.screens; ++i)
        m_videoCombo->addItem(QStringLiteral("%1 %2").arg(kScreenPrefix).arg(i));
    for (const QString& input : devices.audioInputs)
        m_audioCombo->addItem(input);
    // Entry 0 is "None", so a count above 1 means that at least one device was found; the first
    // one is preselected.
    if (m_videoCombo->count() > 1)
        m_videoCombo->setCurrentIndex(1);
    if (m_audioCombo->count() > 1)
        m_audioCombo->setCurrentIndex(1);

    // No Ui class connects the on_..._activated slots here, so it is done by name. This has to
    // come after the combo boxes have their parent and object names, or the slots would find no
    // sender.
    QMetaObject::connectSlotsByName(this);
}

QString AvfoundationProducerWidget::deviceName(const QComboBox* combo) const
{
    QString name = combo->currentText();
    name.replace(tr("None"), QLatin1String("none"));
    return name;
}

QString AvfoundationProducerWidget::resource() const
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside a device name is not
    // taken for a place marker. A camera "Cam" without audio gives "avfoundation:Cam:none"
    // followed by the options.
    return QStringLiteral("avfoundation:%1:%2?pixel_format=yuyv422&framerate=30&video_size=1280x720")
        .arg(deviceName(m_videoCombo), deviceName(m_audioCombo));
}

Mlt::Producer* AvfoundationProducerWidget::producer(Mlt::Profile& profile)
{
    const QString url = resource();
    LOG_DEBUG() << url;
    auto p = new Mlt::Producer(profile, url.toLatin1().constData());
    if (!p->is_valid()) {
        delete p;
        // A colour producer takes the place of the capture that did not open. Its resource is
        // overwritten with the device names, without options, so setProducer() can still select
        // the same entries from it.
        p = new Mlt::Producer(profile, "color:");
        p->set("resource", QStringLiteral("avfoundation:%1:%2")
                               .arg(m_videoCombo->currentText(), m_audioCombo->currentText())
                               .toLatin1()
                               .constData());
        p->set("error", 1);
    }
    // A live capture has no earlier or later positions to seek to.
    p->set("force_seekable", 0);
    p->set("_orvanta:bgcapture", m_backgroundCheckBox->isChecked() ? 1 : 0);
    return p;
}

void AvfoundationProducerWidget::setProducer(Mlt::Producer* producer)
{
    if (!producer) {
        AbstractProducerWidget::setProducer(nullptr);
        return;
    }
    QString resource = QString::fromLatin1(producer->get("resource"));
    // Drops the capture options. The error producer's resource has none: indexOf() then gives -1,
    // and left(-1) returns the whole string.
    resource = resource.left(resource.indexOf(QLatin1Char('?')));
    const QStringList fields = resource.split(QLatin1Char(':'));
    // Both lists go back to "None" first, so a device that is no longer listed, or a resource with
    // fewer than three fields, leaves that entry selected.
    m_videoCombo->setCurrentIndex(0);
    m_audioCombo->setCurrentIndex(0);
    if (fields.size() >= 3) {
        for (int i = 1; i < m_videoCombo->count(); ++i) {
            if (m_videoCombo->itemText(i) == fields[1]) {
                m_videoCombo->setCurrentIndex(i);
                m_backgroundCheckBox->setEnabled(fields[1].startsWith(kScreenPrefix));
                break;
            }
        }
        // The search starts after "None". For "avfoundation:Cam:none" the third field is "none",
        // which matches no listed device, so the audio list keeps entry 0.
        for (int i = 1; i < m_audioCombo->count(); ++i) {
            if (m_audioCombo->itemText(i) == fields[2]) {
                m_audioCombo->setCurrentIndex(i);
                break;
            }
        }
    }
    m_backgroundCheckBox->setChecked(producer->get_int("_orvanta:bgcapture") != 0);
    AbstractProducerWidget::setProducer(producer);
}

// The activated signal comes only from a choice by the user, so the setCurrentIndex() calls in the
// constructor and in setProducer() do not reopen the capture.
void AvfoundationProducerWidget::on_videoCombo_activated(int)
{
    onDeviceChanged();
}

void AvfoundationProducerWidget::on_audioCombo_activated(int)
{
    onDeviceChanged();
}

void AvfoundationProducerWidget::onDeviceChanged()
{
    const bool screen = m_videoCombo->currentText().startsWith(kScreenPrefix);
    m_backgroundCheckBox->setEnabled(screen);
    // The box applies to screens only. It is cleared before the replacement because producer()
    // copies its state into the new producer.
    if (!screen)
        m_backgroundCheckBox->setChecked(false);
    if (Mlt::Producer* replaced = replaceShownProducer())
        emit producerChanged(replaced);
}
