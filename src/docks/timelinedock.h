#ifndef TIMELINEDOCK_H
#define TIMELINEDOCK_H

#include "multitrackmodel.h"
#include "timelinehost.h"

#include <QDockWidget>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QScopedPointer>
#include <QString>
#include <QUrl>

class FilterController;
class QQuickItem;
class QQuickWidget;
class QUndoCommand;
class QmlMetadata;
class SharedFrame;
class TimelineDockHost;

namespace Mlt {
class ClipInfo;
class Playlist;
class Producer;
} // namespace Mlt

namespace Timeline {
class UpdateClipCommand;
}

// The dock in which the user edits the multitrack timeline.
//
// It draws nothing itself: a QQuickWidget on the shared QML engine shows the
// timeline document ("timeline/timeline.qml" in the QML folder), which sees
// the dock as "timeline" and the timeline model as "multitrack". Every
// gesture of the document comes back here as a call, and the dock turns it
// into an undo command pushed through its host (the main window), into a
// selection change or into a playhead change.
//
// The selection lives in the model; the current track lives in the
// document's root object ("currentTrack"). The dock is the model's
// TimelineHost, so the model's requests of the window arrive here too.
//
// Track indexes are rows of the model (0 the top track), clip indexes are
// entries of the track's playlist, blanks and transitions included.
//
// An edit aimed at a locked track does nothing but flash the track's lock
// button and show "This track is locked".
//
// GUI thread only.
class TimelineDock : public QDockWidget
{
    Q_OBJECT
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(int currentTrack READ currentTrack WRITE setCurrentTrack NOTIFY currentTrackChanged)
    Q_PROPERTY(QList<int> selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QRect dockPosition READ dockPosition NOTIFY dockPositionChanged)

public:
    // Where trimClipAtPlayhead cuts the clip under the playhead.
    enum TrimLocation
    {
        TrimLocationIn,
        TrimLocationOut
    };
    Q_ENUM(TrimLocation)

    explicit TimelineDock(QWidget* parent = nullptr);
    ~TimelineDock() override;

    MultitrackModel& model() const { return m_model; }

    // The window the dock pushes its commands to; null (the default) means
    // the program's main window. Not owned.
    void setHost(TimelineDockHost* host) { m_host = host; }
    TimelineDockHost& host() const;
    // What the model and the commands that re-announce the selection call.
    TimelineHost& timelineHost();

    // The filter controller the model's filter commands act through.
    void setFilterController(FilterController* controller) { m_filterController = controller; }
    FilterController* filterController() const { return m_filterController; }

    // The document shown; by default the file "timeline/timeline.qml" of
    // the QML folder. Takes effect at the next load.
    void setQmlSource(const QUrl& source) { m_qmlSource = source; }
    QUrl qmlSource() const;
    QQuickWidget* quickView() const { return m_quickView; }
    // The document's root object; null before the first load or when the
    // document could not be loaded.
    QQuickItem* rootObject() const;

    // Playhead
    int position() const { return m_position; }
    // Asks for a seek: a negative value counts as 0; before the timeline's
    // end the player is asked (seeked) and position follows when it reports
    // back; at or after the end the playhead stops at the end. Nothing
    // without a timeline.
    void setPosition(int position);
    // Time in the project's terms: its frame rate and time code, whatever
    // the player shows meanwhile (a source clip, nothing at all).
    Q_INVOKABLE QString timecode(int frames);
    Q_INVOKABLE double fps() const;
    // The first frame that the project's time code shows at or after the
    // whole second and the frame within it. Drop-frame time code skips the
    // first numbers of most minutes, so its seconds do not start every
    // same number of frames.
    Q_INVOKABLE int frameAtTime(int seconds, int frames = 0);
    QRect dockPosition() const { return geometry(); }

    // One more object the document sees under the name.
    void setExtraQmlContextProperty(QString name, QObject* object);

    // Current track and selection
    //
    // Without a document the dock keeps the current track itself, and hands
    // it to the next document it loads.
    int currentTrack() const;
    void setCurrentTrack(int currentTrack);
    // The selected clip index, or empty; empty too without a document.
    QList<int> selection() const;
    Q_INVOKABLE void setSelection(QList<int> selection = QList<int>(), int trackIndex = -1,
                                  bool isMultitrack = false);
    Q_INVOKABLE bool isMultitrackSelected() const { return m_model.selection().isMultitrackSelected; }
    Q_INVOKABLE int selectedTrackIndex() const { return m_model.selection().selectedTrack; }
    Q_INVOKABLE bool isAClipSelected() const { return m_model.selection().selectedClip >= 0; }

    // Queries; a negative track means the current one where noted.
    int clipIndexAtPosition(int trackIndex, int position);
    int clipCount(int trackIndex) const;
    bool isBlank(int trackIndex, int clipIndex) const;
    bool isTrackLocked(int trackIndex) const;
    // New records the caller deletes, or null.
    Mlt::ClipInfo* getClipInfo(int trackIndex, int clipIndex) const;
    Mlt::Producer* producerForClip(int trackIndex, int clipIndex) const;
    // Finds an unlocked clip (not a blank) at the position: on *trackIndex
    // first, then on the current track, then on the other tracks in row
    // order; both become -1 when there is none.
    void chooseClipAtPosition(int position, int* trackIndex, int* clipIndex);
    void selectClipUnderPlayhead();
    Mlt::Producer* selectedProducer() const;
    int centerOfClip(int trackIndex, int clipIndex) const;

    // Clip-relative positions for the filter panels. A clip position counts
    // from the selected clip's first frame on the timeline; a parent
    // position is a frame of the clip's source (clip position + in point).
    Q_INVOKABLE int getPositionInCurrentClip();
    Q_INVOKABLE int getCurrentClipLength();
    Q_INVOKABLE int getCurrentClipParentLength();
    int getPositionOnParentProducer(int position);
    int getPositionOnClip(int position);
    Q_INVOKABLE void seekToKeyFrame(int position);
    Q_INVOKABLE int timeToFrames(QString timecode);

    // Trims of the selected clip to a source frame, and of the clip under
    // the playhead to the playhead. A trim the model would refuse does
    // nothing.
    void trimInSelectedClip(int newIn, bool ripple);
    void trimOutSelectedClip(int newOut, bool ripple);
    void trimClipAtPlayhead(TrimLocation location, bool ripple);

    Q_INVOKABLE void emitShowFilterDock();
    // A double click on a clip: the clip is selected and its editing panel
    // asked for (a text template's words; other clips have none yet).
    Q_INVOKABLE void editClip(int trackIndex, int clipIndex);

    // Saves the clip, with its filters and its points on the timeline, as a
    // template file the user names. False when nothing was written: no such
    // clip, a cancelled dialog, or a failed write (which is reported).
    Q_INVOKABLE bool exportAsTemplate(int trackIndex, int clipIndex);
    void selectSizeAndPositionFilter(int index);

    // Relays to the document's root object.
    void zoomIn();
    void zoomOut();
    void resetZoom();
    void pulseLockButtonOnTrack(int trackIndex);

signals:
    void currentTrackChanged();
    void selectionChanged();
    void seeked(int position);
    void positionChanged();
    // The project's frame rate or time code may have changed.
    void timeFormatChanged();
    void clipOpened(Mlt::Producer* producer);
    // The selected clip's editing panel was asked for.
    void clipEditRequested();
    void dragging(const QPointF& pos, int duration);
    void dropped();
    void dropAccepted(const QString& xml);
    void fadeInChanged(int duration);
    void fadeOutChanged(int duration);
    void selected(Mlt::Producer* producer);
    void clipClicked();
    void showStatusMessage(QString message);
    void clipCopied();
    void showProperties(bool checked);
    void addPositionAndSize();
    void addRotate();
    void addCrop();
    void addFadeInAudio();
    void addFadeInVideo();
    void addFadeOutAudio();
    void addFadeOutVideo();
    void addVolume();
    void filterAdded();
    void addText();
    void showFilterDock();
    void dockPositionChanged();
    void sizeAndPositionFilterSelected(int index);
    void positionChangedForKeyFrame(int position);

public slots:
    // Loads the document when forced or not loaded yet; otherwise reloads
    // only the model's waveforms.
    void load(bool force = false);
    void setCurrentFilter(QObject* filter, QmlMetadata* meta, int index);
    void onShowFrame(const SharedFrame& frame);
    void onSeeked(int position);

    // Selection
    void selectTrack(int by);
    void selectTrackHead(int trackIndex);
    void selectMultitrack();
    void clearSelectionIfInvalid();
    void emitSelectedFromSelection();
    void onSelectionChanged(TIMELINE_SELECTION selectionOld, TIMELINE_SELECTION selectionNew);
    // A clip's properties panel changed the selected clip's producer: one
    // "Change clip properties" undo step.
    void onProducerChanged(Mlt::Producer* producer);

    // Edit navigation
    void seekPreviousEdit();
    void seekNextEdit();
    void seekInPoint(int clipIndex);

    // Clip edits
    void append(int trackIndex = -1);
    void insert(int trackIndex = -1, int position = -1, const QString& xml = QString());
    void overwrite(int trackIndex = -1, int position = -1, const QString& xml = QString());
    void remove(int trackIndex, int clipIndex);
    void lift(int trackIndex, int clipIndex);
    void removeSelection(bool withCopy = false);
    void liftSelection();
    void splitClip(int trackIndex = -1, int clipIndex = -1);
    void copyClip(int trackIndex, int clipIndex);
    void paste();
    void fadeIn(int trackIndex, int clipIndex = -1, int duration = -1);
    void fadeOut(int trackIndex, int clipIndex = -1, int duration = -1);
    void remakeAudioLevels(int trackIndex, int clipIndex);
    void AttachedfilterChanged();
    void onShowProperties(int trackIndex, int clipIndex);
    void onTextSettings(int trackIndex, int clipIndex);
    void addFilterClipCommand(int TrackIndex, int clipIndex, QString strFromXml, QString strToXml);

    // Transitions. The two removals on a clip return the clip's index after
    // the transition before it went.
    int removeTransitionOnClipWithUndo(int trackIndex, int clipIndex);
    int removeTransitionOnClip(int trackIndex, int clipIndex);
    void removeTransition(int trackIndex, int transitionIndex);
    // The selected transition on the current track gets the duration, as
    // one undo step.
    void setTransitionDuration(int duration);

    // Tracks
    void addAudioTrack();
    void addVideoTrack();
    void addFilterTrack();
    void addTextTrack();
    void insertTrack();
    void removeTrack();
    void setTrackName(int trackIndex, const QString& value);
    void toggleTrackMute(int trackIndex);
    void toggleTrackHidden(int trackIndex);
    void setTrackComposite(int trackIndex, Qt::CheckState composite);
    void setTrackLock(int trackIndex, bool lock);

    // Media from outside the timeline. A project file (".ovp") among the
    // paths is opened, once the call that named it has returned, instead
    // of being appended. Files dropped together are one undo step.
    void appendFromPath(int trackIndex, const QString& path);
    void appendFromUrls(int trackIndex, const QList<QUrl>& urlList);
    // An item dragged from a resource dock, in the item models' drag
    // encoding: a file (tool-tip role) or a text template (status-tip role).
    void appendFromAbstractModelItemDataList(int trackIndex, const QByteArray& array);
    // What the main window hands over whole, each one undo step on the
    // current track (a filter clip goes to the text or filter track).
    void appendFromPlaylist(Mlt::Playlist* playlist);
    void addFilterToTimeline(Mlt::Producer* producer);
    void addTextToTimeline(Mlt::Producer* producer);
    // A one-second cross-fade before the last clip of the first video
    // track, when it is current.
    void addTransitionOnClipAfterAppend();
    void exportSelectedClipAsTemplate();

    // Drag gestures of the document: true when a command was pushed, false
    // when the gesture is refused (the document then puts the clip back).
    bool moveClip(int fromTrack, int toTrack, int clipIndex, int position);
    bool trimClipIn(int trackIndex, int clipIndex, int delta, bool ripple);
    bool trimClipOut(int trackIndex, int clipIndex, int delta, bool ripple);

    // Positions and quick filters for the filter panels.
    void changePostionFromFilter(int position);
    void addPositionAndSizeFilter();
    void addRotateFilter();
    void addCropFilter();
    void addFadeInAudioFilter();
    void addFadeInVideoFilter();
    void addFadeOutAudioFilter();
    void addFadeOutVideoFilter();
    void addVolumeFilter();
    void addTextFilter();

protected:
    bool event(QEvent* event) override;
    // Clips dragged as MLT XML (from the player, a panel) are placed by the
    // document; the dock only relays the drag.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class ModelHost;

    // Announces the playhead, and to the filter panels its position inside
    // the selected clip, where their keyframes go.
    void announcePosition();

    // Refuses an edit of a locked track: true (after the lock pulse) when
    // the track is locked.
    bool refuseLocked(int trackIndex);
    bool isValidTrack(int trackIndex) const;
    std::unique_ptr<Mlt::Playlist> playlist(int trackIndex) const;
    // The clip shown in the player: the current producer when it is a
    // single clip, else the one the engine saved.
    Mlt::Producer* playerClip() const;
    QString playerClipXml() const;
    bool hasPlayerClip() const;
    void pushCommand(QUndoCommand* command);
    void connectRootObject();
    void appendPaths(int trackIndex, const QStringList& paths);
    // Pushes an addition of the main window's when the track may take it.
    void pushTrackAddition(int kind, int trackIndex, Mlt::Service* source);
    // The one body of the quick filter requests: emits request, then
    // filterAdded, when the current track may take the filter.
    void requestQuickFilter(bool videoOnly, void (TimelineDock::*request)());

    MultitrackModel& m_model;
    QQuickWidget* m_quickView = nullptr;
    QScopedPointer<ModelHost> m_timelineHost;
    TimelineDockHost* m_host = nullptr;
    FilterController* m_filterController = nullptr;
    QUrl m_qmlSource;
    int m_position = -1;
    // The current track while there is no document.
    int m_currentTrack = 0;
    Timeline::UpdateClipCommand* m_updateCommand = nullptr;
    // The selected clip m_updateCommand was made for.
    int m_updateTrack = -1;
    int m_updateClip = -1;
    bool m_ignoreNextFrame = false;
    Mlt::Producer* m_textProducer = nullptr;
};

#endif // TIMELINEDOCK_H
