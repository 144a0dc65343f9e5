#ifndef TRACKADDITIONCOMMAND_H
#define TRACKADDITIONCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

#include <QString>

namespace Timeline {

// Adds what the main window hands the timeline as a whole: the entries of a
// playlist appended to a track, a filter clip, or a text clip. The source
// is kept as MLT XML, so a redo long after the caller let its producer go
// builds the same entries again.
class TrackAdditionCommand : public AbstractCommand
{
public:
    enum Kind
    {
        // Every entry of a playlist appended to the track, blanks as blanks.
        Playlist,
        // A filter clip, on the track when it is a text track, else on the
        // first filter track.
        FilterClip,
        // A transparent text clip appended to the track.
        TextClip
    };

    TrackAdditionCommand(MultitrackModel& model, Kind kind, int trackIndex, const QString& xml,
                         AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    Kind m_kind;
    int m_trackIndex;
    QString m_xml;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // TRACKADDITIONCOMMAND_H
