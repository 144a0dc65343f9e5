#ifndef REMOVETRACKCOMMAND_H
#define REMOVETRACKCOMMAND_H

#include "abstractcommand.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUuid>

#include <memory>

namespace Mlt {
class Playlist;
}

namespace Timeline {

// Removes a track. Undo brings the whole track back at its row: its kind,
// entries (with their identities, so the history before the removal can
// still be undone), track filters, name, mute, hidden and lock switches and
// its compositing (state and blend settings).
class RemoveTrackCommand : public AbstractCommand
{
public:
    RemoveTrackCommand(MultitrackModel& model, int trackIndex, AbstractCommand* parent = nullptr);
    ~RemoveTrackCommand() override;

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    using PropertyList = QList<QPair<QByteArray, QByteArray>>;

    void restoreEntries(int row);

    int m_trackIndex;
    // Where the track sat among the tractor's tracks.
    int m_mltIndex = -1;
    // The tractor's planted services in order at the last redo. A track's
    // mix and compositing are known by their track's place: undo makes this
    // track's again, and the undo of later edits may have made others'
    // again too (a track removal, a blend mode), while every track is back
    // at its place by the time this undo runs. Other services are known by
    // themselves.
    enum class Planted
    {
        Mix,
        Composite,
        Other
    };
    struct PlantedService
    {
        Planted role;
        int track;
        std::shared_ptr<Mlt::Service> service;
    };
    QList<PlantedService> m_plantedOrder;
    // The track's own transitions, put back by undo.
    std::unique_ptr<Mlt::Transition> m_mix;
    std::unique_ptr<Mlt::Transition> m_ownComposite;
    TrackType m_trackType;
    QString m_trackName;
    // What the playlist alone does not give back.
    bool m_valid = false;
    bool m_mute = false;
    bool m_hidden = false;
    bool m_locked = false;
    Qt::CheckState m_composite = Qt::Unchecked;
    bool m_hasComposite = false;
    PropertyList m_trackProperties;
    PropertyList m_compositeProperties;
    QList<QUuid> m_entryUuids;
    // The removed playlist itself. Its entries come back as cuts of the
    // very producers they played, so nothing of them goes through a text
    // round trip; the XML is the fallback should it be unusable.
    std::unique_ptr<Mlt::Playlist> m_playlist;
};

} // namespace Timeline

#endif // REMOVETRACKCOMMAND_H
