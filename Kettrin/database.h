#ifndef DATABASE_H
#define DATABASE_H

#include "kettrin_global.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQueue>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QThread>
#include <QWaitCondition>

class QTimer;
class QWidget;
struct DatabaseJob;

// The persistent cache of small images (timeline thumbnails and waveform
// images) in "db.sqlite3" of the application data folder.
//
// One worker thread owns the SQL connection and serves the jobs one at a
// time, in the order they were handed in; every other thread blocks in
// getThumbnail() or putThumbnail() until its own job is done. The callers
// encode and decode the images' bytes on their own threads: the worker does only
// SQL, and callers on several threads encode side by side instead of
// queueing behind each other's images. Writes are batched in one transaction
// that is committed 5000 ms after the last job.
// The 10000 most recently used images are kept. A fetch does not write its
// row's new access time at once: the time is kept in memory and written
// before anything else is written, before the oldest rows are removed, and
// with the commit. So a fetch alone writes nothing, and the rows age as if
// every fetch had written its time.
class KETTRIN_EXPORT Database : public QThread
{
    Q_OBJECT

public:
    // Makes and starts the instance on the first call (and on the first call
    // after shutdown()). Safe to call from any thread.
    static Database* singleton(QWidget* parent = nullptr);
    ~Database() override;

    // Both block the caller until the worker has served the job. Once the
    // worker has stopped they return at once: a null image, or false.
    QImage getThumbnail(const QString& key);
    bool putThumbnail(const QString& key, const QImage& image);
    // The same with the bytes a row holds (encodeImage), for a caller that
    // serves the picture as the cache gives it back, or moves a row to
    // another key without encoding the picture again.
    QByteArray getThumbnailBytes(const QString& key);
    bool putThumbnailBytes(const QString& key, const QByteArray& bytes);

    // What a row holds for an image, and the image a row's bytes hold
    // (also a PNG row of earlier versions); a null image for empty or
    // damaged bytes.
    static QByteArray encodeImage(const QImage& image);
    static QImage decodeImage(const QByteArray& bytes);

    // Stops the worker, which commits the open transaction first, and forgets
    // the instance; the object itself is left to its parent. Jobs that were
    // not served yet, and any handed in later, complete unserved.
    void shutdown();

protected:
    void run() override;

private slots:
    void commitTransaction();

private:
    explicit Database(QWidget* parent);

    void submitAndWaitForJob(DatabaseJob* job);
    void doJob(DatabaseJob* job);
    bool upgradeVersion1();
    void deleteOldThumbnails();
    void writeAccessTimes();
    void checkSchema();
    void prepareQueries();
    void stop();
    void completeUnservedJobs();

    QQueue<DatabaseJob*> m_jobs;
    QMutex m_mutex;
    // Signalled when the last caller leaves submitAndWaitForJob().
    QWaitCondition m_submittersLeftCondition;
    QWaitCondition m_newJobCondition;
    QTimer* m_commitTimer = nullptr;

    // Guarded by m_mutex. False once the worker has left its loop: nobody
    // would ever serve a job queued after that.
    bool m_accepting = true;
    // Guarded by m_mutex. Callers still inside submitAndWaitForJob(); the
    // destructor waits for them to leave before the mutex goes away.
    int m_submitters = 0;

    // Used on the worker thread only.
    const QString m_connectionName;
    QSqlDatabase m_connection;
    // Used on the worker thread only. Prepared once: preparing a statement
    // took as long as running it.
    QSqlQuery m_fetchQuery;
    QSqlQuery m_deleteQuery;
    QSqlQuery m_insertQuery;
    QSqlQuery m_countQuery;
    // Used on the worker thread only. The access time, in seconds since the
    // epoch, of each row fetched since the access times were last written.
    QHash<QString, qint64> m_accessTimes;
    // Used on the worker thread only. The rows the file holds, counted once
    // a transaction and kept by the stores; -1 when not known.
    int m_rowCount = -1;
};

#endif // DATABASE_H
