/*
 * Loads a project on a worker thread while load() spins a local event loop behind a progress
 * dialog, so it returns with an outcome but the interface stays alive. Cancelling does not stop
 * the engine: the result is abandoned and deleted when the worker ends. Until then m_busy stays
 * set, and the next load() must wait for abandonedLoadEnded or call waitForWorker().
 */
#include "projectloader.h"

#include "projectpreload.h"
#include "testhooks.h"

#include <logger.h>
#include <mltcontroller.h>

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent>

ProjectLoader::ProjectLoader(Mlt::Controller& engine, QWidget* dialogParent)
    : QObject(dialogParent)
    , m_engine(engine)
    , m_dialogParent(dialogParent)
{
    // One thread keeps loads from using the engine side by side.
    m_pool.setMaxThreadCount(1);
}

ProjectLoader::~ProjectLoader()
{
    // The worker holds a bare pointer to the engine, so it must end before this object goes.
    waitForWorker();
}

ProjectLoader::Outcome ProjectLoader::load(const QString& url, Mlt::Producer** producer,
                                           QString* error)
{
    Q_ASSERT(!m_busy);
    *producer = nullptr;
    error->clear();
    m_busy = true;
    // Runs on the calling thread, before the worker can touch the engine.
    m_engine.closeForLoad();
    Mlt::Controller* engine = &m_engine;
    const QFuture<Result> future = QtConcurrent::run(&m_pool, [engine, url] {
        TestHooks::waitWhileProjectLoadsHeld();
        Result result;
        // The project named on the command line may have been read while
        // the window was built.
        if (!ProjectPreload::take(*engine, url, &result.producer, &result.error))
            result.producer = engine->load(url, &result.error);
        return result;
    });

    bool cancelled = false;
    {
        QProgressDialog progress(tr("Loading project..."), tr("Cancel"), 0, 0, m_dialogParent);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        progress.resize(progress.size() + QSize(200, 20));
        QEventLoop loop;
        QFutureWatcher<Result> watcher;
        connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        // The flag is needed because loop.quit() looks the same for a cancel and a finished load.
        connect(&progress, &QProgressDialog::canceled, &loop, [&] {
            cancelled = true;
            loop.quit();
        });
        connect(this, &ProjectLoader::cancelRequested, &loop, [&] {
            cancelled = true;
            loop.quit();
        });
        watcher.setFuture(future);
        progress.show();
        // The watcher reports a worker that ended before it was watched
        // as well, so the loop cannot miss the end.
        if (!future.isFinished())
            loop.exec();
        // Left without either, the application is quitting: as a cancel.
        if (!future.isFinished())
            cancelled = true;
    }

    if (!cancelled) {
        const Result result = future.result();
        *producer = result.producer;
        *error = result.error;
        m_busy = false;
        return Loaded;
    }
    LOG_INFO() << "loading cancelled" << url;
    // The worker may finish just as the user cancels; its producer is then deleted here and no
    // watcher is needed.
    if (future.isFinished()) {
        delete future.result().producer;
        m_busy = false;
        return Cancelled;
    }
    m_abandoned = future;
    m_hasAbandoned = true;
    auto* watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        // waitForWorker() may have dropped the result before this signal was delivered; deleting
        // it again would be a double free.
        if (!m_hasAbandoned)
            return;
        dropAbandoned();
        emit abandonedLoadEnded();
    });
    watcher->setFuture(future);
    return Cancelled;
}

void ProjectLoader::cancel()
{
    // Has no effect outside load(), since the receiving connections end with its local loop.
    emit cancelRequested();
}

void ProjectLoader::waitForWorker()
{
    // Released first, or a held worker would make waitForDone() block forever.
    TestHooks::releaseProjectLoads();
    m_pool.waitForDone();
    if (m_hasAbandoned)
        dropAbandoned();
}

void ProjectLoader::dropAbandoned()
{
    // Made on the worker, but the producer is only ever touched here.
    delete m_abandoned.result().producer;
    m_abandoned = QFuture<Result>();
    m_hasAbandoned = false;
    m_busy = false;
    LOG_INFO() << "the cancelled load has ended";
}
