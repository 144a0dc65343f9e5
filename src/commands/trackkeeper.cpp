/*
 * Takes a track off the timeline and puts it back, holding one track's place, type and two
 * transitions between the calls.
 */
#include "trackkeeper.h"

#include <Mlt.h>

namespace Timeline {

TrackKeeper::TrackKeeper() = default;

TrackKeeper::~TrackKeeper() = default;

void TrackKeeper::remove(MultitrackModel& model, int row)
{
    // Cleared first, so that after a call with an invalid row, restore returns false instead of
    // bringing back an older track.
    m_kept = false;
    m_mix.reset();
    m_composite.reset();
    if (model.isValidTrackRow(row)) {
        m_kept = true;
        m_row = row;
        m_type = model.getTrackType(row);
        m_mltIndex = model.trackList().at(row).mlt_index;
        // Looked up while the track still exists, as removeTrack comes last.
        m_mix.reset(model.getTransition(QStringLiteral("mix"), m_mltIndex));
        m_composite.reset(model.getCompositeTransition(m_mltIndex));
    }
    model.removeTrack(row);
}

bool TrackKeeper::restore(MultitrackModel& model)
{
    if (!m_kept)
        return false;
    // A keep serves one attempt, even a failed one.
    m_kept = false;
    model.restoreTrack(m_row, m_type, m_mltIndex, m_mix.get(), m_composite.get());
    return model.isValidTrackRow(m_row) && model.getTrackType(m_row) == m_type
           && model.trackList().at(m_row).mlt_index == m_mltIndex;
}

} // namespace Timeline
