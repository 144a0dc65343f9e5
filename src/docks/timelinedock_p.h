#ifndef TIMELINEDOCK_P_H
#define TIMELINEDOCK_P_H

// What the source files of TimelineDock share. For the dock's own sources
// only.

#include "timelinedock.h"

#include "attachedfiltersmodel.h"
#include "dialogservice.h"
#include "filtercontroller.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <Mlt.h>

namespace TimelineDockPrivate {

inline bool sameService(Mlt::Service* a, Mlt::Service* b)
{
    return a && b && a->is_valid() && b->is_valid() && a->get_service() == b->get_service();
}

} // namespace TimelineDockPrivate

// The dock as the timeline model's window: the model's requests arrive at
// the dock's own operations.
class TimelineDock::ModelHost : public TimelineHost
{
public:
    explicit ModelHost(TimelineDock& dock)
        : m_dock(dock)
    {
    }

    void setCurrentTrack(int row) override { m_dock.setCurrentTrack(row); }
    void emitSelectedFromSelection() override { m_dock.emitSelectedFromSelection(); }
    void resetAttachedFilters(Mlt::Producer* producer) override
    {
        if (FilterController* controller = m_dock.filterController())
            controller->attachedModel()->reset(producer);
    }
    void warnClipNotPlaceable(Mlt::Producer&) override
    {
        // The call comes in the middle of an edit: the box waits until the
        // edit is over.
        QPointer<TimelineDock> dock(&m_dock);
        QTimer::singleShot(0, &m_dock, [dock] {
            MessageBoxRequest request;
            request.parent = dock;
            request.icon = QMessageBox::NoIcon;
            request.title = QCoreApplication::applicationName();
            request.text = TimelineHost::clipNotPlaceableMessage();
            DialogService::instance().message(request);
        });
    }
    void clipProducerChanged(Mlt::Producer* producer) override
    {
        m_dock.onProducerChanged(producer);
    }
    void removeTransitionOnClip(int trackIndex, int clipIndex) override
    {
        m_dock.removeTransitionOnClip(trackIndex, clipIndex);
    }
    void setSelection(const QList<int>& clips, int trackIndex, bool isMultitrack) override
    {
        m_dock.setSelection(clips, trackIndex, isMultitrack);
    }
    FilterController* filterController() override { return m_dock.filterController(); }

private:
    TimelineDock& m_dock;
};

#endif // TIMELINEDOCK_P_H
