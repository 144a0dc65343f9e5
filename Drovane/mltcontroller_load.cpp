#include "mltcontroller.h"
#include "mltcontroller_p.h"

#include "consumerstop.h"
#include "imageheader.h"
#include "profiletransfer.h"

#include <logger.h>
#include <tamselsettings.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <signal.h>
#include <vector>

namespace Mlt {

using namespace ControllerPrivate;

namespace {

// glibc grows the heap of any thread but the first one page, and one
// system call, at a time: some thirty thousand calls over a project of a
// thousand clips, a tenth of MLT's load. Grown once, in blocks, to about
// what the load of a project file takes (some two hundred times its size),
// the thread's heap is then there for the load to reuse.
void growThreadHeapFor(const QString& path)
{
#ifdef __GLIBC__
    if (!path.endsWith(QLatin1String(".ovp"), Qt::CaseInsensitive)
        && !path.endsWith(QLatin1String(".mlt"), Qt::CaseInsensitive))
        return;
    if (!QCoreApplication::instance()
        || QThread::currentThread() == QCoreApplication::instance()->thread())
        return;
    // Under the size from which malloc maps a block of its own.
    constexpr qint64 kBlock = 120 * 1024;
    constexpr qint64 kMost = 256 * 1024 * 1024;
    const qint64 bytes = std::min(QFileInfo(path).size() * 200, kMost);
    std::vector<void*> blocks;
    blocks.reserve(size_t(bytes / kBlock) + 1);
    for (qint64 grown = 0; grown < bytes; grown += kBlock) {
        void* block = std::malloc(size_t(kBlock));
        if (!block)
            break;
        blocks.push_back(block);
    }
    for (void* block : blocks)
        std::free(block);
#else
    Q_UNUSED(path)
#endif
}

} // namespace

int Controller::setProducer(Mlt::Producer* producer, bool isMulti)
{
    if (producer != m_producer.data())
        close();
    if (producer && producer->is_valid()) {
        m_producer.reset(producer);
        if (!isMulti)
            fitExtremePicture(*producer, *m_profile);
        return 0;
    }
    if (producer == m_producer.data())
        m_producer.reset();
    else
        delete producer;
    return 1;
}

Mlt::Producer* Controller::createProducer(const QString& path, const char* service)
{
    return makeProducer(*m_profile, path, service);
}

Mlt::Producer* Controller::makeProducer(Mlt::Profile& profile, const QString& path,
                                        const char* service)
{
    // MLT opens the path as the bytes the file system names it by.
    const QByteArray resource = QFile::encodeName(path);
    // A project is always MLT XML, and MLT's loader knows our extension
    // only when its data folder carries our rules.
    if (path.endsWith(QLatin1String(".ovp"), Qt::CaseInsensitive))
        service = "xml";
    if (service)
        return new Mlt::Producer(profile, service, resource.constData());
    // No service: MLT's loader picks one and adds its normalising filters.
    return new Mlt::Producer(profile, nullptr, resource.constData());
}

int Controller::open(const QString& url)
{
    LOG_DEBUG() << url;
    close();
    m_loadWithGpu = TamselSettings::singleton().playerGPU();
    QString error;
    Mlt::Producer* producer = load(url, &error);
    return adopt(url, producer, error);
}

void Controller::closeForLoad()
{
    close();
    // The consumer's threads read the profile, which the load may change.
    if (m_consumer)
        ConsumerStop::stop(m_consumer.data());
    m_loadWithGpu = TamselSettings::singleton().playerGPU();
}

Mlt::Producer* Controller::load(const QString& url, QString* error)
{
    return loadWith(*m_profile, url, error, m_loadWithGpu,
                    [this](const QString& path, const char* service) {
                        return createProducer(path, service);
                    });
}

Mlt::Producer* Controller::loadUnder(Mlt::Profile& profile, const QString& url, QString* error)
{
    return loadWith(profile, url, error, false,
                    [&profile](const QString& path, const char* service) {
                        return makeProducer(profile, path, service);
                    });
}

Mlt::Producer* Controller::loadWith(Mlt::Profile& profile, const QString& url, QString* error,
                                    bool withGpu, const ProducerMaker& make)
{
    const QString refusal = refusalOf(url);
    if (!refusal.isEmpty()) {
        LOG_WARNING() << refusal;
        if (error)
            *error = refusal;
        return nullptr;
    }
    growThreadHeapFor(url);
    auto loadProducer = [&make, &url] {
        Mlt::Producer* producer = make(url, nullptr);
        if (producer && producer->is_valid())
            qDebug() << url << "create producer success";
        else
            qDebug() << url << "create producer failed";
        return producer;
    };
    // With GPU processing and the mode taken from the media, the first
    // producer only serves to find the mode; the one kept is made again.
    const bool gpuReload = withGpu && !profile.is_explicit();
    QScopedPointer<Mlt::Producer> producer;
    if (gpuReload) {
        qDebug() << "open GPU";
        producer.reset(make(url, "abnormal"));
    } else {
        qDebug() << "no gpu";
        producer.reset(loadProducer());
    }
    if (!producer || !producer->is_valid())
        return nullptr;

    const double fps = profile.fps();
    if (!profile.is_explicit()) {
        profile.from_producer(*producer);
        profile.set_width(roundedWidth(profile.width()));
    }
    if (!qFuzzyCompare(fps, profile.fps()) || gpuReload) {
        // The producer was made for the old frame rate; its timing is only
        // right when it is made under the new one.
        producer.reset();
        producer.reset(loadProducer());
        // The file may have gone or changed between the two loads.
        if (!producer || !producer->is_valid())
            return nullptr;
    }
    return producer.take();
}

Mlt::Producer* Controller::takeLoaded(Mlt::Producer* producer, Mlt::Profile& loadedUnder,
                                      mlt_profile servicesRead)
{
    QElapsedTimer timer;
    timer.start();
    ProfileTransfer::copyValues(loadedUnder, *m_profile);
    if (!servicesRead)
        servicesRead = loadedUnder.get_profile();
    if (producer && producer->is_valid() && servicesRead != m_profile->get_profile()) {
        const int moved = ProfileTransfer::moveServices(*producer, servicesRead,
                                                        m_profile->get_profile());
        LOG_DEBUG() << "services moved onto the engine's video mode:" << moved << "in"
                    << timer.elapsed() << "ms";
    }
    return producer;
}

int Controller::adopt(const QString& url, Mlt::Producer* producer, const QString& error)
{
    m_errorString = error;
    if (!producer || !producer->is_valid()) {
        delete producer;
        m_producer.reset();
        return 1;
    }
    m_producer.reset(producer);

    if (text(*m_producer, "mlt_service") == QLatin1String("avformat")) {
        // Skips MLT's check of the file on every seek, and keeps the
        // sound of a paused clip under the player's control.
        m_producer->set("mlt_service", "avformat-novalidate");
        m_producer->set("mute_on_pause", 0);
    }

    // MLT's XML loader marks what it loaded. A tractor counts as a project
    // only when it is one of ours.
    if (m_url.isEmpty() && text(*m_producer, "xml") == QLatin1String("was here")) {
        if (m_producer->get_int("_original_type") != mlt_service_tractor_type
            || m_producer->property_exists(kTimelineProperty))
            m_url = url;
    }
    setImageDurationFromDefault(m_producer.data());
    return 0;
}

QString Controller::refusalOf(const QString& path)
{
    return path.isEmpty() ? QString() : refusalOf(QFileInfo(path));
}

QString Controller::refusalOf(const QFileInfo& info)
{
    // stat() first: opening a named pipe to look at it would block as well.
    if (!info.exists())
        return QString();
    if (info.isFile())
        return ImageHeader::refusalOf(info.filePath());
    const QString name = QDir::toNativeSeparators(info.absoluteFilePath());
    if (info.isDir())
        return QObject::tr("%1 is a folder, not a file.").arg(name);
    return QObject::tr("%1 is not a regular file (a named pipe, socket or device).").arg(name);
}

void Controller::removeStaleScratchFiles()
{
    QDir temp = QDir::temp();
    static const QRegularExpression ours(
        QStringLiteral("^orvanta-save-(?:(\\d+)-)?[A-Za-z0-9]{6}\\.mlt$"));
    const QStringList names =
        temp.entryList({QStringLiteral("orvanta-save-*.mlt")}, QDir::Files | QDir::Hidden);
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addDays(-1);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = ours.match(name);
        if (!match.hasMatch())
            continue;
        bool stale = false;
        if (match.capturedRef(1).isEmpty()) {
            // Named before the process was part of the name: only age tells
            // whether a save may still be writing it.
            stale = QFileInfo(temp.filePath(name)).lastModified().toUTC() < dayAgo;
        } else {
            bool ok = false;
            const qint64 pid = match.captured(1).toLongLong(&ok);
            stale = ok && pid > 0 && pid != QCoreApplication::applicationPid()
                    && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        if (stale && temp.remove(name))
            LOG_INFO() << "removed the stale scratch file" << temp.filePath(name);
    }
}

bool Controller::openXML(const QString& path)
{
    LOG_DEBUG() << path;
    close();
    // MLT opens the path as the bytes the file system names it by.
    const QByteArray resource = QFile::encodeName(path);
    QScopedPointer<Mlt::Producer> producer(new Mlt::Producer(*m_profile, "xml", resource.constData()));
    if (!producer->is_valid())
        return true;

    const double fps = m_profile->fps();
    if (!m_profile->is_explicit()) {
        m_profile->from_producer(*producer);
        m_profile->set_width(roundedWidth(m_profile->width()));
    }
    if (!qFuzzyCompare(fps, m_profile->fps())) {
        producer.reset();
        producer.reset(new Mlt::Producer(*m_profile, "xml", resource.constData()));
        if (!producer->is_valid())
            return true;
    }
    producer->set(kVirtualProperty, 1);
    producer->set("resource", resource.constData());
    // When the display cannot take it (no consumer), nothing is open: say so.
    return setProducer(new Mlt::Producer(*producer), false) != 0;
}

void Controller::close()
{
    LOG_DEBUG() << "begin";
    if (m_profile->is_explicit()) {
        pause();
    } else if (m_consumer && !m_consumer->is_stopped()) {
        ConsumerStop::stop(m_consumer.data());
    }
    if (isSeekableClip())
        setSavedProducer(m_producer.data());
    m_producer.reset();
    LOG_DEBUG() << "end";
}

} // namespace Mlt
