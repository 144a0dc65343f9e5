#ifndef UPDATECLIPCOMMAND_H
#define UPDATECLIPCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

#include <QString>

class TimelineHost;

namespace Timeline {

// Replaces a clip by a changed copy after its properties were edited
// (speed, in and out points, length). The timeline makes it when a clip is
// selected and pushes it once the clip's panel reports the change: the
// timeline is recorded only then, so that edits made meanwhile stay out of
// this command's undo.
class UpdateClipCommand : public AbstractCommand
{
public:
    UpdateClipCommand(TimelineHost& host, MultitrackModel& model, int trackIndex, int clipIndex,
                      int position, AbstractCommand* parent = nullptr);

    // The MLT XML of the changed clip; set before the command is pushed.
    void setXml(const QString& xml) { m_xml = xml; }
    // Whether an entry next to the clip is a transition, which then is
    // refitted to the changed clip.
    void setTouchesTransition(bool touches) { m_touchesTransition = touches; }

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    TimelineHost& m_host;
    int m_trackIndex;
    int m_clipIndex;
    // The clip's start frame on its track.
    int m_position;
    QString m_xml;
    bool m_touchesTransition = false;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // UPDATECLIPCOMMAND_H
