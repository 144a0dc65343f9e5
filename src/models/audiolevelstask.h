#ifndef AUDIOLEVELSTASK_H
#define AUDIOLEVELSTASK_H

#include <Mlt.h>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QModelIndex>
#include <QMutex>
#include <QPair>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRunnable>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>

class MultitrackModel;

// Destructor of the levels list a producer holds as "_orvanta:audio-levels".
void deleteQVariantList(QList<QVariant>* list);

// Computes the per-frame audio levels of a clip's media on Qt's global
// thread pool, keeps them in the thumbnail cache under the media's hash and
// hands them to every clip of that media, on the GUI thread.
//
// The levels list holds one value per channel and frame, two channels
// interleaved, at 25 frames per second of media, the rate the waveform
// paint item reads them at. Freshly computed values are doubles from 0 to
// 256; values read back from the cache are ints from 0 to 255.
class AudioLevelsTask : public QRunnable
{
public:
    // The number of channels in the list and in the cache image.
    static const int kChannels = 2;
    // The level frame rate the waveform paint item assumes.
    static const int kLevelsFrameRate = 25;

    AudioLevelsTask(Mlt::Producer& producer, MultitrackModel* model, const QModelIndex& index);
    ~AudioLevelsTask() override;

    // Queues the computation for one clip, or adds the clip to the task
    // already queued or running for the same media. GUI thread only.
    static void start(Mlt::Producer& producer, MultitrackModel* model, const QModelIndex& index,
                      bool force = false);
    // Stops every listed task at its next frame and forgets them all.
    // GUI thread only.
    static void closeAll();
    // While held, tasks are listed (and clips of the same media merged)
    // but none is handed to the thread pool: the window holds them while a
    // project opens, until the player has shown its first frame, so that
    // decoding the sound of every file does not compete with the picture.
    // GUI thread only.
    static void hold();
    static void release();
    static bool isHeld();

    // Both tasks are for the same "resource".
    bool operator==(AudioLevelsTask& other);

    // The cache image for a levels list, and the list a cache image stands
    // for. A list too short to fill one pixel per channel gives the 1x1
    // image that means "no levels".
    static QImage levelsToImage(const QList<QVariant>& levels);
    static QList<QVariant> levelsFromImage(const QImage& image);

    // The current number of queued and running tasks, for tests and
    // diagnostics.
    static int taskCount();
    // How many tasks are in the thread pool at once; the rest wait in our
    // own queue, in the order they came.
    static const int kMaxInPool = 2;

protected:
    void run() override;

private:
    using Clients = QList<QPair<Mlt::Producer*, QPersistentModelIndex>>;

    Mlt::Producer* tempProducer();
    QString cacheKey();
    void publish(const QList<QVariant>& levels);
    void finish(const QList<QVariant>& levels);
    static void publishOnGuiThread(const QPointer<MultitrackModel>& model, const Clients& clients,
                                   const QList<QVariant>& levels);
    static void deleteClients(Clients& clients);
    // Hands waiting tasks to the pool while there is room and no hold.
    // tasksListMutex must be held.
    static void startWaiting();

    // Set on the GUI thread; dereferenced there only, since the model may
    // be destroyed while the task runs.
    QPointer<MultitrackModel> m_model;
    // Guarded by tasksListMutex once the task is listed: the GUI thread
    // appends clips while the worker runs.
    Clients m_producers;
    // What the worker needs of the first clip, read on the GUI thread when
    // the task is made: the GUI thread sets the clip's properties (its hash
    // among them) while the task runs, and a value read there could be
    // freed under the worker.
    QByteArray m_service;
    QByteArray m_resource;
    QString m_hash;
    QString m_hashPath;
    double m_fps = 0.0;
    bool m_isValid = false;
    Mlt::Producer* m_tempProducer = nullptr;
    std::atomic<bool> m_isCanceled {false};
    bool m_isForce = false;
    // Guarded by tasksListMutex: handed to the pool and not finished.
    bool m_inPool = false;
    // The video mode of m_tempProducer, made with it.
    std::unique_ptr<Mlt::Profile> m_profile;

    // Every task not finished, waiting or in the pool.
    static QList<AudioLevelsTask*> tasksList;
    // The listed tasks not handed to the pool yet.
    static QList<AudioLevelsTask*> waitingList;
    static int inPoolCount;
    static bool held;
    static QMutex tasksListMutex;

    Q_DISABLE_COPY(AudioLevelsTask)
};

#endif // AUDIOLEVELSTASK_H
