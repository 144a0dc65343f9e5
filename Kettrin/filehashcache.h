#ifndef FILEHASHCACHE_H
#define FILEHASHCACHE_H

#include "kettrin_global.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>

// The identities of media files (Util::getFileHash), each file read once
// for as long as it keeps its size and modification time, whatever number
// of clips ask for it.
//
// A project holds many clips of few files, and reading a file for its hash
// takes long next to everything else that opening a project does on the
// GUI thread. So the GUI thread only asks (request()) and is told when the
// hash is there (hashReady()); the files are read on the cache's own
// threads. Workers that need a hash before they can go on (the waveform
// and thumbnail caches are keyed by it) take it with hash(), which reads
// the file on their own thread or waits for the read already under way.
//
// The object lives on the thread of the application object, where
// hashReady() is emitted.
class KETTRIN_EXPORT FileHashCache : public QObject
{
    Q_OBJECT

public:
    static FileHashCache& singleton();
    // Drops what is queued and waits for the reads under way.
    ~FileHashCache() override;

    // The hash of the file as it is now, once hashReady() has announced
    // it; a null string before, and for a file that cannot be read. Looks
    // at the file's size and time only. Any thread.
    QString announced(const QString& path);
    // Queues the read of the file unless its hash is known or on its way;
    // hashReady() follows when it could be read. Nothing for what is no
    // regular file. Any thread.
    void request(const QString& path);
    // announced() when the hash has been announced, else request() and a
    // null string, with one look at the file.
    QString announcedOrRequest(const QString& path);
    // The hash of the file as it is now: read on the calling thread unless
    // known or under way, when it is waited for. A null string when the
    // file cannot be read. Any thread; meant for workers.
    QString hash(const QString& path);

    // How many times a file was read for its hash since the start, for
    // tests and diagnostics.
    int readCount() const { return m_reads; }

signals:
    // A read gave the hash of path; emitted once per read, on the cache's
    // thread, after announced() has it.
    void hashReady(const QString& path, const QString& hash);

private:
    // What tells one content of a file from a later one without reading it.
    struct Stamp
    {
        qint64 size = -1;
        // Nanoseconds since the epoch.
        qint64 modified = 0;
        bool operator==(const Stamp& other) const
        {
            return size == other.size && modified == other.modified;
        }
        bool operator!=(const Stamp& other) const { return !(*this == other); }
    };
    struct Entry
    {
        enum State { Queued, Running, Done };
        Stamp stamp;
        State state = Queued;
        QString hash;
        bool announced = false;
    };

    FileHashCache();
    // False for anything but a regular file.
    static bool stampOf(const QString& path, Stamp* stamp);
    // Reads the file whose entry the caller has marked running, records
    // the result and queues its announcement.
    QString compute(const QString& path, const Stamp& stamp);
    void runQueued(const QString& path, const Stamp& stamp);
    void announce(const QString& path, const Stamp& stamp, const QString& hash);

    QMutex m_mutex;
    QWaitCondition m_computed;
    QHash<QString, Entry> m_entries;
    std::atomic<int> m_reads {0};
    // Last member: destroyed first, so no read outlives what it writes to.
    QThreadPool m_pool;

    Q_DISABLE_COPY(FileHashCache)
};

#endif // FILEHASHCACHE_H
