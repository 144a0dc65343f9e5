#ifndef NAMETRACKCOMMAND_H
#define NAMETRACKCOMMAND_H

#include "abstractcommand.h"

namespace Timeline {

// Renames a track; undo gives back the name it had when the command was made.
class NameTrackCommand : public AbstractCommand
{
public:
    NameTrackCommand(MultitrackModel& model, int trackIndex, const QString& name,
                     AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    QString m_name;
    QString m_oldName;
};

} // namespace Timeline

#endif // NAMETRACKCOMMAND_H
