/*
 * Shows and edits one transition of the timeline: its wipe, its audio mix and its length. The
 * constructor builds the controls, styles them and then loads the values found in the clip's
 * "luma" and "mix" transitions, with signals blocked so that loading changes nothing. After that
 * each user edit goes from a control's slot to a command pushed on the timeline host, addressed by
 * the track and clip index given at construction. Slider and spinner pairs mirror each other, and
 * only the slider's signal leads to a command.
 */
#include "lumamixtransition.h"

#include "maincontroller.h"
#include "multitrackmodel.h"
#include "timelinedock.h"
#include "timelinedockhost.h"
#include "timespinbox.h"
#include "transitiondurationsettingcommand.h"
#include "transitionpreviews.h"
#include "transitionpropertycommand.h"

#include <logger.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QRadioButton>
#include <QScopedPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// The wipe list in the order of its previews; entry n >= 2 is MLT's
// built-in luma n - 1.
const char* const kWipeNames[LumaMixTransition::kWipeCount] = {
    QT_TRANSLATE_NOOP("LumaMixTransition", "Dissolve"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Cut"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Bar Horizontal"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Bar Vertical"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Barn Door Horizontal"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Barn Door Vertical"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Barn Door Diagonal SW-NE"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Barn Door Diagonal NW-SE"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Diagonal Top Left"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Diagonal Top Right"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Matrix Waterfall Horizontal"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Matrix Waterfall Vertical"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Matrix Snake Horizontal"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Matrix Snake Parallel Horizontal"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Matrix Snake Vertical"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Matrix Snake Parallel Vertical"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Barn V Up"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Iris Circle"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Double Iris"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Iris Box"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Box Bottom Right"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Box Bottom Left"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Box Right Center"),
    QT_TRANSLATE_NOOP("LumaMixTransition", "Clock Top"),
};

// loadWipe() and updateCustomLumaLabel() tell the kinds of wipe apart by these two: the marker may
// stand anywhere in the resource, the prefix only at its start.
const char kLumaMarker[] = "%luma";
const char kColourPrefix[] = "color:";

// MLT 7 draws its built-in lumas itself from these names.
QString lumaResource(int index)
{
    // Entry 2 gives "%luma01.pgm" and entry 23 gives "%luma22.pgm". The number is padded to two
    // digits because loadWipe() reads exactly two characters back.
    return QStringLiteral("%luma%1.pgm").arg(index - 1, 2, 10, QLatin1Char('0'));
}

// The cut is a wipe through a flat grey: the grey's level is where in the
// transition the picture switches from A to B.
QString cutResource(int percent)
{
    // At 50 percent the level is 0.5 and the result "color:#808080". A colour channel has 256
    // steps, fine enough that loadWipe() gets the same whole percent back from the red channel.
    const double level = percent / 100.0;
    return QLatin1String(kColourPrefix) + QColor::fromRgbF(level, level, level).name();
}

// Rounds instead of cutting off: 0.29 * 100 comes out just below 29 in floating point, and a plain
// cast would show 28.
int percentOf(double fraction)
{
    return int(std::lround(fraction * 100.0));
}

// The inverse of percentOf() for text properties: 20 gives "0.2" and 100 gives "1".
// QString::number() writes a decimal point whatever the user's locale.
QString fractionText(int percent)
{
    return QString::number(percent / 100.0, 'g', 6);
}

const char kLabelStyle[] = "color:rgb(185,185,185);";

// The handle is 15 pixels tall on a groove of 4, so its negative vertical margin lets it reach
// beyond the groove on both sides.
const char kSliderStyle[] =
    "QSlider::groove:horizontal{background:rgb(82,82,82);height:4px;border-radius:2px;}"
    "QSlider::sub-page:horizontal{background:rgb(15,114,103);height:4px;border-radius:2px;}"
    "QSlider::add-page:horizontal{background:rgb(82,82,82);height:4px;border-radius:2px;}"
    "QSlider::handle:horizontal{background:white;width:5px;height:15px;margin:-6px 0;"
    "border-radius:1px;}";

// The right padding equals the width of the two arrow buttons, so the number is not drawn beneath
// them. The selector names the common base class, which lets the duration field share this sheet.
const char kSpinnerStyle[] =
    "QAbstractSpinBox{background-color:rgb(82,82,82);color:rgb(185,185,185);"
    "border:1px solid black;border-radius:4px;padding-right:12px;}"
    "QAbstractSpinBox::up-button{subcontrol-origin:border;subcontrol-position:top right;"
    "width:12px;border:none;}"
    "QAbstractSpinBox::down-button{subcontrol-origin:border;subcontrol-position:bottom right;"
    "width:12px;border:none;}"
    "QAbstractSpinBox::up-arrow{image:url(:/icons/light/8x8/up.png);width:8px;height:8px;}"
    "QAbstractSpinBox::down-arrow{image:url(:/icons/light/8x8/down.png);width:8px;height:8px;}";

const char kCheckBoxStyle[] =
    "QCheckBox{color:rgb(185,185,185);}"
    "QCheckBox::indicator{width:14px;height:14px;}"
    "QCheckBox::indicator:unchecked{image:url(:/icons/light/14x14/key.png);}"
    "QCheckBox::indicator:checked{image:url(:/icons/light/14x14/key_on.png);}";

const char kRadioStyle[] =
    "QRadioButton{color:rgb(185,185,185);}"
    "QRadioButton::indicator{width:12px;height:12px;}"
    "QRadioButton::indicator:unchecked{image:url(:/icons/light/12x12/spot.png);}"
    "QRadioButton::indicator:checked{image:url(:/icons/light/12x12/spot_on.png);}";

const char kComboStyle[] =
    "QComboBox{background-color:rgb(82,82,82);color:rgb(185,185,185);border:1px solid black;"
    "border-radius:4px;padding:1px 2px;min-width:9em;}"
    "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:20px;"
    "border:none;}"
    "QComboBox::down-arrow{image:url(:/icons/light/8x8/down.png);width:8px;height:8px;}"
    "QComboBox QAbstractItemView{background-color:rgb(82,82,82);color:rgb(185,185,185);"
    "selection-background-color:rgb(15,114,103);}";

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    return label;
}

QFrame* makeLine(const QString& name, QWidget* parent)
{
    auto line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setStyleSheet(QStringLiteral("color:black;"));
    return line;
}

// The wipe's animation as the panel shows it (drawn at 160 x 120).
const QSize kPreviewSize(120, 90);

// The grid has no parent yet: it belongs to the caller until addLayout() hands it to the panel's
// layout. The side margins are set here because that outer layout has none of its own.
QGridLayout* makeGrid(const QString& name)
{
    auto grid = new QGridLayout;
    grid->setObjectName(name);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(12, 0, 12, 0);
    return grid;
}

} // namespace

// The order of the calls matters: applyStyle() and load() use the widgets that setupForm()
// creates, and setupForm() already sets the size of m_movie, which is therefore made in the
// initialiser list.
LumaMixTransition::LumaMixTransition(Mlt::Producer& transition, int trackIndex, int clipIndex,
                                     QWidget* parent)
    : QWidget(parent)
    , m_producer(transition)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_movie(new QMovie)
{
    initTransitionPreviews();
    setObjectName(QStringLiteral("LumaMixTransition"));
    setupForm();
    applyStyle();
    load();
}

LumaMixTransition::~LumaMixTransition()
{
    // The preview label is a child and outlives this body, while the movie has no parent and is
    // deleted here. Clearing first makes the label let go of the movie before it disappears.
    m_preview->clear();
    delete m_movie;
}

// Stacks three grids, for wipe, audio and duration, with lines between them. The signals are
// connected at the end, so the starting values set on the way reach no slot. The duration field is
// left unconnected here; load() does that once it has filled the field.
void LumaMixTransition::setupForm()
{
    setWindowTitle(QStringLiteral("Form"));
    resize(390, 486);
    auto layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    // Spaced so that the whole panel, preview included, fits the
    // properties page of the window at its least size (about 400 x 316).
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);

    m_heading = makeLabel(QStringLiteral("label_2"), tr("Transition"), this);
    QFont headingFont = m_heading->font();
    headingFont.setPointSize(14);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setMinimumSize(390, 30);
    layout->addWidget(m_heading);

    // The wipe.
    QGridLayout* video = makeGrid(QStringLiteral("gridLayout"));
    m_videoLabel = makeLabel(QStringLiteral("label"), tr("Video"), this);
    video->addWidget(m_videoLabel, 0, 0);
    m_lumaCombo = new QComboBox(this);
    m_lumaCombo->setObjectName(QStringLiteral("lumaCombo"));
    m_lumaCombo->setMinimumSize(200, 20);
    m_lumaCombo->setMaximumHeight(20);
    m_lumaCombo->setFrame(false);
    // A row's number in the box is the wipe's number throughout this class: it selects the luma,
    // the preview file and the Dissolve and Cut cases. Sorting the box or inserting a row would
    // break all of them.
    for (const char* name : kWipeNames)
        m_lumaCombo->addItem(tr(name));
    video->addWidget(m_lumaCombo, 0, 1, 1, 2, Qt::AlignLeft);
    m_customLumaLabel = new QLabel(this);
    m_customLumaLabel->setObjectName(QStringLiteral("customLumaLabel"));
    m_customLumaLabel->setStyleSheet(QLatin1String(kLabelStyle));
    // Stays hidden unless updateCustomLumaLabel() finds a luma file of the user's own.
    m_customLumaLabel->hide();
    video->addWidget(m_customLumaLabel, 1, 1, 1, 2);
    m_invertCheckBox = new QCheckBox(tr("Invert Wipe"), this);
    m_invertCheckBox->setObjectName(QStringLiteral("invertCheckBox"));
    m_invertCheckBox->setToolTip(tr("Swap the appearance of the A and B clips"));
    video->addWidget(m_invertCheckBox, 2, 1, 1, 2);
    m_softnessLabel = makeLabel(QStringLiteral("softnessLabel"), tr("Softness"), this);
    video->addWidget(m_softnessLabel, 3, 0);
    m_softnessSlider = new QSlider(Qt::Horizontal, this);
    m_softnessSlider->setObjectName(QStringLiteral("softnessSlider"));
    // The controls count in whole percents, while the MLT property holds a fraction from 0 to 1;
    // percentOf() and fractionText() convert between the two.
    m_softnessSlider->setRange(0, 100);
    m_softnessSlider->setValue(20);
    m_softnessSlider->setToolTip(tr("Change the softness of the edge of the wipe"));
    video->addWidget(m_softnessSlider, 3, 1);
    m_softnessSpinner = new QSpinBox(this);
    m_softnessSpinner->setObjectName(QStringLiteral("softnessSpinner"));
    m_softnessSpinner->setRange(0, 100);
    m_softnessSpinner->setValue(20);
    m_softnessSpinner->setSuffix(QStringLiteral(" %"));
    m_softnessSpinner->setFrame(false);
    // At least 72 x 20 pixels, but larger where the font or style needs more room.
    m_softnessSpinner->setFixedSize(QSize(72, 20).expandedTo(m_softnessSpinner->minimumSizeHint()));
    video->addWidget(m_softnessSpinner, 3, 2);
    video->setColumnStretch(1, 1);
    layout->addLayout(video);

    m_line = makeLine(QStringLiteral("line"), this);
    layout->addWidget(m_line);

    // The audio.
    QGridLayout* audio = makeGrid(QStringLiteral("gridLayout_2"));
    m_audioLabel = makeLabel(QStringLiteral("label_4"), tr("Audio"), this);
    audio->addWidget(m_audioLabel, 0, 0);
    m_crossfadeRadioButton = new QRadioButton(tr("Cross-fade"), this);
    m_crossfadeRadioButton->setObjectName(QStringLiteral("crossfadeRadioButton"));
    m_crossfadeRadioButton->setToolTip(
        tr("Automatically fade-out the audio of clip A\nand fade-in the audio of clip B over the\n"
           "duration of the transition."));
    audio->addWidget(m_crossfadeRadioButton, 0, 1, 1, 5);
    m_mixRadioButton = new QRadioButton(tr("Mix:"), this);
    m_mixRadioButton->setObjectName(QStringLiteral("mixRadioButton"));
    m_mixRadioButton->setToolTip(
        tr("Do not alter the audio levels during the\ncourse of the transition. Instead, set a\n"
           "fixed mixing level, or choose only clip A's\naudio (0%) or clip B's audio (100%)."));
    audio->addWidget(m_mixRadioButton, 1, 1);
    m_mixALabel = makeLabel(QStringLiteral("label_6"), tr("A"), this);
    audio->addWidget(m_mixALabel, 1, 2);
    m_mixSlider = new QSlider(Qt::Horizontal, this);
    m_mixSlider->setObjectName(QStringLiteral("mixSlider"));
    m_mixSlider->setRange(0, 100);
    m_mixSlider->setValue(0);
    m_mixSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    audio->addWidget(m_mixSlider, 1, 3);
    m_mixBLabel = makeLabel(QStringLiteral("label_7"), tr("B"), this);
    audio->addWidget(m_mixBLabel, 1, 4);
    m_mixSpinner = new QSpinBox(this);
    m_mixSpinner->setObjectName(QStringLiteral("mixSpinner"));
    m_mixSpinner->setRange(0, 100);
    m_mixSpinner->setSuffix(QStringLiteral(" %"));
    m_mixSpinner->setFrame(false);
    m_mixSpinner->setFixedSize(QSize(72, 20).expandedTo(m_mixSpinner->minimumSizeHint()));
    audio->addWidget(m_mixSpinner, 1, 5);
    audio->setColumnStretch(3, 1);
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    // Checking one button unchecks the other, so a single click makes both emit toggled(). The two
    // slots therefore act only when their own button becomes checked.
    m_buttonGroup->setExclusive(true);
    m_buttonGroup->addButton(m_crossfadeRadioButton);
    m_buttonGroup->addButton(m_mixRadioButton);
    layout->addLayout(audio);

    m_line2 = makeLine(QStringLiteral("line_2"), this);
    layout->addWidget(m_line2);

    // The length and the preview.
    QGridLayout* duration = makeGrid(QStringLiteral("gridLayout_3"));
    m_durationLabel = makeLabel(QStringLiteral("label_3"), tr("Duration"), this);
    duration->addWidget(m_durationLabel, 0, 0, Qt::AlignTop);
    m_durationLayout = new QHBoxLayout;
    m_durationLayout->setObjectName(QStringLiteral("horizontalLayout_5"));
    m_duration = new TimeSpinBox(this);
    m_duration->setObjectName(QStringLiteral("durationSpinBox"));
    m_duration->setToolTip(tr("Transition Duration"));
    // A typed number is reported when the entry is finished, not at each key. Otherwise typing 25
    // would first set the transition to 2 frames.
    m_duration->setKeyboardTracking(false);
    // A transition lasts at least a frame.
    m_duration->setMinimum(1);
    m_durationLayout->addWidget(m_duration);
    m_durationLayout->addStretch();
    duration->addLayout(m_durationLayout, 0, 1, Qt::AlignTop);
    // Beside the length, at three quarters of the size it is drawn at: below
    // it, the preview fell off the page at the window's least size.
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("label_preview"));
    m_preview->setFixedSize(kPreviewSize);
    m_movie->setScaledSize(kPreviewSize);
    duration->addWidget(m_preview, 0, 2, Qt::AlignRight | Qt::AlignTop);
    duration->setColumnStretch(1, 1);
    layout->addLayout(duration);
    // Absorbs spare height below the grids, so they keep together at the top of a tall page.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    setTabOrder(m_lumaCombo, m_invertCheckBox);
    setTabOrder(m_invertCheckBox, m_softnessSlider);
    setTabOrder(m_softnessSlider, m_softnessSpinner);
    setTabOrder(m_softnessSpinner, m_crossfadeRadioButton);
    setTabOrder(m_crossfadeRadioButton, m_mixSlider);
    setTabOrder(m_mixSlider, m_mixSpinner);

    // Each control of a pair sets the other. This does not go round for ever, because valueChanged
    // is emitted only when the value really differs: the second control's echo finds the first
    // already there.
    connect(m_softnessSlider, &QSlider::valueChanged, m_softnessSpinner, &QSpinBox::setValue);
    connect(m_softnessSpinner, QOverload<int>::of(&QSpinBox::valueChanged), m_softnessSlider,
            &QSlider::setValue);
    connect(m_mixSlider, &QSlider::valueChanged, m_mixSpinner, &QSpinBox::setValue);
    connect(m_mixSpinner, QOverload<int>::of(&QSpinBox::valueChanged), m_mixSlider,
            &QSlider::setValue);

    // activated() and, below, clicked() are emitted for the user's actions only. Setting the row
    // or the check mark from code does not reach these slots, so load() needs no blockers for the
    // two.
    connect(m_lumaCombo, QOverload<int>::of(&QComboBox::activated), this,
            &LumaMixTransition::on_lumaCombo_activated);
    connect(m_invertCheckBox, &QCheckBox::clicked, this,
            &LumaMixTransition::on_invertCheckBox_clicked);
    // Unlike those, valueChanged() and toggled() are also emitted when code sets a value, which is
    // why load() and setSoftnessControls() block them. Only the slider is connected to the panel,
    // so an edit in the spinner arrives through it and pushes one command, not two.
    connect(m_softnessSlider, &QSlider::valueChanged, this,
            &LumaMixTransition::on_softnessSlider_valueChanged);
    connect(m_crossfadeRadioButton, &QRadioButton::toggled, this,
            &LumaMixTransition::on_crossfadeRadioButton_toggled);
    connect(m_mixRadioButton, &QRadioButton::toggled, this,
            &LumaMixTransition::on_mixRadioButton_toggled);
    connect(m_mixSlider, &QSlider::valueChanged, this,
            &LumaMixTransition::on_mixSlider_valueChanged);
}

void LumaMixTransition::applyStyle()
{
    // A child widget paints its style sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    // A sheet without a selector also applies to the children. They keep their own look because a
    // widget's own sheet takes precedence over that of its parent.
    setStyleSheet(QStringLiteral("background-color:rgb(26, 30, 34);"));
    m_invertCheckBox->setStyleSheet(QLatin1String(kCheckBoxStyle));
    m_crossfadeRadioButton->setStyleSheet(QLatin1String(kRadioStyle));
    m_mixRadioButton->setStyleSheet(QLatin1String(kRadioStyle));
    m_softnessSlider->setStyleSheet(QLatin1String(kSliderStyle));
    m_mixSlider->setStyleSheet(QLatin1String(kSliderStyle));
    m_softnessSpinner->setStyleSheet(QLatin1String(kSpinnerStyle));
    m_mixSpinner->setStyleSheet(QLatin1String(kSpinnerStyle));
    m_duration->setStyleSheet(QLatin1String(kSpinnerStyle));
    m_lumaCombo->setStyleSheet(QLatin1String(kComboStyle));
}

void LumaMixTransition::load()
{
    // Showing what the transition holds must not write it back.
    const QSignalBlocker softnessBlocker(m_softnessSlider);
    // With both ends of a pair blocked, the mirroring between them is off too, so the code below
    // has to set slider and spinner one by one.
    const QSignalBlocker softnessSpinnerBlocker(m_softnessSpinner);
    const QSignalBlocker mixBlocker(m_mixSlider);
    const QSignalBlocker mixSpinnerBlocker(m_mixSpinner);
    const QSignalBlocker crossfadeBlocker(m_crossfadeRadioButton);
    const QSignalBlocker mixRadioBlocker(m_mixRadioButton);

    // The handle is owned here and may be null or invalid. In either case the wipe controls keep
    // the values setupForm() gave them.
    QScopedPointer<Mlt::Transition> wipe(getTransition(QStringLiteral("luma")));
    if (wipe && wipe->is_valid())
        loadWipe(*wipe);
    QScopedPointer<Mlt::Transition> mix(getTransition(QStringLiteral("mix")));
    if (mix && mix->is_valid())
        loadMix(*mix);

    {
        const QSignalBlocker durationBlocker(m_duration);
        const int length = trackLength();
        // Where the track has no such entry, trackLength() is -1 and the clip's own play time is
        // shown instead.
        m_duration->setValue(length > 0 ? length : m_producer.get_playtime());
    }
    // Connected only now, after the field is filled, so opening the panel cannot change the
    // transition's length. Running load() twice would connect the slot twice.
    connect(m_duration, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &LumaMixTransition::setTransitionDuration);
    showPreview(m_lumaCombo->currentIndex());
}

// Sorts the resource into four kinds: a built-in luma, a flat colour (Cut), nothing (Dissolve), or
// a file of the user's own. Each sets the row and the controls that make sense for it. For example
// "%luma01.pgm" gives number 1 and so row 2, Bar Horizontal.
void LumaMixTransition::loadWipe(Mlt::Transition& wipe)
{
    const QString resource = QString::fromUtf8(wipe.get("resource"));
    const int marker = resource.indexOf(QLatin1String(kLumaMarker));
    const bool colour = resource.startsWith(QLatin1String(kColourPrefix));
    if (marker >= 0) {
        bool ok = false;
        int number = resource.mid(marker + int(qstrlen(kLumaMarker)), 2).toInt(&ok);
        if (!ok)
            number = 0;
        const int position = number + 1;
        // A luma number beyond the list leaves the box without a selection, so the panel does not
        // name a wipe that is not in use.
        m_lumaCombo->setCurrentIndex(position < kWipeCount ? position : -1);
    } else if (colour) {
        m_lumaCombo->setCurrentIndex(Cut);
        m_softnessLabel->setText(tr("Position"));
        // For a cut the softness controls show the switching point: "#808080" has a red part of
        // about 0.502, shown as 50.
        setSoftnessControls(percentOf(QColor(resource.mid(int(qstrlen(kColourPrefix)))).redF()));
        m_invertCheckBox->setEnabled(false);
    } else if (resource.isEmpty()) {
        // A dissolve has no moving edge, so there is nothing to invert or soften.
        m_lumaCombo->setCurrentIndex(Dissolve);
        m_invertCheckBox->setEnabled(false);
        m_softnessSlider->setEnabled(false);
        m_softnessSpinner->setEnabled(false);
    } else {
        // A luma file of the user's own is listed as one more wipe, so that
        // showing the panel never turns it into another.
        m_customResource = resource;
        m_lumaCombo->addItem(tr("Custom: %1").arg(QFileInfo(resource).fileName()));
        // The added row comes right after the built-in ones. on_lumaCombo_activated() takes
        // m_customResource for any row from kWipeCount on, so the user can pick another wipe and
        // come back to the file.
        m_lumaCombo->setCurrentIndex(kWipeCount);
    }
    m_invertCheckBox->setChecked(wipe.get_int("invert") != 0);
    // Skipped for a cut, whose controls already show the position read from the colour; a stored
    // softness would overwrite it.
    if (wipe.property_exists("softness") && !colour)
        setSoftnessControls(percentOf(wipe.get_double("softness")));
    updateCustomLumaLabel(wipe);
}

void LumaMixTransition::loadMix(Mlt::Transition& mix)
{
    // A start of -1 stands for the cross-fade; other values are the fixed share of clip B. A level
    // such as 0.35 becomes 0 as an integer and so takes the other branch.
    if (mix.get_int("start") == -1) {
        m_crossfadeRadioButton->setChecked(true);
        // Done by hand because toggled() is blocked during loading and its slot does not run.
        m_mixSlider->setEnabled(false);
        m_mixSpinner->setEnabled(false);
    } else {
        m_mixRadioButton->setChecked(true);
    }
    const int percent = percentOf(mix.get_double("start"));
    m_mixSlider->setValue(percent);
    // Taken from the slider, which has limited the number to its range: for a cross-fade, -1
    // becomes -100 percent and both controls show 0.
    m_mixSpinner->setValue(m_mixSlider->value());
}

// Moves both controls without pushing a command. The blockers matter most when a wipe is chosen,
// where the slider's slot would otherwise push a second command beside the one for the resource.
// Inside load() they nest: each restores the state it found, so the signals stay blocked there.
void LumaMixTransition::setSoftnessControls(int value)
{
    const QSignalBlocker sliderBlocker(m_softnessSlider);
    const QSignalBlocker spinnerBlocker(m_softnessSpinner);
    m_softnessSlider->setValue(value);
    m_softnessSpinner->setValue(m_softnessSlider->value());
}

void LumaMixTransition::showPreview(int index)
{
    // The running animation is stopped before the movie gets another file. Row 0 plays "0.gif",
    // row 1 "1.gif" and so on, so the files must keep the order of kWipeNames.
    m_movie->stop();
    if (index >= 0 && index < kWipeCount) {
        m_movie->setFileName(QStringLiteral(":/transitions/%1.gif").arg(index));
        m_preview->setMovie(m_movie);
        m_movie->start();
    } else {
        // A wipe of the user's own has no picture drawn for it.
        m_preview->clear();
        m_movie->setFileName(QString());
    }
}

void LumaMixTransition::updateCustomLumaLabel(Mlt::Transition& transition)
{
    const QString resource = QString::fromUtf8(transition.get("resource"));
    // The same tests as in loadWipe(): what is neither empty, a built-in luma nor a colour is a
    // file. The label shows its name and the tool tip the whole path.
    if (resource.isEmpty() || resource.contains(QLatin1String(kLumaMarker))
        || resource.startsWith(QLatin1String(kColourPrefix))) {
        m_customLumaLabel->hide();
        m_customLumaLabel->setToolTip(QString());
    } else {
        m_customLumaLabel->setText(QFileInfo(resource).fileName());
        m_customLumaLabel->setToolTip(resource);
        m_customLumaLabel->show();
    }
}

// The callers in this class own the result, hold it in a scoped pointer and check both for null
// and for validity before using it.
Mlt::Transition* LumaMixTransition::getTransition(const QString& name)
{
    return MainController::sharedInstance().getTransition(&m_producer, name);
}

int LumaMixTransition::trackLength()
{
    // The tractor inside the transition clip may be longer than the clip
    // that plays it: the entry on the track is what the user sees and types.
    QScopedPointer<Mlt::ClipInfo> info(
        MainController::sharedInstance().getClipInfo(m_trackIndex, m_clipIndex));
    // -1 tells the callers that the track has no entry at these indexes; a real length could not
    // be mistaken for it.
    return info ? info->frame_count : -1;
}

// The way out for edits of the wipe and the mix: this class sets no MLT property itself but hands
// the host a command with the clip's place, the property and its new value. Without a timeline
// dock the edit is dropped. Callers that change a single property leave invert and softness at
// their defaults.
void LumaMixTransition::pushProperty(const QString& transitionName, const QString& propertyName,
                                     const QString& value, int invert, double softness)
{
    TimelineDockHost& host = MainController::sharedInstance().host();
    TimelineDock* dock = host.timelineDock();
    if (!dock)
        return;
    host.pushCommand(new Timeline::TransitionPropertyCommand(
        dock->timelineHost(), dock->model(), m_trackIndex, m_clipIndex, transitionName,
        propertyName, value, true, invert, softness));
}

void LumaMixTransition::on_lumaCombo_activated(int index)
{
    // The upper bound is the box's own count, not kWipeCount, so the added row for a custom file
    // is accepted.
    if (index < 0 || index >= m_lumaCombo->count())
        return;
    // Neither entry has a direction to invert. The box is cleared to agree with the invert value
    // of 0 that both push below.
    if (index == Dissolve || index == Cut) {
        const QSignalBlocker blocker(m_invertCheckBox);
        m_invertCheckBox->setChecked(false);
    }
    // The custom row lies above FirstLuma too, so a luma file of the user's own can be inverted
    // like a built-in one.
    m_invertCheckBox->setEnabled(index >= FirstLuma);
    m_softnessSlider->setEnabled(index != Dissolve);
    m_softnessSpinner->setEnabled(index != Dissolve);
    showPreview(index);

    // Fetched only to learn whether there is a wipe to change. The controls and the preview have
    // followed the choice by now, even if nothing is pushed.
    QScopedPointer<Mlt::Transition> wipe(getTransition(QStringLiteral("luma")));
    if (!wipe || !wipe->is_valid())
        return;
    const QString luma = QStringLiteral("luma");
    const QString resource = QStringLiteral("resource");
    if (index == Dissolve) {
        m_softnessLabel->setText(tr("Softness"));
        // An empty resource is what loadWipe() reads back as a dissolve.
        pushProperty(luma, resource, QString(), 0, 0.0);
    } else if (index == Cut) {
        m_softnessLabel->setText(tr("Position"));
        // The switch starts half-way; the slider moves it.
        setSoftnessControls(50);
        // Sends "color:#808080" for the 50 just set. The position lives in the resource itself,
        // and the softness of 0 keeps the switch abrupt.
        pushProperty(luma, resource, cutResource(m_softnessSlider->value()), 0, 0.0);
    } else {
        m_softnessLabel->setText(tr("Softness"));
        const QString value = index < kWipeCount ? lumaResource(index) : m_customResource;
        // The invert mark and the softness travel with the resource in one command. Entry 5 with
        // the slider at 20 sends "%luma04.pgm" and 0.2.
        pushProperty(luma, resource, value, m_invertCheckBox->isChecked() ? 1 : 0,
                     m_softnessSlider->value() / 100.0);
    }
}

void LumaMixTransition::on_invertCheckBox_clicked(bool checked)
{
    QScopedPointer<Mlt::Transition> wipe(getTransition(QStringLiteral("luma")));
    if (!wipe || !wipe->is_valid())
        return;
    // Written as "1" or "0", which loadWipe() reads back as an integer.
    pushProperty(QStringLiteral("luma"), QStringLiteral("invert"),
                 checked ? QStringLiteral("1") : QStringLiteral("0"));
}

// The slider has two meanings. For a cut, 30 is the switching point and becomes a new resource,
// "color:#4c4c4c"; for other rows it is the softness and becomes "0.3".
void LumaMixTransition::on_softnessSlider_valueChanged(int value)
{
    QScopedPointer<Mlt::Transition> wipe(getTransition(QStringLiteral("luma")));
    if (!wipe || !wipe->is_valid())
        return;
    if (m_lumaCombo->currentIndex() == Cut)
        pushProperty(QStringLiteral("luma"), QStringLiteral("resource"), cutResource(value), 0,
                     0.0);
    else
        pushProperty(QStringLiteral("luma"), QStringLiteral("softness"), fractionText(value));
}

void LumaMixTransition::on_crossfadeRadioButton_toggled(bool checked)
{
    // The button being switched off has nothing to do: the slot of the one switched on makes the
    // whole change.
    if (!checked)
        return;
    QScopedPointer<Mlt::Transition> mix(getTransition(QStringLiteral("mix")));
    if (mix && mix->is_valid())
        pushProperty(QStringLiteral("mix"), QStringLiteral("start"), QStringLiteral("-1"));
    // The controls are disabled but keep their value, which on_mixRadioButton_toggled() sends when
    // the user goes back to a fixed mix.
    m_mixSlider->setEnabled(false);
    m_mixSpinner->setEnabled(false);
}

void LumaMixTransition::on_mixRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    QScopedPointer<Mlt::Transition> mix(getTransition(QStringLiteral("mix")));
    if (mix && mix->is_valid())
        pushProperty(QStringLiteral("mix"), QStringLiteral("start"),
                     fractionText(m_mixSlider->value()));
    m_mixSlider->setEnabled(true);
    m_mixSpinner->setEnabled(true);
}

void LumaMixTransition::on_mixSlider_valueChanged(int value)
{
    QScopedPointer<Mlt::Transition> mix(getTransition(QStringLiteral("mix")));
    if (!mix || !mix->is_valid())
        return;
    // The slider's range keeps the level between "0" and "1", so a fixed mix is never taken for
    // the cross-fade's -1.
    pushProperty(QStringLiteral("mix"), QStringLiteral("start"), fractionText(value));
}

void LumaMixTransition::setTransitionDuration(int duration)
{
    // The field shows the length on the track: the same number again, or
    // a length the track does not have, changes nothing.
    const int length = trackLength();
    // Returning for an equal length also avoids pushing a command that would change nothing.
    if (length < 0 || duration == length)
        return;
    TimelineDockHost& host = MainController::sharedInstance().host();
    TimelineDock* dock = host.timelineDock();
    if (!dock)
        return;
    LOG_DEBUG() << "track" << m_trackIndex << "clip" << m_clipIndex << "duration" << duration;
    host.pushCommand(new Timeline::TransitionDurationSettingCommand(
        dock->timelineHost(), dock->model(), m_trackIndex, m_clipIndex, duration, true));
    // The clips around may not have the frames for that length: the field
    // then shows the length the transition kept.
    const QSignalBlocker blocker(m_duration);
    // Asked of the track again, because the length read above dates from before the command. The
    // blocker keeps this correction from calling the slot once more.
    m_duration->setValue(trackLength());
}
