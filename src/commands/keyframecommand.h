#ifndef KEYFRAMECOMMAND_H
#define KEYFRAMECOMMAND_H

#include "abstractcommand.h"
#include "key_frame_item.h"

#include <QVector>

#include <functional>
#include <memory>

class FilterController;

namespace Mlt {
class Filter;
}

namespace Timeline {

// What the three keyframe commands share: their own reference to the
// filter (it stays valid for undo and redo after the filter was detached),
// the skipped first redo (the filter panel made the change before the push)
// and the merge window. A burst of edits of one filter, each following the
// previous one within 500 milliseconds, is one undo step; a pause of 501
// milliseconds or more starts a new one. The window counts from the last
// merged edit.
class KeyFrameCommand : public AbstractCommand
{
public:
    ~KeyFrameCommand() override;

    // Milliseconds on a clock that never goes back. The default is the
    // process's monotonic clock; tests set their own. An empty function
    // restores the default.
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);

    Mlt::Filter* filter() const { return m_filter.get(); }

protected:
    KeyFrameCommand(MultitrackModel& model, Mlt::Filter* filter, bool skipFirstRedo,
                    AbstractCommand* parent);

    // Whether other (a command of this class) concerns the same filter and
    // follows within the window; the window refusal restarts the timer. On
    // true the caller merges and calls restartTimer().
    bool mayMerge(const QUndoCommand* other);
    void restartTimer();
    // The filter controller of the window; null without one.
    FilterController* filterController() const;
    // Clears the flag and reports whether this redo is the skipped first one.
    bool skipThisRedo();

    // Folds the first item of items into list: into the item of the same
    // frame (its first value), else appended whole.
    static void fold(QVector<key_frame_item>& list, const QVector<key_frame_item>& items);

private:
    static qint64 now();

    std::unique_ptr<Mlt::Filter> m_filter;
    bool m_skipFirstRedo;
    qint64 m_timerStart;
};

} // namespace Timeline

#endif // KEYFRAMECOMMAND_H
