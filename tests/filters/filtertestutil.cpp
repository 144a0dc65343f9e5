/*
 * Gives the filter tests a set of filter entries, a bench that joins a filter controller and a
 * fake host to a timeline model, and helpers that read the outcome back from MLT or from a
 * rendered picture. A test builds the bench, calls showClip to make a clip the listed producer,
 * edits through the bench's list and compares with clipFilterIds, which asks the clip itself and
 * not the list. The bench puts the address of its own host into the model, so its set-up and
 * take-down steps belong together.
 */
#include "filtertestutil.h"

#include "filtereditrecorder.h"
#include "multitrackmodel.h"

#include <qmlkeyframesparameter.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QScopedPointer>
#include <QUndoStack>

namespace FilterTest {

namespace {

// The default is text whatever the type, so numbers and rects are written as they would stand in a
// property.
struct Parameter
{
    const char* property;
    const char* type;
    const char* defaultValue;
};

// The entry comes back without a parent, so it belongs to the caller until something else takes it
// over.
QmlMetadata* makeEntry(const char* id, const char* service, const QList<Parameter>& parameters)
{
    auto* metadata = new QmlMetadata;
    metadata->setObjectName(QString::fromLatin1(id));
    // The display name is built from the id, "Filter crop" for "crop", so a test can tell rows
    // with an entry from rows that show a bare service name.
    metadata->setName(QStringLiteral("Filter %1").arg(QLatin1String(id)));
    metadata->set_mlt_service(QString::fromLatin1(service));
    for (const Parameter& p : parameters) {
        auto* parameter = new QmlKeyframesParameter(metadata);
        parameter->setProperty(QString::fromLatin1(p.property));
        parameter->setParaType(QString::fromLatin1(p.type));
        parameter->setDefaultValue(QString::fromLatin1(p.defaultValue));
        parameter->setSupportAnimationFlag(QStringLiteral("1"));
        metadata->keyframes()->appendParameter(parameter);
    }
    return metadata;
}

} // namespace

Catalogue::Catalogue()
{
    m_entries << makeEntry("brightness", "brightness",
                           {{"level", "double", "1"}, {"opacity", "double", "1"}});
    QmlMetadata* gpu = makeEntry("gpuBlur", "boxblur", {});
    // Together with setIsAudio below this gives the tests one entry for each end of the list: GPU
    // rows come first, audio rows last.
    gpu->setNeedsGPU(true);
    m_entries << gpu;
    QmlMetadata* audio = makeEntry("audioGainVolume", "volume", {{"level", "double", "0"}});
    audio->setIsAudio(true);
    m_entries << audio;
    QmlMetadata* crop = makeEntry("crop", "crop", {{"top", "int", "0"}, {"left", "int", "0"}});
    // The one entry here that sets this; adding it a second time to the same producer is refused.
    crop->setAllowMultiple(false);
    m_entries << crop;
    m_entries << makeEntry("affineSizePosition", "affine",
                           {{"transition.fix_rotate_x", "double", "0"},
                            {"transition.scale_x", "double", "1"},
                            {"transition.scale_y", "double", "1"},
                            {"transition.offsetx", "double", "0"},
                            {"transition.offsety", "double", "0"},
                            {"transition.rect", "rect", "0 0 1280 720 1"}});
    m_entries << makeEntry("dynamicText", "dynamictext", {{"argument", "string", "text"}});
    m_entries << makeEntry("broken", "no_such_filter_service", {});
    // The guarded pointers turn null when an entry is deleted elsewhere, which is how the
    // destructor learns what is left to it.
    for (QmlMetadata* metadata : qAsConst(m_entries))
        m_owned << metadata;
}

// In a bench the controller is declared after the catalogue and so is destroyed before it; entries
// deleted with it are null here, and one that still has a parent is left to that parent.
Catalogue::~Catalogue()
{
    for (const QPointer<QmlMetadata>& metadata : qAsConst(m_owned)) {
        if (metadata && !metadata->parent())
            delete metadata.data();
    }
}

// Written out apart from the constructor, so an entry added, renamed or moved there has to be
// changed here too.
QStringList Catalogue::ids()
{
    return {QStringLiteral("brightness"), QStringLiteral("gpuBlur"), QStringLiteral("audioGainVolume"),
            QStringLiteral("crop"), QStringLiteral("affineSizePosition"), QStringLiteral("dynamicText"),
            QStringLiteral("broken")};
}

// Null for an unknown id is an ordinary answer: attachRaw in the tests then takes the token for
// the name of an MLT service.
QmlMetadata* Catalogue::entry(const QString& id) const
{
    for (QmlMetadata* metadata : m_entries) {
        if (metadata->uniqueId() == id)
            return metadata;
    }
    return nullptr;
}

FilterBench::FilterBench(MultitrackModel& model, QUndoStack* stack, const QString& qmlDir)
    : model(model)
{
    if (qmlDir.isEmpty()) {
        // The catalogue is the test's alone: nothing is read from the
        // application's folders.
        controller.setQmlDir(QDir(QStringLiteral("/nonexistent")));
        controller.loadFilterMetadata();
        for (QmlMetadata* metadata : catalogue.entries())
            controller.addMetadata(metadata);
    } else {
        QDir resources(qmlDir);
        // Three levels up from the QML folder: /r/a/b/c gives /r as the resources path.
        for (int up = 0; up < 3; ++up)
            resources.cdUp();
        controller.setQmlDir(QDir(qmlDir));
        controller.setResourcesPath(resources.absolutePath());
        controller.loadFilterMetadata();
        m_loaded = true;
    }
    controller.setTimelineModel(&model);
    host.controller = &controller;
    // The window also takes transitions off a clip as the timeline does.
    host.model = &model;
    model.setHost(&host);
    if (stack) {
        // The callback keeps the bare stack pointer, so the stack has to live until the destructor
        // uninstalls the recorder. Pushing hands the command to the stack, which calls its redo at
        // once.
        Timeline::FilterEditRecorder::install(controller, model,
                                              [stack](QUndoCommand* command) { stack->push(command); });
    }
}

FilterBench::~FilterBench()
{
    Timeline::FilterEditRecorder::uninstall(controller);
    // Cleared only while it is still this bench's host, so a host set later by someone else stays.
    // Without this the model would keep a pointer to a destroyed member.
    if (model.host() == &host)
        model.setHost(nullptr);
}

QmlMetadata* FilterBench::entry(const QString& id) const
{
    // The small catalogue is built in this mode too, but its entries were not given to the
    // controller, so the lookup has to go to the controller.
    if (m_loaded)
        return controller.metadataForUniqueId(id.toUtf8().constData());
    return catalogue.entry(id);
}

bool FilterBench::showClip(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return false;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info || !info->producer)
        return false;
    model.setSelection(trackIndex, clipIndex);
    Mlt::Producer producer(info->producer);
    // The marks are set before the producer is handed on. MLT leaves names with a leading
    // underscore out of the XML it writes, so they do not show up in a saved project.
    producer.set("_orvanta:filter_in", info->frame_in);
    producer.set("_orvanta:filter_out", info->frame_out);
    producer.set("_orvanta:multitrack-item", 1);
    model.setSelectedProducer(&producer);
    controller.setProducer(&producer);
    // Wrappers differ from call to call, so the MLT services beneath them are compared. False here
    // means that the list did not take the clip.
    return list().producer() && list().producer()->get_service() == producer.get_service();
}

// The wrapper is new but refers to the producer in the timeline, so filters attached or properties
// set through it change the clip itself.
std::unique_ptr<Mlt::Producer> clipProducer(MultitrackModel& model, int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return nullptr;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info || !info->producer)
        return nullptr;
    return std::make_unique<Mlt::Producer>(info->producer);
}

QStringList filterIds(Mlt::Service& service)
{
    QStringList ids;
    for (int i = 0; i < service.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(service.filter(i));
        if (!filter)
            continue;
        if (filter->get_int("_loader"))
            continue;
        // A filter without the id property yields an empty string, and the service name is used:
        // "sepia" attached by its service is reported as "sepia".
        QString id = QString::fromUtf8(filter->get("orvanta:filter"));
        if (id.isEmpty())
            id = QString::fromUtf8(filter->get("mlt_service"));
        ids << id;
    }
    return ids;
}

QStringList clipFilterIds(MultitrackModel& model, int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Producer> producer = clipProducer(model, trackIndex, clipIndex);
    // The marker keeps a missing clip apart from a clip without filters, which gives an empty
    // list.
    return producer ? filterIds(*producer) : QStringList(QStringLiteral("<no clip>"));
}

// Mean luma (Rec. 709 weights of the RGB values) of a picture.
double meanLuma(const QImage& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum += 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
        }
    }
    // The weights add up to 1, so the result lies between 0 and 255: pure green gives 0.7152 *
    // 255, about 182.4. A null image gives 0 instead of a division by zero.
    return image.isNull() ? 0.0 : sum / (double(image.width()) * image.height());
}

// Renders one frame of a project with MLT's own renderer as a PNG file.
QImage renderFrame(const QString& project, const QString& png, int frame, QByteArray* log)
{
    // melt loads every MLT module before it renders. Beside other tests on a
    // busy machine that has taken it minutes, so the wait is bounded only
    // to say what hung, well inside the test's own time limit.
    const int startMs = 60 * 1000;
    const int finishMs = 240 * 1000;
    log->clear();
    QProcess melt;
    melt.setProcessChannelMode(QProcess::MergedChannels);
    melt.setStandardInputFile(QProcess::nullDevice());
    // The document's own video mode: the tests' empty MLT_PROFILE would
    // make melt render in its default one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("MLT_PROFILE"));
    melt.setProcessEnvironment(environment);
    const QString position = QString::number(frame);
    // The same in and out point gives a single frame. With update=1 the image writer keeps to one
    // file name instead of numbering files, and the negative real_time stops MLT from dropping
    // frames.
    melt.start(QStringLiteral("melt"),
               {project, "in=" + position, "out=" + position, "-consumer", "avformat:" + png,
                "vcodec=png", "f=image2", "update=1", "real_time=-1"});
    const QByteArray what = QStringLiteral("melt rendering frame %1 of %2").arg(frame).arg(project).toUtf8();
    if (!melt.waitForStarted(startMs)) {
        *log = what + " did not start within " + QByteArray::number(startMs / 1000) + " s: "
               + melt.errorString().toUtf8();
        return QImage();
    }
    // Returning after a timeout destroys the QProcess, which kills a melt that is still running.
    if (!melt.waitForFinished(finishMs)) {
        *log = what + " did not finish within " + QByteArray::number(finishMs / 1000)
               + " s; its output so far:\n" + melt.readAll();
        return QImage();
    }
    *log = melt.readAll();
    // Success is judged by the picture alone; the exit status only goes into the log text.
    const QImage image(png);
    if (image.isNull()) {
        const QByteArray end = melt.exitStatus() == QProcess::NormalExit
                                   ? "ended with exit code " + QByteArray::number(melt.exitCode())
                                   : QByteArray("crashed");
        log->prepend(what + " " + end + " without a readable " + png.toUtf8() + "; its output:\n");
    }
    return image;
}

} // namespace FilterTest
