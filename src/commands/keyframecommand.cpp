/*
 * Gives the keyframe commands a shared filter reference, a one-time redo skip and a timed merge
 * test. The timer starts at construction; mayMerge() reads it, and the subclass restarts it after
 * each merge.
 */
#include "keyframecommand.h"

#include "filtercontroller.h"
#include "timelinehost.h"

#include <Mlt.h>

#include <QElapsedTimer>

namespace Timeline {

namespace {

// The longest pause between two edits of one undo step.
const qint64 kMergeWindowMs = 500;

// A static inside a function is built on first use, so the clock can be set whatever the order of
// static initialisation.
KeyFrameCommand::Clock& injectedClock()
{
    static KeyFrameCommand::Clock instance;
    return instance;
}

qint64 monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

// The new wrapper takes its own reference on the MLT filter. A null or empty one leaves m_filter
// null, and mayMerge() then refuses.
KeyFrameCommand::KeyFrameCommand(MultitrackModel& model, Mlt::Filter* filter, bool skipFirstRedo,
                                 AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_filter(filter && filter->get_filter() ? new Mlt::Filter(filter->get_filter()) : nullptr)
    , m_skipFirstRedo(skipFirstRedo)
    , m_timerStart(now())
{
}

KeyFrameCommand::~KeyFrameCommand() = default;

void KeyFrameCommand::setClock(Clock clock)
{
    injectedClock() = std::move(clock);
}

qint64 KeyFrameCommand::now()
{
    return injectedClock() ? injectedClock()() : monotonicMs();
}

void KeyFrameCommand::restartTimer()
{
    m_timerStart = now();
}

bool KeyFrameCommand::mayMerge(const QUndoCommand* other)
{
    if (!other || other->id() != id())
        return false;
    // The cast relies on the equal id checked above, which must mean the same command class.
    const auto* that = static_cast<const KeyFrameCommand*>(other);
    if (!m_filter || !that->m_filter || m_filter->get_filter() != that->m_filter->get_filter())
        return false;
    // Measured from this command's timer to the present, not to the other command's start.
    if (now() - m_timerStart > kMergeWindowMs) {
        restartTimer();
        return false;
    }
    return true;
}

FilterController* KeyFrameCommand::filterController() const
{
    return m_model.host() ? m_model.host()->filterController() : nullptr;
}

bool KeyFrameCommand::skipThisRedo()
{
    const bool skip = m_skipFirstRedo;
    m_skipFirstRedo = false;
    return skip;
}

void KeyFrameCommand::fold(QVector<key_frame_item>& list, const QVector<key_frame_item>& items)
{
    if (items.isEmpty())
        return;
    // Only the first item counts. If frame 10 holds a=1 and the item brings b=2 for frame 10, the
    // entry ends with both; a second a would replace the first.
    const key_frame_item item = items.first();
    for (key_frame_item& existing : list) {
        if (existing.frame != item.frame)
            continue;
        if (!item.values.isEmpty()) {
            const QString name = item.values.firstKey();
            existing.values.insert(name, item.values.first());
            if (item.types.contains(name))
                existing.types.insert(name, item.types.value(name));
        }
        return;
    }
    list.append(item);
}

} // namespace Timeline
