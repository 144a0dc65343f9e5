/*
 * Records an audio input by building an MLT document and handing it to an encode job, with two
 * timers driving the stages. Start asks for a path, probes the device and creates the job; the
 * countdown timer then leads to startRecord(), which runs the job, and onFinished() judges the
 * resulting file. m_job links these stages: it is set while a recording is pending or running and
 * becomes null when the job finishes or the countdown is stopped. The producer opened here serves
 * only to obtain the XML and is released before the job starts.
 */
#include "recorddialog.h"

#include "dialogservice.h"
#include "encodejob.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* const kClockFormat = "hh:mm:ss:zzz";
const char* const kProfile = "atsc_720p_24";
// A WAV file holds at least its 44-byte header.
const qint64 kWavHeaderSize = 44;

// What the WAV preset of MLT's data folder says, when it is found; the
// consumer writes 16-bit PCM WAV without a picture in any case.
Mlt::Properties* wavPreset()
{
    auto preset = new Mlt::Properties;
    preset->set("f", "wav");
    preset->set("acodec", "pcm_s16le");
    preset->set("vn", 1);
    preset->set("video_off", 1);
    const QString data = QString::fromUtf8(mlt_environment("MLT_DATA"));
    if (data.isEmpty())
        return preset;
    // The two places are tried in order and the first existing file wins; the second is not read
    // after a match.
    for (const char* relative : {"presets/consumer/avformat/WAV",
                                 "presets/consumer/avformat/Audio/WAV"}) {
        const QString path = QDir(data).filePath(QLatin1String(relative));
        if (QFileInfo(path).isFile()) {
            Mlt::Properties file;
            file.load(path.toUtf8().constData());
            preset->inherit(file);
            break;
        }
    }
    return preset;
}

} // namespace

RecordDialog::RecordDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RecordDialog"));
    setWindowTitle(tr("Record Audio"));
    resize(500, 200);
    setMinimumSize(400, 200);
    setMaximumSize(500, 200);

    auto layout = new QVBoxLayout(this);
    auto row = new QHBoxLayout;
    auto inputLabel = new QLabel(tr("Audio device:"), this);
    inputLabel->setObjectName(QStringLiteral("auidoInputLabel"));
    m_audioInputComboBox = new QComboBox(this);
    m_audioInputComboBox->setObjectName(QStringLiteral("audioInputComboBox"));
    inputLabel->setBuddy(m_audioInputComboBox);
    row->addWidget(inputLabel);
    row->addWidget(m_audioInputComboBox, 1);
    layout->addLayout(row);

    m_durationLabel = new QLabel(this);
    m_durationLabel->setObjectName(QStringLiteral("durationLabel"));
    QFont clockFont = m_durationLabel->font();
    clockFont.setPointSize(30);
    clockFont.setBold(true);
    m_durationLabel->setFont(clockFont);
    m_durationLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_durationLabel, 1);

    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    layout->addWidget(m_errorLabel);

    auto buttons = new QHBoxLayout;
    m_startRecordButton = new QPushButton(tr("Start Recording"), this);
    m_startRecordButton->setObjectName(QStringLiteral("startRecordButton"));
    // Without this, a push button in a QDialog is auto-default, and Enter could start or stop a
    // recording by accident.
    m_startRecordButton->setAutoDefault(false);
    m_stopRecordButton = new QPushButton(tr("Stop Recording"), this);
    m_stopRecordButton->setObjectName(QStringLiteral("stopRecordButton"));
    m_stopRecordButton->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_startRecordButton);
    buttons->addWidget(m_stopRecordButton);
    layout->addLayout(buttons);

    // The countdown covers the whole dialog, over the layout.
    m_maskLabel = new QLabel(QStringLiteral("3"), this);
    m_maskLabel->setObjectName(QStringLiteral("maskLabel"));
    QFont maskFont = m_maskLabel->font();
    maskFont.setPointSize(100);
    m_maskLabel->setFont(maskFont);
    m_maskLabel->setAlignment(Qt::AlignCenter);
    m_maskLabel->setStyleSheet(QStringLiteral("background-color: rgba(26, 30, 34, 129);"));
    m_maskLabel->hide();

    // The label is what the user sees; the ALSA device name travels as item data and is read back
    // in createAudioProducer().
    for (const auto& input : audioInputs())
        m_audioInputComboBox->addItem(input.first, input.second);
    if (m_audioInputComboBox->count() > 0)
        m_audioInputComboBox->setCurrentIndex(0);

    m_countdown = 3;
    m_countdownTimer = new QTimer(this);
    connect(m_countdownTimer, &QTimer::timeout, this, &RecordDialog::countdown_callback);
    m_time = QTime(0, 0, 0, 0);
    m_durationLabel->setText(m_time.toString(QLatin1String(kClockFormat)));
    m_durationTimer = new QTimer(this);
    connect(m_durationTimer, &QTimer::timeout, this, &RecordDialog::updateDuration_callback);

    // Connects the on_..._clicked slots by object name, so it has to come after both buttons exist
    // and have been named. Renaming a button's object breaks its connection without a compile
    // error.
    QMetaObject::connectSlotsByName(this);
}

RecordDialog::~RecordDialog()
{
    m_durationTimer->stop();
    m_countdownTimer->stop();
    if (m_job) {
        // Asked to end first, so that the renderer closes the file; the
        // job's destruction ends it for good if it takes too long.
        disconnect(m_job, nullptr, this, nullptr);
        m_job->stop();
        if (m_job->isRunning())
            m_job->waitForFinished(3000);
        delete m_job;
    }
}

QString RecordDialog::audioResource(const QString& device)
{
    return QStringLiteral("alsa:%1").arg(device);
}

QList<QPair<QString, QString>> RecordDialog::audioInputs()
{
    QList<QPair<QString, QString>> inputs;
    inputs << qMakePair(tr("Default input"), QStringLiteral("default"));
    // Lines such as "00-01: Front Mic : Front Mic : capture 1".
    QFile pcm(QStringLiteral("/proc/asound/pcm"));
    if (pcm.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Captures card, device and the first name. "00-01: Front Mic : Front Mic : capture 1"
        // gives the label "Front Mic" and the device "hw:0,1", as toInt() drops the leading zeros.
        // Lines that do not mention "capture" are skipped, and if the file cannot be opened the
        // list holds the default input alone.
        static const QRegularExpression line(QStringLiteral("^(\\d+)-(\\d+): ([^:]*):"));
        for (const QString& text : QString::fromUtf8(pcm.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = line.match(text);
            if (!match.hasMatch() || !text.contains(QLatin1String("capture")))
                continue;
            inputs << qMakePair(match.captured(3).trimmed(),
                                QStringLiteral("hw:%1,%2")
                                    .arg(match.captured(1).toInt())
                                    .arg(match.captured(2).toInt()));
        }
    }
    return inputs;
}

void RecordDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_maskLabel->setGeometry(rect());
}

AbstractJob* RecordDialog::job() const
{
    return m_job;
}

QString RecordDialog::recordingXml(Mlt::Producer* producer, const QString& target)
{
    if (!producer || !producer->is_valid())
        return QString();
    QDomDocument document;
    if (!document.setContent(Mlt::Controller::singleton()->XML(producer)))
        return QString();
    const QDomNodeList profiles = document.documentElement().elementsByTagName(
        QStringLiteral("profile"));
    if (profiles.isEmpty())
        return QString();
    QDomElement consumer = document.createElement(QStringLiteral("consumer"));
    // Placed after the last profile element, so the consumer comes behind the video mode it works
    // with.
    document.documentElement().insertAfter(consumer, profiles.at(profiles.size() - 1));
    consumer.setAttribute(QStringLiteral("mlt_service"), QStringLiteral("avformat"));
    consumer.setAttribute(QStringLiteral("target"), target);
    QScopedPointer<Mlt::Properties> preset(wavPreset());
    // Set after the preset file has been merged, so a real_time value in that file cannot win. A
    // negative value tells MLT not to drop frames.
    preset->set("real_time", -1);
    for (int i = 0; i < preset->count(); ++i) {
        const QString name = QString::fromUtf8(preset->get_name(i));
        // The preset says how to write, never what or where.
        if (name.isEmpty() || name == QLatin1String("mlt_service")
            || name == QLatin1String("target"))
            continue;
        consumer.setAttribute(name, QString::fromUtf8(preset->get(i)));
    }
    consumer.removeAttribute(QStringLiteral("fastfirstpass"));
    return document.toString(2);
}

bool RecordDialog::createAudioProducer()
{
    // The old producer goes before the old profile, because it still points to that profile.
    m_producer.reset();
    m_profile.reset(new Mlt::Profile(kProfile));
    if (!m_profile->is_valid())
        return false;
    // Falls back to the visible text when the current entry carries no device name as data.
    const QString device = m_audioInputComboBox->currentData().isValid()
                               ? m_audioInputComboBox->currentData().toString()
                               : m_audioInputComboBox->currentText();
    const QByteArray resource = audioResource(device).toUtf8();
    LOG_DEBUG() << resource;
    // A device that has just been released may refuse for a moment.
    for (int attempt = 0; attempt < 11; ++attempt) {
        m_producer.reset(new Mlt::Producer(*m_profile, resource.constData()));
        if (m_producer->is_valid())
            return true;
    }
    return false;
}

void RecordDialog::showError(const QString& text)
{
    // An empty text clears the message and hides the label.
    m_errorLabel->setText(text);
    m_errorLabel->setVisible(!text.isEmpty());
}

void RecordDialog::on_startRecordButton_clicked()
{
    const QStringList music = QStandardPaths::standardLocations(QStandardPaths::MusicLocation);
    const QString proposal =
        music.isEmpty() ? QString() : music.first() + QStringLiteral("/untitled.wav");
    const QString path = DialogService::instance().getSaveFileName(this, tr("Save File"), proposal,
                                                                    tr("WAV (*.wav)"));
    // Cancelling the file dialog leaves everything as it was, including an error message already
    // shown.
    if (path.isEmpty())
        return;
    showError(QString());
    QString xml;
    if (createAudioProducer())
        xml = recordingXml(m_producer.data(), path);
    // The renderer opens the device itself, and many inputs take one
    // reader only.
    m_producer.reset();
    if (xml.isEmpty()) {
        showError(tr("The audio device could not be opened."));
        return;
    }
    if (m_job) {
        // A job left from an earlier start is dropped before m_job is overwritten, as the dialog
        // is responsible for deleting it.
        disconnect(m_job, nullptr, this, nullptr);
        m_job->deleteLater();
    }
    m_job = new EncodeJob(path, xml);
    // Remembered for onFinished(), which checks this path once the job has ended.
    m_target = path;

    m_maskLabel->setGeometry(rect());
    m_maskLabel->raise();
    m_maskLabel->show();
    m_countdown = 3;
    m_maskLabel->setText(QString::number(m_countdown));
    m_time = QTime(0, 0, 0, 0);
    m_durationLabel->setText(m_time.toString(QLatin1String(kClockFormat)));
    m_countdownTimer->start(1000);
}

void RecordDialog::on_stopRecordButton_clicked()
{
    if (m_countdownTimer->isActive()) {
        // Stopped before it began: nothing is recorded.
        m_countdownTimer->stop();
        m_maskLabel->hide();
        if (m_job) {
            m_job->deleteLater();
            m_job = nullptr;
        }
        return;
    }
    // Only asks the job to end. m_job stays set and the start button disabled until the finished
    // signal reaches onFinished().
    if (m_job)
        m_job->stop();
    if (m_durationTimer->isActive())
        m_durationTimer->stop();
}

void RecordDialog::countdown_callback()
{
    // Zero is displayed for a full second too: from 3 the ticks show 2, 1 and 0, and the fourth
    // tick starts the recording, about four seconds after the countdown began.
    if (m_countdown <= 0) {
        m_countdownTimer->stop();
        m_maskLabel->hide();
        startRecord();
    } else {
        --m_countdown;
        m_maskLabel->setText(QString::number(m_countdown));
    }
}

void RecordDialog::startRecord()
{
    if (!m_job)
        return;
    // Connected before start(), so that even a job that ends at once is noticed. The time is also
    // taken before the start, because onFinished() compares the file's date with it.
    connect(m_job, &AbstractJob::finished, this, &RecordDialog::onFinished);
    m_startedAt = QDateTime::currentDateTime();
    m_job->start();
    m_durationTimer->start(10);
    m_startRecordButton->setEnabled(false);
    m_audioInputComboBox->setEnabled(false);
}

void RecordDialog::updateDuration_callback()
{
    // The text is taken before the step is added, so the first tick still shows 00:00:00:000.
    const QString text = m_time.toString(QLatin1String(kClockFormat));
    m_time = m_time.addMSecs(10);
    m_durationLabel->setText(text);
}

void RecordDialog::onFinished(AbstractJob* job, bool)
{
    if (m_durationTimer->isActive())
        m_durationTimer->stop();
    if (job == m_job)
        m_job = nullptr;
    // Never deleted inside its own notification.
    job->deleteLater();
    m_audioInputComboBox->setEnabled(true);
    m_startRecordButton->setEnabled(true);
    // Stopping is the usual end of a recording, and the job counts it as
    // not done; the file tells whether sound was recorded.
    const QFileInfo file(m_target);
    // All three tests must hold: the file exists, is larger than a bare header, and is no more
    // than 100 ms older than the start. A 44-byte file counts as empty. With a start at
    // 12:00:00.050, a file dated 12:00:00.000 passes, while one left from the day before does not.
    if (file.isFile() && file.size() > kWavHeaderSize && file.lastModified() >= m_startedAt.addMSecs(-100)) {
        m_recordedFile = m_target;
        emit recorded(m_target);
    } else {
        showError(tr("Nothing was recorded."));
    }
}
