#ifndef MELTJOB_H
#define MELTJOB_H

#include "abstractjob.h"

#include <QTemporaryFile>

// Renders an MLT XML document with MLT's command-line renderer in a child
// process: "/usr/bin/nice <renderer> -progress2 -abort <document>". The
// document is a temporary file that lives as long as the job. Progress
// comes from the "percentage:" lines the renderer writes to standard error.
// The document goes where ScratchFolder finds room: the system's temporary
// folder when it is usable, never the file system's root.
class MeltJob : public AbstractJob
{
    Q_OBJECT

public:
    MeltJob(const QString& name, const QString& xml);

    // The temporary document the renderer reads.
    QString xmlPath() const;

public slots:
    void start() override;

protected slots:
    void onReadyRead() override;

protected:
    // The renderer's own report that it could not load the document or one
    // of its media files; it still exits with 0 then.
    QString failureReason() const override;

private:
    QTemporaryFile m_xmlFile;
    bool m_xmlWritten = false;
    // Why the document could not be written, for the job's log.
    QString m_xmlError;
    QString m_loadFailure;
};

#endif // MELTJOB_H
