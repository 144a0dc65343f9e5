#ifndef UNDOHELPER_H
#define UNDOHELPER_H

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVector>

#include <memory>
#include <vector>

class MultitrackModel;

namespace Mlt {
class Playlist;
}

// The before-and-after record of every entry of every track (clips, blanks
// and transition entries), keyed by the entry's "_orvanta:uuid" identity, so
// that a command can undo an edit of any shape without knowing how it was
// made. Works on the model's playlists directly and tells the views of each
// step itself.
//
// An edit on a long timeline changes few entries, and what it costs should
// grow with those, not with the timeline: the record of an entry is its
// place, its frames and its content, and the content (the producer's XML)
// comes from EntryXmlCache, written again only for producers that changed.
// Undo restores only the tracks the edit changed.
class UndoHelper
{
public:
    // What a track's entry is, as one walk over the track found it.
    struct EntryRecord
    {
        QUuid uid;
        QString xml;
        quint64 version = 0;
        int index = -1;
        int inFrame = -1;
        int outFrame = -1;
        bool blank = false;
    };

    enum OptimizationHints
    {
        NoHints = 0,
        // Content is neither read nor compared: for edits that only move and
        // resize entries, where serialising every entry would be waste.
        OmitXmlHint = 1
    };

    explicit UndoHelper(MultitrackModel& model);

    void setHints(OptimizationHints hints);
    void recordBeforeState();
    // May run again after a merge: the marks are always relative to the last
    // before state.
    void recordAfterState();
    void undoChanges();
    // A dump of every track, written only when trace logging is on.
    void debugPrintState();

private:
    enum ChangeFlags
    {
        NoChange = 0,
        InOutChanged = 1,
        XmlChanged = 2,
        PositionChanged = 4,
        EntryRemoved = 8
    };

    struct Info
    {
        int trackBefore = -1;
        int indexBefore = -1;
        int trackAfter = -1;
        int indexAfter = -1;
        bool blank = false;
        QString xml;
        // The content version of the entry's producer when recorded; 0
        // where changes cannot be followed and the XML is compared.
        quint64 version = 0;
        int inFrame = -1;
        int outFrame = -1;
        int changes = NoChange;
        int seenInWalk = 0;
    };

    struct TrackBefore
    {
        int token = 0;
        quint64 changes = 0;
        // False when the track holds what its count does not follow (a
        // transition's tractor): it is then compared after every edit.
        bool followable = false;
        QVector<EntryRecord> entries;
    };

    // The track's entries: those of the last walk while nothing about the
    // track changed since, else a new walk.
    static QVector<EntryRecord> entries(Mlt::Playlist& playlist, int token,
                                        const QByteArray& profile, bool* followable);
    static QVector<EntryRecord> walk(Mlt::Playlist& playlist, int token, bool* followable);

    int findEntry(Mlt::Playlist& playlist, const QUuid& uid) const;
    // The entry's index: expected when the entry is there, else the nearest
    // place holding it, searched after the expected index first (undo puts
    // the entries of a track back in order, so the ones before it are in
    // place); -1 for none.
    int entryIndex(Mlt::Playlist& playlist, const QUuid& uid, int expected) const;
    Mlt::Playlist* playlist(int trackIndex);
    void moveWithinTrack(Mlt::Playlist& playlist, int trackIndex, int from, int to);
    bool bringBackFromOtherTrack(const QUuid& uid, const Info& info, Mlt::Playlist& playlist);
    void recreateEntry(const QUuid& uid, const Info& info, Mlt::Playlist& playlist);
    void rejoinTransitions(const QSet<int>& tracks);
    void replaceContent(const QUuid& uid, const Info& info, Mlt::Playlist& playlist);
    void startAudioLevels(Mlt::Playlist& playlist, int trackIndex, int clipIndex);

    QVector<TrackBefore> m_before;
    // The entries of the tracks the edit changed, by identity.
    QHash<QUuid, Info> m_state;
    QList<QUuid> m_addedEntries;
    QVector<QUuid> m_beforeOrder;
    // The tracks whose entries the edit moved, resized, changed, removed or
    // added: the only ones undo needs to visit.
    QSet<int> m_changedTracks;
    int m_walk = 0;
    // The track playlists of one undo, made once rather than per entry.
    std::vector<std::unique_ptr<Mlt::Playlist>> m_playlists;
    MultitrackModel& m_model;
    OptimizationHints m_hints = NoHints;
};

#endif // UNDOHELPER_H
