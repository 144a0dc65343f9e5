#ifndef MELTTHREAD_H
#define MELTTHREAD_H

#include "meltmain.h"

#include <QString>
#include <QThread>

#include <atomic>

// The worker thread of an in-process render: runs the renderer on one
// document and reports to the callback with the data pointer it was given.
class MeltThread : public QThread
{
    Q_OBJECT

public:
    MeltThread(const QString& fileName, MeltCallback callback, void* data);

    // What the renderer returned (0: rendered); -1 before it has returned.
    int result() const { return m_result; }

protected:
    void run() override;

private:
    QString m_fileName;
    MeltCallback m_callback;
    void* m_data;
    std::atomic<int> m_result{-1};
};

#endif // MELTTHREAD_H
