#ifndef FILTERSPANSNAPSHOT_H
#define FILTERSPANSNAPSHOT_H

#include <QByteArray>
#include <QList>
#include <QPair>

#include <memory>
#include <vector>

class MultitrackModel;

namespace Mlt {
class Filter;
class Producer;
}

// The spans and settings of the filters on one clip's producer. A trim
// moves a clip's fades and ranged filters along with its ends, and the
// timeline snapshot of a plain trim reads no content, so its undo would
// leave them where the trim put them; this record puts them back.
class FilterSpanSnapshot
{
public:
    FilterSpanSnapshot();
    ~FilterSpanSnapshot();

    // Records the filters of the producer of an entry; an entry that is no
    // clip records nothing. restore() also takes off the filters attached
    // since (a fade made where there was none). It works on the clip at the
    // entry then: the undo of a later edit may have made that clip again
    // from the project, with filters of its own that match the recorded ones
    // by kind and order.
    void record(MultitrackModel& model, int trackIndex, int clipIndex);
    void restore();
    void clear();

private:
    struct Entry
    {
        std::unique_ptr<Mlt::Filter> filter;
        int in = 0;
        int out = 0;
        QList<QPair<QByteArray, QByteArray>> properties;
    };
    // Gives filter the recorded span and settings.
    static void apply(const Entry& record, Mlt::Filter& filter);
    // The recorded entry whose filter stands for filter on a clip made again:
    // the first not yet taken of the same service and mark. Null if none.
    Entry* counterpart(Mlt::Filter& filter, std::vector<bool>& taken);

    std::vector<Entry> m_entries;
    std::unique_ptr<Mlt::Producer> m_producer;
    MultitrackModel* m_model = nullptr;
    int m_trackIndex = -1;
    int m_clipIndex = -1;
};

#endif // FILTERSPANSNAPSHOT_H
