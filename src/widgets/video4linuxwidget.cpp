#include "video4linuxwidget.h"

#include "captureaudioinput.h"
#include "captureformstyle.h"
#include "servicepresetwidget.h"

#include <Mlt.h>
#include <logger.h>
#include <mltcontroller.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedPointer>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <numeric>

namespace {

// Copies the mode field by field into the caller's own profile object. The explicit flag is not
// among the fields, so an automatic profile stays automatic and the next capture can adapt it
// again.
void copyMode(const Mlt::Profile& source, Mlt::Profile& to)
{
    to.set_width(source.width());
    to.set_height(source.height());
    to.set_sample_aspect(source.sample_aspect_num(), source.sample_aspect_den());
    to.set_display_aspect(source.display_aspect_num(), source.display_aspect_den());
    to.set_progressive(source.progressive());
    to.set_colorspace(source.colorspace());
    to.set_frame_rate(source.frame_rate_num(), source.frame_rate_den());
}

} // namespace

Video4LinuxWidget::Video4LinuxWidget(QWidget* parent)
    : QWidget(parent)
{
    // Named before the preset row is made: the row keeps this name as its
    // folder, also when a host renames the form later.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Video4LinuxWidget"));
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(CaptureFormStyle::title(tr("Video4Linux"), this));
    m_preset = new ServicePresetWidget(this);
    m_preset->setObjectName(QStringLiteral("preset"));
    layout->addWidget(m_preset);

    auto grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    m_device = new QLineEdit(QStringLiteral("/dev/video0"), this);
    m_device->setObjectName(QStringLiteral("v4lLineEdit"));
    m_device->setToolTip(tr("Set the path to the video device file"));
    grid->addWidget(new QLabel(tr("Device"), this), 0, 0);
    grid->addWidget(m_device, 0, 1, 1, 4);

    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("v4lWidthSpinBox"));
    m_width->setRange(0, 4096);
    m_width->setValue(640);
    m_width->setToolTip(tr("Width"));
    m_height = new QSpinBox(this);
    m_height->setObjectName(QStringLiteral("v4lHeightSpinBox"));
    m_height->setRange(0, 4096);
    m_height->setValue(480);
    m_height->setToolTip(tr("Height"));
    grid->addWidget(new QLabel(tr("Resolution"), this), 1, 0);
    grid->addWidget(m_width, 1, 1);
    grid->addWidget(new QLabel(tr("X"), this), 1, 2, Qt::AlignCenter);
    grid->addWidget(m_height, 1, 3);
    grid->addWidget(new QLabel(tr("pixels"), this), 1, 4);

    m_framerate = new QDoubleSpinBox(this);
    m_framerate->setObjectName(QStringLiteral("v4lFramerateSpinBox"));
    m_framerate->setDecimals(2);
    // 0 is allowed and means that no rate is asked for: URL() then leaves the option out.
    m_framerate->setRange(0, 1000);
    m_framerate->setValue(15);
    grid->addWidget(new QLabel(tr("Frame rate"), this), 2, 0);
    grid->addWidget(m_framerate, 2, 1);
    grid->addWidget(new QLabel(tr("fps"), this), 2, 2, 1, 3);
    grid->setColumnStretch(5, 1);
    layout->addLayout(grid);

    auto tuner = new QGroupBox(tr("TV Tuner"), this);
    tuner->setFlat(true);
    auto tunerGrid = new QGridLayout(tuner);
    tunerGrid->setHorizontalSpacing(8);
    m_standard = new QComboBox(tuner);
    m_standard->setObjectName(QStringLiteral("v4lStandardCombo"));
    // The names of the standards are what the device takes; only
    // "Automatic", which never reaches the device, is translated.
    m_standard->addItems({tr("Automatic"), QStringLiteral("NTSC"), QStringLiteral("PAL"),
                          QStringLiteral("SECAM")});
    m_standard->setToolTip(tr("Set the television standard"));
    tunerGrid->addWidget(new QLabel(tr("Standard"), tuner), 0, 0);
    tunerGrid->addWidget(m_standard, 0, 1, Qt::AlignLeft);
    m_channel = new QSpinBox(tuner);
    m_channel->setObjectName(QStringLiteral("v4lChannelSpinBox"));
    m_channel->setRange(0, 99);
    tunerGrid->addWidget(new QLabel(tr("Channel"), tuner), 1, 0);
    tunerGrid->addWidget(m_channel, 1, 1, Qt::AlignLeft);
    tunerGrid->setColumnStretch(2, 1);
    layout->addWidget(tuner);

    auto audioRow = new QHBoxLayout;
    audioRow->setSpacing(8);
    audioRow->addWidget(new QLabel(tr("Audio Input"), this));
    m_audio = new QComboBox(this);
    m_audio->setObjectName(QStringLiteral("v4lAudioComboBox"));
    // The entry's position is stored as audio_ix and passed to makeForm(), so the order of these
    // texts must agree with the forms made there.
    m_audio->addItems(CaptureAudioInput::choiceTexts());
    audioRow->addWidget(m_audio);
    audioRow->addStretch();
    layout->addLayout(audioRow);
    // Empty until setAudioChoice() puts a form here; it keeps that form's place between the audio
    // row and the Apply button.
    m_audioLayout = new QVBoxLayout;
    m_audioLayout->setObjectName(QStringLiteral("audioLayout"));
    layout->addLayout(m_audioLayout);

    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    layout->addWidget(m_apply, 0, Qt::AlignRight);
    layout->addStretch();

    CaptureFormStyle::apply(this);
    QMetaObject::connectSlotsByName(this);
    m_apply->hide();
    QScopedPointer<Mlt::Properties> defaults(getPreset());
    m_preset->saveDefaultPreset(*defaults);
    m_preset->loadPresets();
}

Video4LinuxWidget::~Video4LinuxWidget() = default;

// The size is always given, the other options only when their value or entry index is above 0. The
// untouched form gives "video4linux2:/dev/video0?width=640&height=480&framerate=15"; with PAL and
// channel 3 chosen, "&standard=PAL&channel=3" follows.
QString Video4LinuxWidget::URL() const
{
    QString url = QStringLiteral("video4linux2:%1?width=%2&height=%3")
                      .arg(m_device->text())
                      .arg(m_width->value())
                      .arg(m_height->value());
    // Six significant digits are enough for the box's two decimals up to 1000, so 29.97 stays
    // "29.97" and no exponent appears.
    if (m_framerate->value() > 0)
        url += QStringLiteral("&framerate=%1").arg(QString::number(m_framerate->value(), 'g', 6));
    if (m_standard->currentIndex() > 0)
        url += QStringLiteral("&standard=") + standardName(m_standard->currentIndex());
    if (m_channel->value() > 0)
        url += QStringLiteral("&channel=%1").arg(m_channel->value());
    return url;
}

void Video4LinuxWidget::adaptProfile(Mlt::Profile& profile) const
{
    if (profile.is_explicit())
        return;
    const int width = m_width->value();
    const int height = m_height->value();
    // A DV size takes over the whole DV mode with its pixel shape, scan and rate, so the rate
    // typed does not reach the profile: 720 by 576 becomes dv_pal at 25 frames per second.
    for (const char* name : {"dv_ntsc", "dv_pal"}) {
        Mlt::Profile dv(name);
        if (dv.is_valid() && width == dv.width() && height == dv.height()) {
            copyMode(dv, profile);
            return;
        }
    }
    profile.set_width(width);
    profile.set_height(height);
    profile.set_sample_aspect(1, 1);
    // With square pixels the picture's shape is the frame's.
    const int divisor = std::gcd(width, height);
    // 640 by 480 has the divisor 160 and gives 4:3. The divisor is 0 only when both sizes are 0;
    // the old display aspect then stays and nothing is divided by 0.
    if (divisor > 0)
        profile.set_display_aspect(width / divisor, height / divisor);
    profile.set_progressive(1);
    profile.set_colorspace(601);
    // The rate becomes a fraction over 10000, so 15 is stored as 150000/10000. The box's limit of
    // 1000 gives 10000000, well within an int.
    const int rate = int(m_framerate->value() * 10000);
    // Without a rate (0, or less than a ten-thousandth of a frame per
    // second) the device picks its own; the video mode keeps its rate, as a
    // mode of 0 frames per second has no frame duration.
    if (rate > 0)
        profile.set_frame_rate(rate, 10000);
    else if (profile.frame_rate_num() <= 0 || profile.frame_rate_den() <= 0)
        profile.set_frame_rate(25, 1);
}

Mlt::Producer* Video4LinuxWidget::producer(Mlt::Profile& profile)
{
    adaptProfile(profile);
    const QByteArray resource = QStringLiteral("video4linux2:%1").arg(m_device->text()).toLatin1();
    const QString url = URL();
    auto result = new Mlt::Producer(profile, url.toLatin1().constData());
    if (result->is_valid()) {
        if (auto audio = dynamic_cast<AbstractProducerWidget*>(m_audioForm.data())) {
            QString refusal;
            // The returned pointer replaces the only one to the video producer, so what becomes of
            // that producer on a refusal is left to join().
            result = CaptureAudioInput::join(profile, result, audio, &refusal);
            if (result) {
                // Named as the device again, so that it is still taken for
                // a Video4Linux capture.
                result->set("resource", resource.constData());
            } else {
                emit showStatusMessage(refusal);
            }
        }
    } else {
        delete result;
        result = nullptr;
        LOG_WARNING() << "the video device cannot be opened:" << url;
        emit showStatusMessage(tr("Failed to open ") + QString::fromLatin1(resource));
    }
    // Reached after a failed open and after a refused audio input alike, so the caller gets a
    // producer object either way.
    if (!result) {
        result = new Mlt::Producer(profile, "color:");
        result->set("resource", resource.constData());
        // The colour producer keeps only what follows the last "/" of its
        // resource once it plays: the device path is kept where it stays,
        // so that the stand-in is still taken for this capture.
        result->set("orvanta:capture", resource.constData());
        result->set("error", 1);
    }
    result->set("device", m_device->text().toLatin1().constData());
    result->set("width", m_width->value());
    result->set("height", m_height->value());
    // Left out at 0; loadPreset() reads a missing number as 0, so the form still shows 0 again.
    if (m_framerate->value() > 0)
        result->set("framerate", m_framerate->value());
    result->set("standard", standardName(m_standard->currentIndex()).toLatin1().constData());
    result->set("channel", m_channel->value());
    result->set("audio_ix", m_audio->currentIndex());
    result->set("force_seekable", 0);
    return result;
}

void Video4LinuxWidget::setProducer(Mlt::Producer* producer)
{
    m_apply->show();
    // A producer is itself a property set, so loadPreset() can read it directly. With null the
    // form keeps its values.
    if (producer)
        loadPreset(*producer);
}

// The caller owns the returned set. The names must stay those of producer() and loadPreset();
// unlike in producer(), a frame rate of 0 is stored too.
Mlt::Properties* Video4LinuxWidget::getPreset() const
{
    auto preset = new Mlt::Properties;
    preset->set("device", m_device->text().toLatin1().constData());
    preset->set("width", m_width->value());
    preset->set("height", m_height->value());
    preset->set("framerate", m_framerate->value());
    preset->set("standard", standardName(m_standard->currentIndex()).toLatin1().constData());
    preset->set("channel", m_channel->value());
    preset->set("audio_ix", m_audio->currentIndex());
    return preset;
}

void Video4LinuxWidget::loadPreset(Mlt::Properties& preset)
{
    m_device->setText(QString::fromLatin1(preset.get("device")));
    m_width->setValue(preset.get_int("width"));
    m_height->setValue(preset.get_int("height"));
    m_framerate->setValue(preset.get_double("framerate"));
    const QString standard = QString::fromLatin1(preset.get("standard"));
    for (int i = 0; i < m_standard->count(); ++i) {
        // The first test matches the stored untranslated name, the second also accepts a
        // translated "Automatic". If no entry fits, the current choice stays.
        if (standardName(i) == standard || m_standard->itemText(i) == standard) {
            m_standard->setCurrentIndex(i);
            break;
        }
    }
    m_channel->setValue(preset.get_int("channel"));
    // A value the list does not have would leave no entry chosen, and the
    // next capture would carry -1: it takes the default.
    const int audio = preset.get_int("audio_ix");
    m_audio->setCurrentIndex(audio >= 0 && audio < m_audio->count() ? audio : 0);
    // Setting the index in code does not emit activated(), so the audio form has to be rebuilt by
    // hand.
    setAudioChoice(m_audio->currentIndex());
}

QString Video4LinuxWidget::standardName(int index) const
{
    // Stored untranslated, so that a preset loads in every language and the
    // property stays Latin-1 text.
    if (index == 0)
        return QStringLiteral("Automatic");
    return m_standard->itemText(index);
}

void Video4LinuxWidget::setAudioChoice(int index)
{
    // The form before goes first, also when the same entry is chosen again.
    delete m_audioForm.data();
    // Deleting the old form cleared the guarded pointer and removed the form from the layout. A
    // null from makeForm() leaves no form, and producer() then makes a video-only capture.
    m_audioForm = CaptureAudioInput::makeForm(index, this);
    if (m_audioForm)
        m_audioLayout->addWidget(m_audioForm);
}

void Video4LinuxWidget::on_applyButton_clicked()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // The capture being shown holds the device, which opens only once.
    engine->close();
    engine->setProducer(producer(engine->profile()), false);
    engine->play(1.0);
}

void Video4LinuxWidget::on_v4lAudioComboBox_activated(int index)
{
    setAudioChoice(index);
}

void Video4LinuxWidget::on_preset_selected(void* p)
{
    // The slot owns the set and frees it once the form is filled.
    QScopedPointer<Mlt::Properties> properties(static_cast<Mlt::Properties*>(p));
    loadPreset(*properties);
}

void Video4LinuxWidget::on_preset_saveClicked()
{
    QScopedPointer<Mlt::Properties> preset(getPreset());
    m_preset->savePreset(preset.data());
}
