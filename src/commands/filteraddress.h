#ifndef FILTERADDRESS_H
#define FILTERADDRESS_H

#include <memory>

class AttachedFiltersModel;
class MultitrackModel;

namespace Mlt {
class Filter;
class Service;
} // namespace Mlt

// The producer whose filters an undo step edits, recorded when the step is
// made so that its undo and redo find that producer again: whichever clip
// the filter panel shows by then, and also after clip edits re-made the
// clip's MLT objects (an undone removal puts back a copy). A clip is found
// by its track row and entry index, a track by its row: undo and redo run in
// history order, so the timeline has the shape it had when the step was
// made. Anything that is not part of the timeline is held by reference.
// Filters of the producer are addressed by their listed index (below).
class FilterAddress
{
public:
    FilterAddress();
    // producer: a clip's producer (or its timeline entry), a track's
    // playlist, the timeline's tractor or any other service.
    FilterAddress(MultitrackModel& model, Mlt::Service& producer);
    ~FilterAddress();
    FilterAddress(const FilterAddress& other);
    FilterAddress& operator=(const FilterAddress& other);

    bool isNull() const { return m_kind == None; }
    // The producer now; null when it cannot be found.
    std::unique_ptr<Mlt::Service> producer(MultitrackModel& model) const;
    // The producer's listed filter of that index; null when there is none.
    std::unique_ptr<Mlt::Filter> filter(MultitrackModel& model, int listedIndex) const;
    // Whether the list shows this producer now.
    bool isShownBy(MultitrackModel& model, const AttachedFiltersModel* list) const;
    // Has the timeline refresh the filter marks of the clip (nothing for
    // anything but a clip).
    void notifyTimeline(MultitrackModel& model) const;
    // For a clip's producer: gives the clip a producer of its own before a
    // filter goes onto it, and lets the clips of its file share it again
    // once its last filter is gone.
    void ownProducer(MultitrackModel& model) const;
    void joinProducer(MultitrackModel& model) const;

    // Filters are addressed by their index among the producer's listed
    // filters (valid ones that MLT's loader did not attach), in MLT order:
    // a producer re-made from its MLT XML gets its loader filters anew,
    // which need not be as many as before.
    //
    static bool isListed(Mlt::Service& producer, int mltIndex);
    // The listed index of the filter at an MLT position (the number of
    // listed filters before it).
    static int listedIndex(Mlt::Service& producer, int mltIndex);
    // The MLT position of a listed filter; -1 when there is none.
    static int mltIndex(Mlt::Service& producer, int listedIndex);
    // Where a filter goes in MLT's list to become the listed filter of that
    // index: before the one that has it now, else after the last one (after
    // every loader filter when none is listed).
    static int insertionIndex(Mlt::Service& producer, int listedIndex);

    // The same producer (as recorded).
    bool operator==(const FilterAddress& other) const;
    bool operator!=(const FilterAddress& other) const { return !(*this == other); }

private:
    enum Kind
    {
        None,
        // The producer of the clip at m_track, m_clip.
        ClipProducer,
        // The playlist entry itself at m_track, m_clip.
        ClipEntry,
        Track,
        Timeline,
        Other
    };
    Kind m_kind = None;
    int m_track = -1;
    int m_clip = -1;
    std::shared_ptr<Mlt::Service> m_other;
};

#endif // FILTERADDRESS_H
