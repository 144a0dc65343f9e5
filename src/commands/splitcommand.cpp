/*
 * Splits a clip through the model and undoes that by joining, without recorded states. The undo
 * goes in three stages: it notes the filters on the first part, joins the parts, then detaches the
 * fade-outs that came in with the join.
 */
#include "splitcommand.h"

#include <logger.h>

#include <Mlt.h>

#include <QScopedPointer>
#include <QSet>

#include <memory>

namespace Timeline {

namespace {

// A null tag, as a filter without the property gives, counts as no fade-out.
bool isFadeOut(const char* tag)
{
    return tag
           && (qstrcmp(tag, "fadeOutVolume") == 0 || qstrcmp(tag, "fadeOutBrightness") == 0
               || qstrcmp(tag, "fadeOutMovit") == 0);
}

} // namespace

SplitCommand::SplitCommand(MultitrackModel& model, int trackIndex, int clipIndex, int position,
                           AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_position(position)
{
    setText(QObject::tr("Split clip"));
}

void SplitCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "position"
                << m_position;
    m_model.splitClip(m_trackIndex, m_clipIndex, m_position);
}

void SplitCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "position"
                << m_position;
    // The first part kept its own copy of the clip's fade-out; the join
    // adds the second part's as well, and the clip would fade out twice.
    // Those added copies go again.
    const std::unique_ptr<Mlt::Playlist> playlist = m_model.trackPlaylist(m_trackIndex);
    // Held across the join so that the same producer can be looked at before and after it. An
    // index outside the playlist gives null; the join is still asked for, but the cleanup is
    // skipped.
    QScopedPointer<Mlt::Producer> first(
        playlist && m_clipIndex >= 0 && m_clipIndex < playlist->count()
            ? playlist->get_clip(m_clipIndex)
            : nullptr);
    // Filters are told apart by their underlying MLT pointer, because parent.filter(i) hands out a
    // new wrapper on each call.
    QSet<mlt_filter> kept;
    QSet<QByteArray> fadeOutsKept;
    if (first && first->is_valid()) {
        Mlt::Producer& parent = first->parent();
        for (int i = 0; i < parent.filter_count(); ++i) {
            QScopedPointer<Mlt::Filter> filter(parent.filter(i));
            if (!filter)
                continue;
            kept.insert(filter->get_filter());
            if (isFadeOut(filter->get("orvanta:filter")))
                fadeOutsKept.insert(filter->get("orvanta:filter"));
        }
    }
    m_model.joinClips(m_trackIndex, m_clipIndex);
    // If the first part had no fade-out, one that arrives with the second part is the only one and
    // stays.
    if (!first || !first->is_valid() || fadeOutsKept.isEmpty())
        return;
    Mlt::Producer& parent = first->parent();
    // Runs from the end, since a detach moves the later filters down. With fadeOutVolume kept at
    // index 0 and the join adding a blur at 1 and fadeOutVolume at 2, only index 2 goes: the blur
    // is new, but its tag is not in fadeOutsKept.
    for (int i = parent.filter_count() - 1; i >= 0; --i) {
        QScopedPointer<Mlt::Filter> filter(parent.filter(i));
        if (filter && !kept.contains(filter->get_filter())
            && fadeOutsKept.contains(filter->get("orvanta:filter")))
            parent.detach(*filter);
    }
}

} // namespace Timeline
