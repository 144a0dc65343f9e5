#include "projectpreload.h"

#include "mltxmlchecker.h"

#include <logger.h>
#include <mltcontroller.h>
#include <profiletransfer.h>
#include <tamselsettings.h>

#include <Mlt.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Preload
{
    QString path;
    int rateNumerator = 0;
    int rateDenominator = 1;
    std::function<void()> waitForEngine;
    qint64 size = -1;
    QDateTime modified;
    std::unique_ptr<Mlt::Profile> profile;
    // Written by the thread before it sets finished, under g_mutex.
    Mlt::Producer* producer = nullptr;
    QString error;
    // The profile the producer's services read: the read's own, or the
    // engine's once the thread has moved them.
    mlt_profile servicesRead = nullptr;
    bool finished = false;
    // Nobody takes the result: the thread drops it as it ends.
    bool abandoned = false;
};

std::mutex g_mutex;
std::condition_variable g_finished;
// The read-ahead not yet taken or dropped. The thread is detached: a
// read-ahead dropped while MLT still reads never holds up the GUI thread,
// and one still running at the process's end does not end it with
// std::terminate.
Preload* g_preload = nullptr;
// The engine's profile, once the window has made the engine.
mlt_profile g_engineProfile = nullptr;

// The file's identity as far as a load can tell: a save or a repair in
// between changes one of them.
bool isUnchanged(const Preload& preload)
{
    const QFileInfo info(preload.path);
    return info.exists() && info.size() == preload.size && info.lastModified() == preload.modified;
}

// The frame rate the document's own video mode names, when that mode comes
// before anything the document holds: then MLT's loader makes every
// service under the document's mode, whatever the profile was before, and
// the read-ahead's result is the window's. Null rate when it does not.
std::pair<int, int> leadingFrameRate(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {0, 0};
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("mlt"))
        return {0, 0};
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("profile"))
        return {0, 0};
    const QXmlStreamAttributes attributes = reader.attributes();
    const int numerator = attributes.value(QLatin1String("frame_rate_num")).toInt();
    const int denominator = attributes.value(QLatin1String("frame_rate_den")).toInt();
    if (numerator <= 0 || denominator <= 0)
        return {0, 0};
    return {numerator, denominator};
}

// The read-ahead's thread: the window's own check first, as the window runs
// it before MLT may read a project (a document holding itself, a pipe
// among its files, a property of megabytes), then MLT's load.
void read(Preload* preload)
{
    Mlt::Producer* producer = nullptr;
    QString error;
    bool checked = false;
    {
        MltXmlChecker checker;
        // What the window would repair or ask about first is left to it.
        checked = checker.check(preload->path) && !checker.isCorrected()
                  && checker.unlinkedFilesModel().rowCount() == 0;
    }
    // The check needs no engine; the load waits for its modules.
    preload->waitForEngine();
    if (checked) {
        // Made at the document's frame rate, the first load is the only one.
        preload->profile = std::make_unique<Mlt::Profile>();
        preload->profile->set_frame_rate(preload->rateNumerator, preload->rateDenominator);
        preload->profile->set_explicit(0);
        producer = Mlt::Controller::loadUnder(*preload->profile, preload->path, &error);
    }
    mlt_profile servicesRead = preload->profile ? preload->profile->get_profile() : nullptr;
    mlt_profile engineProfile = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        engineProfile = g_engineProfile;
    }
    if (producer && producer->is_valid() && engineProfile) {
        const int moved = Mlt::ProfileTransfer::moveServices(*producer, servicesRead, engineProfile);
        LOG_DEBUG() << "the read's services moved onto the engine's profile:" << moved;
        servicesRead = engineProfile;
    }
    std::unique_lock<std::mutex> lock(g_mutex);
    if (preload->abandoned) {
        lock.unlock();
        delete producer;
        delete preload;
        return;
    }
    preload->producer = producer;
    preload->error = error;
    preload->servicesRead = servicesRead;
    preload->finished = true;
    g_finished.notify_all();
}

// Drops a read-ahead taken out of g_preload: at once when its thread has
// ended, else by the thread as it ends. With g_mutex held.
void dropLocked(Preload* preload)
{
    if (!preload->finished) {
        preload->abandoned = true;
        return;
    }
    delete preload->producer;
    delete preload;
}

} // namespace

void ProjectPreload::start(const QString& url, const std::function<void()>& waitForEngine)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_preload)
        return;
    // As the window tells a project from media (MainWindow::open()).
    if (!url.endsWith(QLatin1String(".ovp")) || TamselSettings::singleton().playerGPU())
        return;
    const QFileInfo info(url);
    if (!info.isFile())
        return;
    const std::pair<int, int> rate = leadingFrameRate(url);
    if (rate.first <= 0)
        return;
    auto preload = new Preload;
    preload->path = info.absoluteFilePath();
    preload->size = info.size();
    preload->modified = info.lastModified();
    preload->rateNumerator = rate.first;
    preload->rateDenominator = rate.second;
    preload->waitForEngine = waitForEngine ? waitForEngine : [] {};
    LOG_INFO() << "reading the project ahead of the window" << preload->path;
    g_preload = preload;
    std::thread(read, preload).detach();
}

void ProjectPreload::setEngine(Mlt::Controller& engine)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_engineProfile = engine.profile().get_profile();
}

bool ProjectPreload::isPending()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_preload != nullptr;
}

bool ProjectPreload::take(Mlt::Controller& engine, const QString& url, Mlt::Producer** producer,
                          QString* error)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    Preload* preload = g_preload;
    if (!preload)
        return false;
    g_preload = nullptr;
    const bool sameLoad = QFileInfo(url).absoluteFilePath() == preload->path
                          && !engine.loadsWithGpu() && !engine.profile().is_explicit();
    if (!sameLoad) {
        LOG_INFO() << "the project read ahead is not the one opened; it is dropped";
        dropLocked(preload);
        return false;
    }
    g_finished.wait(lock, [preload] { return preload->finished; });
    // A read that failed or was left to the window is made again by the
    // caller, which reports it.
    if (!isUnchanged(*preload) || !preload->producer || !preload->producer->is_valid()) {
        LOG_INFO() << "the project read ahead is not usable; the window reads it";
        dropLocked(preload);
        return false;
    }
    lock.unlock();
    // Services the walk cannot reach (held inside another's properties)
    // still read the read-ahead's profile: it stays for the process.
    Mlt::Profile* kept = preload->profile.release();
    *producer = engine.takeLoaded(preload->producer, *kept, preload->servicesRead);
    LOG_INFO() << "the project read ahead is taken" << preload->path;
    if (error)
        *error = preload->error;
    delete preload;
    return true;
}

void ProjectPreload::discard()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_preload)
        return;
    dropLocked(g_preload);
    g_preload = nullptr;
}
