#include "multitrackmodel.h"
#include "multitrackmodel_p.h"

#include <logger.h>
#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QScopedPointer>

using namespace MultitrackModelPrivate;

// Filter and text clips

int MultitrackModel::filterClipRow(int trackIndex) const
{
    if (trackIndex < 0 || trackIndex >= m_trackList.size())
        return -1;
    if (m_trackList.at(trackIndex).type == TrackTypeText)
        return trackIndex;
    for (int i = 0; i < m_trackList.size(); ++i) {
        if (m_trackList.at(i).type == TrackTypeFilter)
            return i;
    }
    return -1;
}

void MultitrackModel::addFilter(int trackIndex, Mlt::Producer* filter)
{
    if (!filter || !filter->is_valid())
        return;
    const int row = filterClipRow(trackIndex);
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
    if (!playlist)
        return;
    // Like every clip placed on an empty track, it starts at frame 0.
    removeBlankPlaceholder(*playlist, row);
    const int i = playlist->count();
    beginInsertRows(index(row, 0), i, i);
    playlist->append(*filter, 0, 100);
    endInsertRows();
    emit modified();
    emit seeked(playlist->clip_start(i));
}

void MultitrackModel::addText(int trackIndex, Mlt::Producer*)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    // An audio track never shows a picture.
    if (!playlist || m_trackList.at(trackIndex).type == TrackTypeAudio)
        return;
    Mlt::Producer clip(controller().profile(), "color:#00000000");
    if (!clip.is_valid())
        return;
    clip.set_in_and_out(0, 200);
    removeBlankPlaceholder(*playlist, trackIndex);
    const int i = playlist->count();
    beginInsertRows(index(trackIndex, 0), i, i);
    playlist->append(clip);
    endInsertRows();
    emit modified();
    emit seeked(playlist->clip_start(i));
}

int MultitrackModel::refreshClipFromXmlForFilter(int, int, const QString& strXml)
{
    Mlt::Producer producer(controller().profile(), "xml-string", strXml.toUtf8().constData());
    LOG_DEBUG() << "clip_xml FILTER COUNT=" << producer.filter_count();
    return 0;
}

namespace {

// The fade filters of one end of a clip.
struct FadeTags
{
    const char* volume;
    const char* brightness;
    const char* movit;
    // Keyframes of the video filter; %1 is the last frame of the fade.
    const char* levels;
    const char* opacities;
    int gain;
    int end;
};

const FadeTags kFadeInTags = {"fadeInVolume", "fadeInBrightness", "fadeInMovit",
                              "0=0; %1=1", "0~=0; %1=1", 0, 1};
const FadeTags kFadeOutTags = {"fadeOutVolume", "fadeOutBrightness", "fadeOutMovit",
                               "0=1; %1=0", "0~=1; %1=0", 1, 0};

} // namespace

int MultitrackModel::attachTextToProducer(Mlt::Producer& target, Mlt::Producer& textClip)
{
    if (!target.is_valid() || !isTextTemplate(textClip))
        return -1;
    for (int i = 0; i < textClip.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(textClip.filter(i));
        if (!filter || !filter->is_valid()
            || text(*filter, "mlt_service") != QLatin1String("dynamictext"))
            continue;
        // A copy: the same template may go onto another clip, and the text
        // of each clip is edited on its own.
        Mlt::Filter copy(controller().profile(), "dynamictext");
        if (!copy.is_valid())
            continue;
        for (int p = 0; p < filter->count(); ++p) {
            const char* name = filter->get_name(p);
            const char* value = filter->get(p);
            // Run-time state stays with the original.
            if (name && value && name[0] != '_')
                copy.set(name, value);
        }
        target.attach(copy);
    }
    return 0;
}

void MultitrackModel::AttachedfilterChanged(int trackIndex, int clipIndex)
{
    // A fade attached or removed in the filters changes the fade the clip
    // draws.
    emitClipDataChanged(trackIndex, clipIndex,
                        QVector<int>() << HasFilterRole << NameRole << FadeInRole << FadeOutRole);
}

void MultitrackModel::fadeIn(int trackIndex, int clipIndex, int duration)
{
    setFade(trackIndex, clipIndex, duration, true);
}

void MultitrackModel::fadeOut(int trackIndex, int clipIndex, int duration)
{
    setFade(trackIndex, clipIndex, duration, false);
}

void MultitrackModel::setFade(int trackIndex, int clipIndex, int duration, bool isFadeIn)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    // A blank's producer is shared by every blank of the playlist, and a
    // transition is no clip: neither fades.
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return;
    // A fade is the clip's own.
    giveOwnParent(trackIndex, clipIndex);
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info || !info->producer || !info->producer->is_valid())
        return;
    Mlt::Producer& producer = *info->producer;
    const FadeTags& tags = isFadeIn ? kFadeInTags : kFadeOutTags;
    const int d = qMax(0, qMin(duration, info->frame_count));
    const int in = isFadeIn ? info->frame_in : info->frame_out - d + 1;
    const int out = isFadeIn ? info->frame_in + d - 1 : info->frame_out;
    // MLT applies a filter whose out point is 0 from its in point to the
    // end of the clip: a fade of no frames, or of one frame at the media's
    // first, would fade the whole clip. Such a fade is off instead.
    const int disable = d == 0 || out <= 0 ? 1 : 0;
    Mlt::Profile& profile = controller().profile();

    // The tagged filter, made and attached when the clip has none; the
    // caller owns the result.
    auto fadeFilter = [&](const char* tag, const char* service, auto&& initialise) {
        auto* filter = getFilter(QString::fromLatin1(tag), &producer);
        if (!filter) {
            filter = new Mlt::Filter(profile, service);
            if (!filter->is_valid()) {
                LOG_WARNING() << "cannot make the fade filter" << service;
                delete filter;
                return static_cast<Mlt::Filter*>(nullptr);
            }
            filter->set(kFilterProperty, tag);
            initialise(*filter);
            producer.attach(*filter);
        }
        filter->set_in_and_out(in, out);
        filter->set("disable", disable);
        return filter;
    };

    if (m_trackList.at(trackIndex).type == TrackTypeVideo) {
        const bool gpu = TamselSettings::singleton().playerGPU();
        const QByteArray keyframes = QString::fromLatin1(gpu ? tags.opacities : tags.levels)
                                         .arg(d - 1)
                                         .toLatin1();
        QScopedPointer<Mlt::Filter> video(
            fadeFilter(gpu ? tags.movit : tags.brightness, gpu ? "movit.opacity" : "brightness",
                       [](Mlt::Filter& filter) { filter.set("alpha", 1); }));
        if (video)
            video->set(gpu ? "opacity" : "level", keyframes.constData());
    }
    QScopedPointer<Mlt::Filter> volume(fadeFilter(tags.volume, "volume", [&](Mlt::Filter& filter) {
        filter.set("gain", tags.gain);
        filter.set("end", tags.end);
    }));

    emitClipDataChanged(trackIndex, clipIndex,
                        QVector<int>() << (isFadeIn ? FadeInRole : FadeOutRole) << HasFilterRole);
    emit modified();
}
