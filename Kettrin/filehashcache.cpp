#include "filehashcache.h"

#include "util.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QMutexLocker>
#include <QRunnable>

#include <sys/stat.h>

FileHashCache& FileHashCache::singleton()
{
    static FileHashCache cache;
    return cache;
}

FileHashCache::FileHashCache()
{
    // The first to ask may be a worker; the announcements belong to the
    // thread that shows them.
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
    // Reading is mostly waiting for the disk; two reads at a time keep
    // ahead of a timeline showing its clips without taking the machine.
    m_pool.setMaxThreadCount(2);
}

FileHashCache::~FileHashCache()
{
    m_pool.clear();
    m_pool.waitForDone();
}

bool FileHashCache::stampOf(const QString& path, Stamp* stamp)
{
    if (path.isEmpty())
        return false;
    // stat() itself: every clip shown asks, and QFileInfo's times go
    // through the time zone each time.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Only regular files: a pipe would block the read, a device never end.
    if (!S_ISREG(info.st_mode))
        return false;
    stamp->size = info.st_size;
    stamp->modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

QString FileHashCache::announced(const QString& path)
{
    Stamp stamp;
    if (!stampOf(path, &stamp))
        return QString();
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(path);
    if (it == m_entries.constEnd() || it->stamp != stamp || !it->announced)
        return QString();
    return it->hash;
}

void FileHashCache::request(const QString& path)
{
    announcedOrRequest(path);
}

QString FileHashCache::announcedOrRequest(const QString& path)
{
    Stamp stamp;
    if (!stampOf(path, &stamp))
        return QString();
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.constFind(path);
        // Known, queued or being read: its announcement came or will come.
        if (it != m_entries.constEnd() && it->stamp == stamp)
            return it->announced ? it->hash : QString();
        Entry entry;
        entry.stamp = stamp;
        m_entries.insert(path, entry);
    }
    m_pool.start(QRunnable::create([this, path, stamp] { runQueued(path, stamp); }));
    return QString();
}

QString FileHashCache::hash(const QString& path)
{
    Stamp stamp;
    if (!stampOf(path, &stamp))
        return QString();
    QMutexLocker lock(&m_mutex);
    for (bool waited = false;; waited = true) {
        auto it = m_entries.find(path);
        if (it == m_entries.end() || it->stamp != stamp) {
            // A read that failed leaves no entry; the caller that waited
            // for it is answered as the reader was.
            if (waited && it == m_entries.end())
                return QString();
            Entry entry;
            entry.stamp = stamp;
            entry.state = Entry::Running;
            m_entries.insert(path, entry);
            break;
        }
        if (it->state == Entry::Done)
            return it->hash;
        if (it->state == Entry::Queued) {
            // Taken from the queue: this caller cannot wait for its turn.
            it->state = Entry::Running;
            break;
        }
        m_computed.wait(&m_mutex);
    }
    lock.unlock();
    return compute(path, stamp);
}

void FileHashCache::runQueued(const QString& path, const Stamp& stamp)
{
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.find(path);
        // Taken by hash() meanwhile, or the file changed and a newer
        // request stands for it.
        if (it == m_entries.end() || it->stamp != stamp || it->state != Entry::Queued)
            return;
        it->state = Entry::Running;
    }
    compute(path, stamp);
}

QString FileHashCache::compute(const QString& path, const Stamp& stamp)
{
    const QString hash = Util::getFileHash(path);
    ++m_reads;
    bool recorded = false;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.find(path);
        if (it != m_entries.end() && it->stamp == stamp && it->state == Entry::Running) {
            // A file that could not be read is tried again when asked again.
            if (hash.isNull()) {
                m_entries.erase(it);
            } else {
                it->state = Entry::Done;
                it->hash = hash;
                recorded = true;
            }
        }
        m_computed.wakeAll();
    }
    // A read overtaken by a change of the file is not announced: the read
    // of the new content will be.
    if (recorded) {
        QMetaObject::invokeMethod(
            this, [this, path, stamp, hash] { announce(path, stamp, hash); }, Qt::QueuedConnection);
    }
    return hash;
}

void FileHashCache::announce(const QString& path, const Stamp& stamp, const QString& hash)
{
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.find(path);
        if (it != m_entries.end() && it->stamp == stamp && it->hash == hash)
            it->announced = true;
    }
    emit hashReady(path, hash);
}
