#ifndef DATABASEJOB_H
#define DATABASEJOB_H

#include <QByteArray>
#include <QString>
#include <QWaitCondition>

// One request to the thumbnail cache. The caller builds it on its own stack
// and blocks until the worker thread has completed it, so the worker may read
// and write it only between taking it from the queue and marking it
// completed.
struct DatabaseJob
{
    enum Kind {
        StoreJob = 0,
        FetchJob = 1
    };

    Kind kind = StoreJob;
    // Store job: the image's bytes to store, encoded by the caller. Fetch job:
    // the stored bytes, empty when there are none; the caller decodes them.
    QByteArray bytes;
    // Opaque text, compared exactly; it is only ever bound as a parameter.
    QString key;
    // Store job: whether the image was stored. A fetch job leaves it false.
    bool result = false;
    // Guarded by the database's mutex.
    bool completed = false;
    // Wakes this job's caller alone: waking every waiting caller on each
    // completion made them fight the worker for the mutex, which cost more
    // than the job itself when several threads store at once.
    QWaitCondition completedCondition;
};

#endif // DATABASEJOB_H
