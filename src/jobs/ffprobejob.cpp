#include "ffprobejob.h"

#include "jobhost.h"
#include "jobprograms.h"

#include <logger.h>

FfprobeJob::FfprobeJob(const QString& name, const QStringList& arguments)
    : AbstractJob(name)
    , m_arguments(arguments)
{
}

QStringList FfprobeJob::argumentList() const
{
    return m_arguments;
}

void FfprobeJob::start()
{
    const QString ffprobe = JobPrograms::ffprobe();
    if (ffprobe.isEmpty()) {
        failToStart(tr("The program ffprobe was not found."));
    } else {
        LOG_DEBUG() << ffprobe << m_arguments;
        QProcess::start(ffprobe, m_arguments, QIODevice::ReadWrite);
        setReadChannel(QProcess::StandardOutput);
    }
    AbstractJob::start();
}

void FfprobeJob::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    AbstractJob::onFinished(exitCode, exitStatus);
    if (exitCode == 0 && exitStatus == QProcess::NormalExit) {
        // The ini format escapes the colons of values as "\:".
        QString text = log();
        text.replace(QLatin1String("\\:"), QLatin1String(":"));
        JobHost::instance().showText(tr("More Information"), text);
    }
    deleteLater();
}
