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
    // since (a fade made where there was none).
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
    std::vector<Entry> m_entries;
    std::unique_ptr<Mlt::Producer> m_producer;
};

#endif // FILTERSPANSNAPSHOT_H
