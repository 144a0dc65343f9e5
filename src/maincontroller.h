#ifndef MAINCONTROLLER_H
#define MAINCONTROLLER_H

#include <QObject>
#include <QString>
#include <QStringList>

class MultitrackModel;
class TimelineDock;
class TimelineDockHost;

namespace Mlt {
class ClipInfo;
class Producer;
class Transition;
} // namespace Mlt

// The owner of the program's one timeline model, and the timeline's
// operations in the form a script calls them: by track index (a row of the
// model) and clip index (an entry of that track's playlist, blanks and
// transitions included). Every operation is a public slot, so it can also
// be invoked by name.
//
// Indexes that name no track or entry are refused: the operation then does
// nothing, or returns null, -1 or 0. An edit aimed at a locked track only
// flashes the track's lock button. Edits go on the window's undo stack.
//
// GUI thread only.
class MainController : public QObject
{
    Q_OBJECT

public:
    // Made on the first call (GUI thread) and never deleted.
    static MainController& sharedInstance();

    MultitrackModel& multitrackModel() { return *m_model; }

    // The window the controller works with; null (the default) means the
    // program's main window. Not owned.
    void setHost(TimelineDockHost* host) { m_host = host; }
    TimelineDockHost& host() const;

public slots:
    // The scripting hooks; no script is ever run.
    int initPythonQt();
    void evalFile(QString file);

    void appendToTimelineTrack(int trackIndex, QStringList files);
    // Appends the media file to the track and returns the new clip's index;
    // a project file (".ovp") is opened instead. -1 when nothing was
    // appended.
    int appendToTimelineFromPath(int trackIndex, QString path);
    // The MLT XML of the media file made ready to append to the track (the
    // engine's current producer from then on, recorded as opened), or empty
    // when the track is locked or missing, or the file gives no clip.
    QString clipToAppend(int trackIndex, const QString& path);
    void insertTrack(int trackIndex);
    void removeTrack(int trackIndex);
    // Splits the clip at the timeline frame, when both pieces keep enough
    // frames: position in [start + 2, start + length - 3).
    void splitClip(int trackIndex, int clipIndex, int position);
    // A new record the caller deletes, or null.
    Mlt::ClipInfo* getClipInfo(int trackIndex, int clipIndex);
    // Moves the clip by duration seconds onto its neighbour, making the
    // overlap a transition, when the timeline allows it.
    void addTransition(int trackIndex, int clipIndex, double duration);
    // Gives the transition entry a length, as one undo step.
    void setTransitionDuration(int trackIndex, int clipIndex, int duration);
    // The transition entry's wipe: 0 a dissolve, 1 unchanged, n the built-in
    // wipe n - 1.
    void setTransitionType(int trackIndex, int clipIndex, int transitionIndex);
    // A new transition the caller deletes, or null: the first one of that
    // service upstream of the producer ("luma" also finds the GPU wipe).
    Mlt::Transition* getTransition(Mlt::Producer* producer, QString name);
    int getStartPositionOfClip(int trackIndex, int clipIndex);
    void setClipSpeed(int trackIndex, int clipIndex, double speed);
    void addFilter(int trackIndex, int clipIndex, QString filterID);
    void removeFilter(int trackIndex, int clipIndex, int row);
    void copyClip(int trackIndex, int clipIndex);
    void cutClip(int trackIndex, int clipIndex);
    void pasteClip(int trackIndex, int position);
    void setProfile(QString name);
    void undo();
    void redo();
    void exportFile(QString path);
    int videoTrackNums();
    int audioTrackNums();
    int trackNums();
    int clipsNum(int trackIndex);

private:
    MainController();
    ~MainController() override;

    // The dock, or null when the window has none.
    TimelineDock* dock() const;
    bool isValidTrack(int trackIndex) const;
    bool isValidClip(int trackIndex, int clipIndex) const;
    // True (after the lock pulse) when the track is locked.
    bool refuseLocked(int trackIndex);
    // Makes the track current and selects the clip on it.
    void selectClip(int trackIndex, int clipIndex);

    MultitrackModel* m_model;
    TimelineDockHost* m_host = nullptr;
    // An append is being made ready.
    bool m_appending = false;
};

#endif // MAINCONTROLLER_H
