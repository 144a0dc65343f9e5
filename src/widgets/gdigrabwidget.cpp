/*
 * Builds a form for a region of the desktop and turns its controls into an MLT producer, joined
 * with an audio device when one is chosen. The values travel under one set of property names:
 * producer() stamps them on what it returns, getPreset() writes them into a preset, and
 * loadPreset() reads them back from either, which is how setProducer() can show an existing clip.
 * producer() relies on URL(), which may also set up the profile passed in. The constructor has to
 * fill in its defaults before it saves the default preset, and name its children before it
 * connects slots by name.
 */
#include "gdigrabwidget.h"

#include "capturedevices.h"
#include "servicepresetwidget.h"

#include <mltcontroller.h>
#include <util.h>

#include <Mlt.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedPointer>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

GDIgrabWidget::GDIgrabWidget(QWidget* parent)
    : QWidget(parent)
{
    // The preset row names its folder after the form when it is made.
    setObjectName(QStringLiteral("GDIgrabWidget"));
    auto layout = new QVBoxLayout(this);
    auto title = AbstractProducerWidget::titleLabel(tr("Screen", "the screen being captured"), QStringLiteral("label_9"), this);
    Util::setColorsToHighlight(title, QPalette::Window);
    layout->addWidget(title);
    m_preset = new ServicePresetWidget(this);
    m_preset->setObjectName(QStringLiteral("preset"));
    layout->addWidget(m_preset);

    auto grid = new QGridLayout;
    m_xSpinBox = spinBox("xSpinBox", tr("The horizontal coordinate from the left edge when using "
                                        "a fixed capture region."));
    m_ySpinBox = spinBox("ySpinBox", tr("The vertical coordinate from the top edge when using a "
                                        "fixed capture region."));
    m_widthSpinBox = spinBox("widthSpinBox", tr("Width of the capture region"));
    // 1280 x 720 remains only when there is no primary screen; otherwise the screen's size
    // replaces it further down.
    m_widthSpinBox->setValue(1280);
    m_heightSpinBox = spinBox("heightSpinBox", tr("Height of the capture region"));
    m_heightSpinBox->setValue(720);
    grid->addWidget(new QLabel(tr("X"), this), 0, 0);
    grid->addWidget(m_xSpinBox, 0, 1);
    grid->addWidget(new QLabel(tr("pixels"), this), 0, 2);
    grid->addWidget(new QLabel(tr("Y"), this), 1, 0);
    grid->addWidget(m_ySpinBox, 1, 1);
    grid->addWidget(new QLabel(tr("pixels"), this), 1, 2);
    auto size = new QHBoxLayout;
    size->addWidget(m_widthSpinBox);
    size->addWidget(new QLabel(tr("x"), this));
    size->addWidget(m_heightSpinBox);
    grid->addWidget(new QLabel(tr("Resolution"), this), 2, 0);
    grid->addLayout(size, 2, 1);
    m_showRegionCheckBox = new QCheckBox(tr("Show the capture region"), this);
    m_showRegionCheckBox->setObjectName(QStringLiteral("showRegionCheckBox"));
    grid->addWidget(m_showRegionCheckBox, 3, 0, 1, 3);
    m_drawMouseCheckBox = new QCheckBox(tr("Draw the mouse cursor"), this);
    m_drawMouseCheckBox->setObjectName(QStringLiteral("drawMouseCheckBox"));
    m_drawMouseCheckBox->setChecked(true);
    grid->addWidget(m_drawMouseCheckBox, 4, 0, 1, 3);
    m_audioLabel = new QLabel(tr("Audio Input"), this);
    m_audioLabel->setObjectName(QStringLiteral("audioLabel"));
    m_audioComboBox = new QComboBox(this);
    m_audioComboBox->setObjectName(QStringLiteral("audioComboBox"));
    m_audioComboBox->setToolTip(tr("Choose an audio input method to use during capture."));
    // Entry 0 means no audio, so producer() opens a device only for an index above 0. Devices are
    // appended after it: the first one found gets index 1.
    m_audioComboBox->addItem(tr("None"));
    m_audioLabel->setBuddy(m_audioComboBox);
    grid->addWidget(m_audioLabel, 5, 0);
    grid->addWidget(m_audioComboBox, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto note = new QLabel(tr("This system has no GDI screen capture input: "
                              "a source chosen here cannot be opened."),
                           this);
    note->setObjectName(QStringLiteral("noteLabel"));
    note->setWordWrap(true);
    layout->addWidget(note);
    m_applyButton = new QPushButton(tr("Apply"), this);
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    layout->addWidget(m_applyButton, 0, Qt::AlignRight);
    layout->addStretch();

    // Hidden until setProducer() runs, so a form that is used for a new source shows no Apply.
    m_applyButton->hide();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        m_widthSpinBox->setValue(screen->geometry().width());
        m_heightSpinBox->setValue(screen->geometry().height());
    }
    // The default preset is a snapshot of the controls, so it is taken after the screen's size is
    // in place. The audio list still holds just its first entry here, so the snapshot stores
    // audio_ix 0 whatever devices are found.
    QScopedPointer<Mlt::Properties> defaults(getPreset());
    m_preset->saveDefaultPreset(*defaults);
    m_preset->loadPresets();

    const CaptureDevices devices = CaptureDevices::current();
    note->setVisible(!devices.platformInputs.contains(QLatin1String("gdigrab")));
    if (devices.audioInputs.isEmpty()) {
        m_audioLabel->hide();
        m_audioComboBox->hide();
    } else {
        for (const QString& input : devices.audioInputs)
            m_audioComboBox->addItem(input);
    }

    // Slots are matched by the object names of the children ("preset", "applyButton"), so those
    // must exist and be named by now. Renaming a child without its slot silently drops the
    // connection.
    QMetaObject::connectSlotsByName(this);
}

QSpinBox* GDIgrabWidget::spinBox(const char* name, const QString& toolTip)
{
    auto box = new QSpinBox(this);
    box->setObjectName(QLatin1String(name));
    // QSpinBox clamps what code gives it to this range: 5000 becomes 4096 and -10 becomes 0. That
    // holds for the screen's size and for loaded presets too.
    box->setRange(0, 4096);
    box->setToolTip(toolTip);
    return box;
}

// A profile that is not explicit is rewritten from the form first, so the rate read from it below
// is then 25; an explicit one is left alone and gives its own rate. For a 1920 x 1080 region with
// the check boxes at their defaults, the result ends in
// video_size=1920x1080&framerate=25&show_region=0&draw_mouse=1.
QString GDIgrabWidget::URL(Mlt::Profile& profile) const
{
    if (!profile.is_explicit()) {
        profile.set_width(m_widthSpinBox->value());
        profile.set_height(m_heightSpinBox->value());
        // With square pixels the display aspect is simply width to height, as set below.
        profile.set_sample_aspect(1, 1);
        profile.set_progressive(1);
        profile.set_colorspace(709);
        profile.set_frame_rate(25, 1);
        profile.set_display_aspect(m_widthSpinBox->value(), m_heightSpinBox->value());
    }
    // Six significant digits keep fractional rates short: 30000/1001 is written as 29.97.
    // QString::number() ignores the locale, so the decimal sign is a point.
    return QStringLiteral("gdigrab:desktop?offset_x=%1&offset_y=%2&video_size=%3x%4"
                          "&framerate=%5&show_region=%6&draw_mouse=%7")
        .arg(m_xSpinBox->value())
        .arg(m_ySpinBox->value())
        .arg(m_widthSpinBox->value())
        .arg(m_heightSpinBox->value())
        .arg(QString::number(profile.fps(), 'g', 6))
        .arg(m_showRegionCheckBox->isChecked() ? 1 : 0)
        .arg(m_drawMouseCheckBox->isChecked() ? 1 : 0);
}

// The caller owns the result, which is the grab alone, a tractor of grab and audio, or a colour
// producer with "error" set when either input fails to open.
Mlt::Producer* GDIgrabWidget::producer(Mlt::Profile& profile)
{
    // URL() is evaluated before the constructor is entered, so the producer is created with the
    // profile already adjusted.
    QScopedPointer<Mlt::Producer> p(new Mlt::Producer(profile, URL(profile).toLatin1().constData()));
    if (!p->is_valid()) {
        p.reset(new Mlt::Producer(profile, "color:"));
        p->set("error", 1);
    } else if (m_audioComboBox->currentIndex() > 0) {
        const QString audioResource = QStringLiteral("dshow:audio=%1").arg(m_audioComboBox->currentText());
        Mlt::Producer audio(profile, audioResource.toLatin1().constData());
        if (audio.is_valid()) {
            // Picture on track 0, sound on track 1. The tractor holds its own references to both,
            // so they outlive the wrappers released here.
            Mlt::Tractor tractor(profile);
            tractor.set_track(*p, 0);
            tractor.set_track(audio, 1);
            p.reset(new Mlt::Producer(tractor));
        } else {
            // A track that cannot be opened makes the engine fail on the
            // first frame: the opener is told about the device instead.
            p.reset(new Mlt::Producer(profile, "color:"));
            p->set("resource", audioResource.toLatin1().constData());
            p->set("error", 1);
        }
    }
    // Set after the branches so that they land on the producer actually returned: with audio that
    // is the tractor, not the grab inside it. The names must match those loadPreset() reads.
    p->set("xpos", m_xSpinBox->value());
    p->set("ypos", m_ySpinBox->value());
    p->set("width", m_widthSpinBox->value());
    p->set("height", m_heightSpinBox->value());
    p->set("show_region", m_showRegionCheckBox->isChecked() ? 1 : 0);
    p->set("draw_mouse", m_drawMouseCheckBox->isChecked() ? 1 : 0);
    p->set("audio_ix", m_audioComboBox->currentIndex());
    p->set("_orvanta:bgcapture", 1);
    p->set("force_seekable", 0);
    return p.take();
}

// The caller owns the result. The audio device is stored as its position in the list, not by its
// name.
Mlt::Properties* GDIgrabWidget::getPreset() const
{
    auto p = new Mlt::Properties;
    p->set("xpos", m_xSpinBox->value());
    p->set("ypos", m_ySpinBox->value());
    p->set("width", m_widthSpinBox->value());
    p->set("height", m_heightSpinBox->value());
    p->set("show_region", m_showRegionCheckBox->isChecked() ? 1 : 0);
    p->set("draw_mouse", m_drawMouseCheckBox->isChecked() ? 1 : 0);
    p->set("audio_ix", m_audioComboBox->currentIndex());
    p->set("_orvanta:bgcapture", 1);
    return p;
}

// get_int() gives 0 for an absent property, so a set lacking some of these puts 0 in their boxes
// and clears their checks.
void GDIgrabWidget::loadPreset(Mlt::Properties& preset)
{
    m_xSpinBox->setValue(preset.get_int("xpos"));
    m_ySpinBox->setValue(preset.get_int("ypos"));
    m_widthSpinBox->setValue(preset.get_int("width"));
    m_heightSpinBox->setValue(preset.get_int("height"));
    m_showRegionCheckBox->setChecked(preset.get_int("show_region") != 0);
    m_drawMouseCheckBox->setChecked(preset.get_int("draw_mouse") != 0);
    const int audio = preset.get_int("audio_ix");
    // With two devices the list has three entries: 2 is accepted, while 3 or -1 selects "None".
    m_audioComboBox->setCurrentIndex(audio >= 0 && audio < m_audioComboBox->count() ? audio : 0);
}

// A null producer still brings up Apply but leaves the fields as they were.
void GDIgrabWidget::setProducer(Mlt::Producer* producer)
{
    m_applyButton->show();
    if (producer)
        loadPreset(*producer);
}

// The slot owns the properties it is handed and frees them once their values are in the controls.
void GDIgrabWidget::on_preset_selected(void* p)
{
    auto properties = static_cast<Mlt::Properties*>(p);
    loadPreset(*properties);
    delete properties;
}

void GDIgrabWidget::on_preset_saveClicked()
{
    QScopedPointer<Mlt::Properties> preset(getPreset());
    m_preset->savePreset(preset.data());
}

// Builds from the controls as they stand, with the engine's own profile, which URL() resizes to
// the region when it is not explicit.
void GDIgrabWidget::on_applyButton_clicked()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    engine->setProducer(producer(engine->profile()), false);
    engine->play(1.0);
}
