#include "templateexport.h"

#include "logger.h"
#include "mltcontroller.h"

#include <Mlt.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QScopedPointer>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>

namespace {

QString serviceOf(Mlt::Producer& producer)
{
    return QString::fromUtf8(producer.get("mlt_service"));
}

} // namespace

QString TemplateExport::samplePath(const QString& templateFolder)
{
    return QStringLiteral("%1/Samples/1.png").arg(templateFolder);
}

bool TemplateExport::ensureSample(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        LOG_WARNING() << "cannot make the folder of the sample image" << path;
        return false;
    }
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    // Written whole beside the target first, so that a half-written
    // picture never counts as there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        LOG_WARNING() << "cannot make the sample image" << path << file.errorString();
        return false;
    }
    return true;
}

bool TemplateExport::isMedia(const QString& service)
{
    static const QStringList kept = {QStringLiteral("color"), QStringLiteral("colour"),
                                     QStringLiteral("blank"), QStringLiteral("tractor"),
                                     QStringLiteral("gifdec")};
    return !service.isEmpty() && !kept.contains(service);
}

Mlt::Tractor* TemplateExport::makeTemplate(Mlt::Tractor& timeline, const QString& samplePath)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // XML() holds off the player's rendering while it reads the timeline;
    // everything after works on the copy, which nothing renders.
    QByteArray xml = engine->XML(&timeline).toUtf8();
    if (xml.isEmpty())
        return nullptr;
    Mlt::Producer loaded(engine->profile(), "xml-string", xml.constData());
    if (!loaded.is_valid()
        || (loaded.type() != mlt_service_tractor_type
            && loaded.get_int("_original_type") != mlt_service_tractor_type)) {
        LOG_WARNING() << "the timeline could not be copied for the template";
        return nullptr;
    }
    // MLT's reader may hand a tractor over marked as a plain producer; it
    // is a tractor again by the marks every tractor has.
    loaded.set("mlt_type", "mlt_producer");
    loaded.set("resource", "<tractor>");
    QScopedPointer<Mlt::Tractor> copy(new Mlt::Tractor(loaded));
    if (!copy->is_valid())
        return nullptr;
    for (int i = 0; i < copy->count(); ++i) {
        QScopedPointer<Mlt::Producer> track(copy->track(i));
        if (!track || !track->is_valid())
            continue;
        Mlt::Playlist playlist(*track);
        if (!playlist.is_valid())
            continue;
        if (!replaceMediaClips(playlist, samplePath))
            return nullptr;
        refitTransitions(playlist);
    }
    return copy.take();
}

bool TemplateExport::replaceMediaClips(Mlt::Playlist& playlist, const QString& samplePath)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QByteArray sampleName = samplePath.toUtf8();
    for (int i = 0; i < playlist.count(); ++i) {
        if (playlist.is_blank(i))
            continue;
        QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(i));
        if (!info || !info->producer || !info->producer->is_valid())
            continue;
        Mlt::Producer parent = info->producer->parent();
        if (!parent.is_valid() || !isMedia(serviceOf(parent)))
            continue;
        Mlt::Producer sample(engine->profile(), sampleName.constData());
        if (!sample.is_valid()) {
            LOG_WARNING() << "the sample image cannot be opened" << samplePath;
            return false;
        }
        engine->getHash(sample);
        Mlt::Controller::copyFilters(parent, sample);
        // The clip's own length, except that it must reach the out point:
        // MLT cuts a clip's points back to its producer's length, and a clip
        // that starts inside its media would lose its end.
        sample.set("length", std::max(info->frame_count, info->frame_out + 1));
        sample.set("in", info->frame_in);
        sample.set("out", info->frame_out);
        playlist.remove(i);
        playlist.insert(sample, i, info->frame_in, info->frame_out);
    }
    return true;
}

void TemplateExport::refitTransitions(Mlt::Playlist& playlist)
{
    for (int i = 1; i + 1 < playlist.count(); ++i) {
        if (playlist.is_blank(i) || playlist.is_blank(i - 1) || playlist.is_blank(i + 1))
            continue;
        QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(i));
        QScopedPointer<Mlt::ClipInfo> before(playlist.clip_info(i - 1));
        QScopedPointer<Mlt::ClipInfo> after(playlist.clip_info(i + 1));
        if (!info || !info->producer || !before || !before->producer || !after
            || !after->producer)
            continue;
        Mlt::Producer mix = info->producer->parent();
        if (serviceOf(mix) != QLatin1String("tractor"))
            continue;
        Mlt::Producer previous = before->producer->parent();
        Mlt::Producer next = after->producer->parent();
        const int frames = info->frame_count;
        if (!previous.is_valid() || !next.is_valid() || frames < 1
            || after->frame_in < frames) {
            LOG_WARNING() << "transition" << i << "has no frames to mix in the template";
            continue;
        }
        // The transition plays the frames that follow the clip before it
        // and those that precede the clip after it; the producers must hold
        // them (a clip between two transitions is extended on both sides).
        previous.set("length", std::max(previous.get_length(), before->frame_out + frames + 1));
        previous.set("out", before->frame_out + frames);
        next.set("length", std::max(next.get_length(), after->frame_out + 1));
        next.set("in", after->frame_in - frames);
        QScopedPointer<Mlt::Producer> outgoing(
            previous.cut(before->frame_out + 1, before->frame_out + frames));
        QScopedPointer<Mlt::Producer> incoming(next.cut(after->frame_in - frames, after->frame_in - 1));
        Mlt::Tractor transition(mix);
        if (!transition.is_valid() || !outgoing || !incoming)
            continue;
        transition.set_track(*outgoing, 0);
        transition.set_track(*incoming, 1);
    }
}

QString TemplateExport::targetFileName(const QString& chosen)
{
    if (QFileInfo(chosen).suffix() == QLatin1String("mlt"))
        return chosen;
    return chosen + QStringLiteral(".mlt");
}

bool TemplateExport::save(Mlt::Tractor& copy, const QString& templateFolder, const QString& target,
                          QString* error)
{
    auto fail = [error](const QString& reason) {
        LOG_WARNING() << "the template is not saved:" << reason;
        if (error)
            *error = reason;
        return false;
    };
    if (!QDir().mkpath(templateFolder))
        return fail(tr("The template folder %1 cannot be made.")
                        .arg(QDir::toNativeSeparators(templateFolder)));
    // The serialiser writes the paths below the folder of the file it
    // writes relative to it; the template is written in the template folder
    // for that and moved to the target only once complete.
    QTemporaryFile scratch(QDir(templateFolder).filePath(QStringLiteral("tmp_XXXXXX.mlt")));
    if (!scratch.open())
        return fail(scratch.errorString());
    scratch.close();
    if (!Mlt::Controller::singleton()->saveXML(scratch.fileName(), &copy, true))
        return fail(tr("The template could not be written."));
    QFile written(scratch.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return fail(written.errorString());
    const QByteArray document = written.readAll();
    written.close();
    if (document.isEmpty())
        return fail(tr("The template could not be written."));

    // A scratch file beside the target replaces it in one rename once it
    // is complete: an old file stays as it was whatever fails.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(document) != document.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
