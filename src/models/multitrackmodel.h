#ifndef MULTITRACKMODEL_H
#define MULTITRACKMODEL_H

#include <Mlt.h>

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QPersistentModelIndex>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class TimelineHost;

// The kinds of timeline track. The values are part of the interface: the
// timeline view reads them through the role "trackType" and the track
// commands pass them on.
enum TrackType
{
    TrackTypeAudio = 3,
    TrackTypeVideo,
    TrackTypeFilter,
    TrackTypeText
};

// The model's record of one timeline track, one per top-level row.
struct Track
{
    TrackType type;
    // Number among the tracks of its kind, from 0 in ascending tractor
    // index; the default name shows number + 1.
    int number;
    // Index of the track's playlist in the tractor (1 and up).
    int mlt_index;
};

typedef QList<Track> TrackList;

// The current selection of the timeline.
struct TIMELINE_SELECTION
{
    // Entry index of the selected clip on the selected track, -1 for none.
    int selectedClip = -1;
    // Row of the selected track, -1 for none.
    int selectedTrack = -1;
    // The whole timeline is selected.
    bool isMultitrackSelected = false;

    friend bool operator==(const TIMELINE_SELECTION& a, const TIMELINE_SELECTION& b)
    {
        return a.selectedClip == b.selectedClip && a.selectedTrack == b.selectedTrack
            && a.isMultitrackSelected == b.isMultitrackSelected;
    }
    friend bool operator!=(const TIMELINE_SELECTION& a, const TIMELINE_SELECTION& b)
    {
        return !(a == b);
    }
};

// The item model over the timeline tractor, and every edit of it.
//
// The tractor's track 0 is the background: a black colour clip as long as
// the longest track. Every other tractor track is one timeline track, a
// playlist whose entries are clips, blanks and transition entries. The
// top-level rows are the tracks: video tracks first, from the top of the
// view down (descending tractor index), then audio tracks (ascending), then
// filter and text tracks. The children of a track row are the entries of
// its playlist.
//
// Rows reach MLT only through their Track record. Every edit announces its
// changes to the item model as it makes them and ends with one modified();
// no edit resets the model. GUI thread only.
class MultitrackModel : public QAbstractItemModel
{
    Q_OBJECT
    Q_PROPERTY(int trackHeight READ trackHeight WRITE setTrackHeight NOTIFY trackHeightChanged)
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleFactorChanged)

public:
    enum TimelineRole
    {
        NameRole = Qt::UserRole + 1,
        ResourceRole,
        MltServiceRole,
        BlankRole,
        StartRole,
        DurationRole,
        InRole,
        OutRole,
        FpsRole,
        MuteRole,
        HiddenRole,
        AudioRole,
        AudioLevelsRole,
        CompositeRole,
        LockedRole,
        FadeInRole,
        FadeOutRole,
        IsTransitionRole,
        HashRole,
        SpeedRole,
        VideoRole,
        FilterRole,
        TextRole,
        TrackTypeRole,
        DefaultTrackRole,
        ThumbnailRole,
        HasFilterRole,
        IsAnimStickerRole
    };
    Q_ENUM(TimelineRole)

    explicit MultitrackModel(QObject* parent = nullptr);
    ~MultitrackModel() override;

    // Item model.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The window around the model; null (the default) for none. Not owned:
    // the host outlives the model or is unset first.
    void setHost(TimelineHost* host) { m_host = host; }
    TimelineHost* host() const { return m_host; }

    Mlt::Tractor* tractor() const { return m_tractor; }
    const TrackList& trackList() const { return m_trackList; }
    // The playlist of a row's track; null when the row or its tractor track
    // does not exist.
    std::unique_ptr<Mlt::Playlist> trackPlaylist(int trackIndex) const;
    bool isValidTrackRow(int trackIndex) const;

    // Layout of the tractor.
    Mlt::Transition* getTransition(const QString& name, int mltTrackIndex) const;
    Mlt::Filter* getFilter(const QString& name, int mltTrackIndex) const;
    // The compositing transition of a tractor track, of either service.
    Mlt::Transition* getCompositeTransition(int mltTrackIndex) const;
    // The transitions and filters planted in the tractor, in the order the
    // tractor applies them (the first planted first).
    QList<mlt_service> plantedServices() const;
    // Plants the given services of the tractor again in this order; any
    // other planted service keeps its place after them. Their order decides
    // which track is composited over which.
    void replantInOrder(const QList<mlt_service>& order);
    int trackHeight() const;
    void setTrackHeight(int height);
    double scaleFactor() const;
    void setScaleFactor(double scale);

    // Clips.
    QString getClipCaption(Mlt::Producer& producer) const;
    bool isTransition(Mlt::Playlist& playlist, int clipIndex) const;
    bool hasFilterApplied(Mlt::Producer* producer) const;
    Mlt::Filter* getFilter(const QString& name, Mlt::Service* service) const;
    int getStartPositionOfClip(int trackIndex, int clipIndex) const;
    int clipIndex(int trackIndex, int position) const;

    // Selection.
    TIMELINE_SELECTION selection() const { return m_selection; }
    void setSelection(const TIMELINE_SELECTION& selection);
    void setSelection(int trackIndex);
    void setSelection(int trackIndex, int clipIndex);
    void selectMultitrack();

    // The clip last copied and the producer of the selected clip.
    void setCopiedProducer(Mlt::Producer* producer);
    Mlt::Producer* copiedProducer() const { return m_copiedProducer; }
    void setSelectedProducer(Mlt::Producer* producer);
    Mlt::Producer* selectedProducer() const;

    // Tracks.
    bool createIfNeeded();
    void addBackgroundTrack();
    int addVideoTrack();
    int addAudioTrack();
    int addFilterTrack();
    int addTextTrack();
    void insertTrack(int trackIndex, TrackType type = TrackTypeVideo);
    // Puts a track of the kind back at the row and tractor index it had
    // before it was removed (which keep the layout's order when nothing
    // else changed since), empty. The track's own mix and compositing
    // transitions go back with it when given: edits in the history hold
    // them, and would change ones no longer planted otherwise. Given the
    // removed playlist itself, the track comes back with it, entries and
    // all, rather than empty.
    void restoreTrack(int row, TrackType type, int mltIndex, Mlt::Transition* mix = nullptr,
                      Mlt::Transition* composite = nullptr, Mlt::Playlist* removed = nullptr);
    void removeTrack(int trackIndex);
    TrackType getTrackType(int trackIndex) const;

    // Loading and closing.
    void load();
    Q_INVOKABLE void reload(bool asynchronous = false);
    void close();
    void getAudioLevels();
    void convertOldDoc();
    void loadPlaylist() {}
    void retainPlaylist() {}
    void addBlackTrackIfNeeded() {}

    // Blanks and positions.
    void consolidateBlanks(Mlt::Playlist& playlist, int trackIndex);
    void consolidateBlanksAllTracks();
    void removeBlankPlaceholder(Mlt::Playlist& playlist, int trackIndex);
    void insertOrAdjustBlankAt(QList<int> tracks, int position, int length);
    void removeRegion(int trackIndex, int position, int length);
    int getClipOfPosition(int trackIndex, int position) const;
    // The track that keeps no gaps: row 1, when that is a video track.
    bool isMainVideoTrack(int trackIndex) const;

    // Mix references of transition entries.
    void clearMixReferences(int trackIndex, int clipIndex);
    void initMixReferences();
    // Takes off the references of the track's clips to transitions that are
    // no longer beside them. MLT follows them when a clip is moved or
    // removed, and a transition taken away since may be freed.
    void dropStaleMixReferences(int trackIndex);

public slots:
    void refreshTrackList();
    void setTrackName(int row, const QString& value);
    void setTrackMute(int row, bool mute);
    void setTrackHidden(int row, bool hidden);
    void setTrackComposite(int row, Qt::CheckState composite);
    void setTrackLock(int row, bool lock);
    void adjustBackgroundDuration();
    // The row a filter clip aimed at the track goes to: the track itself
    // when it is a text track, else the first filter track; -1 for none.
    int filterClipRow(int trackIndex) const;
    void addFilter(int trackIndex, Mlt::Producer* filter);
    void addText(int trackIndex, Mlt::Producer* filter);
    int refreshClipFromXmlForFilter(int trackIndex, int clipIndex, const QString& strXml);
    void splitClip(int trackIndex, int clipIndex, int position);
    void joinClips(int trackIndex, int clipIndex);
    void addMixReferences(int trackIndex, int clipIndex);
    void audioLevelsReady(const QModelIndex& index);
    void debugPrintState();

    // Trimming and moving clips
    //
    // Trim deltas: for an in point a positive delta moves the in point
    // later, for an out point a positive delta moves the out point earlier;
    // a negative delta extends the clip. The checks never change the
    // timeline; an edit that is refused changes nothing and announces
    // nothing.
public:
    bool trimClipInValid(int trackIndex, int clipIndex, int delta, bool ripple) const;
    bool trimClipOutValid(int trackIndex, int clipIndex, int delta, bool ripple) const;
    // Steps of moveClip, also used by the transitions: each works on the
    // playlist of row trackIndex and ends with its blanks consolidated.
    void moveClipToEnd(Mlt::Playlist& playlist, int trackIndex, int clipIndex, int position);
    void relocateClip(Mlt::Playlist& playlist, int trackIndex, int clipIndex, int position);
    void moveClipInBlank(Mlt::Playlist& playlist, int trackIndex, int clipIndex, int position);
    // True when the clip was placed on toTrack; false when the drop is
    // refused, and then nothing changed.
    bool moveClipForNonMainVideoTrack(int fromTrack, int toTrack, int clipIndex, int position);
    bool moveClipToTrack(int fromTrack, int toTrack, int clipIndex, int position);

public slots:
    // The clip's index after the trim (a blank may come or go before it).
    int trimClipIn(int trackIndex, int clipIndex, int delta, bool ripple);
    void notifyClipIn(int trackIndex, int clipIndex);
    int trimClipOut(int trackIndex, int clipIndex, int delta, bool ripple);
    void notifyClipOut(int trackIndex, int clipIndex);
    bool moveClipValid(int fromTrack, int toTrack, int clipIndex, int position) const;
    // True when the clip was moved.
    bool moveClip(int fromTrack, int toTrack, int clipIndex, int position);
    // The frame of the insertion point, or -1 when refused.
    int moveInsertClipValid(int fromTrack, int toTrack, int clipIndex, int position) const;
    // 0 when done, -1 when refused.
    int moveInsertClip(int fromTrack, int toTrack, int clipIndex, int position);

private:
    bool isMovableClip(int trackIndex, int clipIndex) const;
    bool overwriteWouldPlace(int fromTrack, int toTrack, int clipIndex, int position,
                             bool acrossBlank) const;
    int insertionIndexForMove(int fromTrack, int toTrack, int clipIndex, int position) const;
    void replaceEntryWithBlank(Mlt::Playlist& playlist, int trackIndex, int clipIndex);
    void putBackLiftedClip(Mlt::Playlist& playlist, int trackIndex, Mlt::Producer& clip, int in,
                           int out, int start);
    // Lifts a clip off fromTrack and hands it to place (which returns < 0
    // when it refuses); a refused clip goes back where it was, so that both
    // cross-track moves leave the source track whole on failure.
    bool placeLiftedClip(int fromTrack, int clipIndex,
                         const std::function<int(Mlt::Producer&)>& place);
    void selectClipAtAfterMove(int trackIndex, int position);

    // Placing, removing and overwriting clips; fades; speed
    //
    // A clip given to these is placed as a new cut of its media with the
    // clip's in and out; the given producer comes back spanning its whole
    // media. Requests for rows or entries that do not exist, and clips that
    // cannot be placed, change nothing and announce nothing (their result is
    // the failure value).
public:
    // The clip can be placed: it is valid and its length can be read.
    // Otherwise the host warns the user, and the answer is false whatever
    // the host does.
    bool checkClip(Mlt::Producer& clip);
    // Puts the clip into the gap or over the single entry at the position
    // without moving what follows; a clip reaching over several entries
    // goes only into a gap, cut down to it. The index of the new entry, or
    // -1 when refused.
    int overwriteInsertClip(int trackIndex, Mlt::Producer& clip, int position, bool seek);
    // Attaches copies of the text filters of a text-template clip to
    // target; 0 when textClip is a text template, else -1.
    int attachTextToProducer(Mlt::Producer& target, Mlt::Producer& textClip);
    // A new producer of the media of producer at speed; the caller owns it.
    // Null for a null or invalid producer.
    static Mlt::Producer* producer(Mlt::Producer* producer, Mlt::Profile& profile, double speed);

    // Whether two clips' producers may be one: the same media opened with
    // the same settings, with nothing of a clip's own on either.
    static bool canShareParents(Mlt::Producer& a, Mlt::Producer& b);
    // The producer of a clip on the timeline that a new clip of parent can
    // be a cut of, or null; the caller owns it.
    Mlt::Producer* sharedParentFor(Mlt::Producer& parent) const;
    // Gives the clip entry a producer of its own before something of its
    // own goes onto it: the other clips sharing its producer move to a copy,
    // so the clip keeps the producer the panels hold. Whether any moved.
    bool giveOwnParent(int trackIndex, int clipIndex);
    // The other way: once nothing of the clip's own is left on its
    // producer, the clips whose producers play alike become cuts of it
    // again (the clip keeps its producer). How many moved.
    int joinEquivalentParents(int trackIndex, int clipIndex);
    // How many clip entries of the timeline are cuts of the entry's
    // producer (the entry included); 0 for no clip.
    int clipsSharingParent(int trackIndex, int clipIndex) const;

public slots:
    // The index of the new entry, or -1 when refused.
    int appendClip(int trackIndex, Mlt::Producer& clip);
    // The index of the new entry; 0 when a text template went onto the
    // clip at the position of the main video track; -1 when refused.
    int insertClip(int trackIndex, Mlt::Producer& clip, int position);
    void removeClip(int trackIndex, int clipIndex);
    // Puts the clip in the place of the clip entry, whatever kind of track
    // it is on: what follows moves by the change of length, other tracks
    // stay. Transitions next to it keep their frames and are refitted by
    // updateTransition. The clip's index, or -1 when refused.
    int replaceClip(int trackIndex, int clipIndex, Mlt::Producer& clip);
    void liftClip(int trackIndex, int clipIndex);
    // Appends the playlist's entries to the track; with keepGaps its blanks
    // stay as they are (entries that were on this track before).
    void appendFromPlaylist(Mlt::Playlist* playlist, int trackIndex, bool keepGaps = false);
    void overwriteFromPlaylist(Mlt::Playlist& playlist, int trackIndex, int position);
    void AttachedfilterChanged(int trackIndex, int clipIndex);
    // As overwriteInsertClip, but a clip reaching over several entries is
    // refused.
    int overwriteClip(int trackIndex, Mlt::Producer& clip, int position, bool seek = true);
    // Overwrites whatever lies under the clip. The MLT XML of a playlist
    // of the entries touched; empty when refused.
    QString overwrite(int trackIndex, Mlt::Producer& clip, int position, bool seek = true);
    void fadeIn(int trackIndex, int clipIndex, int duration);
    void fadeOut(int trackIndex, int clipIndex, int duration);
    // Builds the clip's producer at the speed and hands it to the host and
    // to producerChanged(); the timeline itself does not change.
    void setClipSpeed(int trackIndex, int clipIndex, double speed);

    // Transitions
    //
    // A transition is an entry of a track between two clips L and R: a
    // tractor of N frames whose track A plays the N frames of L's media
    // that follow L's out point and whose track B plays the N frames of
    // R's media that precede R's in point, through a wipe and an audio
    // mix. Every operation here keeps A and B exactly N frames long and
    // joined to L and R that way; a request that would break it, or leave
    // a clip next to a transition without frames, changes nothing and
    // announces nothing.
    //
    // Trim deltas are those of the clip trims. While a trim that made a
    // transition goes on (until notifyClipIn or notifyClipOut), the
    // creating trims resize the transition they made, within the bounds of
    // trimTransitionInValid and trimTransitionOutValid.
public slots:
    bool addTransitionValid(int fromTrack, int toTrack, int clipIndex, int position) const;
    // Moves the clip to the position and makes the transition with the
    // clip it then overlaps. The transition's row, or -1 when refused.
    int addTransition(int trackIndex, int clipIndex, int position);
    void removeTransition(int trackIndex, int clipIndex);
    // Refits the transitions on both sides of a clip entry whose producer
    // was replaced by a cut that also holds the frames they play.
    void updateTransition(int trackIndex, int clipIndex);
    // clipIndex is the clip before the transition. Restoring (an undo), the
    // clip before may be left with the single frame it had before.
    bool trimTransitionInValid(int trackIndex, int clipIndex, int delta) const;
    bool trimTransitionInValid(int trackIndex, int clipIndex, int delta, bool restoring) const;
    void trimTransitionIn(int trackIndex, int clipIndex, int delta, bool restoring = false);
    // clipIndex is the clip after the transition.
    bool trimTransitionOutValid(int trackIndex, int clipIndex, int delta) const;
    void trimTransitionOut(int trackIndex, int clipIndex, int delta);
    // clipIndex is the clip whose in point is trimmed; the new transition
    // takes its row.
    bool addTransitionByTrimInValid(int trackIndex, int clipIndex, int delta) const;
    void addTransitionByTrimIn(int trackIndex, int clipIndex, int delta);
    // clipIndex is the clip whose out point is trimmed; the new transition
    // follows it.
    bool addTransitionByTrimOutValid(int trackIndex, int clipIndex, int delta) const;
    void addTransitionByTrimOut(int trackIndex, int clipIndex, int delta);
    // Take back a transition made by a trim: clipIndex is the transition
    // (In) or the clip before it (Out); delta is not used.
    void removeTransitionByTrimIn(int trackIndex, int clipIndex, int delta);
    void removeTransitionByTrimOut(int trackIndex, int clipIndex, int delta);
    // clipIndex is the transition. Not an undo step by itself: edits go
    // through the transition duration command.
    void setTransitionDuration(int trackIndex, int clipIndex, int duration);

public:
    // A new wrapper of the entry's parent producer (for a transition: its
    // tractor), or null. The caller owns it.
    Mlt::Producer* getClipProducer(int trackIndex, int clipIndex) const;
    // The first transition inside the entry whose service is the given one
    // ("luma" also finds the GPU wipe), or null. The caller owns it.
    Mlt::Transition* getClipTransition(int trackIndex, int clipIndex, const QString& service) const;
    void setTransitionProperty(int trackIndex, int clipIndex, const QString& service,
                               const QString& name, const QString& value);

private:
    bool isTransitionBetweenClips(Mlt::Playlist& playlist, int clipIndex) const;
    void dropTransition(Mlt::Playlist& playlist, int trackIndex, int clipIndex, bool giveToLeft);

private:
    bool canPlaceOnRow(int trackIndex) const;
    bool isClipEntry(Mlt::Playlist& playlist, int clipIndex) const;
    // Calls visit with every clip entry of every track (its playlist, row,
    // index and cut) until it answers false.
    void visitClips(
        const std::function<bool(Mlt::Playlist&, int, int, Mlt::Producer&)>& visit) const;
    void moveEntryToParent(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                           Mlt::Producer& parent);
    QList<int> otherUnlockedTracks(int trackIndex) const;
    void placeClip(Mlt::Playlist& playlist, int trackIndex, int clipIndex, Mlt::Producer& clip,
                   int in, int out);
    int appendAfterEnd(Mlt::Playlist& playlist, int trackIndex, Mlt::Producer& clip, int in,
                       int out, int position);
    void removeEntry(Mlt::Playlist& playlist, int trackIndex, int clipIndex);
    int clearSpan(Mlt::Playlist& playlist, int trackIndex, int position, int length);
    bool spanMeetsTransition(Mlt::Playlist& playlist, int position, int length) const;
    int overwriteInsert(int trackIndex, Mlt::Producer& clip, int position, bool seek,
                        bool intoGap);
    void startLevelsOfEntry(Mlt::Playlist& playlist, int trackIndex, int clipIndex);
    void setFade(int trackIndex, int clipIndex, int duration, bool isFadeIn);

signals:
    void created();
    void loaded();
    void closed();
    void modified();
    void seeked(int position);
    void trackHeightChanged();
    void scaleFactorChanged();
    void showStatusMessage(QString message);
    void durationChanged();
    void producerChanged(Mlt::Producer* producer);
    void reloadRequested();
    void selectionChanged(TIMELINE_SELECTION selectionOld, TIMELINE_SELECTION selectionNew);

private:
    void makeTractor();
    void addTrackOfKind(TrackType type);
    int addFilterOrTextTrack(TrackType type);
    bool splitEntry(int trackIndex, int clipIndex, int position);
    TrackList tracksOfTractor();
    void renumberOtherTracks(const Track& removed);
    void renameTrack(const Track& old, int row, bool notify);
    void insertTrackRecord(int row, const Track& track, Mlt::Playlist& playlist);
    // Makes a new empty track of the kind at the row and tractor index,
    // numbered among its kind, with its transitions (new ones unless given).
    void placeNewTrack(int row, TrackType type, int number, int mltIndex, bool newBottom,
                       Mlt::Transition* mix = nullptr, Mlt::Transition* composite = nullptr,
                       Mlt::Playlist* removed = nullptr);
    void plantMixTransition(int mltIndex, Mlt::Transition* existing = nullptr);
    void plantAgain(Mlt::Transition& transition, int aTrack, int bTrack);
    Mlt::Transition* newCompositeTransition();
    void retargetCompositing();
    void emitTrackDataChanged(int row, int role);
    void emitClipDataChanged(int trackIndex, int clipIndex, const QVector<int>& roles);
    // Notes that the entries of the track from first on start elsewhere
    // now; announceStarts() tells the views at the end of the edit.
    void noteStartsMoved(const QModelIndex& track, int first);
    void announceStarts();
    void startAudioLevels(Mlt::Producer& producer, int trackIndex, int clipIndex);
    // The hash of the file has been read: announceHashes() gives it to its
    // clips and tells the views, for every file that came meanwhile.
    void noteHashReady(const QString& path);
    void announceHashes();
    bool isTrackRowIndex(const QModelIndex& index) const;
    int countTracks(TrackType type) const;
    int bottomVideoTrack() const;

    // Owned; null while there is no timeline.
    Mlt::Tractor* m_tractor = nullptr;
    // One record per top-level row, in row order.
    TrackList m_trackList;
    // Whether a trim is making a transition.
    bool m_isMakingTransition = false;
    TIMELINE_SELECTION m_selection;
    // Owned copies, null at first.
    Mlt::Producer* m_copiedProducer = nullptr;
    Mlt::Producer* m_selectedProducer = nullptr;
    TimelineHost* m_host = nullptr;
    // Tracks whose entries moved in the edit under way, each with the first
    // entry that moved.
    QList<QPair<QPersistentModelIndex, int>> m_startsMoved;
    // Files whose hash was read since the clips were last told.
    QSet<QString> m_arrivedHashes;
    // Media producers whose clips answered the hash role without a hash.
    // A producer freed since is at most told once too often.
    mutable QSet<mlt_producer> m_awaitingHash;

    Q_DISABLE_COPY(MultitrackModel)
};

Q_DECLARE_METATYPE(TIMELINE_SELECTION)

#endif // MULTITRACKMODEL_H
