#include "audiolevelstask.h"

#include "multitrackmodel.h"

#include <database.h>
#include <filehashcache.h>
#include <logger.h>
#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThreadPool>

#include <memory>

namespace {

const char* const kLevelsProperty = "_orvanta:audio-levels";
// Set once the levels a producer holds are those of its whole media, not
// the part published while it was read.
const char* const kLevelsCompleteProperty = "_orvanta:audio-levels-complete";
const int kFrequency = 48000;
// Partial results are shown this often while a long file is read.
const qint64 kPublishIntervalMs = 5000;

// MLT's destructors take void*; the trampoline spares a function pointer
// cast that the compiler cannot check.
void destroyLevels(void* list)
{
    deleteQVariantList(static_cast<QList<QVariant>*>(list));
}

// Services whose producers never carry sound.
bool isSilentService(const QString& service)
{
    return service == QLatin1String("pixbuf") || service == QLatin1String("qimage")
        || service == QLatin1String("webvfx") || service == QLatin1String("color")
        || service.startsWith(QLatin1String("frei0r"));
}

// Runs function on the GUI thread. Without an application object nothing
// would ever run it; function is dropped then.
template <typename Function>
void runOnGuiThread(Function function)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(function), Qt::QueuedConnection);
}

} // namespace

void deleteQVariantList(QList<QVariant>* list)
{
    delete list;
}

QList<AudioLevelsTask*> AudioLevelsTask::tasksList;
QList<AudioLevelsTask*> AudioLevelsTask::waitingList;
int AudioLevelsTask::inPoolCount = 0;
bool AudioLevelsTask::held = false;
QMutex AudioLevelsTask::tasksListMutex;

AudioLevelsTask::AudioLevelsTask(Mlt::Producer& producer, MultitrackModel* model,
                                 const QModelIndex& index)
    : QRunnable()
    , m_model(model)
{
    m_producers.append(qMakePair(new Mlt::Producer(producer), QPersistentModelIndex(index)));
    m_service = producer.get("mlt_service");
    m_resource = producer.get("resource");
    m_hash = QString::fromUtf8(producer.get("orvanta:hash"));
    m_hashPath = Mlt::Controller::hashPath(producer);
    m_fps = producer.get_fps();
    m_isValid = producer.is_valid();
}

AudioLevelsTask::~AudioLevelsTask()
{
    // The pool deletes tasks that never ran when it is cleared; closeAll()
    // must not find them listed afterwards.
    {
        QMutexLocker lock(&tasksListMutex);
        tasksList.removeAll(this);
        waitingList.removeAll(this);
        // Handed to a pool that was cleared: its place is free. Nothing is
        // handed on from here, as the pool is being cleared.
        if (m_inPool)
            --inPoolCount;
    }
    // Empty unless the task never ran, in which case this is the GUI
    // thread (the pool is cleared there) and the indexes may go here.
    deleteClients(m_producers);
    delete m_tempProducer;
}

void AudioLevelsTask::start(Mlt::Producer& producer, MultitrackModel* model,
                            const QModelIndex& index, bool force)
{
    if (!TamselSettings::singleton().timelineShowWaveforms())
        return;
    if (!producer.is_valid() || !index.isValid())
        return;
    if (isSilentService(QString::fromUtf8(producer.get("mlt_service"))))
        return;
    // A picture that avformat opened: a still of many frames, no sound.
    Mlt::Producer media = producer.parent();
    if (Mlt::Controller::isImageProducer(&media))
        return;
    // Clips of one file share their producer, which then holds the levels
    // of all of them: a new clip of it needs only to be told.
    if (!force && producer.get_int(kLevelsCompleteProperty) && producer.get_data(kLevelsProperty)) {
        if (model)
            model->audioLevelsReady(index);
        return;
    }

    auto* task = new AudioLevelsTask(producer, model, index);
    bool merged = false;
    {
        QMutexLocker lock(&tasksListMutex);
        for (AudioLevelsTask* listed : qAsConst(tasksList)) {
            if (*listed == *task) {
                // One decoding serves every clip of the same media.
                listed->m_producers.append(task->m_producers.takeFirst());
                merged = true;
                break;
            }
        }
        if (!merged) {
            task->m_isForce = force;
            tasksList.append(task);
            waitingList.append(task);
            startWaiting();
        }
    }
    // Outside the lock: the destructor takes it.
    if (merged)
        delete task;
}

void AudioLevelsTask::closeAll()
{
    QMutexLocker lock(&tasksListMutex);
    for (AudioLevelsTask* task : qAsConst(tasksList))
        task->m_isCanceled = true;
    tasksList.clear();
    // The waiting ones end through the pool too, at once: their clips'
    // indexes go on the GUI thread, as a finished task's do, whichever
    // thread closes.
    for (AudioLevelsTask* task : qAsConst(waitingList)) {
        task->m_inPool = true;
        ++inPoolCount;
        QThreadPool::globalInstance()->start(task, 0);
    }
    waitingList.clear();
}

void AudioLevelsTask::hold()
{
    QMutexLocker lock(&tasksListMutex);
    held = true;
}

void AudioLevelsTask::release()
{
    QMutexLocker lock(&tasksListMutex);
    held = false;
    startWaiting();
}

bool AudioLevelsTask::isHeld()
{
    QMutexLocker lock(&tasksListMutex);
    return held;
}

void AudioLevelsTask::startWaiting()
{
    while (!held && inPoolCount < kMaxInPool && !waitingList.isEmpty()) {
        AudioLevelsTask* task = waitingList.takeFirst();
        task->m_inPool = true;
        ++inPoolCount;
        QThreadPool::globalInstance()->start(task, 0);
    }
}

int AudioLevelsTask::taskCount()
{
    QMutexLocker lock(&tasksListMutex);
    return tasksList.size();
}

bool AudioLevelsTask::operator==(AudioLevelsTask& other)
{
    if (m_producers.isEmpty() || other.m_producers.isEmpty())
        return false;
    if (m_resource.isNull() || other.m_resource.isNull())
        return m_resource.isNull() && other.m_resource.isNull();
    return m_resource == other.m_resource;
}

Mlt::Producer* AudioLevelsTask::tempProducer()
{
    if (m_tempProducer)
        return m_tempProducer;

    QString service = QString::fromUtf8(m_service);
    // MLT's check of a media file opens and probes it, and closes it again
    // until the first frame opens it anew: the levels read the file once,
    // from its first frame on, which also tells its length.
    if (service == QLatin1String("avformat"))
        service = QStringLiteral("avformat-novalidate");
    else if (service.startsWith(QLatin1String("xml")))
        service = QStringLiteral("xml-nogl");

    // Made here, on the worker: a project's opening makes a task for every
    // clip, most of which join the task of their file, and a profile reads
    // its preset file as it is made.
    m_profile.reset(new Mlt::Profile);
    // The waveform paint item reads 25 level frames per second whatever
    // MLT_PROFILE says, and the XML producer must not switch a nested
    // project's own rate in.
    m_profile->set_frame_rate(kLevelsFrameRate, 1);
    m_profile->set_explicit(1);
    m_tempProducer = new Mlt::Producer(*m_profile, service.toUtf8().constData(),
                                       m_resource.constData());
    if (m_tempProducer->is_valid() && service == QLatin1String("avformat-novalidate")) {
        // The levels need the sound alone. A media file's picture decoder
        // would otherwise open with a thread and frame buffers for each
        // core, for every file read at once: most of the memory a project's
        // opening takes beyond the engine's, and time taken from the
        // first picture. The file opens at the first frame, after these.
        m_tempProducer->set("video_index", -1);
        m_tempProducer->set("threads", 1);
    }
    if (m_tempProducer->is_valid()) {
        for (const char* name : {"audiochannels", "audioconvert", "audiolevel"}) {
            Mlt::Filter filter(*m_profile, name);
            if (filter.is_valid())
                m_tempProducer->attach(filter);
        }
        LOG_DEBUG() << "generating audio levels for" << m_tempProducer->get("resource");
    }
    return m_tempProducer;
}

QString AudioLevelsTask::cacheKey()
{
    QString hash = m_hash;
    // The clips of a project just opened have no hash yet. The levels are
    // kept under the file's identity all the same, where later runs look
    // for them: this worker may read the file for it (once for everyone).
    if (hash.isEmpty() && m_isValid)
        hash = FileHashCache::singleton().hash(m_hashPath);
    if (!hash.isEmpty())
        return QStringLiteral("%1 audiolevels").arg(hash);
    const QString key =
        QStringLiteral("%1 audiolevels").arg(QString::fromUtf8(m_resource));
    return QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void AudioLevelsTask::run()
{
    QList<QVariant> levels;
    if (m_isCanceled) {
        finish(levels);
        return;
    }

    const QString key = cacheKey();
    QImage image = Database::singleton()->getThumbnail(key);
    if (image.isNull() || m_isForce) {
        QElapsedTimer timer;
        timer.start();
        Mlt::Producer* producer = tempProducer();
        // A media file is opened by its first frame; a file that could not
        // be opened has no length then.
        QScopedPointer<Mlt::Frame> first(producer->is_valid() ? producer->get_frame() : nullptr);
        const int n = producer->is_valid() && producer->get_length() > 0 ? producer->get_playtime()
                                                                          : 0;
        const double fps = m_fps;
        for (int i = 0; i < n && !m_isCanceled; ++i) {
            QScopedPointer<Mlt::Frame> frame(i == 0 ? first.take() : producer->get_frame());
            if (frame && frame->is_valid() && !frame->get_int("test_audio")) {
                mlt_audio_format format = mlt_audio_s16;
                int frequency = kFrequency;
                int channels = kChannels;
                int samples = mlt_audio_calculate_frame_samples(float(fps), frequency, i);
                frame->get_audio(format, frequency, channels, samples);
                // The level meter sets no more than these two properties.
                for (int channel = 0; channel < kChannels; ++channel) {
                    const QByteArray name = "meta.media.audio_level." + QByteArray::number(channel);
                    const double level = frame->get_double(name.constData());
                    levels << qMin(level * 0.9, 1.0) * 256;
                }
            } else if (!levels.isEmpty()) {
                for (int channel = 0; channel < kChannels; ++channel)
                    levels << levels.last();
            }
            if (timer.elapsed() > kPublishIntervalMs && !m_isCanceled) {
                timer.restart();
                publish(levels);
            }
        }
        if (!m_isCanceled)
            Database::singleton()->putThumbnail(key, levelsToImage(levels));
    } else if (!m_isCanceled) {
        levels = levelsFromImage(image);
    }
    finish(levels);
}

void AudioLevelsTask::publish(const QList<QVariant>& levels)
{
    // Copies for the GUI thread; the task may be gone when they arrive.
    std::shared_ptr<Clients> clients(new Clients, [](Clients* list) {
        deleteClients(*list);
        delete list;
    });
    {
        QMutexLocker lock(&tasksListMutex);
        for (const auto& client : qAsConst(m_producers))
            clients->append(qMakePair(new Mlt::Producer(*client.first), client.second));
    }
    const QPointer<MultitrackModel> model = m_model;
    runOnGuiThread([model, clients, levels]() { publishOnGuiThread(model, *clients, levels); });
}

void AudioLevelsTask::finish(const QList<QVariant>& levels)
{
    // Taking the clips and leaving the list in one step: a clip added by
    // start() before this gets the levels, one added after makes a new task.
    std::shared_ptr<Clients> clients(new Clients, [](Clients* list) {
        deleteClients(*list);
        delete list;
    });
    {
        QMutexLocker lock(&tasksListMutex);
        tasksList.removeAll(this);
        clients->swap(m_producers);
        // The next one goes to the pool before this one leaves it, so that
        // waiting for the pool's end waits for the queue's too.
        m_inPool = false;
        --inPoolCount;
        startWaiting();
    }
    const bool publishing = !levels.isEmpty() && !m_isCanceled;
    const QPointer<MultitrackModel> model = m_model;
    // The persistent indexes go on the GUI thread even when nothing is
    // published: releasing the last reference edits the model's own list.
    runOnGuiThread([model, clients, levels, publishing]() {
        if (!publishing)
            return;
        publishOnGuiThread(model, *clients, levels);
        for (const auto& client : qAsConst(*clients))
            client.first->set(kLevelsCompleteProperty, 1);
    });
}

void AudioLevelsTask::publishOnGuiThread(const QPointer<MultitrackModel>& model,
                                         const Clients& clients, const QList<QVariant>& levels)
{
    for (const auto& client : clients) {
        client.first->set(kLevelsProperty, new QList<QVariant>(levels), 0, destroyLevels);
        // A clip removed meanwhile has an invalid index; a model destroyed
        // meanwhile is null here.
        if (model && client.second.isValid() && client.second.model() == model.data())
            model->audioLevelsReady(client.second);
    }
}

void AudioLevelsTask::deleteClients(Clients& clients)
{
    for (const auto& client : qAsConst(clients))
        delete client.first;
    clients.clear();
}

QImage AudioLevelsTask::levelsToImage(const QList<QVariant>& levels)
{
    const int n = levels.size();
    const int width = ((n + 3) / 4) / kChannels;
    const int height = kChannels;
    if (width == 0 || height == 0) {
        QImage empty(1, 1, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }

    QImage image(width, height, QImage::Format_ARGB32);
    const int last = levels.last().toInt() & 0xff;
    auto value = [&](int i) { return i < n ? levels.at(i).toInt() & 0xff : last; };
    for (int k = 0; k < width * height; ++k) {
        // A last pixel without a full four values is padded with the
        // list's last value.
        const int i = 4 * k;
        image.setPixel(k / kChannels, k % kChannels,
                       qRgba(value(i), value(i + 1), value(i + 2), value(i + 3)));
    }
    return image;
}

QList<QVariant> AudioLevelsTask::levelsFromImage(const QImage& image)
{
    QList<QVariant> levels;
    // The 1x1 image stands for no levels; an image of another height is not
    // one this class wrote.
    if (image.isNull() || image.width() * image.height() <= 1 || image.height() != kChannels)
        return levels;
    const int pixels = image.width() * image.height();
    levels.reserve(4 * pixels);
    for (int k = 0; k < pixels; ++k) {
        const QRgb pixel = image.pixel(k / kChannels, k % kChannels);
        levels << qRed(pixel) << qGreen(pixel) << qBlue(pixel) << qAlpha(pixel);
    }
    return levels;
}
