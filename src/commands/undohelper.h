#ifndef UNDOHELPER_H
#define UNDOHELPER_H

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

class MultitrackModel;

namespace Mlt {
class Playlist;
}

// The before-and-after record of every entry of every track (clips, blanks
// and transition entries), keyed by the entry's "_orvanta:uuid" identity, so
// that a command can undo an edit of any shape without knowing how it was
// made. Works on the model's playlists directly and tells the views of each
// step itself.
class UndoHelper
{
public:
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
        int inFrame = -1;
        int outFrame = -1;
        int changes = NoChange;
    };

    int findEntry(Mlt::Playlist& playlist, const QUuid& uid) const;
    // The entry's index: expected when the entry is there, else wherever
    // it is on the playlist; -1 for none.
    int entryIndex(Mlt::Playlist& playlist, const QUuid& uid, int expected) const;
    void moveWithinTrack(Mlt::Playlist& playlist, int trackIndex, int from, int to);
    bool bringBackFromOtherTrack(const QUuid& uid, const Info& info, Mlt::Playlist& playlist);
    void recreateEntry(const QUuid& uid, const Info& info, Mlt::Playlist& playlist);
    void rejoinTransitions();
    void replaceContent(const QUuid& uid, const Info& info, Mlt::Playlist& playlist);
    void startAudioLevels(Mlt::Playlist& playlist, int trackIndex, int clipIndex);

    QMap<QUuid, Info> m_state;
    QList<QUuid> m_addedEntries;
    QList<QUuid> m_beforeOrder;
    MultitrackModel& m_model;
    OptimizationHints m_hints = NoHints;
};

#endif // UNDOHELPER_H
