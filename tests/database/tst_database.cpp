#include "database.h"
#include "logcapture.h"
#include "testsupport.h"
#include "util.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const char* const kVersionCreate = "CREATE TABLE version (version INTEGER)";
const char* const kThumbnailsCreate =
    "CREATE TABLE thumbnails (hash TEXT PRIMARY KEY NOT NULL, accessed DATETIME NOT NULL, image BLOB)";

QString databasePath()
{
    return QDir(Util::applicationUserDataPath()).filePath(QStringLiteral("db.sqlite3"));
}

void removeDatabaseFile()
{
    QFile::remove(databasePath());
    QFile::remove(databasePath() + QStringLiteral("-journal"));
}

// An image that no other (seed) gives, in a format that survives PNG.
QImage testImage(int seed, int width = 32, int height = 18)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 7 + seed) & 0xff, (y * 13 + seed / 256) & 0xff,
                                       (seed * 31 + x * y) & 0xff, 0xff - (seed & 0x3f)));
    }
    return image;
}

// The same picture within what JPEG at good quality changes: two levels a
// channel on average, and no channel of a pixel off by more than
// maxDifference (JPEG shares colour between neighbouring pixels, which
// shows at a sharp edge between two saturated colours).
bool closeImage(const QImage& a, const QImage& b, int maxDifference = 96)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 total = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q),
                          qAlpha(p) - qAlpha(q)}) {
                if (qAbs(d) > maxDifference)
                    return false;
                total += qAbs(d);
            }
        }
    }
    return total <= 2 * 4 * qint64(x.width()) * x.height();
}

bool sameImage(const QImage& a, const QImage& b)
{
    return !a.isNull() && !b.isNull()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A connection of the test's own to the cache file, as another process
// would see it: only committed data is visible.
class DatabaseFile
{
public:
    DatabaseFile()
        : m_name(QStringLiteral("inspector-%1").arg(s_counter.fetchAndAddRelaxed(1)))
    {
        QDir().mkpath(Util::applicationUserDataPath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(databasePath());
        if (!db.open())
            qWarning() << "cannot open" << databasePath() << db.lastError();
    }
    ~DatabaseFile()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    bool exec(const QString& sql, const QVariantList& values = QVariantList())
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec()) {
            qWarning() << sql << query.lastError();
            return false;
        }
        return true;
    }

    // Every row of the result, each row's columns joined by "|".
    QStringList rows(const QString& sql, const QVariantList& values = QVariantList())
    {
        QStringList result;
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec()) {
            qWarning() << sql << query.lastError();
            return {QStringLiteral("<error>")};
        }
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i)
                columns << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
            result << columns.join(QLatin1Char('|'));
        }
        return result;
    }

    int count(const QString& sql = QStringLiteral("SELECT COUNT(*) FROM thumbnails"),
              const QVariantList& values = QVariantList())
    {
        const QStringList r = rows(sql, values);
        return r.size() == 1 ? r.first().toInt() : -1;
    }

    QStringList schema()
    {
        return rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    }

    bool transaction() { return QSqlDatabase::database(m_name, false).transaction(); }
    bool commit() { return QSqlDatabase::database(m_name, false).commit(); }

private:
    static QAtomicInt s_counter;
    const QString m_name;
};

QAtomicInt DatabaseFile::s_counter;

// Runs a function on a thread of its own.
template<typename Function>
std::unique_ptr<QThread> startThread(Function function)
{
    std::unique_ptr<QThread> thread(QThread::create(std::move(function)));
    thread->start();
    return thread;
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private:
    Database* m_cache = nullptr;

    Database* startCache()
    {
        m_cache = Database::singleton(nullptr);
        return m_cache;
    }

    // shutdown() commits, so the file then holds every served job.
    void stopCache()
    {
        if (!m_cache)
            return;
        m_cache->shutdown();
        delete m_cache;
        m_cache = nullptr;
    }

    void createVersion1File(DatabaseFile& file)
    {
        QVERIFY(file.exec(QString::fromLatin1(kVersionCreate)));
        QVERIFY(file.exec(QStringLiteral("INSERT INTO version VALUES (1)")));
        QVERIFY(file.exec(QString::fromLatin1(kThumbnailsCreate)));
    }

private slots:
    void init() { removeDatabaseFile(); }
    void cleanup() { stopCache(); }

    // A new file gets exactly the two tables, version 1, and no thumbnail.
    void newFileSchema()
    {
        LogCapture* log = LogCapture::instance();
        log->clear();
        startCache();
        stopCache();

        DatabaseFile file;
        const QStringList expected {
            QStringLiteral("index|sqlite_autoindex_thumbnails_1|<null>"),
            QStringLiteral("table|thumbnails|") + QString::fromLatin1(kThumbnailsCreate),
            QStringLiteral("table|version|") + QString::fromLatin1(kVersionCreate),
        };
        QCOMPARE(file.schema(), expected);
        QCOMPARE(file.rows(QStringLiteral("SELECT version FROM version")), QStringList {"1"});
        QCOMPARE(file.count(), 0);
        QVERIFY(log->contains(Logger::Debug, QStringLiteral("Database version is 1")));
        QVERIFY(log->records(Logger::Error).isEmpty());
        QVERIFY(log->records(Logger::Warning).isEmpty());
    }

    // A file left by another version keeps its tables and rows; the cache
    // still answers every caller.
    void existingFileKeepsItsSchema_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("stored");

        QTest::newRow("later version without thumbnails")
            << QStringList {kVersionCreate, "INSERT INTO version VALUES (2)"} << 2 << QString() << false;
        QTest::newRow("later version with thumbnails")
            << QStringList {kVersionCreate, "INSERT INTO version VALUES (2)", kThumbnailsCreate}
            << 2 << QString() << true;
        QTest::newRow("version 0 with thumbnails")
            << QStringList {kVersionCreate, "INSERT INTO version VALUES (0)", kThumbnailsCreate}
            << 0 << QStringLiteral("Failed to create thumbnails table.") << true;
        QTest::newRow("version 1")
            << QStringList {kVersionCreate, "INSERT INTO version VALUES (1)", kThumbnailsCreate}
            << 1 << QString() << true;
    }

    void existingFileKeepsItsSchema()
    {
        QFETCH(QStringList, setup);
        QFETCH(int, version);
        QFETCH(QString, error);
        QFETCH(bool, stored);

        QStringList schemaBefore;
        QStringList versionBefore;
        {
            DatabaseFile file;
            for (const QString& statement : setup)
                QVERIFY(file.exec(statement));
            schemaBefore = file.schema();
            versionBefore = file.rows(QStringLiteral("SELECT version FROM version"));
        }

        LogCapture* log = LogCapture::instance();
        log->clear();
        Database* cache = startCache();
        QCOMPARE(cache->putThumbnail(QStringLiteral("k"), testImage(1)), stored);
        QCOMPARE(sameImage(cache->getThumbnail(QStringLiteral("k")), testImage(1)), stored);
        stopCache();

        QVERIFY(log->contains(Logger::Debug, QStringLiteral("Database version is %1").arg(version)));
        if (!error.isEmpty())
            QVERIFY(log->contains(Logger::Error, error));

        DatabaseFile file;
        QCOMPARE(file.schema(), schemaBefore);
        QCOMPARE(file.rows(QStringLiteral("SELECT version FROM version")), versionBefore);
    }

    // The key is opaque text: whatever it holds is stored and found exactly,
    // never read as SQL.
    void keyRoundTrip_data()
    {
        QTest::addColumn<QString>("key");

        QTest::newRow("plain") << QStringLiteral("0123456789abcdef0123456789abcdef 25");
        QTest::newRow("sql injection") << QStringLiteral("x'); DROP TABLE thumbnails;--");
        QTest::newRow("double quote") << QStringLiteral("a\" OR \"1\"=\"1");
        QTest::newRow("parameter name") << QStringLiteral(":hash");
        QTest::newRow("wildcards") << QStringLiteral("%_*?");
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("null string") << QString();
        QTest::newRow("non-latin") << QStringLiteral("Gr\u00f6\u00dfe \u7f29\u7565\u56fe \U0001F39E");
        QTest::newRow("long") << QString(4000, QLatin1Char('k'));
    }

    void keyRoundTrip()
    {
        QFETCH(QString, key);

        Database* cache = startCache();
        QVERIFY(cache->putThumbnail(key, testImage(7)));
        QVERIFY(sameImage(cache->getThumbnail(key), testImage(7)));
        stopCache();

        DatabaseFile file;
        QCOMPARE(file.rows(QStringLiteral("SELECT hash FROM thumbnails")), QStringList {key});
        QCOMPARE(file.schema().size(), 3);
    }

    // Keys that differ only in case or a trailing blank are different keys;
    // each caller gets its own image back.
    void keysCompareExactly()
    {
        const QStringList keys {QStringLiteral("key"), QStringLiteral("KEY"), QStringLiteral("key ")};
        Database* cache = startCache();
        for (int i = 0; i < keys.size(); ++i)
            QVERIFY(cache->putThumbnail(keys.at(i), testImage(100 + i)));
        for (int i = 0; i < keys.size(); ++i)
            QVERIFY2(sameImage(cache->getThumbnail(keys.at(i)), testImage(100 + i)), qPrintable(keys.at(i)));
        QVERIFY(cache->getThumbnail(QStringLiteral("Key")).isNull());
        // Qt holds a null and an empty string equal; so does the cache.
        QVERIFY(cache->putThumbnail(QString(), testImage(200)));
        QVERIFY(sameImage(cache->getThumbnail(QStringLiteral("")), testImage(200)));
    }

    // A fetch of an unknown key gives a null image and leaves every row as
    // it was, access times included.
    void unknownKeyChangesNothing()
    {
        Database* cache = startCache();
        QVERIFY(cache->putThumbnail(QStringLiteral("known"), testImage(1)));
        stopCache();
        {
            DatabaseFile file;
            QVERIFY(file.exec(QStringLiteral("UPDATE thumbnails SET accessed = '2001-02-03 04:05:06'")));
        }

        cache = startCache();
        QVERIFY(cache->getThumbnail(QStringLiteral("unknown")).isNull());
        stopCache();

        DatabaseFile file;
        QCOMPARE(file.rows(QStringLiteral("SELECT hash, accessed FROM thumbnails")),
                 QStringList {"known|2001-02-03 04:05:06"});
    }

    // Storing under a key that exists replaces the image and refreshes its
    // access time without adding a row.
    void storeReplaces()
    {
        Database* cache = startCache();
        QVERIFY(cache->putThumbnail(QStringLiteral("k"), testImage(1)));
        QVERIFY(cache->putThumbnail(QStringLiteral("other"), testImage(2)));
        stopCache();
        {
            DatabaseFile file;
            QVERIFY(file.exec(QStringLiteral("UPDATE thumbnails SET accessed = '2001-02-03 04:05:06'")));
        }

        cache = startCache();
        QVERIFY(cache->putThumbnail(QStringLiteral("k"), testImage(3)));
        QVERIFY(sameImage(cache->getThumbnail(QStringLiteral("k")), testImage(3)));
        stopCache();

        DatabaseFile file;
        QCOMPARE(file.count(), 2);
        QCOMPARE(file.count(QStringLiteral("SELECT COUNT(*) FROM thumbnails WHERE hash = 'k' "
                                           "AND accessed > '2001-02-03 04:05:06'")),
                 1);
        const QByteArray stored = QByteArray::fromHex(
            file.rows(QStringLiteral("SELECT hex(image) FROM thumbnails WHERE hash = 'k'")).value(0).toLatin1());
        QVERIFY(sameImage(Database::decodeImage(stored), testImage(3)));
    }

    // Every picture a caller stores comes back: a video frame (no alpha
    // channel) as the same picture within JPEG's changes, anything with an
    // alpha channel exactly (a waveform's levels are values kept in the
    // pixels; transparency must stay), pictures with a colour table too;
    // and a row written as PNG by an earlier version still reads, exactly.
    void picturesReadBack_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<bool>("storedAsPng");
        QTest::addColumn<bool>("exact");

        // Gradients with a sharp-edged box, as a scaled-down frame shows.
        QImage frame(160, 90, QImage::Format_RGB888);
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const bool box = x >= 40 && x < 100 && y >= 20 && y < 60;
                frame.setPixel(x, y, box ? qRgb(230, 200, 40) : qRgb(x * 255 / 159, y * 255 / 89, 90));
            }
        }
        QImage indexed(9, 5, QImage::Format_Indexed8);
        indexed.setColorTable({qRgb(10, 20, 30), qRgba(200, 100, 0, 128), qRgb(0, 255, 0)});
        for (int y = 0; y < indexed.height(); ++y) {
            for (int x = 0; x < indexed.width(); ++x)
                indexed.setPixel(x, y, uint((x + y) % 3));
        }
        QImage opaqueLevels = testImage(12, 300, 2);
        for (int x = 0; x < opaqueLevels.width(); ++x) {
            for (int y = 0; y < 2; ++y)
                opaqueLevels.setPixel(x, y, opaqueLevels.pixel(x, y) | 0xff000000u);
        }
        const QImage premultiplied =
            testImage(11, 7, 3).convertToFormat(QImage::Format_ARGB32_Premultiplied);

        QTest::newRow("video frame") << frame << false << false;
        QTest::newRow("video frame, 32 bits") << frame.convertToFormat(QImage::Format_RGB32) << false << false;
        QTest::newRow("odd width") << frame.copy(0, 0, 3, 1) << false << false;
        QTest::newRow("waveform levels") << testImage(5, 641, 2) << false << true;
        QTest::newRow("waveform levels, all opaque") << opaqueLevels << false << true;
        QTest::newRow("colour table") << indexed << false << true;
        QTest::newRow("premultiplied") << premultiplied << false << true;
        QTest::newRow("PNG row of an earlier version") << testImage(8, 64, 36) << true << true;
        QTest::newRow("PNG video frame of an earlier version") << frame << true << true;
    }

    void picturesReadBack()
    {
        QFETCH(QImage, image);
        QFETCH(bool, storedAsPng);
        QFETCH(bool, exact);

        const QString key = QStringLiteral("picture");
        if (storedAsPng) {
            DatabaseFile file;
            createVersion1File(file);
            QVERIFY(file.exec(QStringLiteral("INSERT INTO thumbnails VALUES (?, datetime('now'), ?)"),
                              {key, pngBytes(image)}));
        } else {
            Database* cache = startCache();
            QVERIFY(cache->putThumbnail(key, image));
            stopCache();
        }

        Database* cache = startCache();
        const QImage fetched = cache->getThumbnail(key);
        stopCache();
        QCOMPARE(fetched.size(), image.size());
        QVERIFY(exact ? sameImage(fetched, image) : closeImage(fetched, image));
    }

    // Bytes that no picture was stored as, a header cut short or claiming
    // more pixels than follow, read as no picture rather than as garbage.
    void damagedRowsReadNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        const QByteArray stored = Database::encodeImage(testImage(9, 4, 4));
        QTest::newRow("cut PNG") << QByteArray::fromHex("89504E470D0A");
        QTest::newRow("no picture") << QByteArray("not a picture");
        QTest::newRow("header only") << stored.left(20);
        QTest::newRow("pixels cut short") << stored.left(stored.size() - 1);
        QTest::newRow("pixels too many") << stored + QByteArray(4, 'x');
        QByteArray huge = stored;
        huge[12] = char(0xff);
        huge[13] = char(0xff);
        QTest::newRow("absurd width") << huge;
        QByteArray noFormat = stored;
        noFormat[20] = 0;
        QTest::newRow("no pixel format") << noFormat;
        QByteArray otherOrder = stored;
        otherOrder[8] = otherOrder[8] == 'L' ? 'B' : 'L';
        QTest::newRow("other byte order") << otherOrder;
    }

    void damagedRowsReadNothing()
    {
        QFETCH(QByteArray, bytes);

        Database* cache = startCache();
        QVERIFY(cache->putThumbnail(QStringLiteral("damaged"), testImage(4)));
        stopCache();
        {
            DatabaseFile file;
            QVERIFY(file.exec(QStringLiteral("UPDATE thumbnails SET image = ? WHERE hash = 'damaged'"),
                              {bytes}));
        }
        cache = startCache();
        QVERIFY(cache->getThumbnail(QStringLiteral("damaged")).isNull());
        stopCache();
    }

    // A null image leaves a row whose bytes do not decode, like a damaged
    // row: both fetch as null images.
    void undecodableRowsFetchNull()
    {
        Database* cache = startCache();
        QVERIFY(cache->putThumbnail(QStringLiteral("null image"), QImage()));
        QVERIFY(cache->putThumbnail(QStringLiteral("damaged"), testImage(4)));
        stopCache();
        {
            DatabaseFile file;
            QVERIFY(file.exec(QStringLiteral("UPDATE thumbnails SET image = X'89504E470D0A' WHERE hash = 'damaged'")));
        }

        cache = startCache();
        QVERIFY(cache->getThumbnail(QStringLiteral("null image")).isNull());
        QVERIFY(cache->getThumbnail(QStringLiteral("damaged")).isNull());
        stopCache();
        DatabaseFile file;
        QCOMPARE(file.count(), 2);
    }

    // The cache keeps the 10000 rows used last: a new key pushes out exactly
    // the oldest row, a fetch makes a row the newest, and a cache found over
    // the limit is trimmed after any job. A fetch's access time counts the
    // same when the cache is shut down and started again before the next
    // store.
    void leastRecentlyUsedLimit_data()
    {
        QTest::addColumn<int>("prefilled");
        QTest::addColumn<QStringList>("fetched");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("gone");

        QTest::newRow("new key evicts the oldest")
            << 10000 << QStringList() << false << QStringList {"new"} << QStringList {"key-00000"};
        QTest::newRow("fetch protects the oldest")
            << 10000 << QStringList {"key-00000"} << false << QStringList {"new"} << QStringList {"key-00001"};
        QTest::newRow("fetches protect the oldest across a restart")
            << 10000 << QStringList {"key-00000", "key-00002", "key-00004"} << true
            << QStringList {"new-1", "new-2", "new-3"} << QStringList {"key-00001", "key-00003", "key-00005"};
        QTest::newRow("replacing a key evicts nothing")
            << 10000 << QStringList() << false << QStringList {"key-04321"} << QStringList();
        QTest::newRow("fetch alone evicts nothing")
            << 10000 << QStringList {"key-00000"} << false << QStringList() << QStringList();
        QTest::newRow("below the limit nothing goes")
            << 9999 << QStringList() << false << QStringList {"new"} << QStringList();
        QTest::newRow("over the limit a fetch trims")
            << 10003 << QStringList {"key-00001"} << false << QStringList()
            << QStringList {"key-00000", "key-00002", "key-00003"};
    }

    void leastRecentlyUsedLimit()
    {
        QFETCH(int, prefilled);
        QFETCH(QStringList, fetched);
        QFETCH(bool, restart);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, gone);

        {
            DatabaseFile file;
            createVersion1File(file);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(file.transaction());
            const QByteArray png = pngBytes(testImage(0, 2, 2));
            for (int i = 0; i < prefilled; ++i) {
                // Distinct access times, key-00000 the oldest.
                QVERIFY(file.exec(QStringLiteral("INSERT INTO thumbnails VALUES (?, datetime('2020-01-01 00:00:00', ?), ?)"),
                                  {QStringLiteral("key-%1").arg(i, 5, 10, QLatin1Char('0')),
                                   QStringLiteral("+%1 seconds").arg(i), png}));
            }
            QVERIFY(file.commit());
        }

        Database* cache = startCache();
        for (const QString& key : fetched)
            QVERIFY(!cache->getThumbnail(key).isNull());
        if (restart) {
            stopCache();
            cache = startCache();
        }
        for (const QString& key : stored)
            QVERIFY(cache->putThumbnail(key, testImage(2)));
        stopCache();

        int storedNew = 0;
        for (const QString& key : stored)
            storedNew += key.startsWith(QLatin1String("key-")) ? 0 : 1;
        DatabaseFile file;
        QCOMPARE(file.count(), qMin(10000, prefilled + storedNew));
        QCOMPARE(file.count(QStringLiteral("SELECT COUNT(*) FROM thumbnails WHERE hash LIKE 'key-%'")),
                 prefilled - gone.size());
        for (const QString& key : gone)
            QCOMPARE(file.count(QStringLiteral("SELECT COUNT(*) FROM thumbnails WHERE hash = ?"), {key}), 0);
        for (const QString& key : fetched + stored)
            QCOMPARE(file.count(QStringLiteral("SELECT COUNT(*) FROM thumbnails WHERE hash = ?"), {key}), 1);
    }

    // Callers on several threads at once each get the answer to their own
    // job.
    void concurrentCallers()
    {
        const int threads = 8;
        const int perThread = 20;
        Database* cache = startCache();
        QSemaphore go;
        QAtomicInt wrong;
        std::vector<std::unique_ptr<QThread>> callers;
        for (int t = 0; t < threads; ++t) {
            callers.push_back(startThread([=, &go, &wrong] {
                go.acquire();
                for (int i = 0; i < perThread; ++i) {
                    const QString key = QStringLiteral("caller-%1-%2").arg(t).arg(i);
                    const QImage image = testImage(t * 1000 + i);
                    if (!cache->putThumbnail(key, image))
                        wrong.ref();
                    if (!sameImage(cache->getThumbnail(key), image))
                        wrong.ref();
                }
            }));
        }
        go.release(threads);
        for (const auto& caller : callers)
            QVERIFY(caller->wait(120000));
        QCOMPARE(wrong.loadAcquire(), 0);
        stopCache();

        DatabaseFile file;
        QCOMPARE(file.count(), threads * perThread);
    }

    // Two threads asking for the cache at the same moment get the same one.
    void singletonFromManyThreads()
    {
        const int threads = 8;
        QSemaphore go;
        std::vector<Database*> seen(threads, nullptr);
        std::vector<std::unique_ptr<QThread>> callers;
        for (int t = 0; t < threads; ++t) {
            callers.push_back(startThread([t, &go, &seen] {
                go.acquire();
                seen[t] = Database::singleton(nullptr);
            }));
        }
        go.release(threads);
        for (const auto& caller : callers)
            QVERIFY(caller->wait(30000));

        Database* cache = startCache();
        for (Database* instance : seen)
            QCOMPARE(instance, cache);
        QVERIFY(cache->putThumbnail(QStringLiteral("one"), testImage(1)));
    }

    // Stores are batched in a transaction that is committed once no job has
    // come for a while, without any shutdown.
    void commitAfterQuietPeriod()
    {
        Database* cache = startCache();
        QVERIFY(cache->putThumbnail(QStringLiteral("batched"), testImage(9)));

        DatabaseFile file;
        QCOMPARE(file.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(file.count(), 1, 20000);
    }

    // A fetch writes nothing when it is served: the file gets no rollback
    // journal, which any write makes and keeps until its commit. The time of
    // the fetch is written with the commit after the quiet period.
    void fetchWritesItsTimeWithTheCommit()
    {
        Database* cache = startCache();
        QVERIFY(cache->putThumbnail(QStringLiteral("read"), testImage(9)));
        stopCache();
        const QString longAgo = QStringLiteral("2001-02-03 04:05:06");
        DatabaseFile file;
        QVERIFY(file.exec(QStringLiteral("UPDATE thumbnails SET accessed = ?"), {longAgo}));

        cache = startCache();
        const auto now = [] {
            return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        };
        const QString before = now();
        QVERIFY(sameImage(cache->getThumbnail(QStringLiteral("read")), testImage(9)));
        const QString after = now();
        QVERIFY2(!QFile::exists(databasePath() + QStringLiteral("-journal")), "the fetch wrote");

        const QString accessedSql = QStringLiteral("SELECT accessed FROM thumbnails");
        QTRY_VERIFY_WITH_TIMEOUT(file.rows(accessedSql) != QStringList {longAgo}, 20000);
        const QString accessed = file.rows(accessedSql).value(0);
        QVERIFY2(before <= accessed && accessed <= after, qPrintable(accessed));
    }

    // shutdown() commits at once; a later singleton() opens the same file
    // again.
    void shutdownCommitsAndRestarts()
    {
        Database* cache = startCache();
        for (int i = 0; i < 5; ++i)
            QVERIFY(cache->putThumbnail(QStringLiteral("k%1").arg(i), testImage(i)));
        cache->shutdown();
        {
            DatabaseFile file;
            QCOMPARE(file.count(), 5);
        }

        Database* again = Database::singleton(nullptr);
        QVERIFY(again != cache);
        m_cache = again;
        for (int i = 0; i < 5; ++i)
            QVERIFY(sameImage(again->getThumbnail(QStringLiteral("k%1").arg(i)), testImage(i)));

        delete cache;
        QVERIFY(sameImage(again->getThumbnail(QStringLiteral("k0")), testImage(0)));
    }

    // Callers that are queued or arrive while the cache shuts down all get
    // an answer; what was served is in the file. Runs in a child so that a
    // caller left waiting fails the test instead of hanging it.
    void shutdownReleasesEveryCaller()
    {
        const OrvantaTest::ChildResult result = OrvantaTest::runChild("shutdown-with-callers", {}, 120000);
        QVERIFY(result.started);
        QVERIFY2(result.finished, "a caller was left waiting");
        QVERIFY2(result.exitStatus == QProcess::NormalExit && result.exitCode == 0,
                 result.standardError.constData());
    }

    // Deleting a running cache without shutdown() stops its worker and keeps
    // what it stored; as written before, QThread aborted the process.
    void destroyWithoutShutdown()
    {
        const OrvantaTest::ChildResult result = OrvantaTest::runChild("destroy-without-shutdown");
        QVERIFY(result.started);
        QVERIFY(result.finished);
        QVERIFY2(result.exitStatus == QProcess::NormalExit && result.exitCode == 0,
                 result.standardError.constData());
    }
};

namespace {

int shutdownWithCallers(int, char**)
{
    const int threads = 6;
    Database* cache = Database::singleton(nullptr);

    // A large noisy image makes slow jobs, its encoding on the caller and its
    // megabytes on the worker, so that the queue fills.
    QImage large(1600, 1600, QImage::Format_ARGB32);
    quint32 state = 12345;
    for (int y = 0; y < large.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = state;
        }
    }

    QAtomicInt stopped;
    QAtomicInt servedAfterStop;
    // One token a call answered.
    QSemaphore answered;
    std::vector<QStringList> stored(threads);
    std::vector<std::unique_ptr<QThread>> callers;
    for (int t = 0; t < threads; ++t) {
        callers.push_back(startThread([=, &large, &stopped, &servedAfterStop, &stored, &answered] {
            int callsAfterStop = 0;
            for (int i = 0; callsAfterStop < 3; ++i) {
                const bool wasStopped = stopped.loadAcquire();
                const QString key = QStringLiteral("t%1-%2").arg(t).arg(i);
                const QImage image = (i % 3 == 0) ? large : testImage(t * 1000 + i);
                const bool ok = cache->putThumbnail(key, image);
                if (ok)
                    stored[t] << key;
                const bool fetched = !cache->getThumbnail(key).isNull();
                answered.release();
                if (wasStopped) {
                    ++callsAfterStop;
                    if (ok || fetched)
                        servedAfterStop.ref();
                }
            }
        }));
    }

    // Shut down while every caller is at work and jobs wait in the queue.
    if (!answered.tryAcquire(threads * 2, 30000)) {
        fprintf(stderr, "the callers had %d of their first %d calls answered after 30 s\n",
                answered.available(), threads * 2);
        fflush(stderr);
        std::_Exit(2);
    }
    cache->shutdown();
    stopped.storeRelease(1);

    const QDeadlineTimer deadline(30000);
    for (const auto& caller : callers) {
        if (!caller->wait(deadline)) {
            fprintf(stderr, "a caller is still waiting 30 s after shutdown\n");
            fflush(stderr);
            std::_Exit(2);
        }
    }
    if (servedAfterStop.loadAcquire() != 0) {
        fprintf(stderr, "a job was served after shutdown\n");
        return 3;
    }

    int storedCount = 0;
    QString storedKey;
    {
        DatabaseFile file;
        for (const QStringList& keys : stored) {
            for (const QString& key : keys) {
                ++storedCount;
                storedKey = key;
                if (file.count(QStringLiteral("SELECT COUNT(*) FROM thumbnails WHERE hash = ?"), {key}) != 1) {
                    fprintf(stderr, "stored key %s is not in the file\n", qPrintable(key));
                    return 4;
                }
            }
        }
    }
    if (storedCount == 0) {
        fprintf(stderr, "no job was served before shutdown\n");
        return 5;
    }

    Database* again = Database::singleton(nullptr);
    if (again == cache || !again->putThumbnail(QStringLiteral("again"), testImage(1))
        || !sameImage(again->getThumbnail(QStringLiteral("again")), testImage(1))
        || again->getThumbnail(storedKey).isNull()) {
        fprintf(stderr, "the cache does not work again after shutdown\n");
        return 6;
    }
    again->shutdown();
    delete again;
    delete cache;
    return 0;
}

int destroyWithoutShutdown(int, char**)
{
    Database* cache = Database::singleton(nullptr);
    if (!cache->putThumbnail(QStringLiteral("kept"), testImage(5)))
        return 2;
    // The worker runs and its transaction is open.
    delete cache;
    {
        DatabaseFile file;
        if (file.count(QStringLiteral("SELECT COUNT(*) FROM thumbnails WHERE hash = 'kept'")) != 1)
            return 3;
    }
    Database* again = Database::singleton(nullptr);
    if (!sameImage(again->getThumbnail(QStringLiteral("kept")), testImage(5)))
        return 4;
    again->shutdown();
    delete again;
    return 0;
}

const bool s_childrenRegistered = OrvantaTest::registerChild("shutdown-with-callers", shutdownWithCallers)
    && OrvantaTest::registerChild("destroy-without-shutdown", destroyWithoutShutdown);

} // namespace

ORVANTA_TEST_GUI_MAIN(TestDatabase)

#include "tst_database.moc"
