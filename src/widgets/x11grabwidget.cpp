/*
 * Turns a set of controls into a live x11grab producer, a preset or a new source for the player.
 * The controls hold the state: URL() and producer() read them to open the device, while producer()
 * and getPreset() write the same property names that loadPreset() reads, so a producer fills the
 * form just as a preset does. The slots are connected by object name, so the names given in the
 * constructor are part of the wiring. In automatic video mode, building a capture also changes the
 * caller's profile.
 */
#include "x11grabwidget.h"

#include "captureaudioinput.h"
#include "captureformstyle.h"
#include "servicepresetwidget.h"

#include <Mlt.h>
#include <logger.h>
#include <mltcontroller.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedPointer>
#include <QSpinBox>
#include <QVBoxLayout>

#include <numeric>

namespace {

// Index of the one position entry for which X and Y can be edited. URLs and properties store the
// index minus one: -1 centers under the mouse, 0 is fixed, 1 follows the mouse.
const int kFixed = 1;

QSpinBox* sizeBox(const char* name, int value, const QString& tip, QWidget* parent)
{
    auto box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // The range goes before the value, because a spin box clamps to the range in force: under the
    // default maximum of 99, a width of 1280 would become 99.
    box->setRange(0, 4096);
    box->setValue(value);
    box->setToolTip(tip);
    return box;
}

} // namespace

X11grabWidget::X11grabWidget(QWidget* parent)
    : QWidget(parent)
{
    // Named before the preset row is made: the row keeps this name as its
    // folder, also when a host renames the form later.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("X11grabWidget"));
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(CaptureFormStyle::title(tr("Screen", "the screen being captured"), this));
    m_preset = new ServicePresetWidget(this);
    // on_preset_selected() and on_preset_saveClicked() are connected through this name.
    m_preset->setObjectName(QStringLiteral("preset"));
    layout->addWidget(m_preset);

    auto grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    // The last widget of each form line advances the row, so a widget added after it lands on the
    // next line.
    int row = 0;

    m_display = new QLineEdit(QStringLiteral(":0.0"), this);
    m_display->setObjectName(QStringLiteral("lineEdit"));
    m_display->setToolTip(
        tr("An X11 display name of the form hostname:displaynumber.screennumber\n"
           "Most users do not need to change this."));
    grid->addWidget(new QLabel(tr("Display"), this), row, 0);
    grid->addWidget(m_display, row++, 1, 1, 4);

    m_position = new QComboBox(this);
    m_position->setObjectName(QStringLiteral("positionComboBox"));
    m_position->addItems({tr("Center Under Mouse"), tr("Fixed"), tr("Follow Mouse")});
    m_position->setCurrentIndex(kFixed);
    grid->addWidget(new QLabel(tr("Position"), this), row, 0);
    grid->addWidget(m_position, row++, 1, 1, 4, Qt::AlignLeft);

    m_x = sizeBox("xSpinBox", 0,
                  tr("The horizontal coordinate from the left edge when using a fixed capture "
                     "region."),
                  this);
    m_y = sizeBox("ySpinBox", 0,
                  tr("The vertical coordinate from the top edge when using a fixed capture "
                     "region."),
                  this);
    grid->addWidget(new QLabel(tr("X"), this), row, 0);
    grid->addWidget(m_x, row, 1);
    grid->addWidget(new QLabel(tr("Y"), this), row, 2, Qt::AlignRight);
    grid->addWidget(m_y, row, 3);
    grid->addWidget(new QLabel(tr("pixels"), this), row++, 4);

    m_width = sizeBox("widthSpinBox", 1280, tr("Width of the capture region"), this);
    m_height = sizeBox("heightSpinBox", 720, tr("Height of the capture region"), this);
    grid->addWidget(new QLabel(tr("Resolution"), this), row, 0);
    grid->addWidget(m_width, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("x"), this), row, 2, Qt::AlignCenter);
    grid->addWidget(m_height, row, 3);
    grid->addWidget(new QLabel(tr("pixels"), this), row++, 4);
    grid->setColumnStretch(5, 1);
    layout->addLayout(grid);

    m_showRegion = new QCheckBox(tr("Show the capture region"), this);
    m_showRegion->setObjectName(QStringLiteral("showRegionCheckBox"));
    layout->addWidget(m_showRegion);
    m_drawMouse = new QCheckBox(tr("Draw the mouse cursor"), this);
    m_drawMouse->setObjectName(QStringLiteral("drawMouseCheckBox"));
    m_drawMouse->setChecked(true);
    layout->addWidget(m_drawMouse);
    m_background = new QCheckBox(tr("Capture Orvanta"), this);
    m_background->setObjectName(QStringLiteral("backgroundCheckBox"));
    m_background->setToolTip(tr("Use this when you are going to capture Orvanta itself.\n"
                                "It makes the capture run in the background, but\n"
                                "you will not be able to simultaneously send\n"
                                "the screen capture to SDI/HDMI in this mode."));
    layout->addWidget(m_background);

    auto audioRow = new QHBoxLayout;
    audioRow->setSpacing(8);
    audioRow->addWidget(new QLabel(tr("Audio Input"), this));
    m_audio = new QComboBox(this);
    m_audio->setObjectName(QStringLiteral("audioComboBox"));
    // The index in this list is what makeForm() receives and what "audio_ix" stores, so reordering
    // the texts changes the meaning of saved presets.
    m_audio->addItems(CaptureAudioInput::choiceTexts());
    m_audio->setToolTip(tr("Choose an audio input method to use during capture."));
    audioRow->addWidget(m_audio);
    audioRow->addStretch();
    layout->addLayout(audioRow);
    // Keeps the place of the audio form between the input list and the Apply button;
    // setAudioChoice() fills it.
    m_audioLayout = new QVBoxLayout;
    m_audioLayout->setObjectName(QStringLiteral("audioLayout"));
    layout->addLayout(m_audioLayout);

    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    layout->addWidget(m_apply, 0, Qt::AlignRight);
    layout->addStretch();

    CaptureFormStyle::apply(this);
    // Has to come after the children are named: it matches their names to the on_name_signal slots
    // once, and a child named later would stay unconnected.
    QMetaObject::connectSlotsByName(this);
    m_apply->hide();
    enableRegion();
    // The default preset is whatever the controls hold now, so each initial value must be set
    // above this point. getPreset() hands over a new object, which the scoped pointer deletes.
    QScopedPointer<Mlt::Properties> defaults(getPreset());
    m_preset->saveDefaultPreset(*defaults);
    m_preset->loadPresets();
}

X11grabWidget::~X11grabWidget() = default;

// Although const, this writes to an automatic profile. The untouched form with such a profile
// gives
// "x11grab::0.0+0,0?width=1280&height=720&framerate=25&show_region=0&draw_mouse=1&follow_mouse=0".
QString X11grabWidget::URL(Mlt::Profile& profile) const
{
    // An explicit profile is left as it is. The address takes its frame rate from the profile
    // after this block, hence 25 in automatic mode; 30000/1001 would be written as 29.97.
    if (!profile.is_explicit()) {
        const int width = m_width->value();
        const int height = m_height->value();
        profile.set_width(width);
        profile.set_height(height);
        profile.set_sample_aspect(1, 1);
        // With square pixels the picture's shape is the region's.
        const int divisor = std::gcd(width, height);
        // The divisor is 0 only when both sizes are 0, and dividing by it would crash. For 1280 x
        // 720 it is 80, which gives 16:9.
        if (divisor > 0)
            profile.set_display_aspect(width / divisor, height / divisor);
        profile.set_progressive(1);
        profile.set_colorspace(709);
        profile.set_frame_rate(25, 1);
    }
    return QStringLiteral("x11grab:%1+%2,%3?width=%4&height=%5&framerate=%6&show_region=%7"
                          "&draw_mouse=%8&follow_mouse=%9")
        .arg(m_display->text())
        .arg(m_x->value())
        .arg(m_y->value())
        .arg(m_width->value())
        .arg(m_height->value())
        .arg(QString::number(profile.fps(), 'g', 6))
        .arg(m_showRegion->isChecked() ? 1 : 0)
        .arg(m_drawMouse->isChecked() ? 1 : 0)
        .arg(m_position->currentIndex() - 1);
}

// Does not return null: a failed capture is replaced by a placeholder. The address is built first
// because URL() may change the profile that the producer is then made with.
Mlt::Producer* X11grabWidget::producer(Mlt::Profile& profile)
{
    const QString url = URL(profile);
    auto result = new Mlt::Producer(profile, url.toLatin1().constData());
    if (result->is_valid()) {
        // Without an audio form the cast gives null and the capture stays as it is. Otherwise
        // join() returns the producer to go on with, or null and the reason.
        if (auto audio = dynamic_cast<AbstractProducerWidget*>(m_audioForm.data())) {
            QString refusal;
            result = CaptureAudioInput::join(profile, result, audio, &refusal);
            if (!result)
                emit showStatusMessage(refusal);
        }
    } else {
        delete result;
        result = nullptr;
        LOG_WARNING() << "the screen capture cannot be opened:" << url;
        emit showStatusMessage(tr("Failed to open ") + url);
    }
    // Reached by both failures, a capture that did not open and an audio input that could not be
    // joined. The values below are set on the placeholder too, so the form can be filled from it
    // again.
    if (!result) {
        result = new Mlt::Producer(profile, "color:");
        result->set("error", 1);
        // Named after the capture: "color:" alone would name its colour.
        result->set("resource", url.toLatin1().constData());
    }
    // These names must match getPreset() and loadPreset(); a new setting has to be added in all
    // three.
    result->set("display", m_display->text().toLatin1().constData());
    result->set("xpos", m_x->value());
    result->set("ypos", m_y->value());
    result->set("width", m_width->value());
    result->set("height", m_height->value());
    result->set("show_region", m_showRegion->isChecked() ? 1 : 0);
    result->set("draw_mouse", m_drawMouse->isChecked() ? 1 : 0);
    result->set("follow_mouse", m_position->currentIndex() - 1);
    result->set("audio_ix", m_audio->currentIndex());
    result->set("_orvanta:bgcapture", m_background->isChecked() ? 1 : 0);
    result->set("force_seekable", 0);
    return result;
}

void X11grabWidget::setProducer(Mlt::Producer* producer)
{
    m_apply->show();
    if (producer)
        loadPreset(*producer);
}

Mlt::Properties* X11grabWidget::getPreset() const
{
    auto preset = new Mlt::Properties;
    preset->set("display", m_display->text().toLatin1().constData());
    preset->set("xpos", m_x->value());
    preset->set("ypos", m_y->value());
    preset->set("width", m_width->value());
    preset->set("height", m_height->value());
    preset->set("show_region", m_showRegion->isChecked() ? 1 : 0);
    preset->set("draw_mouse", m_drawMouse->isChecked() ? 1 : 0);
    preset->set("follow_mouse", m_position->currentIndex() - 1);
    preset->set("audio_ix", m_audio->currentIndex());
    preset->set("_orvanta:bgcapture", m_background->isChecked() ? 1 : 0);
    return preset;
}

// A property the preset lacks reads as 0, or as an empty text for the display, so a preset should
// carry the full set that getPreset() writes.
void X11grabWidget::loadPreset(Mlt::Properties& preset)
{
    m_display->setText(QString::fromLatin1(preset.get("display")));
    m_x->setValue(preset.get_int("xpos"));
    m_y->setValue(preset.get_int("ypos"));
    m_width->setValue(preset.get_int("width"));
    m_height->setValue(preset.get_int("height"));
    m_showRegion->setChecked(preset.get_int("show_region") != 0);
    m_drawMouse->setChecked(preset.get_int("draw_mouse") != 0);
    // A value the lists do not have leaves no entry chosen, and the next
    // capture would carry -1 for it: such values take the default.
    const int position = preset.get_int("follow_mouse") + 1;
    // A stored 5 becomes index 6, outside the three entries, and falls back to kFixed.
    const bool listed = position >= 0 && position < m_position->count();
    m_position->setCurrentIndex(listed ? position : kFixed);
    enableRegion();
    const int audio = preset.get_int("audio_ix");
    m_audio->setCurrentIndex(audio >= 0 && audio < m_audio->count() ? audio : 0);
    // Setting a combo box index in code does not emit activated(), so the slot does not run and
    // the audio form has to be changed here, with the corrected index.
    setAudioChoice(m_audio->currentIndex());
    m_background->setChecked(preset.get_int("_orvanta:bgcapture") != 0);
}

// X and Y are only disabled; their values still go into the address and the presets.
void X11grabWidget::enableRegion()
{
    const bool fixed = m_position->currentIndex() == kFixed;
    m_x->setEnabled(fixed);
    m_y->setEnabled(fixed);
}

// Deleting the form also takes it out of the layout and clears the QPointer. An entry without a
// form leaves the pointer null, which producer() and the next call here accept.
void X11grabWidget::setAudioChoice(int index)
{
    // The form before goes first, also when the same entry is chosen again.
    delete m_audioForm.data();
    m_audioForm = CaptureAudioInput::makeForm(index, this);
    if (m_audioForm)
        m_audioLayout->addWidget(m_audioForm);
}

void X11grabWidget::on_positionComboBox_activated(int)
{
    enableRegion();
}

void X11grabWidget::on_audioComboBox_activated(int index)
{
    setAudioChoice(index);
}

void X11grabWidget::on_applyButton_clicked()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // Building the capture sets an automatic video mode to the region, and
    // the consumer's threads read the mode while they play: what plays is
    // closed first, which stops them in that mode.
    engine->close();
    // producer() receives the engine's own profile, so an automatic mode has the region's size
    // before the capture reaches the player.
    engine->setProducer(producer(engine->profile()), false);
    engine->play(1.0);
}

// The slot owns the properties behind the pointer and deletes them on return, when loadPreset()
// has already copied the values into the controls.
void X11grabWidget::on_preset_selected(void* p)
{
    QScopedPointer<Mlt::Properties> properties(static_cast<Mlt::Properties*>(p));
    loadPreset(*properties);
}

void X11grabWidget::on_preset_saveClicked()
{
    QScopedPointer<Mlt::Properties> preset(getPreset());
    m_preset->savePreset(preset.data());
}
