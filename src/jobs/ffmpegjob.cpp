/*
 * Runs ffmpeg under nice and turns its error output into a log and a percentage. onReadyRead()
 * stores the duration text, then hands a line with a frame rate to countFrames(), which makes the
 * total from both; later "frame=" lines are measured against that total. The duration therefore
 * has to be read before the rate.
 */
#include "ffmpegjob.h"

#include "jobhost.h"
#include "jobprograms.h"

#include <logger.h>
#include <util.h>

#include <MltProfile.h>
#include <MltProperties.h>

#include <QAction>
#include <QRegularExpression>

#include <cmath>

FfmpegJob::FfmpegJob(const QString& name, const QStringList& arguments)
    : AbstractJob(name)
    , m_arguments(arguments)
{
    setLabel(tr("Check %1").arg(Util::baseName(name)));
    QAction* action = new QAction(tr("Open"), this);
    connect(action, &QAction::triggered, this, &FfmpegJob::onOpenTriggered);
    m_successActions.append(action);
}

QStringList FfmpegJob::argumentList() const
{
    return m_arguments;
}

QString FfmpegJob::durationText() const
{
    return m_duration;
}

int FfmpegJob::totalFrames() const
{
    return m_totalFrames;
}

void FfmpegJob::start()
{
    const QString ffmpeg = JobPrograms::ffmpeg();
    // QProcess launches nice, not ffmpeg itself, so a missing ffmpeg would not show up as a failed
    // start.
    if (ffmpeg.isEmpty()) {
        failToStart(tr("The program ffmpeg was not found."));
    } else {
        LOG_DEBUG() << ffmpeg << m_arguments;
        QProcess::start(JobPrograms::nice(), QStringList{ffmpeg} + m_arguments,
                        QIODevice::ReadWrite);
        // Opening the process resets the read channel, so choose it after.
        setReadChannel(QProcess::StandardError);
    }
    AbstractJob::start();
}

void FfmpegJob::onReadyRead()
{
    const QStringList lines = readLines();
    for (const QString& line : lines) {
        const int duration = line.indexOf(QLatin1String("Duration:"));
        if (duration >= 0) {
            // Skips the nine characters of "Duration:"; the text up to the comma is kept, leading
            // space included.
            const QString rest = line.mid(duration + 9);
            const int comma = rest.indexOf(QLatin1Char(','));
            m_duration = comma < 0 ? rest : rest.left(comma);
            emit progressUpdated(modelIndex(), 0);
            appendToLog(line + QLatin1Char('\n'));
        } else if (m_totalFrames == 0 && line.contains(QLatin1String(" fps"))) {
            countFrames(line);
            appendToLog(line + QLatin1Char('\n'));
        } else if (line.startsWith(QLatin1String("frame=")) && m_totalFrames > 0) {
            QString frame = line.mid(6);
            const int fps = frame.indexOf(QLatin1String(" fps"));
            if (fps >= 0)
                frame = frame.left(fps);
            const int current = frame.trimmed().toInt();
            const double percent = current * 100.0 / m_totalFrames;
            // Rounds to the nearest percent: frame 125 of 1000 is 12.5 and is reported as 13.
            emit progressUpdated(modelIndex(), uint(std::floor(percent + 0.5)));
        } else if (!line.trimmed().isEmpty()) {
            appendToLog(line + QLatin1Char('\n'));
        }
    }
}

void FfmpegJob::countFrames(const QString& line)
{
    static const QRegularExpression rate(QStringLiteral("(\\d+|\\d+.\\d+) fps"));
    // 25 fps is assumed when the line has no readable number before " fps".
    int numerator = 25;
    int denominator = 1;
    const QRegularExpressionMatch match = rate.match(line);
    if (match.hasMatch()) {
        // Thousandths keep fractional rates in whole numbers: 29.97 becomes 29970/1000.
        numerator = int(std::floor(match.captured(1).toFloat() * 1000 + 0.5));
        denominator = 1000;
    }
    Mlt::Profile profile;
    profile.set_frame_rate(numerator, denominator);
    Mlt::Properties properties;
    // MLT takes the frame rate for the conversion from this property. The pointer is only lent,
    // and properties, declared last, is destroyed before profile.
    properties.set("_profile", profile.get_profile(), 0);
    m_totalFrames = properties.time_to_frames(m_duration.toLatin1().constData());
}

void FfmpegJob::onOpenTriggered()
{
    JobHost::instance().showText(tr("FFmpeg Log"), log());
}
