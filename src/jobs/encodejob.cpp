/*
 * Adds to a render the check that its output file was really written, and two actions for opening
 * the result. start() notes the state of the target before the renderer can touch it, and
 * failureReason() compares the file with that state after the run. Both take the path from the
 * object name.
 */
#include "encodejob.h"

#include "jobhost.h"

#include <QAction>
#include <QFileInfo>
#include <QUrl>

EncodeJob::EncodeJob(const QString& name, const QString& xml)
    : MeltJob(name, xml)
{
    QAction* action = new QAction(tr("Open"), this);
    action->setToolTip(tr("Open the output file in the Orvanta player"));
    connect(action, &QAction::triggered, this, &EncodeJob::onOpenTiggered);
    m_successActions.append(action);

    action = new QAction(tr("Show In Folder"), this);
    action->setToolTip(tr("Show In Folder"));
    connect(action, &QAction::triggered, this, &EncodeJob::onShowFolderTriggered);
    m_successActions.append(action);
}

void EncodeJob::start()
{
    // An earlier export to the same name must not pass for this one.
    const QFileInfo target(objectName());
    m_targetExisted = target.exists();
    m_targetSize = m_targetExisted ? target.size() : 0;
    m_targetModified = m_targetExisted ? target.lastModified() : QDateTime();
    MeltJob::start();
}

QString EncodeJob::failureReason() const
{
    // The renderer's own reason comes first, as it says more than a missing or empty file does.
    const QString reason = MeltJob::failureReason();
    if (!reason.isEmpty())
        return reason;
    // A name with a frame-number pattern (image sequences) names no single
    // file to look at.
    if (objectName().contains(QLatin1Char('%')))
        return QString();
    const QFileInfo target(objectName());
    if (!target.exists())
        return tr("The renderer wrote no output file.");
    if (target.size() == 0)
        return tr("The renderer wrote an empty output file.");
    // Both must match: a 5000-byte file replaced by another of 5000 bytes still passes when its
    // modification time has changed.
    if (m_targetExisted && target.size() == m_targetSize
        && target.lastModified() == m_targetModified)
        return tr("The renderer did not write the output file.");
    return QString();
}

void EncodeJob::onOpenTiggered()
{
    JobHost::instance().openFile(objectName());
}

void EncodeJob::onShowFolderTriggered()
{
    // Opens the directory part only, so /a/b.mp4 opens /a.
    JobHost::instance().openUrl(QUrl::fromLocalFile(QFileInfo(objectName()).path()));
}
