// Throughput of the thumbnail cache against the same work done with plain
// SQLite: 1000 thumbnails of 320x180 stored and fetched.
//
// A put through the cache includes turning the picture into the bytes it
// stores, on the caller's side; plain SQLite stores the picture's PNG bytes
// made beforehand. The summary prints the cache's rate over plain SQLite's
// and FAIL where a put reaches less than half of it.
//
// Each cache benchmark ends every iteration with shutdown() and a new
// instance, so that its deferred commit is paid inside the measurement just
// as the plain SQLite benchmarks pay their COMMIT. The plain benchmarks store
// and fetch the already encoded PNG bytes; the PNG benchmarks show how much
// of the difference is encoding and decoding.
//
// The cache's callers encode and decode on their own threads, as the
// program's do. A put is measured from one caller, as the timeline's image
// loader stores one thumbnail after another, and from one caller per core,
// as the pool of audio level tasks and the loader store side by side; each
// runs until every image is committed, so the encoding spread over the
// callers is counted by the wall clock.

#include "benchsupport.h"
#include "database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kImageCount = 1000;
// The rows of a cache after long use.
const int kFullCacheRows = 10000;
const int kSmokeImageCount = 50;
const int kSmokeFullCacheRows = 500;

// The thumbnails and the full cache's rows: kImageCount and kFullCacheRows,
// fewer in a smoke run.
int g_imageCount = kImageCount;
int g_fullCacheRows = kFullCacheRows;
const int kWidth = 320;
const int kHeight = 180;

struct Thumbnails
{
    std::vector<QString> keys;
    std::vector<QByteArray> utf8Keys;
    std::vector<QImage> images;
    std::vector<QByteArray> pngs;
};

Thumbnails& thumbnails()
{
    static Thumbnails t;
    return t;
}

// Gradients, edges and a little noise, so that PNG compresses it about as
// well as a scaled-down video frame.
QImage makeThumbnail(int index)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    quint32 state = 2166136261u ^ quint32(index);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 31);
            const bool box = (x / 40 + y / 30 + index) % 5 == 0;
            line[x] = qRgb((x * 255 / kWidth + index * 3) & 0xff,
                           ((y * 255 / kHeight + index * 7) + noise) & 0xff,
                           box ? 0xf0 - (index & 0x7f) : ((x ^ y) + index) & 0x3f);
        }
    }
    return image;
}

void makeThumbnails()
{
    Thumbnails& t = thumbnails();
    for (int i = 0; i < g_imageCount; ++i) {
        const QString key = QStringLiteral("%1 %2").arg(i * 2654435761u, 32, 16, QLatin1Char('0')).arg(i);
        t.keys.push_back(key);
        t.utf8Keys.push_back(key.toUtf8());
        t.images.push_back(makeThumbnail(i));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        t.images.back().save(&buffer, "PNG");
        t.pngs.push_back(png);
    }
}

void setRate(benchmark::State& state)
{
    state.counters["ops/s"] = benchmark::Counter(double(state.iterations()) * g_imageCount,
                                                 benchmark::Counter::kIsRate);
}

// Commits what the cache holds open and starts a new instance on the file.
void restartCache()
{
    Database* cache = Database::singleton();
    cache->shutdown();
    delete cache;
    Database::singleton();
}

void BM_DatabasePut(benchmark::State& state)
{
    const Thumbnails& t = thumbnails();
    for (auto _ : state) {
        Database* cache = Database::singleton();
        for (int i = 0; i < g_imageCount; ++i) {
            if (!cache->putThumbnail(t.keys[i], t.images[i])) {
                state.SkipWithError("store failed");
                return;
            }
        }
        restartCache();
    }
    setRate(state);
}

// state.range(0) callers share the images; each takes the next one not yet
// taken, so a slow image does not leave the others idle.
void BM_DatabasePutParallel(benchmark::State& state)
{
    const Thumbnails& t = thumbnails();
    const int callers = int(state.range(0));
    QThreadPool pool;
    pool.setMaxThreadCount(callers);
    for (auto _ : state) {
        Database* cache = Database::singleton();
        QAtomicInt next;
        QAtomicInt failed;
        for (int c = 0; c < callers; ++c) {
            pool.start([&] {
                for (int i = next.fetchAndAddRelaxed(1); i < g_imageCount; i = next.fetchAndAddRelaxed(1)) {
                    if (!cache->putThumbnail(t.keys[i], t.images[i]))
                        failed.ref();
                }
            });
        }
        pool.waitForDone();
        if (failed.loadRelaxed() != 0) {
            state.SkipWithError("store failed");
            return;
        }
        restartCache();
    }
    setRate(state);
}

// Fetches every thumbnail through the cache once per iteration.
void fetchAllThroughCache(benchmark::State& state, const Thumbnails& t)
{
    for (auto _ : state) {
        Database* cache = Database::singleton();
        for (int i = 0; i < g_imageCount; ++i) {
            const QImage image = cache->getThumbnail(t.keys[i]);
            if (image.isNull()) {
                state.SkipWithError("fetch found nothing");
                return;
            }
            benchmark::DoNotOptimize(image.constBits());
        }
        restartCache();
    }
    setRate(state);
}

void BM_DatabaseGet(benchmark::State& state)
{
    const Thumbnails& t = thumbnails();
    fetchAllThroughCache(state, t);
}

class PlainSqlite
{
public:
    explicit PlainSqlite(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return;
        exec("CREATE TABLE IF NOT EXISTS version (version INTEGER);");
        exec("CREATE TABLE IF NOT EXISTS thumbnails (hash TEXT PRIMARY KEY NOT NULL, "
             "accessed DATETIME NOT NULL, image BLOB);");
        sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO thumbnails VALUES (?1, datetime('now'), ?2);",
                           -1, &m_insert, nullptr);
        sqlite3_prepare_v2(m_db, "SELECT image FROM thumbnails WHERE hash = ?1;", -1, &m_select,
                           nullptr);
    }
    ~PlainSqlite()
    {
        sqlite3_finalize(m_insert);
        sqlite3_finalize(m_select);
        sqlite3_close(m_db);
    }

    bool ok() const { return m_insert && m_select; }
    bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool insert(const QByteArray& key, const QByteArray& png)
    {
        sqlite3_bind_text(m_insert, 1, key.constData(), key.size(), SQLITE_STATIC);
        sqlite3_bind_blob(m_insert, 2, png.constData(), png.size(), SQLITE_STATIC);
        const bool done = sqlite3_step(m_insert) == SQLITE_DONE;
        sqlite3_reset(m_insert);
        return done;
    }

    QByteArray select(const QByteArray& key)
    {
        QByteArray bytes;
        sqlite3_bind_text(m_select, 1, key.constData(), key.size(), SQLITE_STATIC);
        if (sqlite3_step(m_select) == SQLITE_ROW) {
            const void* blob = sqlite3_column_blob(m_select, 0);
            bytes = QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(m_select, 0));
        }
        sqlite3_reset(m_select);
        return bytes;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_select = nullptr;
};

QString plainPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/plain.sqlite3");
}

// The size of the bytes the cache stored for the benchmark's images; 0 when
// none are stored.
double cachedKiB()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/db.sqlite3");
    sqlite3* db = nullptr;
    double average = 0;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT avg(length(image)) FROM thumbnails WHERE hash NOT LIKE 'filler %';",
                               -1, &query, nullptr)
                == SQLITE_OK
            && sqlite3_step(query) == SQLITE_ROW)
            average = sqlite3_column_double(query, 0) / 1024.0;
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return average;
}

void BM_PlainSqlitePut(benchmark::State& state)
{
    const Thumbnails& t = thumbnails();
    PlainSqlite db(plainPath());
    if (!db.ok()) {
        state.SkipWithError("cannot open the plain SQLite file");
        return;
    }
    for (auto _ : state) {
        db.exec("BEGIN;");
        for (int i = 0; i < g_imageCount; ++i) {
            if (!db.insert(t.utf8Keys[i], t.pngs[i])) {
                state.SkipWithError("insert failed");
                return;
            }
        }
        db.exec("COMMIT;");
    }
    setRate(state);
}

void BM_PlainSqliteGet(benchmark::State& state)
{
    const Thumbnails& t = thumbnails();
    PlainSqlite db(plainPath());
    if (!db.ok()) {
        state.SkipWithError("cannot open the plain SQLite file");
        return;
    }
    for (auto _ : state) {
        db.exec("BEGIN;");
        for (int i = 0; i < g_imageCount; ++i) {
            const QByteArray bytes = db.select(t.utf8Keys[i]);
            if (bytes.isEmpty()) {
                state.SkipWithError("select found nothing");
                return;
            }
            benchmark::DoNotOptimize(bytes.constData());
        }
        db.exec("COMMIT;");
    }
    setRate(state);
}

// The cache as it is after long use: kFullCacheRows rows, the thumbnails among
// them. A fetch never adds a row, so it must not pay for aging.
void BM_DatabaseGetFullCache(benchmark::State& state)
{
    const Thumbnails& t = thumbnails();
    {
        Database* cache = Database::singleton();
        cache->shutdown();
        delete cache;
        PlainSqlite db(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                       + QStringLiteral("/db.sqlite3"));
        db.exec("BEGIN;");
        for (int i = g_imageCount; i < g_fullCacheRows; ++i) {
            if (!db.insert("filler " + QByteArray::number(i), t.pngs[i % g_imageCount])) {
                state.SkipWithError("cannot fill the cache");
                return;
            }
        }
        db.exec("UPDATE thumbnails SET accessed = '2000-01-01 00:00:00' WHERE hash LIKE 'filler %';");
        db.exec("COMMIT;");
    }
    fetchAllThroughCache(state, t);
}

void encodeAll(benchmark::State& state, int quality)
{
    const Thumbnails& t = thumbnails();
    for (auto _ : state) {
        for (int i = 0; i < g_imageCount; ++i) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            t.images[i].save(&buffer, "PNG", quality);
            benchmark::DoNotOptimize(png.constData());
        }
    }
    setRate(state);
}

// Qt's default level, as the bytes the plain benchmarks store were made.
void BM_PngEncode(benchmark::State& state)
{
    encodeAll(state, -1);
}

// The quality earlier versions of the cache encoded at (zlib's fastest
// level).
void BM_PngEncodeFast(benchmark::State& state)
{
    encodeAll(state, 80);
}

// What the cache makes of a picture now.
void BM_CacheEncode(benchmark::State& state)
{
    const Thumbnails& t = thumbnails();
    for (auto _ : state) {
        for (int i = 0; i < g_imageCount; ++i) {
            const QByteArray bytes = Database::encodeImage(t.images[i]);
            benchmark::DoNotOptimize(bytes.constData());
        }
    }
    setRate(state);
}

void BM_PngDecode(benchmark::State& state)
{
    const Thumbnails& t = thumbnails();
    for (auto _ : state) {
        for (int i = 0; i < g_imageCount; ++i) {
            const QImage image = QImage::fromData(t.pngs[i], "PNG");
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    setRate(state);
}

// At least two seconds each, one iteration in a smoke run.
void timed(benchmark::internal::Benchmark* b)
{
    BenchSupport::minTime(b->Unit(benchmark::kMillisecond)->UseRealTime(), 2.0);
}

// As long as Google Benchmark finds steady, one iteration in a smoke run.
void untimed(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (BenchSupport::smokeRun())
        b->Iterations(1);
}

// The order matters: the fetch benchmarks read what the store benchmarks
// wrote.
BENCHMARK(BM_DatabasePut)->Apply(timed);
BENCHMARK(BM_DatabasePutParallel)->Arg(QThread::idealThreadCount())->Apply(timed);
BENCHMARK(BM_PlainSqlitePut)->Apply(timed);
BENCHMARK(BM_DatabaseGet)->Apply(timed);
BENCHMARK(BM_PlainSqliteGet)->Apply(timed);
BENCHMARK(BM_DatabaseGetFullCache)->Apply(timed);
BENCHMARK(BM_PngEncode)->Apply(untimed);
BENCHMARK(BM_PngEncodeFast)->Apply(untimed);
BENCHMARK(BM_CacheEncode)->Apply(untimed);
BENCHMARK(BM_PngDecode)->Apply(untimed);

// Prints as usual and keeps the operations per second of every run for the
// summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const double secondsPerIteration = run.real_accumulated_time / double(run.iterations);
            if (secondsPerIteration > 0)
                rates[run.run_name.function_name] = g_imageCount / secondsPerIteration;
        }
        ConsoleReporter::ReportRuns(reports);
    }

    std::map<std::string, double> rates;
};

// The cache's rate over plain SQLite's, with FAIL below the least ratio
// (0 for none).
void printRatio(const SummaryReporter& reporter, const char* what, const std::string& cache,
                const std::string& plain, double least = 0)
{
    const auto c = reporter.rates.find(cache);
    const auto p = reporter.rates.find(plain);
    if (c == reporter.rates.end() || p == reporter.rates.end()) {
        std::printf("%s: not measured\n", what);
        return;
    }
    const double ratio = c->second / p->second;
    std::printf("%s: Database %.0f ops/s, plain SQLite %.0f ops/s, Database/plain %.4f "
                "(plain is %.1f times faster)",
                what, c->second, p->second, ratio, p->second / c->second);
    if (least > 0)
        std::printf(" (target: at least %.2f)%s", least, ratio < least ? " FAIL" : "");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    // A data folder of its own: the benchmark must not touch a real cache.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/orvanta-bench-XXXXXX"));
    if (!BenchSupport::useHome(home))
        return 1;
    BenchSupport::useOffscreenDisplay();

    QGuiApplication app(argc, argv);
    BenchSupport::nameApplication();

    g_imageCount = BenchSupport::sized(kImageCount, kSmokeImageCount);
    g_fullCacheRows = BenchSupport::sized(kFullCacheRows, kSmokeFullCacheRows);
    makeThumbnails();

    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    SummaryReporter reporter;
    const int status = BenchSupport::runBenchmarks(&reporter);

    Database* cache = Database::singleton();
    cache->shutdown();
    delete cache;

    std::printf("\n%d thumbnails of %dx%d, PNG %.1f KiB on average as plain SQLite stores them, "
                "%.1f KiB as the cache stores them\n",
                g_imageCount, kWidth, kHeight,
                [] {
                    double total = 0;
                    for (const QByteArray& png : thumbnails().pngs)
                        total += png.size();
                    return total / g_imageCount / 1024.0;
                }(),
                cachedKiB());
    printRatio(reporter, "put, one caller", "BM_DatabasePut", "BM_PlainSqlitePut", 0.5);
    const std::string parallel = "put, " + std::to_string(QThread::idealThreadCount()) + " callers";
    printRatio(reporter, parallel.c_str(), "BM_DatabasePutParallel", "BM_PlainSqlitePut", 0.5);
    printRatio(reporter, "get", "BM_DatabaseGet", "BM_PlainSqliteGet");
    const std::string full = "get, " + std::to_string(g_fullCacheRows) + " rows cached";
    printRatio(reporter, full.c_str(), "BM_DatabaseGetFullCache", "BM_PlainSqliteGet");
    for (const char* name : {"BM_PngEncode", "BM_PngEncodeFast", "BM_PngDecode", "BM_CacheEncode"}) {
        const auto rate = reporter.rates.find(name);
        if (rate != reporter.rates.end())
            std::printf("%s alone: %.0f ops/s (%.3f ms per image)\n", name + 3, rate->second,
                        1000.0 / rate->second);
    }
    return status;
}
