#include "meltjob.h"

#include "jobprograms.h"
#include "scratchfolder.h"

#include <logger.h>

#include <QDir>

namespace {

const QLatin1String ProgressKey("percentage:");
// Printed by MLT for a document ("Failed to load") and for a media file
// inside it ("failed to load producer").
const QLatin1String LoadFailure("failed to load");

} // namespace

MeltJob::MeltJob(const QString& name, const QString& xml)
    : AbstractJob(name)
{
    if (ScratchFolder::open(m_xmlFile, QStringLiteral("Orvanta-XXXXXX.ovp"), &m_xmlError)) {
        const QByteArray bytes = xml.toUtf8();
        m_xmlWritten = m_xmlFile.write(bytes) == bytes.size() && m_xmlFile.flush();
        if (!m_xmlWritten)
            m_xmlError = QStringLiteral("%1: %2").arg(
                QDir::toNativeSeparators(m_xmlFile.fileName()), m_xmlFile.errorString());
        m_xmlFile.close();
    }
    if (!m_xmlWritten)
        LOG_ERROR() << "cannot write the job's document:" << m_xmlError;
}

QString MeltJob::xmlPath() const
{
    return m_xmlFile.fileName();
}

void MeltJob::start()
{
    m_loadFailure.clear();
    const QString renderer = JobPrograms::renderer();
    if (!m_xmlWritten) {
        failToStart(tr("The document to render could not be written (%1).").arg(m_xmlError));
    } else if (renderer.isEmpty()) {
        failToStart(tr("The renderer program was not found."));
    } else {
        setProcessEnvironment(JobPrograms::rendererEnvironment());
        const QStringList arguments{QStringLiteral("-progress2"), QStringLiteral("-abort"),
                                    m_xmlFile.fileName()};
        LOG_DEBUG() << renderer << arguments;
        QProcess::start(JobPrograms::nice(), QStringList{renderer} + arguments,
                        QIODevice::ReadWrite);
        // Opening the process resets the read channel, so choose it after.
        setReadChannel(QProcess::StandardError);
    }
    AbstractJob::start();
}

void MeltJob::onReadyRead()
{
    const QStringList lines = readLines();
    for (const QString& line : lines) {
        const int at = line.indexOf(ProgressKey);
        if (at >= 0) {
            // A text that is no number reports 0.
            const uint percent = line.mid(at + ProgressKey.size()).trimmed().toUInt();
            emit progressUpdated(modelIndex(), percent);
            continue;
        }
        if (m_loadFailure.isEmpty() && line.contains(LoadFailure, Qt::CaseInsensitive))
            m_loadFailure = line.trimmed();
        appendToLog(line + QLatin1Char('\n'));
    }
}

QString MeltJob::failureReason() const
{
    return m_loadFailure;
}
