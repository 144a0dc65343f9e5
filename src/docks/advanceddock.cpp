/*
 * Translates between an encode preset, which is a set of named properties, and the controls of the
 * export settings window. setPreset() shows a preset and keeps its address; writeControls() goes
 * the other way, for that preset or for a copy. OK writes to the current preset and then signals,
 * while adding a preset writes to a copy, saves it as a file and only then touches the current
 * one. Quality is shown in percent but stored on the encoder's scale, so both directions rely on
 * paired conversions that need the codec's name.
 */
#include "advanceddock.h"
#include "ui_advanceddock.h"

#include "addencodepresetdialog.h"
#include "dialogservice.h"
#include "servicepresetwidget.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cmath>
#include <memory>
#include <numeric>

namespace {

// Rate-control modes, the rows of both rate-control combo boxes.
enum RateControl { AverageBitrate = 0, ConstantBitrate = 1, QualityVbr = 2 };

const char* const kX265Params = "x265-params";
// The x265 options the window writes; older values of them go when it
// writes them again.
const QStringList& x265OwnOptions()
{
    static const QStringList options{QStringLiteral("keyint"), QStringLiteral("bframes"),
                                     QStringLiteral("bitrate"), QStringLiteral("vbv-bufsize"),
                                     QStringLiteral("vbv-maxrate"), QStringLiteral("crf")};
    return options;
}

// The arithmetic of the quality scales: single precision, in the order
// written, rounded to the nearest integer with halves up.
int roundHalfUp(float value)
{
    // Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::lround()
    // would give -3.
    return int(std::floor(value + 0.5f));
}

bool isVpx(const QString& codec)
{
    // The prefix covers both libvpx and libvpx-vp9.
    return codec.startsWith(QLatin1String("libvpx"));
}

bool isH26x(const QString& codec)
{
    return codec == QLatin1String("libx264") || codec == QLatin1String("libx265");
}

// The keys of the video rate controls. Each mode writes its own and clears
// the others': x264 encodes by quality whenever "crf" is there, whatever
// bitrate the window shows.
const char* const kVideoRateKeys[] = {"vb", "vminrate", "vmaxrate", "vbufsize",
                                      "crf", "qscale", "vq"};

// Options whose values name things of one encoder only (its profiles,
// preset files, private option strings). Kept across a change of codec, a
// profile such as x264's "high" makes x265 refuse to open, and the render
// fails.
const char* const kCodecBoundKeys[] = {"vprofile", "profile", "vpre", "vlevel", "level",
                                       "tune", "x264opts", "x264-params", "x265-params"};

QString text(Mlt::Properties& preset, const char* name)
{
    // get() returns null for a property without a value; fromUtf8() makes that a null string, so
    // callers can compare without a check.
    return QString::fromUtf8(preset.get(name));
}

// The dimension the user typed, made a multiple of 4 (upwards): encoders
// and chroma subsampling want even sizes, most want multiples of 4.
int roundUpToFour(int value)
{
    // 1921 becomes 1924 / 4 * 4 = 1924, while 1920 becomes 1923 / 4 * 4 = 1920, as the integer
    // division drops the rest.
    return (value + 3) / 4 * 4;
}

// The NTSC rates the window offers as decimals, by ten times their floor.
struct NtscRate
{
    int tenths;
    int num;
    double shown;
};
// Each tenths value is floor(shown * 10), for example 239 for 23.98. Whole rates do not collide
// with them: 24 gives 240 and 30 gives 300.
const NtscRate kNtscRates[] = {{239, 24000, 23.98}, {299, 30000, 29.97},
                               {479, 48000, 47.95}, {599, 60000, 59.94}};

} // namespace

AdvancedDock::AdvancedDock(QWidget* parent)
    : QDockWidget(parent)
    , ui(new Ui::AdvancedDock)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("AdvancedDock"));
    // Has to follow setupUi(), which creates the combo boxes that are filled here.
    loadCodecLists();
}

AdvancedDock::~AdvancedDock()
{
    delete ui;
}

void AdvancedDock::loadCodecLists()
{
    Mlt::Consumer consumer(Mlt::Controller::singleton()->profile(), "avformat");
    if (!consumer.is_valid()) {
        LOG_WARNING() << "no avformat consumer: the codec lists stay empty";
        return;
    }
    // Asked for lists, the consumer stores the names of its encoders as
    // property lists when it starts, and renders nothing.
    consumer.set("f", "list");
    consumer.set("acodec", "list");
    consumer.set("vcodec", "list");
    consumer.start();
    consumer.stop();
    auto fill = [&consumer](const char* name, QComboBox* combo) {
        // The list belongs to the consumer. The wrapper below takes a reference of its own, so its
        // destruction leaves the consumer's list intact.
        auto data = static_cast<mlt_properties>(consumer.get_data(name));
        if (!data)
            return;
        Mlt::Properties list(data);
        QStringList codecs;
        for (int i = 0; i < list.count(); ++i)
            codecs << QString::fromUtf8(list.get(i));
        codecs.sort();
        combo->clear();
        combo->addItems(codecs);
        // Inserted after sorting so that it is sure to be row 0. writeControls() relies on this: a
        // codec is written only for a row above 0.
        combo->insertItem(0, tr("Default for format"));
        combo->setCurrentIndex(0);
    };
    fill("acodec", ui->audioCodecCombo);
    fill("vcodec", ui->videoCodecCombo);

    ui->videoCodecThreadsSpinner->setMaximum(QThread::idealThreadCount());

    const QString spinStyle =
        QStringLiteral("QSpinBox{background-color: rgb(0, 0, 0); color: rgb(255, 255, 255); border:1px solid #aaaaaa;}");
    for (QSpinBox* spin : {ui->widthSpinner, ui->heightSpinner, ui->videoQualitySpinner,
                           ui->gopSpinner, ui->bFramesSpinner, ui->videoCodecThreadsSpinner})
        spin->setStyleSheet(spinStyle);
    const QString doubleSpinStyle = QStringLiteral(
        "QDoubleSpinBox{background-color: rgb(0, 0, 0); color: rgb(255, 255, 255); border:1px solid #aaaaaa;}");
    ui->fpsSpinner->setStyleSheet(doubleSpinStyle);
    ui->videoBufferSizeSpinner->setStyleSheet(doubleSpinStyle);
    const QString checkStyle = QStringLiteral("QCheckBox{color: rgb(255, 255, 255);}");
    ui->disableAudioCheckbox->setStyleSheet(checkStyle);
    ui->disableVideoCheckbox->setStyleSheet(checkStyle);
    for (QComboBox* combo :
         {ui->resolutionBox, ui->scanModeCombo, ui->deinterlacerCombo, ui->interpolationCombo,
          ui->videoCodecCombo, ui->videoRateControlCombo, ui->sampleRateCombo,
          ui->audioCodecCombo, ui->audioRateControlCombo, ui->audioBitrateCombo})
        combo->setBackgroundRole(QPalette::Dark);
    setAttribute(Qt::WA_ShowModal);
}

// ---------------------------------------------------------------------------
// Quality scales

int AdvancedDock::videoQualityFromPercent(const QString& codec, int percent)
{
    // Lower numbers mean better quality on these scales, hence the negative slopes. At 50 percent
    // x264 gets -25 + 51 = 26, libvpx gets -31 + 63 = 32, and the others get -14.5 + 31 = 16.5,
    // rounded to 17. 100 percent gives 1, 1 and 2.
    const float p = float(percent);
    if (isH26x(codec))
        return roundHalfUp(p * -50.0f / 100.0f + 51.0f);
    if (isVpx(codec))
        return roundHalfUp(p * -62.0f / 100.0f + 63.0f);
    return roundHalfUp(p * -29.0f / 100.0f + 31.0f);
}

// Solves the same line for the percentage, so the constants must match videoQualityFromPercent().
// For x264 a quality of 23 shows as -28 * 100 / -50 = 56 percent, and 56 percent is written as 23
// again.
int AdvancedDock::videoPercentFromQuality(const QString& codec, int quality)
{
    const float v = float(quality);
    if (codec == QLatin1String("libx264") || codec == QLatin1String("libx265"))
        return roundHalfUp((v - 51.0f) * 100.0f / -50.0f);
    if (isVpx(codec))
        return roundHalfUp((v - 63.0f) * 100.0f / -62.0f);
    return roundHalfUp((v - 31.0f) * 100.0f / -29.0f);
}

int AdvancedDock::audioQualityFromPercent(const QString& codec, int percent)
{
    // The scale of libmp3lame falls from 9 to 1 as quality rises, whereas the other two rise: to
    // 11 for Vorbis and to 501 for the rest. 50 percent gives 5, 6 and 251.
    const float p = float(percent);
    if (codec == QLatin1String("libmp3lame"))
        return roundHalfUp(p * -8.0f / 100.0f + 9.0f);
    if (codec == QLatin1String("libvorbis") || codec == QLatin1String("vorbis"))
        return roundHalfUp(p * 11.0f / 100.0f + 0.0f);
    return roundHalfUp(p * 501.0f / 100.0f + 0.0f);
}

int AdvancedDock::audioPercentFromQuality(const QString& codec, int quality)
{
    // The reverse of the scales above, so that a preset's audio quality
    // comes back as it was when OK writes it again.
    const float v = float(quality);
    // A quality of 4 gives 62.5, shown as 63 percent; written again, that is -5.04 + 9 = 3.96,
    // which rounds to 4.
    if (codec == QLatin1String("libmp3lame"))
        return roundHalfUp((v - 9.0f) * 100.0f / -8.0f);
    if (codec == QLatin1String("libvorbis") || codec == QLatin1String("vorbis"))
        return roundHalfUp(v * 100.0f / 11.0f);
    return roundHalfUp(v * 100.0f / 501.0f);
}

// In MLT a negative real_time means that no frame is dropped, and its size is the number of
// processing threads. One thread is left free and four is the limit: 2 threads give -1, 4 give -3
// and 8 give -4.
int AdvancedDock::realTimeForThreads(int threads)
{
    return -(threads < 3 ? 1 : qMin(threads - 1, 4));
}

// ---------------------------------------------------------------------------
// Preset to controls

void AdvancedDock::setPreset(Mlt::Properties* preset, bool bVideo, bool)
{
    // Stored even when null or invalid, so that the later writes see it and do nothing. The object
    // is not copied and must stay alive while it is the current preset.
    m_preset = preset;
    m_video = bVideo;
    if (!m_preset || !m_preset->is_valid())
        return;
    Mlt::Properties& p = *m_preset;

    // Starting values for properties the preset may not name, so that these controls do not keep
    // what an earlier preset showed. Rows 3 and 1 are "yadif" and "bilinear" in the tables of
    // writeControls().
    ui->deinterlacerCombo->setEnabled(true);
    ui->deinterlacerCombo->setCurrentIndex(3);
    ui->interpolationCombo->setEnabled(true);
    ui->interpolationCombo->setCurrentIndex(1);
    ui->videoBitrateCombo->setCurrentText(QStringLiteral("2M"));
    ui->videoBufferSizeSpinner->setValue(224);
    ui->gopSpinner->setValue(13);
    ui->bFramesSpinner->setValue(2);
    ui->videoCodecThreadsSpinner->setValue(0);
    ui->disableVideoCheckbox->setChecked(false);
    ui->sampleRateCombo->setCurrentText(QStringLiteral("44100"));
    ui->audioBitrateCombo->setCurrentText(QStringLiteral("384k"));
    ui->audioQualitySpinner->setValue(50);
    ui->scanModeCombo->setEnabled(true);
    Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
    ui->widthSpinner->setValue(profile.width());
    ui->heightSpinner->setValue(profile.height());
    // A codec of an earlier preset must not be written into this one: a
    // preset without a codec, or with one this machine lacks, shows the
    // format's default, which leaves its codec as it is.
    ui->videoCodecCombo->setCurrentIndex(0);
    ui->audioCodecCombo->setCurrentIndex(0);

    ui->disableAudioCheckbox->setChecked(p.get_int("an") != 0);
    ui->disableVideoCheckbox->setChecked(p.get_int("vn") != 0);

    // Kept raw until the loop has ended: the percentage depends on the codec, and "crf" may be
    // stored before "vcodec". -1 means that no quality was found.
    int videoQuality = -1;
    int audioQuality = -1;
    // Properties are applied in stored order and the last one to touch a control wins: "vb"
    // followed by "vbufsize" leaves the rate control on constant bitrate.
    for (int i = 0; i < p.count(); ++i) {
        // A cleared property keeps its name without a value: it is not set.
        if (!p.get(i))
            continue;
        const QString name = QString::fromUtf8(p.get_name(i));
        const QString value = QString::fromUtf8(p.get(i));
        if (name == QLatin1String("acodec")) {
            const int index = ui->audioCodecCombo->findText(value);
            if (index >= 0)
                ui->audioCodecCombo->setCurrentIndex(index);
            // Asks the combo box and not the value, since the codec may be missing from the list.
            // A "vbr" property that comes later still overrides this mode.
            if (ui->audioCodecCombo->currentText() == QLatin1String("libopus"))
                ui->audioRateControlCombo->setCurrentIndex(QualityVbr);
        } else if (name == QLatin1String("vcodec")) {
            const int index = ui->videoCodecCombo->findText(value);
            if (index >= 0)
                ui->videoCodecCombo->setCurrentIndex(index);
        } else if (name == QLatin1String("ar")) {
            ui->sampleRateCombo->setCurrentText(value);
        } else if (name == QLatin1String("ab")) {
            ui->audioBitrateCombo->setCurrentText(value);
        } else if (name == QLatin1String("vb")) {
            ui->videoRateControlCombo->setCurrentIndex(AverageBitrate);
            ui->videoBitrateCombo->setCurrentText(value);
        } else if (name == QLatin1String("g")) {
            ui->gopSpinner->setValue(value.toInt());
        } else if (name == QLatin1String("bf")) {
            ui->bFramesSpinner->setValue(value.toInt());
        } else if (name == QLatin1String("deinterlace") || name == QLatin1String("progressive")) {
            // The value is used as the row number, the reverse of how writeControls() stores
            // "progressive". A preset that names the scan mode fixes it, so the control is locked
            // until the next setPreset().
            ui->scanModeCombo->setCurrentIndex(value.toInt());
            ui->scanModeCombo->setEnabled(false);
        } else if (name == QLatin1String("width")) {
            ui->widthSpinner->setValue(value.toInt());
        } else if (name == QLatin1String("height")) {
            ui->heightSpinner->setValue(value.toInt());
        } else if (name == QLatin1String("r")) {
            ui->fpsSpinner->setValue(value.toDouble());
        } else if (name == QLatin1String("pix_fmt")) {
            // Passes through.
        } else if (name == QLatin1String("aq")) {
            ui->audioRateControlCombo->setCurrentIndex(QualityVbr);
            audioQuality = value.toInt();
        } else if (name == QLatin1String("vbr")) {
            // These are the words writeControls() stores for Opus: "off" for constant,
            // "constrained" for average, "on" for quality.
            if (value == QLatin1String("off"))
                ui->audioRateControlCombo->setCurrentIndex(ConstantBitrate);
            else if (value == QLatin1String("constrained"))
                ui->audioRateControlCombo->setCurrentIndex(AverageBitrate);
            else
                ui->audioRateControlCombo->setCurrentIndex(QualityVbr);
        } else if (name == QLatin1String("vq") || name == QLatin1String("qscale")
                   || name == QLatin1String("crf")) {
            // Encoders keep their quality under different names; whichever is present selects the
            // quality mode, and its number is converted after the loop.
            ui->videoRateControlCombo->setCurrentIndex(QualityVbr);
            videoQuality = value.toInt();
        } else if (name == QLatin1String("bufsize") || name == QLatin1String("vbufsize")) {
            ui->videoRateControlCombo->setCurrentIndex(ConstantBitrate);
        } else if (name == QLatin1String(kX265Params)) {
            const QStringList options = value.split(QLatin1Char(':'));
            for (const QString& option : options) {
                const QStringList pair = option.split(QLatin1Char('='));
                // In constant mode writeControls() puts the bitrate and buffer of x265 into this
                // string alone, so vbv-bufsize is what reveals the mode here.
                if (pair.size() >= 2 && pair.at(0) == QLatin1String("vbv-bufsize")) {
                    ui->videoRateControlCombo->setCurrentIndex(ConstantBitrate);
                    break;
                }
            }
        } else if (name == QLatin1String("threads")) {
            // Other counts leave the spinner at 0, for which writeControls() works out a number
            // from the codec and this machine.
            if (value.toInt() == 1)
                ui->videoCodecThreadsSpinner->setValue(1);
        } else if (name == QLatin1String("deinterlace_method")) {
            // The order must equal that of the combo box rows and of the methods table in
            // writeControls(). An unknown method leaves the starting row selected.
            static const QStringList methods{"onefield", "linearblend", "yadif-nospatial",
                                             "yadif"};
            const int index = methods.indexOf(value);
            if (index >= 0)
                ui->deinterlacerCombo->setCurrentIndex(index);
            ui->deinterlacerCombo->setEnabled(false);
        } else if (name == QLatin1String("rescale")) {
            int index = -1;
            // Synonyms share a row, and writeControls() stores one word for each row: "neighbor"
            // is written back as "nearest" and "lanczos" as "hyper".
            if (value == QLatin1String("nearest") || value == QLatin1String("neighbor"))
                index = 0;
            else if (value == QLatin1String("bilinear"))
                index = 1;
            else if (value == QLatin1String("bicubic"))
                index = 2;
            else if (value == QLatin1String("hyper") || value == QLatin1String("lanczos"))
                index = 3;
            if (index >= 0)
                ui->interpolationCombo->setCurrentIndex(index);
            ui->interpolationCombo->setEnabled(false);
        }
    }

    // The resolution box shows the first size that contains the spinners'.
    const QString size =
        QStringLiteral("%1x%2").arg(ui->widthSpinner->value()).arg(ui->heightSpinner->value());
    // Begins at the last item, the custom one, so a size that no item names ends there.
    int resolution = ui->resolutionBox->count() - 1;
    for (int i = 0; i < ui->resolutionBox->count(); ++i) {
        if (ui->resolutionBox->itemText(i).contains(size)) {
            resolution = i;
            break;
        }
    }
    // A change of row runs on_resolutionBox_currentIndexChanged(), which copies the item's size
    // into the spinners; the custom item leaves them alone.
    ui->resolutionBox->setCurrentIndex(resolution);

    // The frame rate as a fraction: NTSC rates show as their usual
    // decimals, and any other fraction as its value.
    const int num = p.get_int("frame_rate_num");
    const int den = p.get_int("frame_rate_den");
    if (den == 1001) {
        for (const NtscRate& rate : kNtscRates) {
            if (num == rate.num)
                ui->fpsSpinner->setValue(rate.shown);
        }
    } else if (num > 0 && den > 0 && !p.get("r")) {
        // A preset with "r" has had its rate shown by the loop already. Without it, 25 over 2
        // shows as 12.5.
        ui->fpsSpinner->setValue(double(num) / double(den));
    }

    // The mode is tested again because a later property may have moved the rate control away from
    // quality.
    if (videoQuality >= 0 && ui->videoRateControlCombo->currentIndex() == QualityVbr)
        ui->videoQualitySpinner->setValue(
            videoPercentFromQuality(ui->videoCodecCombo->currentText(), videoQuality));
    if (audioQuality >= 0 && ui->audioRateControlCombo->currentIndex() == QualityVbr)
        ui->audioQualitySpinner->setValue(
            audioPercentFromQuality(ui->audioCodecCombo->currentText(), audioQuality));

    // setCurrentIndex() does not emit activated(), so both slots are called by hand to show the
    // controls that fit the modes.
    on_audioRateControlCombo_activated(ui->audioRateControlCombo->currentIndex());
    on_videoRateControlCombo_activated(ui->videoRateControlCombo->currentIndex());

    if (bVideo) {
        if (ui->tabWidget->count() == 1) {
            ui->tabWidget->insertTab(0, ui->videoTab, QStringLiteral("Video"));
            ui->tabWidget->insertTab(1, ui->codecTab, QStringLiteral("Codec"));
        }
        ui->tabWidget->setCurrentIndex(0);
    } else if (ui->tabWidget->count() == 3) {
        // After the first removal the codec tab moves to index 0, hence the same call twice.
        // removeTab() does not delete the pages, which is why the branch above can insert them
        // again. The tab counts keep repeated calls from adding or removing too much.
        ui->tabWidget->removeTab(0);
        ui->tabWidget->removeTab(0);
    }
}

// ---------------------------------------------------------------------------
// Controls to preset

void AdvancedDock::updateCurrentPreset(int realTime)
{
    if (!m_preset || !m_preset->is_valid())
        return;
    writeControls(*m_preset, realTime);
}

// Works on the properties passed in and not on m_preset, so that a copy can be filled without
// changing the current preset. A realTime of 0 leaves the stored "real_time" alone.
void AdvancedDock::writeControls(Mlt::Properties& p, int realTime)
{
    if (realTime != 0)
        p.set("real_time", realTime);

    const QString audioCodec = ui->audioCodecCombo->currentText();
    // With the audio switched off its codec, rate and bitrate are not touched, so they are still
    // in the preset when it comes back.
    if (ui->disableAudioCheckbox->isChecked()) {
        p.set("an", 1);
        p.set("audio_off", 1);
    } else {
        // Un-ticked, the audio is back: the marks that left it out go.
        p.clear("an");
        p.clear("audio_off");
        if (ui->audioCodecCombo->currentIndex() > 0)
            p.set("acodec", audioCodec.toLatin1().constData());
        p.set("ar", ui->sampleRateCombo->currentText().toLatin1().constData());
        const int mode = ui->audioRateControlCombo->currentIndex();
        const bool opus = audioCodec == QLatin1String("libopus");
        if (mode == AverageBitrate || mode == ConstantBitrate) {
            p.set("ab", ui->audioBitrateCombo->currentText().toLatin1().constData());
            // Only Opus gets a property that separates constant from average bitrate; the other
            // codecs get the bitrate alone.
            if (opus)
                p.set("vbr", mode == ConstantBitrate ? "off" : "constrained");
        } else if (opus) {
            p.set("vbr", "on");
            p.set("ab", ui->audioBitrateCombo->currentText().toLatin1().constData());
        } else {
            p.set("aq", audioQualityFromPercent(audioCodec, ui->audioQualitySpinner->value()));
        }
    }

    const QString videoCodec = ui->videoCodecCombo->currentText();
    if (ui->disableVideoCheckbox->isChecked()) {
        p.set("vn", 1);
        p.set("video_off", 1);
    } else {
        p.clear("vn");
        p.clear("video_off");
        if (ui->videoCodecCombo->currentIndex() > 0) {
            // Compared before "vcodec" is overwritten below. Writing the same codec again keeps
            // its profile and private options; a different one drops them, including the x265
            // string read further down.
            if (QString::fromUtf8(p.get("vcodec")) != videoCodec) {
                for (const char* key : kCodecBoundKeys)
                    p.clear(key);
            }
            p.set("vcodec", videoCodec.toLatin1().constData());
        }
        const int mode = ui->videoRateControlCombo->currentIndex();
        for (const char* key : kVideoRateKeys)
            p.clear(key);
        const QString bitrate = ui->videoBitrateCombo->currentText();
        if (videoCodec == QLatin1String("libx265")) {
            // The options the window sets stand first, each once: those it
            // wrote before, for this mode or another, go; the user's other
            // options stay after them.
            QStringList options;
            const QStringList old =
                QString::fromUtf8(p.get(kX265Params)).split(QLatin1Char(':'), Qt::SkipEmptyParts);
            // Options are matched by the part before "=". With GOP 13, 2 B-frames and quality at
            // 50 percent, "keyint=250:aq-mode=3:crf=20" becomes
            // "keyint=13:bframes=2:crf=26:aq-mode=3".
            for (const QString& option : old) {
                if (!x265OwnOptions().contains(option.section(QLatin1Char('='), 0, 0)))
                    options << option;
            }
            QStringList own{QStringLiteral("keyint=%1").arg(ui->gopSpinner->value()),
                            QStringLiteral("bframes=%1").arg(ui->bFramesSpinner->value())};
            if (mode == AverageBitrate) {
                p.set("vb", bitrate.toLatin1().constData());
            } else if (mode == ConstantBitrate) {
                QString kbits = bitrate;
                // x265 wants plain kilobits: "2M" becomes "2000" and "384k" becomes "384". The
                // buffer size is multiplied by 8 to turn bytes into bits, so 224 becomes 1792.
                kbits.remove(QLatin1Char('k')).replace(QLatin1Char('M'), QLatin1String("000"));
                const int buffer = int(ui->videoBufferSizeSpinner->value() * 8);
                own << QStringLiteral("bitrate=%1").arg(kbits)
                    << QStringLiteral("vbv-bufsize=%1").arg(buffer)
                    << QStringLiteral("vbv-maxrate=%1").arg(kbits);
            } else if (mode == QualityVbr) {
                const int crf = videoQualityFromPercent(videoCodec, ui->videoQualitySpinner->value());
                own << QStringLiteral("crf=%1").arg(crf);
                // Stored beside the option string as well, because setPreset() reads the quality
                // from "crf" and does not look for it inside the string.
                p.set("crf", crf);
            }
            p.set(kX265Params, (own + options).join(QLatin1Char(':')).toUtf8().constData());
        } else if (mode == AverageBitrate) {
            p.set("vb", bitrate.toLatin1().constData());
        } else if (mode == ConstantBitrate) {
            p.set("vb", bitrate.toLatin1().constData());
            // Equal minimum and maximum rates hold the bitrate constant. The buffer is given in
            // bits here, not kilobits: 224 * 8 * 1024 = 1835008.
            p.set("vminrate", bitrate.toLatin1().constData());
            p.set("vmaxrate", bitrate.toLatin1().constData());
            p.set("vbufsize", int(ui->videoBufferSizeSpinner->value() * 8 * 1024));
        } else if (mode == QualityVbr) {
            const int quality = videoQualityFromPercent(videoCodec, ui->videoQualitySpinner->value());
            if (videoCodec == QLatin1String("libx264")) {
                p.set("crf", quality);
            } else if (isVpx(videoCodec)) {
                p.set("crf", quality);
                // libvpx treats a nonzero bitrate beside "crf" as a ceiling; zero lets the quality
                // alone decide.
                p.set("vb", 0);
            } else {
                p.set("qscale", quality);
            }
        }
        // Written for x265 too, although its option string has the same numbers: setPreset() fills
        // both spinners from these properties.
        p.set("g", ui->gopSpinner->value());
        p.set("bf", ui->bFramesSpinner->value());
    }

    const int width = ui->widthSpinner->value();
    const int height = ui->heightSpinner->value();
    // A preset's own display aspect stays while its frame size does: an
    // anamorphic size (720x576 shown at 4:3) is no square-pixel ratio.
    const bool sameSize =
        p.get_int("width") == width && p.get_int("height") == height && p.get_double("aspect") > 0;
    // Must come after the comparison above, which needs the size the preset had before.
    p.set("width", width);
    p.set("height", height);
    if (!sameSize)
        p.set("aspect", double(width) / double(height));
    p.set("progressive", ui->scanModeCombo->currentIndex());
    static const char* const methods[] = {"onefield", "linearblend", "yadif-nospatial", "yadif"};
    // A combo box without a selection reports -1; the bound turns that into row 0 and keeps the
    // index inside the table.
    p.set("deinterlace_method", methods[qBound(0, ui->deinterlacerCombo->currentIndex(), 3)]);
    static const char* const scalers[] = {"nearest", "bilinear", "bicubic", "hyper"};
    p.set("rescale", scalers[qBound(0, ui->interpolationCombo->currentIndex(), 3)]);

    const double fps = ui->fpsSpinner->value();
    const int tenths = int(std::floor(fps * 10));
    bool ntsc = false;
    for (const NtscRate& rate : kNtscRates) {
        // 29.97 gives floor(299.7) = 299 and so 30000 over 1001. "r" is cleared, leaving the exact
        // fraction as the only rate in the preset.
        if (tenths == rate.tenths) {
            p.set("frame_rate_num", rate.num);
            p.set("frame_rate_den", 1001);
            p.clear("r");
            ntsc = true;
        }
    }
    if (!ntsc) {
        // Whole rates as themselves, others as a reduced fraction of
        // thousandths: 12.5 is 25/2, not 12.
        const int thousandths = int(std::lround(fps * 1000));
        if (thousandths % 1000 == 0) {
            p.set("r", thousandths / 1000);
            p.set("frame_rate_num", thousandths / 1000);
            p.set("frame_rate_den", 1);
        } else {
            // For 12.5 the divisor is gcd(12500, 1000) = 500, which leaves 25 and 2.
            // QString::number() uses a decimal point in every locale, so "r" does not depend on
            // the user's language.
            const int divisor = std::gcd(thousandths, 1000);
            p.set("r", QString::number(fps, 'g', 8).toLatin1().constData());
            p.set("frame_rate_num", thousandths / divisor);
            p.set("frame_rate_den", 1000 / divisor);
        }
    }

    // The first match decides: prores and image2 get one thread even if the spinner says
    // otherwise, then the spinner counts. x264 and x265 keep 0, which lets the encoder choose, and
    // other codecs leave one thread free: 7 of 8.
    int threads = 0;
    if (videoCodec == QLatin1String("prores"))
        threads = 1;
    else if (text(p, "meta.preset.name") == QLatin1String("image2"))
        threads = 1;
    else if (ui->videoCodecThreadsSpinner->value() != 0)
        threads = ui->videoCodecThreadsSpinner->value();
    else if (!isH26x(videoCodec))
        threads = QThread::idealThreadCount() - 1;
    p.set("threads", threads);
}

// Returns a new object that the caller must delete; without a valid preset it is empty, not null.
// Values are copied as strings, so later writes to the copy do not reach the current preset.
Mlt::Properties* AdvancedDock::collectProperties(int)
{
    auto properties = new Mlt::Properties;
    if (m_preset && m_preset->is_valid()) {
        for (int i = 0; i < m_preset->count(); ++i) {
            // A cleared property has no value: it is not there.
            const char* name = m_preset->get_name(i);
            const char* value = m_preset->get(i);
            if (name && *name && value)
                properties->set(name, value);
        }
    }
    return properties;
}

// ---------------------------------------------------------------------------
// Controls

void AdvancedDock::on_widthSpinner_editingFinished()
{
    // Runs when editing is finished and not at each keystroke, so a half-typed number is not
    // rounded under the user's hands.
    ui->widthSpinner->setValue(roundUpToFour(ui->widthSpinner->value()));
}

void AdvancedDock::on_heightSpinner_editingFinished()
{
    ui->heightSpinner->setValue(roundUpToFour(ui->heightSpinner->value()));
}

void AdvancedDock::on_scanModeCombo_currentIndexChanged(int index)
{
    // Row 0 is stored as "progressive" 0, interlaced output, for which no deinterlacer has to be
    // chosen.
    ui->deinterlacerCombo->setEnabled(index != 0);
}

void AdvancedDock::on_resolutionBox_currentIndexChanged(int index)
{
    // The last item is "Custom" (in the user's language): the size stays.
    if (index < 0 || index == ui->resolutionBox->count() - 1)
        return;
    const QString text = ui->resolutionBox->itemText(index);
    const int x = text.indexOf(QLatin1Char('x'));
    const int bracket = text.indexOf(QLatin1Char('('));
    if (x <= 0)
        return;
    ui->widthSpinner->setValue(text.left(x).toInt());
    // Reads the digits between the "x" and the bracket. In "1280x720 (16:9)" they are at 4 and 9,
    // so mid(5, 4) gives "720 ", and toInt() ignores the space. Without a bracket, -1 takes the
    // rest of the text.
    ui->heightSpinner->setValue(text.mid(x + 1, bracket < 0 ? -1 : bracket - x - 1).toInt());
}

// Only shows and hides; the values stay, so going back to a mode brings its earlier numbers back.
// An index outside the three modes changes nothing.
void AdvancedDock::on_videoRateControlCombo_activated(int index)
{
    if (index < AverageBitrate || index > QualityVbr)
        return;
    const bool bitrate = index != QualityVbr;
    const bool buffer = index == ConstantBitrate;
    ui->videoBitrateCombo->setVisible(bitrate);
    ui->videoBitrateLabel->setVisible(bitrate);
    ui->videoBitrateSuffixLabel->setVisible(bitrate);
    ui->videoBufferSizeSpinner->setVisible(buffer);
    ui->videoBufferSizeLabel->setVisible(buffer);
    ui->videoBufferSizeSuffixLabel->setVisible(buffer);
    ui->videoQualitySpinner->setVisible(!bitrate);
    ui->videoQualityLabel->setVisible(!bitrate);
}

void AdvancedDock::on_audioRateControlCombo_activated(int index)
{
    // Opus takes a bitrate in every mode; its controls stay as they are.
    if (ui->audioCodecCombo->currentText() == QLatin1String("libopus"))
        return;
    if (index < AverageBitrate || index > QualityVbr)
        return;
    const bool bitrate = index != QualityVbr;
    ui->audioBitrateCombo->setVisible(bitrate);
    ui->audioBitrateLabel->setVisible(bitrate);
    ui->audioBitrateSuffixLabel->setVisible(bitrate);
    ui->audioQualitySpinner->setVisible(!bitrate);
    ui->audioQualityLabel->setVisible(!bitrate);
}

void AdvancedDock::on_okButton_clicked()
{
    // Written before the signal goes out, so that a receiver reading the preset finds the new
    // values. The rate is sent with three decimals, 23.98 as "23.980".
    updateCurrentPreset(realTimeForThreads(QThread::idealThreadCount()));
    emit updateAdvancedSetting(QString::number(ui->fpsSpinner->value(), 'f', 3));
    hide();
}

void AdvancedDock::on_cancelButton_clicked()
{
    // Edits live in the controls until OK writes them, so hiding the window leaves the preset as
    // it was.
    hide();
}

void AdvancedDock::on_resetPresetButton_clicked()
{
    emit resetCurrentPreset();
}

// ---------------------------------------------------------------------------
// Custom presets

QString AdvancedDock::customPresetFolder()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::DataLocation);
    // An empty result means that the system names no data folder; otherwise the first location is
    // the one for writing user data.
    if (locations.isEmpty())
        return QString();
    return QDir(locations.first()).filePath(QStringLiteral("presets/encode"));
}

QString AdvancedDock::presetNameProblem(const QString& name)
{
    // The name is the file's name in the presets folder, under the same
    // rules as the presets of the source forms.
    return ServicePresetWidget::nameProblem(name);
}

// The current preset changes only after the file has been written: a cancelled dialog, an unusable
// name, a refused replacement or a failed write each return before that.
void AdvancedDock::on_addPresetButton_clicked()
{
    if (!m_preset || !m_preset->is_valid())
        return;
    const int realTime = realTimeForThreads(QThread::idealThreadCount());
    // The settings as they would be saved, on a copy: a preset that is not
    // saved leaves the current one as it was.
    std::unique_ptr<Mlt::Properties> copy(collectProperties(0));
    writeControls(*copy, realTime);

    AddEncodePresetDialog dialog(this);
    dialog.setWindowTitle(tr("Add Export Preset"));
    if (DialogService::instance().exec(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.presetName().trimmed();
    if (name.isEmpty())
        return;
    const QString problem = presetNameProblem(name);
    if (!problem.isEmpty()) {
        DialogService::warning(this, problem);
        return;
    }
    const QString folder = customPresetFolder();
    const QString path = QDir(folder).filePath(name);
    if (!ServicePresetWidget::mayReplace(this, path, name))
        return;

    // Set before the lines are built, so that the saved file carries the new name and not that of
    // the preset it came from.
    copy->set("meta.preset.name", name.toUtf8().constData());
    // One line per property; a value that holds a line break cannot be
    // written as one line, and would read back as further properties.
    QStringList lines;
    for (int i = 0; i < copy->count(); ++i) {
        const QString key = QString::fromUtf8(copy->get_name(i));
        if (key.isEmpty() || !copy->get(i))
            continue;
        const QString value = QString::fromUtf8(copy->get(i));
        // A "=" inside the key would end the key too early. Inside the value it is allowed, which
        // x265-params needs for options such as keyint=13.
        if (key.contains(QLatin1Char('=')) || key.contains(QLatin1Char('\n'))
            || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
            LOG_WARNING() << "not saved in the preset:" << key;
            continue;
        }
        lines << QStringLiteral("%1=%2").arg(key, value);
    }
    dialog.setProperties(lines.join(QLatin1Char('\n')));

    QFile file(path);
    const QByteArray bytes = dialog.properties().toUtf8();
    // Evaluated left to right, so the folder exists before the file is opened. write() may only
    // fill QFile's buffer, so a full disk can first show at flush(), which is why its result
    // counts as well.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size() || !file.flush()) {
        // The error text is read before close(), which may reset it.
        LOG_WARNING() << "cannot write the preset" << path << file.errorString();
        file.close();
        DialogService::warning(this, tr("The preset %1 could not be saved.").arg(name),
                               QDir::toNativeSeparators(path));
        return;
    }
    file.close();
    // Saved, the settings are the current preset's too.
    writeControls(*m_preset, realTime);
    // Sent last, when the file can be read and the current preset already holds the saved
    // settings.
    emit addCustomPreset(name);
}
