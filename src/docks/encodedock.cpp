#include "encodedock.h"
#include "ui_encodedock.h"

#include "advanceddock.h"
#include "dialogservice.h"
#include "encodejob.h"
#include "jobqueue.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "tamselsettings.h"

#include <logger.h>

#include <Mlt.h>

#include <QButtonGroup>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStandardPaths>

#include <cmath>
#include <memory>

namespace {

const char* const kStockPrefix = "consumer/avformat/";
// Rows a stock preset may ask for; the lists are filled by row number, and
// a wild index must not make millions of empty rows.
const int kMaxPresetRow = 999;

struct FRAME_RATE
{
    int num;
    int den;
};

// A time in any of MLT's notations (frames, clock, SMPTE) as frames at rate.
// MLT reads the frame rate from the profile stored as "_profile"; without it
// every time would read as 0.
int timeStringToFrames(const char* time, FRAME_RATE rate)
{
    Mlt::Properties properties;
    Mlt::Profile profile;
    profile.set_frame_rate(rate.num, rate.den);
    properties.set("_profile", profile.get_profile(), 0);
    return properties.time_to_frames(time);
}

// The frames of time at rate from, counted at rate to. Rounded to the
// nearest frame (halves up), so the same timeline always exports the same
// file; the tolerance keeps a value that is an integer in exact arithmetic
// from being pushed down by a rounding error.
int convertTimeToFramesWithNewFps(const QString& time, FRAME_RATE from, FRAME_RATE to)
{
    const int frames = timeStringToFrames(time.toUtf8().constData(), from);
    const double value = frames * (double(to.num) / double(to.den))
                         / (double(from.num) / double(from.den));
    return int(std::floor(value + 0.5 + 1e-9));
}

// The in and out points of a clip from one rate to the other, as frames;
// "out" names the last frame, so out == in is a clip of one frame. The
// duration is converted as a whole, so a clip keeps its length in time.
void convertPoints(int in, int out, FRAME_RATE from, FRAME_RATE to, int* newIn, int* newOut)
{
    const int duration = (out >= in && out >= 0) ? out - in + 1 : 0;
    const int newDuration = convertTimeToFramesWithNewFps(QString::number(duration), from, to);
    *newIn = convertTimeToFramesWithNewFps(QString::number(in), from, to);
    *newOut = newDuration + *newIn - 1;
}

// A keyframed value as MLT writes it when the keyframes were set as frames:
// "0=1;50|=0.5;-1=0", each position optionally followed by the mark of its
// interpolation. Positions written as clock times need no conversion.
const QRegularExpression& keyframePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(-?\\d+)([^=;\\d:.]?)=(.*)$"));
    return pattern;
}

// The value with each frame position converted, or a null string when the
// value is no keyframe list with a frame position.
QString convertKeyframes(const QString& value, FRAME_RATE from, FRAME_RATE to)
{
    if (!value.contains(QLatin1Char('=')))
        return QString();
    QStringList keys = value.split(QLatin1Char(';'));
    bool converted = false;
    for (QString& key : keys) {
        if (key.isEmpty())
            continue;
        const QRegularExpressionMatch match = keyframePattern().match(key);
        if (!match.hasMatch()) {
            // A key with a clock time is kept; anything else is no keyframe
            // list at all.
            const int equals = key.indexOf(QLatin1Char('='));
            if (equals <= 0 || !key.left(equals).contains(QLatin1Char(':')))
                return QString();
            continue;
        }
        const int frame = match.captured(1).toInt();
        const int magnitude =
            convertTimeToFramesWithNewFps(QString::number(std::abs(frame)), from, to);
        key = QString::number(frame < 0 ? -magnitude : magnitude) + match.captured(2)
              + QLatin1Char('=') + match.captured(3);
        converted = true;
    }
    return converted ? keys.join(QLatin1Char(';')) : QString();
}

// Converts every time value of element and its descendants from one frame
// rate to the other: "in" and "out" (attributes, and properties of those
// names) keep the clip's duration in time, "length" attributes and
// properties are converted, and so are the frame positions of keyframed
// properties, which would otherwise move in time. Returns 1 when it
// refuses (equal or unusable rates) and 0 when it has converted.
int recalculateTimeInDomElement(QDomElement element, FRAME_RATE from, FRAME_RATE to)
{
    if ((from.num == to.num && from.den == to.den) || from.num <= 0 || from.den <= 0
        || to.num <= 0 || to.den <= 0)
        return 1;

    const QString in = QStringLiteral("in");
    const QString out = QStringLiteral("out");
    const QString length = QStringLiteral("length");
    const QString property = QStringLiteral("property");
    const QString name = QStringLiteral("name");
    auto frames = [&](const QString& text) {
        return timeStringToFrames(text.toUtf8().constData(), from);
    };
    if (element.hasAttribute(out)) {
        int newIn = 0;
        int newOut = 0;
        convertPoints(element.hasAttribute(in) ? frames(element.attribute(in)) : 0,
                      frames(element.attribute(out)), from, to, &newIn, &newOut);
        element.setAttribute(out, newOut);
        if (element.hasAttribute(in))
            element.setAttribute(in, newIn);
    }
    if (element.hasAttribute(length)) {
        const int value = convertTimeToFramesWithNewFps(element.attribute(length), from, to);
        if (value >= 0)
            element.setAttribute(length, value);
    }

    // The properties of the element: its points, its length and its
    // keyframed values.
    QDomNode inValue;
    QDomNode outValue;
    for (QDomElement child = element.firstChildElement(property); !child.isNull();
         child = child.nextSiblingElement(property)) {
        QDomNode text = child.firstChild();
        if (text.isNull() || !text.isText())
            continue;
        const QString propertyName = child.attribute(name);
        if (propertyName == in) {
            inValue = text;
        } else if (propertyName == out) {
            outValue = text;
        } else if (propertyName.compare(length, Qt::CaseInsensitive) == 0) {
            const int value = convertTimeToFramesWithNewFps(text.nodeValue(), from, to);
            if (value > 0)
                text.setNodeValue(QString::number(value));
        } else {
            const QString keyframes = convertKeyframes(text.nodeValue(), from, to);
            if (!keyframes.isNull())
                text.setNodeValue(keyframes);
        }
    }
    if (!outValue.isNull()) {
        int newIn = 0;
        int newOut = 0;
        convertPoints(inValue.isNull() ? 0 : frames(inValue.nodeValue()),
                      frames(outValue.nodeValue()), from, to, &newIn, &newOut);
        outValue.setNodeValue(QString::number(newOut));
        if (!inValue.isNull())
            inValue.setNodeValue(QString::number(newIn));
    } else if (!inValue.isNull()) {
        inValue.setNodeValue(
            QString::number(convertTimeToFramesWithNewFps(inValue.nodeValue(), from, to)));
    }

    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() != property)
            recalculateTimeInDomElement(child, from, to);
    }
    return 0;
}

int attributeInt(const QDomElement& element, const char* name, bool* present = nullptr)
{
    const QString text = element.attribute(QLatin1String(name));
    if (present)
        *present = !text.isEmpty();
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QString profileFpsText(Mlt::Profile& profile)
{
    return QString::number(profile.fps(), 'g', 6);
}

// What a stock preset takes from the video mode.
QString profileSignature(Mlt::Profile& profile)
{
    return QStringLiteral("%1x%2 %3/%4 %5:%6")
        .arg(profile.width())
        .arg(profile.height())
        .arg(profile.frame_rate_num())
        .arg(profile.frame_rate_den())
        .arg(profile.display_aspect_num())
        .arg(profile.display_aspect_den());
}

// A preset's property name must be usable as an attribute of the consumer
// element; anything else would make the document unreadable.
bool isAttributeName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.:-]*$"));
    return pattern.match(name).hasMatch();
}

// Whether a track of the timeline holds a clip. The background (track 0)
// and an empty track keep a frame each, so the length alone says nothing.
bool hasClips(Mlt::Tractor& tractor)
{
    for (int i = 1; i < tractor.count(); ++i) {
        std::unique_ptr<Mlt::Producer> track(tractor.track(i));
        if (!track || !track->is_valid())
            continue;
        Mlt::Playlist playlist(*track);
        if (!playlist.is_valid())
            continue;
        for (int j = 0; j < playlist.count(); ++j) {
            if (!playlist.is_blank(j))
                return true;
        }
    }
    return false;
}

} // namespace

EncodeDock::EncodeDock(QWidget* parent)
    : QDockWidget(parent)
    , ui(new Ui::EncodeDock)
{
    // The images live in a static library; nothing else pulls them in.
    Q_INIT_RESOURCE(exportwindow);
    m_presets = Mlt::Repository::presets();
    if (!m_presets)
        m_presets = new Mlt::Properties;
    m_profiles = Mlt::Profile::list();
    if (!m_profiles)
        m_profiles = new Mlt::Properties;
    for (int i = 0; i < CategoryCount; ++i)
        m_presetLists.append(new QStandardItemModel(0, 1, this));
    ui->setupUi(this);
    LOG_DEBUG() << "begin";

    loadPresets();

    ui->widget_bottom_toolbar->setStyleSheet(
        QStringLiteral("#widget_bottom_toolbar { background-color: black;"
                       " background-image: url(:/export-window-bg.png);"
                       " background-repeat: repeat-x; border: none; }"));
    const QString buttonStyle = QStringLiteral(
        "QPushButton { background-color: rgb(40, 46, 52); border: 1px solid #aaaaaa; }"
        "QPushButton:checked { background-color: rgb(161, 67, 42); }");
    const QList<QPushButton*> buttons{ui->customFormat, ui->videoFormat,  ui->audioFormat,
                                      ui->deviceFormat, ui->tvFormat,     ui->losslessFormat,
                                      ui->webFormat};
    for (QPushButton* button : buttons)
        button->setStyleSheet(buttonStyle);
    ui->presetsList->setStyleSheet(QStringLiteral(
        "QListView { background-color: rgb(26, 30, 34); }"
        "QListView::item { height: 40px; }"
        "QScrollBar:vertical { width: 8px; }"));

    m_advancedDock = new AdvancedDock;
    m_advancedDock->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    m_advancedDock->setWindowModality(Qt::WindowModal);
    connect(m_advancedDock, &AdvancedDock::updateAdvancedSetting, this,
            &EncodeDock::onUpdateAdvancedSetting);
    connect(m_advancedDock, &AdvancedDock::addCustomPreset, this, &EncodeDock::onAddCustomPreset);
    connect(m_advancedDock, &AdvancedDock::resetCurrentPreset, this,
            &EncodeDock::onResetCurrentPreset);

    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    for (int category = 0; category < buttons.size(); ++category)
        m_buttonGroup->addButton(buttons.at(category), category);
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &EncodeDock::on_changeButtonGroup);

    m_currentCategory = VideoCategory;
    ui->videoFormat->setChecked(true);
    ui->presetsList->setModel(m_presetLists.at(VideoCategory));
    ui->presetsList->setCurrentIndex(m_presetLists.at(VideoCategory)->index(0, 0));
    ui->presetsList->setFocus();

    LOG_DEBUG() << "end";
    connect(this, &QDockWidget::visibilityChanged, this, &EncodeDock::on_visibilityChanged);
}

EncodeDock::~EncodeDock()
{
    // The Export Settings window borrows the current preset.
    delete m_advancedDock;
    delete m_currentPreset;
    delete m_presets;
    delete m_profiles;
    delete ui;
}

QStandardItemModel* EncodeDock::presetList(int category) const
{
    return m_presetLists.value(category, nullptr);
}

QString EncodeDock::customPresetFolder()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::DataLocation);
    if (locations.isEmpty())
        return QString();
    QDir dir(locations.first());
    if (!dir.cd(QStringLiteral("presets")) || !dir.cd(QStringLiteral("encode")))
        return QString();
    return dir.absolutePath();
}

void EncodeDock::loadPresets()
{
    // The user's own presets, by name.
    const QString folder = customPresetFolder();
    if (!folder.isEmpty()) {
        const QFileInfoList files = QDir(folder).entryInfoList(
            QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files) {
            auto item = new QStandardItem(file.fileName());
            item->setData(file.fileName(), PresetKeyRole);
            item->setData(0, PresetIndexRole);
            item->setEditable(false);
            m_presetLists.at(CustomCategory)->appendRow(item);
        }
    }

    // MLT's stock presets, each at the row of its index in its category.
    const int count = m_presets->count();
    for (int i = 0; i < count; ++i) {
        const QString key = QString::fromUtf8(m_presets->get_name(i));
        if (!key.startsWith(QLatin1String(kStockPrefix)))
            continue;
        int size = 0;
        Mlt::Properties preset(static_cast<mlt_properties>(m_presets->get_data(i, size)));
        if (!preset.is_valid() || preset.get_int("meta.preset.hidden"))
            continue;
        const int category = preset.get_int("meta.preset.category");
        const int index = preset.get_int("meta.preset.index");
        if (category < 0 || category >= CategoryCount || index < 0 || index > kMaxPresetRow) {
            LOG_WARNING() << "the preset" << key << "has no place: category" << category
                          << "index" << index;
            continue;
        }

        const QString path = key.mid(int(qstrlen(kStockPrefix)));
        const QStringList parts = path.split(QLatin1Char('/'));
        QString name = path;
        if (parts.size() == 1) {
            name = parts.at(0);
        } else if (parts.size() == 2) {
            name = parts.at(1);
        } else {
            const QString profile = parts.at(1);
            if (m_profiles->get_data(profile.toUtf8().constData()))
                name = QStringLiteral("%1 (%2)").arg(parts.mid(2).join(QLatin1Char('/')), profile);
        }
        if (preset.get("meta.preset.name"))
            name = QString::fromUtf8(preset.get("meta.preset.name"));

        auto item = new QStandardItem(name);
        item->setData(key, PresetKeyRole);
        item->setData(index, PresetIndexRole);
        item->setEditable(false);
        if (preset.get("meta.preset.note"))
            item->setToolTip(
                QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(preset.get("meta.preset.note"))));
        m_presetLists.at(category)->setItem(index, 0, item);
    }
}

void EncodeDock::on_changeButtonGroup(int index)
{
    if (m_buttonGroup->checkedButton() && index >= 0 && index < CategoryCount) {
        QStandardItemModel* list = m_presetLists.at(index);
        ui->presetsList->setModel(list);
        m_currentCategory = index;
        const QModelIndex first = list->index(0, 0);
        emit ui->presetsList->clicked(first);
        ui->presetsList->setCurrentIndex(first);
        ui->presetsList->setFocus();
        showRowsOfCategory(index);
    }
    m_advancedDock->setPreset(m_currentPreset, m_currentCategory != AudioCategory,
                              m_currentCategory == CustomCategory);
}

void EncodeDock::showRowsOfCategory(int category)
{
    const bool audio = category == AudioCategory;
    ui->bitrateLabel->setVisible(audio);
    ui->bitrateValue->setVisible(audio);
    ui->sampleRateLabel->setVisible(audio);
    ui->sampleRateValue->setVisible(audio);
    ui->resolutionLabel->setVisible(!audio);
    ui->resolutionValue->setVisible(!audio);
    ui->fpsLabel->setVisible(!audio);
    ui->fpsValue->setVisible(!audio);
    ui->durationLabel->setVisible(true);
    ui->durationValue->setVisible(true);
}

void EncodeDock::on_presetsList_clicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    QStandardItemModel* list = m_presetLists.at(m_currentCategory);
    const QString key = list->data(list->index(index.row(), 0), PresetKeyRole).toString();
    if (key.isEmpty())
        return;

    Mlt::Properties* chosen = nullptr;
    if (m_currentCategory == CustomCategory) {
        ui->removePresetButton->setEnabled(true);
        chosen = new Mlt::Properties;
        const QString folder = customPresetFolder();
        if (!folder.isEmpty())
            chosen->load(QFile::encodeName(QDir(folder).absoluteFilePath(key)).constData());
    } else {
        ui->removePresetButton->setEnabled(false);
        // A copy: what the window adds for the summary (the aspect of the
        // video mode in force) must not stick to MLT's own preset.
        auto stock = static_cast<mlt_properties>(m_presets->get_data(key.toUtf8().constData()));
        // A key without a preset leaves the previous choice in force.
        if (!stock)
            return;
        chosen = new Mlt::Properties;
        Mlt::Properties source(stock);
        chosen->inherit(source);
    }
    if (!chosen->is_valid()) {
        delete chosen;
        return;
    }
    m_presetOwnKeys.clear();
    for (int i = 0; i < chosen->count(); ++i) {
        if (chosen->get_name(i) && chosen->get(i))
            m_presetOwnKeys.insert(QString::fromUtf8(chosen->get_name(i)));
    }
    setCurrentPreset(chosen);
    resetOptions();
    onProfileChanged();
    loadPresetFromProperties(*chosen);
    delete chosen;
}

void EncodeDock::setCurrentPreset(Mlt::Properties* preset)
{
    if (!preset)
        return;
    auto current = new Mlt::Properties;
    if (preset->is_valid()) {
        for (int i = 0; i < preset->count(); ++i) {
            const char* name = preset->get_name(i);
            const char* value = preset->get(i);
            if (name && *name && value)
                current->set(name, value);
        }
    }
    Mlt::Properties* previous = m_currentPreset;
    m_currentPreset = current;
    // The Export Settings window must never hold the old set.
    if (m_advancedDock && m_advancedDock->preset() == previous)
        m_advancedDock->setPreset(m_currentPreset, m_currentCategory != AudioCategory,
                                  m_currentCategory == CustomCategory);
    delete previous;
}

void EncodeDock::resetOptions()
{
    if (!m_currentPreset)
        return;
    ui->resolutionLabel->setEnabled(true);
    // Defaults for what the preset leaves open; a preset's own rate control
    // (a lossless "crf" 0, a bitrate saved from the Export Settings window)
    // is what makes it that preset. A quality added beside a bitrate would
    // win over it: x264 encodes by quality whenever "crf" is set.
    if (!presetOwnsRateControl())
        m_currentPreset->set("crf", "21");
    m_currentPreset->set("preset", "fast");
    if (m_currentCategory != CustomCategory) {
        // Audio-only and picture-only presets keep leaving out what they
        // leave out.
        if (!m_presetOwnKeys.contains(QStringLiteral("an")))
            m_currentPreset->set("an", "0");
        if (!m_presetOwnKeys.contains(QStringLiteral("vn")))
            m_currentPreset->set("vn", "0");
        applyProfile();
    }
    ui->sampleRateValue->setText(QStringLiteral("44100Hz"));
    ui->bitrateValue->setText(QStringLiteral("384Kbps"));
    loadPresetFromProperties(*m_currentPreset);
}

bool EncodeDock::presetOwnsRateControl() const
{
    for (const char* key : {"crf", "vb", "qscale", "vq", "vbufsize"}) {
        if (m_presetOwnKeys.contains(QLatin1String(key)))
            return true;
    }
    // x265 takes its bitrate among its own options.
    if (m_currentPreset) {
        const QStringList options = QString::fromUtf8(m_currentPreset->get("x265-params"))
                                        .split(QLatin1Char(':'), Qt::SkipEmptyParts);
        for (const QString& option : options) {
            if (option.startsWith(QLatin1String("bitrate=")))
                return true;
        }
    }
    return false;
}

void EncodeDock::applyProfile()
{
    if (!m_currentPreset)
        return;
    Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
    m_appliedProfile = profileSignature(profile);
    // The export renders at the rate the window shows: the project's.
    m_currentPreset->set("frame_rate_num", profile.frame_rate_num());
    m_currentPreset->set("frame_rate_den", profile.frame_rate_den());
    m_currentPreset->set("r", profileFpsText(profile).toUtf8().constData());
    // A device preset's own frame size is what the device plays.
    if (!m_presetOwnKeys.contains(QStringLiteral("width"))
        || !m_presetOwnKeys.contains(QStringLiteral("height"))) {
        m_currentPreset->set("width", profile.width());
        m_currentPreset->set("height", profile.height());
    }
    if (!m_presetOwnKeys.contains(QStringLiteral("aspect")))
        m_currentPreset->set("aspect", double(profile.display_aspect_num())
                                           / double(profile.display_aspect_den()));
}

void EncodeDock::loadPresetFromProperties(Mlt::Properties& preset)
{
    m_extension.clear();
    const QString name = QString::fromUtf8(preset.get("meta.preset.name"));
    if (name == QLatin1String("DVD (dv_pal)")) {
        preset.set("width", "720");
        preset.set("height", "576");
        preset.set("aspect", 4.0 / 3.0);
        preset.set("r", "25");
    } else if (name == QLatin1String("DVD (dv_ntsc)")) {
        preset.set("width", "720");
        preset.set("height", "480");
        preset.set("aspect", 4.0 / 3.0);
        preset.set("r", "29.97");
    }
    for (int i = 0; i < preset.count(); ++i) {
        const QString key = QString::fromUtf8(preset.get_name(i));
        const QString value = QString::fromUtf8(preset.get(i));
        if (key == QLatin1String("meta.preset.extension")) {
            m_extension = value;
        } else if (key == QLatin1String("width")) {
            ui->resolutionValue->setText(QStringLiteral("%1 %2 %3 ")
                                             .arg(QString::fromUtf8(preset.get("width")),
                                                  QStringLiteral("x"),
                                                  QString::fromUtf8(preset.get("height"))));
        } else if (key == QLatin1String("ar") && !value.isEmpty()) {
            ui->sampleRateValue->setText(QStringLiteral("%1Hz").arg(value));
        } else if (key == QLatin1String("ab") && !value.isEmpty()) {
            ui->bitrateValue->setText(QStringLiteral("%1bps").arg(value));
        }
    }
    if (preset.get_double("aspect") == 0.0) {
        Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        preset.set("aspect",
                   double(profile.display_aspect_num()) / double(profile.display_aspect_den()));
    }
}

void EncodeDock::onProfileChanged()
{
    if (!m_currentPreset)
        return;
    // A stock preset follows a new video mode of the project; a custom one
    // is the user's complete setting and stays as saved. Settings made in
    // the Export Settings window stay while the mode does.
    if (m_currentCategory != CustomCategory
        && m_appliedProfile != profileSignature(Mlt::Controller::singleton()->profile()))
        applyProfile();
    loadPresetFromProperties(*m_currentPreset);
    // What the export renders: the preset's frame size, which for a stock
    // preset is the video mode's unless the preset fixes its own.
    Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
    const QString width = m_currentPreset->get("width")
                              ? QString::fromUtf8(m_currentPreset->get("width"))
                              : QString::number(profile.width());
    const QString height = m_currentPreset->get("height")
                               ? QString::fromUtf8(m_currentPreset->get("height"))
                               : QString::number(profile.height());
    ui->resolutionValue->setText(
        QStringLiteral("%1 %2 %3 ").arg(width, QStringLiteral("x"), height));
    ui->fpsValue->setText(QString::fromUtf8(m_currentPreset->get("r")));
    if (m_currentPreset->get("ar") && *m_currentPreset->get("ar"))
        ui->sampleRateValue->setText(QString::fromUtf8(m_currentPreset->get("ar")));
    if (m_currentPreset->get("ab") && *m_currentPreset->get("ab"))
        ui->bitrateValue->setText(QString::fromUtf8(m_currentPreset->get("ab")));
}

void EncodeDock::onProducerOpened()
{
    updateDuration();
}

void EncodeDock::updateDuration()
{
    Mlt::Tractor* tractor = MainWindow::singleton().multitrack();
    if (!tractor || !tractor->is_valid())
        return;
    Mlt::Properties properties;
    properties.set("_profile", Mlt::Controller::singleton()->profile().get_profile(), 0);
    ui->durationValue->setText(
        QString::fromUtf8(properties.frames_to_time(tractor->get_length(), mlt_time_smpte_df)));
}

void EncodeDock::on_visibilityChanged(bool bVisble)
{
    if (!bVisble)
        return;
    updateDuration();
    if (m_firstShow) {
        m_firstShow = false;
        ui->videoFormat->click();
    } else {
        showRowsOfCategory(m_currentCategory);
    }
    ui->presetsList->setFocus();
}

void EncodeDock::on_advancedButton_clicked()
{
    // Nothing to set before a preset has been chosen.
    if (!m_currentPreset)
        return;
    m_advancedDock->setPreset(m_currentPreset, m_currentCategory != AudioCategory,
                              m_currentCategory == CustomCategory);
    m_advancedDock->show();
}

void EncodeDock::onUpdateAdvancedSetting(QString strFps)
{
    if (!m_currentPreset)
        return;
    loadPresetFromProperties(*m_currentPreset);
    ui->resolutionValue->setText(QStringLiteral("%1 %2 %3 ")
                                     .arg(QString::fromUtf8(m_currentPreset->get("width")),
                                          QStringLiteral("x"),
                                          QString::fromUtf8(m_currentPreset->get("height"))));
    ui->fpsValue->setText(strFps);
    ui->presetsList->setFocus();
}

void EncodeDock::onResetCurrentPreset()
{
    const QModelIndex index = ui->presetsList->currentIndex();
    emit ui->presetsList->clicked(index);
    ui->presetsList->setCurrentIndex(index);
    resetOptions();
    onProfileChanged();
    m_advancedDock->setPreset(m_currentPreset, m_currentCategory != AudioCategory,
                              m_currentCategory == CustomCategory);
}

void EncodeDock::onAddCustomPreset(QString newPreset)
{
    if (customPresetFolder().isEmpty())
        return;
    // A preset saved over another of its name is one preset: its old row
    // goes, so that no row is left naming the same file twice.
    QStandardItemModel* list = m_presetLists.at(CustomCategory);
    for (int row = list->rowCount() - 1; row >= 0; --row) {
        if (list->index(row, 0).data(PresetKeyRole).toString() == newPreset)
            list->removeRow(row);
    }
    auto item = new QStandardItem(newPreset);
    item->setData(newPreset, PresetKeyRole);
    item->setData(0, PresetIndexRole);
    item->setEditable(false);
    list->insertRow(0, item);
}

void EncodeDock::on_removePresetButton_clicked()
{
    const QModelIndex index = ui->presetsList->currentIndex();
    QStandardItemModel* list = m_presetLists.at(CustomCategory);
    if (!index.isValid() || index.model() != list)
        return;
    const QString name = list->data(list->index(index.row(), 0)).toString();

    MessageBoxRequest request;
    request.parent = this;
    request.title = tr("Delete Preset");
    request.text = tr("Are you sure you want to delete %1?").arg(name);
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    request.escapeButton = QMessageBox::No;
    if (DialogService::instance().message(request) != QMessageBox::Yes)
        return;

    const QString folder = customPresetFolder();
    if (folder.isEmpty())
        return;
    // Only a file of the folder itself: a name is never a path.
    if (!name.isEmpty() && QFileInfo(name).fileName() == name && name != QLatin1String(".")
        && name != QLatin1String(".."))
        QDir(folder).remove(name);
    list->removeRow(index.row());
}

void EncodeDock::on_encodeButton_clicked()
{
    // The export renders the timeline, whatever the player shows (a clip, a
    // capture): it says so, and says why when there is nothing to export,
    // before it asks for a file.
    const QString problem = exportProblem();
    if (!problem.isEmpty()) {
        MessageBoxRequest request;
        request.parent = this;
        request.icon = QMessageBox::Information;
        request.title = tr("Export File");
        request.text = problem;
        DialogService::instance().message(request);
        return;
    }
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (engine->producer())
        engine->pause();

    QString directory = TamselSettings::singleton().encodePath();
    if (!m_extension.isEmpty())
        directory += QStringLiteral("/untitiled.") + m_extension;
    else
        directory += QStringLiteral("/untitiled.mp4");
    const QString filter = tr("*.%1").arg(m_extension);
    m_outputFilename = DialogService::instance().getSaveFileName(this, tr("Export the Timeline"),
                                                                 directory, filter);
    if (m_outputFilename.isEmpty())
        return;

    const QFileInfo chosen(m_outputFilename);
    TamselSettings::singleton().setEncodePath(chosen.path());
    if (!m_extension.isEmpty() && chosen.suffix().isEmpty())
        m_outputFilename += QLatin1Char('.') + m_extension;

    if (queueExport(m_outputFilename))
        hide();
}

QString EncodeDock::exportProblem() const
{
    if (!m_currentPreset)
        return tr("Choose a preset to export with.");
    Mlt::Tractor* tractor = MainWindow::singleton().multitrack();
    if (!tractor || !tractor->is_valid() || !hasClips(*tractor))
        return tr("The timeline is empty: nothing to export. Export File renders the timeline; "
                  "add clips to it first.");
    return QString();
}

void EncodeDock::enqueueMelt(const QString& target, int)
{
    queueExport(target);
}

bool EncodeDock::queueExport(const QString& target)
{
    Mlt::Tractor* tractor = MainWindow::singleton().multitrack();
    if (!tractor)
        return false;
    EncodeJob* job = createMeltJob(tractor, target);
    if (!job) {
        MessageBoxRequest request;
        request.parent = this;
        request.icon = QMessageBox::Warning;
        request.text = tr("The export could not be prepared.");
        DialogService::instance().message(request);
        return false;
    }
    JobQueue::singleton().add(job);
    return true;
}

EncodeJob* EncodeDock::createMeltJob(Mlt::Service* service, const QString& target)
{
    const QString document = exportDocument(service, target);
    if (document.isEmpty())
        return nullptr;
    return new EncodeJob(target, document);
}

QString EncodeDock::exportDocument(Mlt::Service* service, const QString& target)
{
    if (!m_currentPreset) {
        LOG_WARNING() << "no export preset has been chosen";
        return QString();
    }
    if (!service || !service->is_valid())
        return QString();
    // The project document, kept in memory: the only file of the export is
    // the job's own document, which lives and goes with the job.
    const QString xml = Mlt::Controller::singleton()->XML(service);
    QDomDocument dom;
    QString error;
    if (xml.isEmpty() || !dom.setContent(xml, false, &error)) {
        LOG_WARNING() << "the timeline gave no document to export" << error;
        return QString();
    }
    QDomElement root = dom.documentElement();
    const QDomNodeList profiles = dom.elementsByTagName(QStringLiteral("profile"));
    if (root.isNull() || profiles.isEmpty()) {
        LOG_WARNING() << "the document to export has no video mode";
        return QString();
    }
    QDomElement profile = profiles.at(profiles.size() - 1).toElement();

    QDomElement consumer = dom.createElement(QStringLiteral("consumer"));
    if (profile.parentNode() == root)
        root.insertAfter(consumer, profile);
    else
        root.insertBefore(consumer, root.firstChild());
    consumer.setAttribute(QStringLiteral("mlt_service"), QStringLiteral("avformat"));
    consumer.setAttribute(QStringLiteral("target"), target);
    collectProperties(consumer);

    const QDomNodeList playlists = dom.elementsByTagName(QStringLiteral("playlist"));
    for (int i = 0; i < playlists.size(); ++i)
        playlists.at(i).toElement().setAttribute(QStringLiteral("autoclose"), QStringLiteral("1"));

    if (m_currentPreset->get_int("vn") == 0) {
        const FRAME_RATE from{attributeInt(profile, "frame_rate_num"),
                              attributeInt(profile, "frame_rate_den")};
        bool hasNum = false;
        bool hasDen = false;
        const FRAME_RATE to{attributeInt(consumer, "frame_rate_num", &hasNum),
                            attributeInt(consumer, "frame_rate_den", &hasDen)};
        if (hasNum && hasDen && recalculateTimeInDomElement(root, from, to) == 0) {
            profile.setAttribute(QStringLiteral("frame_rate_num"), to.num);
            profile.setAttribute(QStringLiteral("frame_rate_den"), to.den);
        }
    }
    return dom.toString(2);
}

void EncodeDock::collectProperties(QDomElement& node)
{
    if (!m_currentPreset || !m_currentPreset->is_valid())
        return;
    for (int i = 0; i < m_currentPreset->count(); ++i) {
        const QString name = QString::fromUtf8(m_currentPreset->get_name(i));
        // A cleared property (audio the settings put back) is not there.
        if (name.isEmpty() || name == QLatin1String("r") || !m_currentPreset->get(i))
            continue;
        if (!isAttributeName(name)) {
            LOG_WARNING() << "not an export setting:" << name;
            continue;
        }
        node.setAttribute(name, QString::fromUtf8(m_currentPreset->get(i)));
    }
    node.removeAttribute(QStringLiteral("fastfirstpass"));
}
