/*
 * Opens media files through MLT and hands them out as untyped handles, each an Mlt::Producer
 * behind a void pointer. A caller gets one from openFile or createFileWithXMLForDragAndDrop,
 * passes it to the query and playback methods, and gives it back once to destroyFileHandle. Those
 * methods first run the handle through producerOf, so that a null or invalid one ends in a plain
 * failure value. Where the media goes on to the window or the timeline, it travels as a clone or
 * as MLT XML, and the caller keeps its handle.
 */
#include "maininterface.h"

#include "appendclipcommand.h"
#include "filtercontroller.h"
#include "maincontroller.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "qmlmetadata.h"
#include "relativerect.h"
#include "timelinedock.h"
#include "util.h"

#include <logger.h>

namespace {

Mlt::Producer* producerOf(void* handle)
{
    // The cast cannot check the type, so the handle must be null or point to a live Mlt::Producer.
    auto producer = static_cast<Mlt::Producer*>(handle);
    return (producer && producer->is_valid()) ? producer : nullptr;
}

// A copy of the handle's media made from its MLT XML, so that nothing the
// library still holds is handed on.
Mlt::Producer* cloneOf(Mlt::Producer& producer)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QByteArray xml = engine->XML(&producer).toUtf8();
    // The caller owns the new producer. Being parsed from text, it shares no service with the
    // source, so later changes to one do not reach the other.
    return new Mlt::Producer(engine->profile(), "xml-string", xml.constData());
}

void deleteQImage(void* image)
{
    delete static_cast<QImage*>(image);
}

} // namespace

MainInterface* MainInterface::singleton()
{
    static MainInterface* instance = new MainInterface;
    return instance;
}

MainInterface::~MainInterface() = default;

void* MainInterface::openFile(QString path)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QString refusal = Mlt::Controller::refusalOf(path);
    if (!refusal.isEmpty()) {
        LOG_WARNING() << refusal;
        return nullptr;
    }
    auto producer = new Mlt::Producer(engine->profile(), path.toUtf8().constData());
    // The wrapper object exists even when MLT could not open the file, so it is tested and deleted
    // here.
    if (!producer->is_valid()) {
        delete producer;
        return nullptr;
    }
    engine->setImageDurationFromDefault(producer);
    return producer;
}

void MainInterface::destroyFileHandle(void*& handle)
{
    // The reference lets the caller's variable be nulled, so a second call with it deletes null
    // and does nothing. Other copies of the pointer are left dangling.
    delete static_cast<Mlt::Producer*>(handle);
    handle = nullptr;
}

int MainInterface::openFileAsProject(QString path)
{
    MainWindow::singleton().open(path);
    return 0;
}

void* MainInterface::getCurrentOpenedFile()
{
    return Mlt::Controller::singleton()->producer();
}

int MainInterface::playFile(void* handle)
{
    Mlt::Producer* producer = producerOf(handle);
    if (!producer)
        return -1;
    MainWindow::singleton().open(cloneOf(*producer));
    return 0;
}

void MainInterface::showProperties(void* handle)
{
    Mlt::Producer* producer = producerOf(handle);
    if (!producer)
        return;
    // The panel keeps a reference of its own on the clone's service.
    QScopedPointer<Mlt::Producer> clone(cloneOf(*producer));
    MainWindow& window = MainWindow::singleton();
    window.loadProducerWidget(clone.data());
    window.onPropertiesDockTriggered(true);
}

int MainInterface::addToTimeLine(void* handle)
{
    Mlt::Producer* producer = producerOf(handle);
    if (!producer)
        return -1;
    MainWindow& window = MainWindow::singleton();
    MultitrackModel& model = MainController::sharedInstance().multitrackModel();
    // The XML is taken now, so the command gets text and not the handle, which may be destroyed
    // while the command is still on the undo stack.
    window.pushCommand(new Timeline::AppendClipCommand(
        model, window.timelineDock()->currentTrack(), Mlt::Controller::singleton()->XML(producer)));
    return 0;
}

QImage MainInterface::getThumbnail(void* handle)
{
    Mlt::Producer* producer = producerOf(handle);
    if (!producer)
        return QImage();
    if (auto cached = static_cast<QImage*>(producer->get_data("_orvanta:thumbnail-in")))
        return *cached;
    const QImage image = Mlt::Controller::singleton()->image(*producer, producer->get_in(), 160, 90);
    // The producer owns this copy and frees it through deleteQImage. Later calls find it under the
    // key above and decode no frame.
    producer->set("_orvanta:thumbnail-in", new QImage(image), 0, deleteQImage);
    return image;
}

QString MainInterface::getFileName(void* handle)
{
    Mlt::Producer* producer = producerOf(handle);
    return producer ? QString::fromUtf8(producer->get("resource")) : QString();
}

int MainInterface::getFileType(void* handle)
{
    Mlt::Producer* producer = producerOf(handle);
    if (!producer)
        return 0;
    // A document of the engine (another program's project, read by MLT's
    // XML loader whatever its name) is a timeline, not a medium: it has no
    // streams to tell, and as a picture it would be a grey field.
    const QByteArray service = producer->get("mlt_service");
    if (producer->type() == mlt_service_tractor_type || producer->type() == mlt_service_playlist_type
        || producer->type() == mlt_service_multitrack_type || service.startsWith("xml"))
        return -1;
    const int audio = producer->get_int("audio_index");
    const int video = producer->get_int("video_index");
    if (video < 0)
        return audio < 0 ? 0 : 2;
    // MLT reads a property that is not set as 0, so a producer without stream indexes, such as a
    // still picture, lands here. In a file with both kinds of stream the indexes differ, for
    // example 0 and 1.
    if (audio == 0 && video == 0)
        return 3;
    // Video 0 with audio 1 gives 1, or 2 when Util takes the name for an audio file: the same
    // value as for sound without a video stream.
    return 1 + (Util::isAudioFile(QString::fromUtf8(producer->get("resource"))) ? 1 : 0);
}

QString MainInterface::getDuration(void* handle)
{
    Mlt::Producer* producer = producerOf(handle);
    return producer ? QString::fromUtf8(producer->get_length_time(mlt_time_smpte_df)) : QString();
}

int MainInterface::getPlayTime(void* handle)
{
    Mlt::Producer* producer = producerOf(handle);
    // Playtime counts the frames from in to out, not the full length that getDuration reports.
    return producer ? producer->get_playtime() : -1;
}

qint64 MainInterface::getWidthHeight(void* handle)
{
    Mlt::Producer* producer = producerOf(handle);
    if (!producer)
        return -1;
    // MLT 7's media producer names the picture size "meta.media.width" and
    // "meta.media.height" only once it has decoded a picture; from opening
    // on, it is "width" and "height".
    auto size = [producer](const char* media, const char* plain) {
        // Going through quint32 first keeps a negative value from spreading its sign into the
        // upper half of the packed result.
        return quint64(quint32(producer->property_exists(media) ? producer->get_int(media)
                                                                : producer->get_int(plain)));
    };
    const quint64 width = size("meta.media.width", "width");
    const quint64 height = size("meta.media.height", "height");
    // Height takes the upper 32 bits and width the lower: 1920 by 1080 gives 1080 * 2^32 + 1920.
    return qint64((height << 32) | width);
}

QString MainInterface::getXmlForDragDrop(void* handle)
{
    Mlt::Producer* producer = producerOf(handle);
    return producer ? Mlt::Controller::singleton()->XML(producer) : QString();
}

QString& MainInterface::getXMLMimeTypeForDragDrop()
{
    static QString mimeType = Mlt::Controller::MltXMLMimeType();
    return mimeType;
}

void* MainInterface::createFileWithXMLForDragAndDrop(QString xml)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QByteArray text = xml.toUtf8();
    auto producer = new Mlt::Producer(engine->profile(), "xml-string", text.constData());
    if (!producer->is_valid()) {
        delete producer;
        return nullptr;
    }
    const QString templateMark = QString::fromUtf8(producer->get("orvanta:template"));
    bool hasSizePosition = false;
    for (int i = 0; i < producer->filter_count() && !hasSizePosition; ++i) {
        // filter(i) makes a new wrapper on each call, which the scoped pointer deletes; the filter
        // itself stays on the producer.
        QScopedPointer<Mlt::Filter> filter(producer->filter(i));
        hasSizePosition = filter && filter->is_valid()
                          && qstrcmp(filter->get("orvanta:filter"), "affineSizePosition") == 0;
    }
    if (!hasSizePosition && templateMark == QLatin1String("template")) {
        producer->set("orvanta:virtual", 1);
        Mlt::Profile& profile = engine->profile();
        const double w = QString::fromUtf8(producer->get("orvanta:imageW")).toInt();
        const double h = QString::fromUtf8(producer->get("orvanta:imageH")).toInt();
        const double pw = profile.width();
        const double ph = profile.height();
        Mlt::Filter filter(profile, "affine");
        filter.set("orvanta:filter", "affineSizePosition");
        filter.set("transition.fill", 1);
        filter.set("transition.distort", 0);
        // The rectangle is in fractions of the frame and centres the picture at its own size: 960
        // by 540 in a 1920 by 1080 profile gives 0.25, 0.25, 0.5, 0.5. The sizes are doubles
        // because integer division would cut 960 / 1920 to 0.
        filter.set("transition.rect_anim_relative", (pw - w) * 0.5 / pw, (ph - h) * 0.5 / ph,
                   w / pw, h / ph, 1.0);
        filter.set("transition.valign", "top");
        filter.set("transition.halign", "left");
        filter.set("transition.threads", 0);
        // The producer takes its own reference on the filter, so the local wrapper may go out of
        // scope.
        producer->attach(filter);
    }
    RelativeRect::convertFilters(*producer);
    return producer;
}

int MainInterface::replaceFileInTemplate(int, void* handle)
{
    return producerOf(handle) ? 0 : -1;
}

int MainInterface::resetFileInTemplate(int)
{
    return 0;
}

void MainInterface::addFilter(int index)
{
    MainWindow& window = MainWindow::singleton();
    FilterController* controller = window.filterController();
    if (!controller)
        return;
    controller->addFilter(index);
    window.timelineDock()->setPosition(window.timelineDock()->position());
}
