/*
 * Checks which clips get an audio levels task, what the task leaves on the producer, in the model
 * and in the thumbnail cache, and what happens when tasks are held, cleared or stopped. Tests that
 * run tasks build a Timeline around generated media, start tasks through it, let settle() drain
 * the pool and the event queue, then count log records and read the levels back. The pool has a
 * single thread, so PoolBlocker can keep tasks queued and a log hook can act at a known point of a
 * running task. Log, hook, settings, cache and task list are shared by the tests, so init() and
 * cleanup() reset or check what one could leave to the next.
 */
#include "logcapture.h"
#include "testsupport.h"

#include "audiolevelstask.h"
#include "multitrackmodel.h"

#include <abstractappender.h>
#include <database.h>
#include <mltcontroller.h>
#include <tamselsettings.h>
#include <util.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <clocale>
#include <functional>
#include <memory>

namespace {

// The property holds a pointer to a QList<QVariant>, two values for each level frame, so a reader
// has to cast to exactly that type.
const char* const kLevelsProperty = "_orvanta:audio-levels";
// Part of the record a task writes when it sets out to read a file. Counting it tells levels read
// from media from levels taken out of the cache.
const char* const kGenerating = "generating audio levels for";

// Runs a function on every log record, on the thread that writes it.
class HookAppender : public AbstractAppender
{
public:
    // Created and registered on the first call and kept for the life of the process, since the
    // logger goes on using it. The Trace level lets even the most detailed records through to the
    // hook.
    static HookAppender* instance()
    {
        static HookAppender* appender = [] {
            auto* a = new HookAppender;
            a->setDetailsLevel(Logger::Trace);
            Logger::registerAppender(a);
            return a;
        }();
        return appender;
    }

    // Shares the lock with append(), so once this returns the previous hook is neither running nor
    // called again.
    void setHook(std::function<void(const QString&)> hook)
    {
        QMutexLocker lock(&m_mutex);
        m_hook = std::move(hook);
    }

protected:
    // The hook runs with the lock held, and a QMutex is not recursive: a hook that called
    // setHook() would block itself.
    void append(const QDateTime&, Logger::LogLevel, const char*, int, const char*,
                const QString& message) override
    {
        QMutexLocker lock(&m_mutex);
        if (m_hook)
            m_hook(message);
    }

private:
    QMutex m_mutex;
    std::function<void(const QString&)> m_hook;
};

// Occupies the pool's only thread until released, so that tasks stay
// queued while a test arranges things around them.
class PoolBlocker : public QRunnable
{
public:
    // Returns only once run() occupies the thread, so whatever a test starts next is queued behind
    // it. This relies on the one-thread limit set in initTestCase().
    PoolBlocker()
    {
        // The blocker lives on the test's stack, so the pool must not delete it after run().
        setAutoDelete(false);
        QThreadPool::globalInstance()->start(this);
        m_started.acquire();
    }
    // Leaving the scope lets the queued tasks run and waits for them. The wait also keeps the
    // semaphores alive until run() has left them.
    ~PoolBlocker() override { release(); }
    void release()
    {
        // The flag turns the destructor's call into a no-op after an explicit release().
        if (!m_released) {
            m_released = true;
            m_release.release();
            QThreadPool::globalInstance()->waitForDone();
        }
    }
    void run() override
    {
        m_started.release();
        m_release.acquire();
    }

private:
    QSemaphore m_started;
    QSemaphore m_release;
    bool m_released = false;
};

// Counts the records since init() last cleared the log; a record that contains the text twice
// still counts once.
int logCount(const QString& text)
{
    int count = 0;
    for (const QString& message : LogCapture::instance()->messages())
        count += message.contains(text) ? 1 : 0;
    return count;
}

// Lets every task end and every publication reach the GUI thread.
void settle()
{
    // The order matters: the tasks must have ended before the events they posted to this thread
    // can all be delivered.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// The cache key for a clip whose file cannot be hashed. Here the suffix is part of the hashed
// text, while fileKey() appends it after the hash; both have to match the task's keys exactly.
QString resourceKey(Mlt::Producer& producer)
{
    const QByteArray text = QByteArray(producer.get("resource")) + " audiolevels";
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex());
}

// Levels are kept under the identity of the clip's file, also when the
// clip has not been given its hash yet.
QString fileKey(Mlt::Producer& producer)
{
    return Util::getFileHash(QString::fromUtf8(producer.get("resource"))) + " audiolevels";
}

// The levels announced; the hash a task reads for its key is announced
// too, when it is read.
int levelChanges(const QSignalSpy& changes)
{
    int count = 0;
    for (const QList<QVariant>& arguments : changes) {
        // The third argument of dataChanged is the list of roles. Only a list of exactly HashRole
        // is skipped; one that names the hash together with another role counts.
        if (arguments.at(2).value<QVector<int>>() != QVector<int>({MultitrackModel::HashRole}))
            ++count;
    }
    return count;
}

// The producer calls this when the property is replaced or the producer goes. It deletes through
// the real type, because deleting a void pointer would not run the list's destructor.
void destroyLevelsList(void* list)
{
    delete static_cast<QList<QVariant>*>(list);
}

// Returns a copy, which stays valid when a task replaces the producer's list. A missing property
// and an empty list look the same here; tests that care check get_data() itself.
QList<QVariant> levelsOf(Mlt::Producer& producer)
{
    auto* list = static_cast<QList<QVariant>*>(producer.get_data(kLevelsProperty));
    return list ? *list : QList<QVariant>();
}

// The values are stored as Int variants, the type that levels from the cache have too; levels read
// from media are Double.
QList<QVariant> ints(std::initializer_list<int> values)
{
    QList<QVariant> list;
    for (int v : values)
        list << v;
    return list;
}

// A model with one audio track holding the given clips; built with
// waveforms off so that only the test starts level tasks.
struct Timeline
{
    MultitrackModel model;
    // Declared after the model so that it is destroyed before the model it watches.
    QAbstractItemModelTester tester {&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    int row = -1;
    QList<QSharedPointer<Mlt::Producer>> clips;
    QList<QPersistentModelIndex> indexes;

    explicit Timeline(const QStringList& resources, const char* service = "avformat")
    {
        TamselSettings::singleton().setTimelineShowWaveforms(false);
        model.createIfNeeded();
        row = model.addAudioTrack();
        auto playlist = model.trackPlaylist(row);
        QList<int> entries;
        for (const QString& resource : resources) {
            QSharedPointer<Mlt::Producer> clip(new Mlt::Producer(
                Mlt::Controller::singleton()->profile(), service, resource.toUtf8().constData()));
            playlist->append(*clip);
            clips << clip;
            entries << playlist->count() - 1;
        }
        // The clips went straight into the playlist, so the model has rows for them only after
        // this reload, and the indexes can be made only then.
        model.reload(false);
        for (int entry : entries)
            indexes << QPersistentModelIndex(model.index(entry, 0, model.index(row, 0)));
        // The setting stays on after construction. A test that needs it off has to switch it after
        // building its timeline.
        TamselSettings::singleton().setTimelineShowWaveforms(true);
    }

    void start(int i, bool force = false)
    {
        AudioLevelsTask::start(*clips.at(i), &model, indexes.at(i), force);
    }
};

} // namespace

// Qt Test runs init() and cleanup() around each data row, not just around each function, so a row
// starts with an empty log and must end with no listed task.
class TestAudioLevels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void packing_data();
    void packing();
    void readingTakesPixelsInOrder();

    void noTask_data();
    void noTask();
    void sameMediaSharesOneTask();
    void producerWithLevelsNeedsNoTask_data();
    void producerWithLevelsNeedsNoTask();
    void heldTasksWaitForTheRelease();
    void levelsFollowTheSound_data();
    void levelsFollowTheSound();
    void mediaWithoutSound_data();
    void mediaWithoutSound();
    void cachedLevels_data();
    void cachedLevels();
    void closeAllStopsRunningTask();
    void clearedPoolLeavesNoDeadTask();
    void modelDestroyedWhileRunning();

private:
    // A fresh copy of a media file, so that no test finds another's cache
    // entry under the same file: the copy ends with bytes of its own, after
    // the media, which give it an identity of its own.
    QString copyOf(const QString& path);

    QTemporaryDir m_dir;
    QString m_tone;       // 1 s, 440 Hz
    QString m_step;       // 3 s stereo: 2 s of silence, then a full-scale sine
    QString m_silentVideo; // 2 s of video, no audio stream
    QString m_stepVideo; // m_step's sound beside 3 s of video
    // Numbers the copies, which makes both their file names and their appended bytes differ.
    int m_copies = 0;
};

void TestAudioLevels::initTestCase()
{
    // Keeps the point as decimal separator in C number conversions, whatever locale the machine
    // has set.
    setlocale(LC_NUMERIC, "C");
    QVERIFY(m_dir.isValid());
    // PoolBlocker depends on this: with a second thread, the tasks it should hold back would run
    // beside it.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    HookAppender::instance();
    LogCapture::instance();
    // Made on this thread before any task runs, as the main window does.
    Database::singleton();

    m_tone = OrvantaTest::Media::toneWav(m_dir.path(), "tone.wav", 1.0);
    QVERIFY(!m_tone.isEmpty());

    m_step = m_dir.filePath("step.wav");
    m_silentVideo = m_dir.filePath("silent.avi");
    // The commas are escaped because a bare comma would end the filter in ffmpeg's syntax. The
    // command below uses the expression twice, separated by a bar, for two equal channels.
    const QString wave = "if(gte(t\\,2)\\,sin(2*PI*440*t)\\,0)";
    // execute() gives a nonzero result also when the program cannot be started, so a machine
    // without ffmpeg fails here and not in a later test.
    QCOMPARE(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                                          "-i", QString("aevalsrc=%1|%1:s=48000:d=3").arg(wave),
                                          "-c:a", "pcm_s16le", m_step}),
             0);
    QCOMPARE(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                                          "-i", "testsrc=size=160x120:rate=25:duration=2", "-an",
                                          "-c:v", "mpeg4", m_silentVideo}),
             0);
    // levelsFollowTheSound_data() refers to this file and to step.wav by name, so a rename has to
    // be made there too.
    m_stepVideo = m_dir.filePath("step.avi");
    QCOMPARE(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                                          "-i", "testsrc=size=160x120:rate=24:duration=3", "-i",
                                          m_step, "-c:v", "mpeg4", "-c:a", "pcm_s16le", m_stepVideo}),
             0);
}

void TestAudioLevels::init()
{
    LogCapture::instance()->clear();
    HookAppender::instance()->setHook(nullptr);
}

void TestAudioLevels::cleanup()
{
    HookAppender::instance()->setHook(nullptr);
    // A failed check returns from the test at once, possibly with a hold still in force. Without
    // this release the held tasks would stay listed and later tests would inherit the hold.
    AudioLevelsTask::release();
    settle();
    QCOMPARE(AudioLevelsTask::taskCount(), 0);
}

void TestAudioLevels::cleanupTestCase()
{
    // Tasks use the cache, so they have to end before it is shut down and deleted.
    settle();
    Database* cache = Database::singleton();
    cache->shutdown();
    delete cache;
}

// Returns an empty string on failure. The first copy of tone.wav is copy1-tone.wav and ends with
// those 14 characters as extra bytes, which are flushed when the QFile goes out of scope.
// QFile::copy() does not overwrite, so the name has to be new.
QString TestAudioLevels::copyOf(const QString& path)
{
    const QString name = QString("copy%1-%2").arg(++m_copies).arg(QFileInfo(path).fileName());
    const QString copy = m_dir.filePath(name);
    QFile file(copy);
    if (!QFile::copy(path, copy) || !file.open(QIODevice::Append))
        return QString();
    return file.write(name.toUtf8()) > 0 ? copy : QString();
}

void TestAudioLevels::packing_data()
{
    QTest::addColumn<QList<QVariant>>("levels");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QVariant>>("readBack");

    // An image of 1 x 1 stands for no levels and reads back empty. A single frame is too short to
    // fill a column and is lost the same way.
    QTest::newRow("no values") << QList<QVariant>() << QSize(1, 1) << QList<QVariant>();
    QTest::newRow("one frame") << ints({7, 8}) << QSize(1, 1) << QList<QVariant>();
    QTest::newRow("three frames, padded with the last value")
        << ints({1, 2, 3, 4, 5, 6}) << QSize(1, 2) << ints({1, 2, 3, 4, 5, 6, 6, 6});
    QTest::newRow("four frames") << ints({1, 2, 3, 4, 5, 6, 7, 8}) << QSize(1, 2)
                                 << ints({1, 2, 3, 4, 5, 6, 7, 8});
    // A pixel holds four values and a column two pixels, so 8 values or four frames. Ten values
    // need 3 pixels, of which one whole column is kept; the fourteen values further down need 4
    // pixels, so two columns, and are padded to 16.
    QTest::newRow("five frames, the last one lost")
        << ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) << QSize(1, 2) << ints({1, 2, 3, 4, 5, 6, 7, 8});
    QTest::newRow("six frames, the last two lost")
        << ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) << QSize(1, 2)
        << ints({1, 2, 3, 4, 5, 6, 7, 8});
    QTest::newRow("seven frames, padded")
        << ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) << QSize(2, 2)
        << ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 14});
    // A colour channel keeps 8 bits: 256 comes back as 0 and 300 as 44, which is 300 - 256.
    // Rounding comes first, so 120.6 gives 121.
    QTest::newRow("low 8 bits of the nearest int")
        << QList<QVariant>({0.0, 255.0, 256.0, 300.0, 120.4, 120.6, 230.4, 1.0}) << QSize(1, 2)
        << ints({0, 255, 0, 44, 120, 121, 230, 1});
}

void TestAudioLevels::packing()
{
    QFETCH(QList<QVariant>, levels);
    QFETCH(QSize, size);
    QFETCH(QList<QVariant>, readBack);

    const QImage image = AudioLevelsTask::levelsToImage(levels);
    QCOMPARE(image.size(), size);
    // The format must not be premultiplied: the four channels are independent values here, and a
    // small alpha would otherwise change the other three.
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(AudioLevelsTask::levelsFromImage(image), readBack);
    // Checks the table itself: levels can only come back in whole columns of 8 values.
    QCOMPARE(readBack.size() % 8, 0);
}

void TestAudioLevels::readingTakesPixelsInOrder()
{
    // Pixel k lies at (k / 2, k % 2): the two rows alternate.
    QImage image(2, 2, QImage::Format_ARGB32);
    // The order within a pixel is red, green, blue, alpha.
    image.setPixel(0, 0, qRgba(1, 2, 3, 4));
    image.setPixel(0, 1, qRgba(5, 6, 7, 8));
    image.setPixel(1, 0, qRgba(9, 10, 11, 12));
    image.setPixel(1, 1, qRgba(13, 14, 15, 16));
    const QList<QVariant> expected = ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    QCOMPARE(AudioLevelsTask::levelsFromImage(image), expected);
    QCOMPARE(AudioLevelsTask::levelsToImage(expected), image);
    // A null image is what the cache returns for a key it does not have.
    QVERIFY(AudioLevelsTask::levelsFromImage(QImage()).isEmpty());
}

// Each row spoils one condition and leaves the other two met, so a task that starts points to the
// check that failed.
void TestAudioLevels::noTask_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("waveforms");
    QTest::addColumn<bool>("validIndex");

    QTest::newRow("waveforms off") << "avformat" << false << true;
    QTest::newRow("colour clip") << "color" << true << true;
    QTest::newRow("invalid index") << "avformat" << true << false;
}

void TestAudioLevels::noTask()
{
    QFETCH(QString, service);
    QFETCH(bool, waveforms);
    QFETCH(bool, validIndex);

    const QString resource = service == "color" ? QString("red") : copyOf(m_tone);
    Timeline timeline({resource}, service.toUtf8().constData());
    QSignalSpy changes(&timeline.model, &QAbstractItemModel::dataChanged);
    TamselSettings::singleton().setTimelineShowWaveforms(waveforms);
    // Reading is forced, which shows that force does not override these conditions.
    AudioLevelsTask::start(*timeline.clips[0], &timeline.model,
                           validIndex ? QModelIndex(timeline.indexes[0]) : QModelIndex(), true);
    // Checked before settle() as well, since a task that was listed and ended quickly would no
    // longer show afterwards.
    QCOMPARE(AudioLevelsTask::taskCount(), 0);
    settle();
    TamselSettings::singleton().setTimelineShowWaveforms(true);
    QCOMPARE(logCount(kGenerating), 0);
    QVERIFY(!timeline.clips[0]->get_data(kLevelsProperty));
    QCOMPARE(changes.count(), 0);
}

// Held, the tasks of several files are listed and none reads its file;
// released, every file is read, more files than the pool takes at once.
void TestAudioLevels::heldTasksWaitForTheRelease()
{
    QStringList media;
    for (int i = 0; i < AudioLevelsTask::kMaxInPool + 2; ++i)
        media << copyOf(i % 2 ? m_step : m_tone);
    // A second clip of the first file joins its task.
    media << media.first();
    Timeline timeline(media);
    AudioLevelsTask::hold();
    for (int i = 0; i < media.size(); ++i)
        timeline.start(i);
    // One task fewer than there are clips, because the last clip repeats the first file.
    QCOMPARE(AudioLevelsTask::taskCount(), AudioLevelsTask::kMaxInPool + 2);
    settle();
    QCOMPARE(logCount(kGenerating), 0);
    QCOMPARE(AudioLevelsTask::taskCount(), AudioLevelsTask::kMaxInPool + 2);

    AudioLevelsTask::release();
    // One settle() has to cover all the files, so the tasks beyond kMaxInPool must enter the pool
    // before it runs empty.
    settle();
    QCOMPARE(logCount(kGenerating), AudioLevelsTask::kMaxInPool + 2);
    for (int i = 0; i < media.size(); ++i)
        QVERIFY2(!levelsOf(*timeline.clips[i]).isEmpty(), qPrintable(media.at(i)));
}

void TestAudioLevels::sameMediaSharesOneTask()
{
    const QString media = copyOf(m_tone);
    Timeline timeline({media, media});
    QList<QModelIndex> changed;
    bool onGuiThread = true;
    // The direct connection runs the lambda on the thread that emits the signal, which is what the
    // thread check needs; a queued one would show the GUI thread whoever emitted.
    connect(&timeline.model, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles) {
                onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
                if (roles == QVector<int>({MultitrackModel::HashRole}))
                    return;
                QCOMPARE(topLeft, bottomRight);
                QCOMPARE(roles, QVector<int>({MultitrackModel::AudioLevelsRole}));
                changed << topLeft;
            },
            Qt::DirectConnection);

    {
        // Keeps the first task from ending before the second start; otherwise the two clips would
        // not meet in one task.
        PoolBlocker blocker;
        timeline.start(0);
        timeline.start(1);
        QCOMPARE(AudioLevelsTask::taskCount(), 1);
    }
    settle();

    QCOMPARE(logCount(kGenerating), 1);
    QVERIFY(onGuiThread);
    QCOMPARE(changed.size(), 2);
    QVERIFY(changed.contains(timeline.indexes[0]));
    QVERIFY(changed.contains(timeline.indexes[1]));
    // 1 s at the 25 level frames per second, two channels.
    for (int i = 0; i < 2; ++i) {
        const QList<QVariant> levels = levelsOf(*timeline.clips[i]);
        QCOMPARE(levels.size(), 50);
        QCOMPARE(levels.first().userType(), int(QMetaType::Double));
        QCOMPARE(timeline.model.data(timeline.indexes[i], MultitrackModel::AudioLevelsRole).toList(),
                 levels);
    }
    // 50 values keep 48 in the cache.
    const QImage cached = Database::singleton()->getThumbnail(fileKey(*timeline.clips[0]));
    QCOMPARE(AudioLevelsTask::levelsFromImage(cached).size(), 48);
}

// Clips of one file are cuts of one producer: a clip added later of a
// producer whose levels are read is told so, and nothing reads them again,
// unless asked to or the levels are only the part published so far.
void TestAudioLevels::producerWithLevelsNeedsNoTask_data()
{
    QTest::addColumn<bool>("partial");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("tasks");
    QTest::newRow("levels read") << false << false << 0;
    QTest::newRow("asked to read again") << false << true << 1;
    QTest::newRow("levels only partly read") << true << false << 1;
}

void TestAudioLevels::producerWithLevelsNeedsNoTask()
{
    QFETCH(bool, partial);
    QFETCH(bool, force);
    QFETCH(int, tasks);
    const QString media = copyOf(m_tone);
    Timeline timeline({media, media});
    Mlt::Producer& shared = *timeline.clips[0];
    if (partial) {
        // Stands for what a task has published so far. The producer takes over the list and frees
        // it through destroyLevelsList().
        shared.set(kLevelsProperty, new QList<QVariant>(ints({1, 2})), 0, destroyLevelsList);
    } else {
        timeline.start(0);
        settle();
        QCOMPARE(levelsOf(shared).size(), 50);
    }
    // Connected only now, so the announcements of the first reading are not collected.
    QList<QModelIndex> changed;
    connect(&timeline.model, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex& topLeft, const QModelIndex&, const QVector<int>& roles) {
                if (roles.contains(MultitrackModel::AudioLevelsRole))
                    changed << topLeft;
            });
    // The first reading has already written a record in two of the rows, so only the difference is
    // compared later.
    const int generated = logCount(kGenerating);
    {
        PoolBlocker blocker;
        // Passes the first clip's producer with the second clip's index, as for a clip added later
        // from the same producer.
        AudioLevelsTask::start(shared, &timeline.model, timeline.indexes[1], force);
        QCOMPARE(AudioLevelsTask::taskCount(), tasks);
        // Nothing has processed events since the start, so without a task the announcement must
        // come from within start() itself.
        if (tasks == 0)
            QCOMPARE(changed, QList<QModelIndex>({timeline.indexes[1]}));
    }
    settle();
    QCOMPARE(logCount(kGenerating), generated + tasks);
    QCOMPARE(levelsOf(shared).size(), 50);
}

void TestAudioLevels::levelsFollowTheSound_data()
{
    QTest::addColumn<QString>("media");
    QTest::newRow("sound file") << QStringLiteral("step.wav");
    // Its levels are read from the sound alone, the picture left undecoded.
    QTest::newRow("video with sound") << QStringLiteral("step.avi");
}

void TestAudioLevels::levelsFollowTheSound()
{
    QFETCH(QString, media);
    // The waveform reads 25 level frames per second, whatever the rate of
    // the timeline (24 here) or of MLT's default profile: frame f of the
    // list measures the sound from f / 25 s on.
    Timeline timeline({copyOf(m_dir.filePath(media))});
    // Makes sure the rates differ: read at the timeline's 24 frames per second, the 3 s would give
    // 72 level frames and not 75.
    QCOMPARE(timeline.clips[0]->get_fps(), 24.0);
    const QByteArray profile = qgetenv("MLT_PROFILE");
    // MLT takes its default profile from this variable. At 60 frames per second, a task that used
    // it would list 180 frames.
    qputenv("MLT_PROFILE", "atsc_720p_60");
    timeline.start(0);
    qputenv("MLT_PROFILE", profile);
    settle();

    const QList<QVariant> levels = levelsOf(*timeline.clips[0]);
    QCOMPARE(levels.size(), 2 * 75);
    for (int frame = 0; frame < 75; ++frame) {
        for (int channel = 0; channel < 2; ++channel) {
            const double value = levels.at(2 * frame + channel).toDouble();
            // Frame 50 starts at 50 / 25 = 2 s, just where the sine begins. Silence must be
            // exactly 0, and the full-scale tone must lie in the upper half of the range up to
            // 256.
            if (frame < 50)
                QVERIFY2(value == 0.0, qPrintable(QString("frame %1: %2").arg(frame).arg(value)));
            else
                QVERIFY2(value > 128.0 && value <= 256.0,
                         qPrintable(QString("frame %1: %2").arg(frame).arg(value)));
        }
    }
}

void TestAudioLevels::mediaWithoutSound_data()
{
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("service");

    QTest::newRow("video without sound") << "silent" << "avformat";
    // As a project names its clips: the file is first opened for the
    // levels, and cannot be.
    QTest::newRow("no media at all") << "text" << "avformat-novalidate";
}

void TestAudioLevels::mediaWithoutSound()
{
    QFETCH(QString, media);
    QFETCH(QString, service);

    QString file;
    if (media == "text") {
        file = m_dir.filePath("text.wav");
        QFile text(file);
        // The file is closed at the end of this block, so its text is on disk before the timeline
        // opens it.
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("no sound in here\n") > 0);
    } else {
        file = copyOf(m_silentVideo);
    }
    Timeline timeline({file}, service.toUtf8().constData());
    QSignalSpy changes(&timeline.model, &QAbstractItemModel::dataChanged);
    timeline.start(0);
    settle();

    QCOMPARE(logCount(kGenerating), 1);
    const QImage cached = Database::singleton()->getThumbnail(fileKey(*timeline.clips[0]));
    // The image of an empty list is stored, so the cache records that this file was read and has
    // no levels. A stopped task, by contrast, leaves no entry.
    QCOMPARE(cached.size(), QSize(1, 1));
    QVERIFY(!timeline.clips[0]->get_data(kLevelsProperty));
    QCOMPARE(levelChanges(changes), 0);
}

void TestAudioLevels::cachedLevels_data()
{
    QTest::addColumn<QString>("hash");
    QTest::addColumn<bool>("fileGone");
    QTest::addColumn<bool>("force");

    // This hash is not the file's own. If the task looked under the file's hash instead, it would
    // miss the entry and read the media, which the log count would show.
    QTest::newRow("keyed by the clip's hash") << "4f1c6a0b2d" << false << false;
    // A project just opened: its clips get their hashes later.
    QTest::newRow("keyed by the file's hash") << QString() << false << false;
    QTest::newRow("keyed by resource without the file") << QString() << true << false;
    QTest::newRow("forced") << QString() << false << true;
}

void TestAudioLevels::cachedLevels()
{
    QFETCH(QString, hash);
    QFETCH(bool, fileGone);
    QFETCH(bool, force);

    Timeline timeline({copyOf(m_tone)});
    Mlt::Producer& clip = *timeline.clips[0];
    if (!hash.isEmpty())
        clip.set("orvanta:hash", hash.toUtf8().constData());
    QString key = hash + " audiolevels";
    if (fileGone) {
        key = resourceKey(clip);
        // Removed after the clip was opened and before the task starts, so the task cannot hash
        // the file and has to fall back to the resource.
        QVERIFY(QFile::remove(QString::fromUtf8(clip.get("resource"))));
    } else if (hash.isEmpty()) {
        key = fileKey(clip);
    }
    // Sixteen values fill two whole columns, so they survive packing unchanged, and they cannot be
    // mistaken for the 50 that reading the file gives.
    const QList<QVariant> stored = ints({9, 8, 7, 6, 5, 4, 3, 2, 10, 20, 30, 40, 50, 60, 70, 80});
    QVERIFY(Database::singleton()->putThumbnail(key, AudioLevelsTask::levelsToImage(stored)));

    QSignalSpy changes(&timeline.model, &QAbstractItemModel::dataChanged);
    timeline.start(0, force);
    settle();

    QCOMPARE(levelChanges(changes), 1);
    const QList<QVariant> levels = levelsOf(clip);
    if (force) {
        QCOMPARE(logCount(kGenerating), 1);
        QCOMPARE(levels.size(), 50);
        // A forced reading replaces the entry under the same key: 48 values where 16 were stored.
        QCOMPARE(AudioLevelsTask::levelsFromImage(Database::singleton()->getThumbnail(key)).size(),
                 48);
    } else {
        QCOMPARE(logCount(kGenerating), 0);
        QCOMPARE(levels, stored);
        QCOMPARE(levels.first().userType(), int(QMetaType::Int));
    }
}

void TestAudioLevels::closeAllStopsRunningTask()
{
    Timeline timeline({copyOf(m_tone)});
    QSignalSpy changes(&timeline.model, &QAbstractItemModel::dataChanged);
    // The decoder is open and no frame is read yet: the window closes now.
    // (closeAll only takes the list's lock, so the worker may call it.)
    HookAppender::instance()->setHook([](const QString& message) {
        if (message.contains(kGenerating))
            AudioLevelsTask::closeAll();
    });
    timeline.start(0);
    settle();

    QCOMPARE(logCount(kGenerating), 1);
    // Neither a part of the levels nor the image that means no sound may be stored, or later
    // starts would take it for the result.
    QVERIFY(Database::singleton()->getThumbnail(fileKey(*timeline.clips[0])).isNull());
    QVERIFY(!timeline.clips[0]->get_data(kLevelsProperty));
    QCOMPARE(levelChanges(changes), 0);
}

void TestAudioLevels::clearedPoolLeavesNoDeadTask()
{
    // At shutdown the pool is cleared before closeAll: the tasks it deletes
    // unstarted must not stay listed.
    Timeline timeline({copyOf(m_tone), copyOf(m_step)});
    {
        PoolBlocker blocker;
        timeline.start(0);
        timeline.start(1);
        QCOMPARE(AudioLevelsTask::taskCount(), 2);
        // Deletes the queued tasks without running them; the blocker is already running and is not
        // affected. The count drops before closeAll(), so it is the deletion that takes them off
        // the list.
        QThreadPool::globalInstance()->clear();
        QCOMPARE(AudioLevelsTask::taskCount(), 0);
        AudioLevelsTask::closeAll();
    }
    settle();
    QCOMPARE(logCount(kGenerating), 0);
    QVERIFY(!timeline.clips[0]->get_data(kLevelsProperty));
}

void TestAudioLevels::modelDestroyedWhileRunning()
{
    auto timeline = std::make_unique<Timeline>(QStringList {copyOf(m_tone)});
    // Shares ownership of the clip, which would otherwise lose the timeline's reference below and
    // could not be examined at the end.
    QSharedPointer<Mlt::Producer> clip = timeline->clips[0];
    {
        PoolBlocker blocker;
        timeline->start(0);
        // The blocker still holds the thread, so the model is gone before the task begins to run.
        timeline.reset();
    }
    settle();
    // The levels still reach the producer; the model is not called.
    QCOMPARE(logCount(kGenerating), 1);
    QCOMPARE(levelsOf(*clip).size(), 50);
}

ORVANTA_TEST_MAIN(TestAudioLevels)

#include "tst_audiolevels.moc"
