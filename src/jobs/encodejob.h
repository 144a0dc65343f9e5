#ifndef ENCODEJOB_H
#define ENCODEJOB_H

#include "meltjob.h"

#include <QDateTime>

// An export or recording: a render whose name is the output file's path.
// Once it has ended well, the jobs window offers to open the file in the
// player or to show its folder.
class EncodeJob : public MeltJob
{
    Q_OBJECT

public:
    EncodeJob(const QString& name, const QString& xml);

public slots:
    void start() override;

protected:
    // Beside the renderer's own failures: no output file, an empty one, or
    // one left as it was before the run.
    QString failureReason() const override;

private slots:
    void onOpenTiggered();
    void onShowFolderTriggered();

private:
    bool m_targetExisted = false;
    qint64 m_targetSize = 0;
    QDateTime m_targetModified;
};

#endif // ENCODEJOB_H
