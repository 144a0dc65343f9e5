#ifndef FFPROBEJOB_H
#define FFPROBEJOB_H

#include "abstractjob.h"

// Reads the media information of a file with ffprobe ("<ffprobe>
// <arguments>", at normal priority, as someone waits for it) and shows it.
// Its maker starts it at once and never queues it; the job deletes itself
// once it has ended, whatever the outcome.
class FfprobeJob : public AbstractJob
{
    Q_OBJECT

public:
    FfprobeJob(const QString& name, const QStringList& arguments);

    QStringList argumentList() const;

public slots:
    void start() override;

protected slots:
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus) override;

private:
    const QStringList m_arguments;
};

#endif // FFPROBEJOB_H
