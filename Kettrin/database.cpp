#include "database.h"

#include "databasejob.h"
#include "logger.h"
#include "util.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <cstring>

namespace {

// Guards the instance pointer: callers on several threads may ask for the
// cache at once, and shutdown() must not race with a new instance opening
// the same file.
QBasicMutex s_instanceMutex;
Database* s_instance = nullptr;

// Every instance has a connection of its own, so a new instance made after
// shutdown() never meets a connection of the old one.
QAtomicInt s_connectionCounter;

const int kCommitDelayMs = 5000;
const int kIdleWaitMs = 1000;
// The aging statement below keeps exactly this many rows.
const int kMaxThumbnails = 10000;

// A null QString would be bound as SQL NULL, which the key column refuses
// and no comparison matches; as text it is the empty key, as Qt compares it.
QVariant keyValue(const QString& key)
{
    return key.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(key);
}

// PNG took milliseconds a thumbnail to encode, longer than storing it,
// while the timeline waits for its pictures. New rows hold a picture
// without an alpha channel (a video frame) as JPEG at quality 90: a
// fraction of a millisecond to make and to read, a third of the bytes, and
// as sharp as the frame on a track. A picture with an alpha channel keeps
// every pixel exactly, as its own pixels behind a small header (a copy to
// make and to read): a waveform's levels are values kept in the pixels, and
// transparency must stay. Rows written as PNG by earlier versions still
// read.
const int kJpegQuality = 90;

// The exact form's header: the mark, the byte order of the pixels, then width, height,
// QImage::Format and bytes per line as little-endian 32-bit numbers.
const char kRawMark[] = "OvRawImg";
const int kRawMarkSize = 8;
const int kRawHeaderSize = kRawMarkSize + 4 + 4 * 4;
// Far beyond a thumbnail: a header claiming more is damaged.
const int kRawMaxSide = 16384;
const char kHostByteOrder = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 'L' : 'B';

void appendNumber(QByteArray& bytes, quint32 value)
{
    const char le[4] = {char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff),
                        char((value >> 24) & 0xff)};
    bytes.append(le, 4);
}

quint32 numberAt(const QByteArray& bytes, int offset)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + offset);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

} // namespace

QByteArray Database::encodeImage(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    if (!image.hasAlphaChannel() && image.colorCount() == 0) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (image.save(&buffer, "JPEG", kJpegQuality))
            return bytes;
        // No JPEG writer: kept exactly instead.
    }
    // Pixels that index a colour table would need the table too.
    if (image.colorCount() > 0 || image.format() == QImage::Format_Mono
        || image.format() == QImage::Format_MonoLSB || image.format() == QImage::Format_Indexed8)
        return encodeImage(image.convertToFormat(QImage::Format_ARGB32));
    const int lineBytes = image.bytesPerLine();
    const qsizetype pixelBytes = qsizetype(lineBytes) * image.height();
    QByteArray bytes;
    bytes.reserve(int(kRawHeaderSize + pixelBytes));
    bytes.append(kRawMark, kRawMarkSize);
    const char order[4] = {kHostByteOrder, 0, 0, 0};
    bytes.append(order, 4);
    appendNumber(bytes, quint32(image.width()));
    appendNumber(bytes, quint32(image.height()));
    appendNumber(bytes, quint32(image.format()));
    appendNumber(bytes, quint32(lineBytes));
    bytes.append(reinterpret_cast<const char*>(image.constBits()), int(pixelBytes));
    return bytes;
}

QImage Database::decodeImage(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    if (!bytes.startsWith(QByteArray::fromRawData(kRawMark, kRawMarkSize)))
        return QImage::fromData(bytes); // JPEG, or PNG of earlier versions
    if (bytes.size() < kRawHeaderSize || bytes.at(kRawMarkSize) != kHostByteOrder)
        return QImage();
    const quint32 width = numberAt(bytes, kRawMarkSize + 4);
    const quint32 height = numberAt(bytes, kRawMarkSize + 8);
    const quint32 format = numberAt(bytes, kRawMarkSize + 12);
    const quint32 lineBytes = numberAt(bytes, kRawMarkSize + 16);
    if (width == 0 || height == 0 || width > kRawMaxSide || height > kRawMaxSide
        || format <= QImage::Format_Indexed8 || format >= QImage::NImageFormats
        || lineBytes % 4 != 0 || lineBytes > 16 * width + 4
        || qsizetype(lineBytes) * height != bytes.size() - kRawHeaderSize)
        return QImage();
    QImage image(int(width), int(height), static_cast<QImage::Format>(format));
    if (image.isNull() || quint32(image.bytesPerLine()) != lineBytes)
        return QImage();
    std::memcpy(image.bits(), bytes.constData() + kRawHeaderSize, size_t(lineBytes) * height);
    return image;
}

Database::Database(QWidget* parent)
    : QThread(parent)
    , m_connectionName(QStringLiteral("orvanta-thumbnails-%1").arg(s_connectionCounter.fetchAndAddRelaxed(1)))
{
}

Database::~Database()
{
    // Destroying a running QThread aborts the process, and the open
    // transaction would be lost: stop the worker even when shutdown() was
    // skipped.
    shutdown();
    // Nothing serves the queue any more (also when the thread never ran).
    completeUnservedJobs();
    // Callers woken by the worker may still be on their way out of the wait;
    // the mutex and the conditions must outlive them.
    QMutexLocker locker(&m_mutex);
    while (m_submitters > 0)
        m_submittersLeftCondition.wait(&m_mutex);
}

Database* Database::singleton(QWidget* parent)
{
    QMutexLocker locker(&s_instanceMutex);
    if (!s_instance) {
        s_instance = new Database(parent);
        s_instance->start(QThread::InheritPriority);
    }
    return s_instance;
}

QImage Database::getThumbnail(const QString& key)
{
    return decodeImage(getThumbnailBytes(key));
}

QByteArray Database::getThumbnailBytes(const QString& key)
{
    DatabaseJob job;
    job.kind = DatabaseJob::FetchJob;
    job.key = key;
    submitAndWaitForJob(&job);
    return job.bytes;
}

bool Database::putThumbnail(const QString& key, const QImage& image)
{
    // Spares a caller the encoding once nothing would store the bytes.
    {
        QMutexLocker locker(&m_mutex);
        if (!m_accepting)
            return false;
    }
    return putThumbnailBytes(key, encodeImage(image));
}

bool Database::putThumbnailBytes(const QString& key, const QByteArray& bytes)
{
    DatabaseJob job;
    job.kind = DatabaseJob::StoreJob;
    job.bytes = bytes;
    job.key = key;
    submitAndWaitForJob(&job);
    return job.result;
}

void Database::shutdown()
{
    // Held until the worker has committed and closed the file, so that a
    // singleton() call meanwhile waits and then opens the file afresh.
    QMutexLocker locker(&s_instanceMutex);
    stop();
    if (s_instance == this)
        s_instance = nullptr;
}

void Database::stop()
{
    {
        QMutexLocker locker(&m_mutex);
        requestInterruption();
        // Wake the idle worker at once instead of letting it sleep out its
        // wait.
        m_newJobCondition.wakeAll();
    }
    wait();
}

void Database::submitAndWaitForJob(DatabaseJob* job)
{
    job->completed = false;
    QMutexLocker locker(&m_mutex);
    if (!m_accepting) {
        job->bytes.clear();
        job->result = false;
        job->completed = true;
        return;
    }
    ++m_submitters;
    m_jobs.enqueue(job);
    // The worker waits only when the queue is empty.
    if (m_jobs.size() == 1)
        m_newJobCondition.wakeAll();
    while (!job->completed)
        job->completedCondition.wait(&m_mutex);
    if (--m_submitters == 0)
        m_submittersLeftCondition.wakeAll();
}

void Database::run()
{
    const QString folder = Util::applicationUserDataPath();
    QDir dir(folder);
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));

    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_connection.setDatabaseName(dir.filePath(QStringLiteral("db.sqlite3")));
    // Carry on when the file cannot be opened: every statement then fails
    // and is logged, fetches give null images and stores give false.
    if (!m_connection.open())
        LOG_ERROR() << "Failed to open the thumbnail database" << m_connection.lastError();

    m_commitTimer = new QTimer;
    m_commitTimer->setSingleShot(true);
    m_commitTimer->setInterval(kCommitDelayMs);
    // This object lives on the thread that made it; the commit must run on
    // the worker thread, which owns the connection.
    connect(m_commitTimer, &QTimer::timeout, this, &Database::commitTransaction,
            Qt::DirectConnection);

    checkSchema();
    prepareQueries();

    forever {
        DatabaseJob* job = nullptr;
        {
            QMutexLocker locker(&m_mutex);
            if (m_jobs.isEmpty()) {
                if (!isInterruptionRequested())
                    m_newJobCondition.wait(&m_mutex, kIdleWaitMs);
            } else {
                job = m_jobs.dequeue();
            }
        }

        // The commit timer expires here.
        QCoreApplication::processEvents();

        if (job) {
            doJob(job);
            QMutexLocker locker(&m_mutex);
            job->completed = true;
            job->completedCondition.wakeOne();
        }

        if (isInterruptionRequested())
            break;
    }

    completeUnservedJobs();

    if (m_commitTimer->isActive())
        commitTransaction();
    delete m_commitTimer;
    m_commitTimer = nullptr;

    m_fetchQuery = QSqlQuery();
    m_deleteQuery = QSqlQuery();
    m_insertQuery = QSqlQuery();
    m_countQuery = QSqlQuery();
    m_connection.close();
    m_connection = QSqlDatabase();
    // The connection belongs to this thread: remove it here, once no handle
    // of it is left.
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::completeUnservedJobs()
{
    QMutexLocker locker(&m_mutex);
    m_accepting = false;
    while (!m_jobs.isEmpty()) {
        DatabaseJob* job = m_jobs.dequeue();
        job->bytes.clear();
        job->result = false;
        job->completed = true;
        job->completedCondition.wakeOne();
    }
}

void Database::checkSchema()
{
    int version = 0;
    QSqlQuery query(m_connection);
    if (query.exec(QStringLiteral("CREATE TABLE version (version INTEGER);"))) {
        if (!query.exec(QStringLiteral("INSERT INTO version VALUES (0);")))
            LOG_ERROR() << "Failed to create version table.";
    } else if (query.exec(QStringLiteral("SELECT version FROM version"))) {
        if (query.next())
            version = query.value(0).toInt();
    } else {
        LOG_ERROR() << "Failed to get version.";
    }
    query.finish();

    // A later version belongs to a newer program: use it as it is.
    if (version <= 0 && upgradeVersion1())
        version = 1;
    LOG_DEBUG() << "Database version is" << version;
}

bool Database::upgradeVersion1()
{
    QSqlQuery query(m_connection);
    if (!query.exec(QStringLiteral("CREATE TABLE thumbnails (hash TEXT PRIMARY KEY NOT NULL, "
                                   "accessed DATETIME NOT NULL, image BLOB);"))) {
        LOG_ERROR() << "Failed to create thumbnails table.";
        return false;
    }
    const bool success = query.exec(QStringLiteral("UPDATE version SET version = 1;"));
    if (!success)
        LOG_ERROR() << query.lastError();
    return success;
}

void Database::prepareQueries()
{
    // When a table is missing (a later version's file) the queries stay
    // unprepared; each job then fails and reports it, as a statement made
    // for it would.
    m_fetchQuery = QSqlQuery(m_connection);
    m_fetchQuery.prepare(QStringLiteral("SELECT image FROM thumbnails WHERE hash = :hash;"));
    m_deleteQuery = QSqlQuery(m_connection);
    m_deleteQuery.prepare(QStringLiteral("DELETE FROM thumbnails WHERE hash = :hash;"));
    m_insertQuery = QSqlQuery(m_connection);
    m_insertQuery.prepare(QStringLiteral("INSERT INTO thumbnails VALUES (:hash, datetime('now'), :image);"));
    m_countQuery = QSqlQuery(m_connection);
    m_countQuery.prepare(QStringLiteral("SELECT COUNT(*) FROM thumbnails;"));
}

void Database::doJob(DatabaseJob* job)
{
    if (!m_commitTimer->isActive())
        m_connection.transaction();
    m_commitTimer->start();

    switch (job->kind) {
    case DatabaseJob::FetchJob: {
        m_fetchQuery.bindValue(QStringLiteral(":hash"), keyValue(job->key));
        if (m_fetchQuery.exec() && m_fetchQuery.next()) {
            job->bytes = m_fetchQuery.value(0).toByteArray();
            // Written later with the others; a later fetch of the same row
            // only moves its time on.
            m_accessTimes.insert(keyValue(job->key).toString(), QDateTime::currentSecsSinceEpoch());
        }
        m_fetchQuery.finish();
        break;
    }
    case DatabaseJob::StoreJob: {
        // In the order they happened: a fetch before this store must not
        // overwrite the time the store gives its row.
        writeAccessTimes();

        m_deleteQuery.bindValue(QStringLiteral(":hash"), keyValue(job->key));
        const int deleted = m_deleteQuery.exec() ? qMax(0, m_deleteQuery.numRowsAffected()) : 0;

        m_insertQuery.bindValue(QStringLiteral(":hash"), keyValue(job->key));
        m_insertQuery.bindValue(QStringLiteral(":image"), job->bytes);
        job->result = m_insertQuery.exec();
        if (!job->result)
            LOG_ERROR() << m_insertQuery.lastError();
        if (m_rowCount >= 0)
            m_rowCount += (job->result ? 1 : 0) - deleted;
        break;
    }
    }

    deleteOldThumbnails();
}

void Database::deleteOldThumbnails()
{
    // The aging delete sorts every row by its access time, which has no
    // index, so it reads every row with its image: milliseconds per job in a
    // full cache. Skip the delete while nothing is over the limit. Counting
    // walks the key index, which in a full cache took longer than storing a
    // picture: the count is taken once a transaction (another program may
    // have written the file between two) and kept up to date with each
    // store. When even the count fails, the delete runs and reports the
    // failure.
    if (m_rowCount < 0) {
        if (m_countQuery.exec() && m_countQuery.next())
            m_rowCount = m_countQuery.value(0).toInt();
        m_countQuery.finish();
    }
    if (m_rowCount >= 0 && m_rowCount <= kMaxThumbnails)
        return;
    m_rowCount = -1;
    // The oldest rows are chosen by the access times, the unwritten ones
    // too.
    writeAccessTimes();
    QSqlQuery query(m_connection);
    if (!query.exec(QStringLiteral("DELETE FROM thumbnails WHERE hash IN (SELECT hash FROM thumbnails "
                                   "ORDER BY accessed DESC LIMIT -1 OFFSET 10000);")))
        LOG_ERROR() << query.lastError();
}

void Database::writeAccessTimes()
{
    if (m_accessTimes.isEmpty())
        return;
    QSqlQuery query(m_connection);
    // datetime() of the moment of the fetch is the text datetime('now')
    // gave it then.
    query.prepare(QStringLiteral(
        "UPDATE thumbnails SET accessed = datetime(:time, 'unixepoch') WHERE hash = :hash;"));
    for (auto it = m_accessTimes.cbegin(); it != m_accessTimes.cend(); ++it) {
        query.bindValue(QStringLiteral(":time"), it.value());
        query.bindValue(QStringLiteral(":hash"), it.key());
        if (!query.exec())
            LOG_ERROR() << query.lastError();
    }
    // A failed update is not tried again: the row ages as if it had not been
    // fetched, which costs at most a thumbnail made anew.
    m_accessTimes.clear();
}

void Database::commitTransaction()
{
    writeAccessTimes();
    // Counted again in the next transaction.
    m_rowCount = -1;
    // A failed commit leaves the transaction open; the next burst of jobs
    // joins it and its commit tries again.
    if (!m_connection.commit())
        LOG_ERROR() << "Failed to commit the thumbnail database" << m_connection.lastError();
}
