#ifndef MELTTASK_H
#define MELTTASK_H

#include "abstracttask.h"

#include <QTemporaryFile>

#include <atomic>

class MeltThread;

// Set by a stop of the running render task and taken back by the render at
// its next progress report, which then ends. One render runs at a time, so
// one flag serves every task.
extern std::atomic<int> stop_melt_thread;

// Renders an MLT XML document inside the program, on a MeltThread of its
// own. The document is written to a temporary file ("Orvanta-XXXXXX.ovp" in
// the scratch folder) that lives as long as the task.
//
// The task ends with finished(task, true) when the document rendered to its
// end, and with finished(task, false) when it could not be rendered or was
// stopped. Deleting the task waits for its thread; a render still running
// is asked to stop first.
class MeltTask : public AbstractTask
{
    Q_OBJECT

public:
    MeltTask(const QString& name, const QString& xml);
    ~MeltTask() override;

    // The temporary document; empty when it could not be made.
    QString xmlPath() const;
    // Whether the document was written whole.
    bool isWritten() const { return m_written; }

    // The renderer's callback (see melt_main); data is the task.
    static int meltCallback(int end, int renderDone, int percent, void* data);

public slots:
    void start() override;
    void stop() override;

private:
    QTemporaryFile m_xmlFile;
    bool m_written = false;
    MeltThread* m_thread = nullptr;
};

#endif // MELTTASK_H
