#ifndef PROJECTLOADER_H
#define PROJECTLOADER_H

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

class QWidget;

namespace Mlt {
class Controller;
class Producer;
}

// Loads a project with Mlt::Controller::load() on a worker thread while the
// GUI thread runs a progress dialog with a Cancel button: MLT's XML loader
// takes long over a large project and cannot be interrupted. Cancel returns
// at once; the worker goes on until MLT is done and what it made is thrown
// away. The worker has the engine's profile to itself: the loader is busy
// until the worker has ended, and its owner keeps every other user of the
// engine away until then.
class ProjectLoader : public QObject
{
    Q_OBJECT

public:
    enum Outcome { Loaded, Cancelled };

    ProjectLoader(Mlt::Controller& engine, QWidget* dialogParent);
    // Waits for the worker: it uses the engine, which may go next.
    ~ProjectLoader() override;

    // From load() until the worker has ended, also after a cancel.
    bool isBusy() const { return m_busy; }
    // Runs the load of url, after Mlt::Controller::closeForLoad(), and an
    // event loop with the progress dialog until it ends or is cancelled.
    // Loaded: producer is the result (null when MLT refused the file, with
    // the reason, when known, in error), for Mlt::Controller::adopt().
    Outcome load(const QString& url, Mlt::Producer** producer, QString* error);
    // As the dialog's Cancel button; nothing when no dialog runs.
    void cancel();
    // Waits for a worker still running and drops what it made.
    void waitForWorker();

signals:
    // The worker of a cancelled load has ended and its result is gone: the
    // engine is free again.
    void abandonedLoadEnded();
    void cancelRequested();

private:
    struct Result
    {
        Mlt::Producer* producer = nullptr;
        QString error;
    };
    void dropAbandoned();

    Mlt::Controller& m_engine;
    QPointer<QWidget> m_dialogParent;
    // One worker of its own: the global pool may be busy with waveforms.
    QThreadPool m_pool;
    QFuture<Result> m_abandoned;
    bool m_busy = false;
    bool m_hasAbandoned = false;
};

#endif // PROJECTLOADER_H
