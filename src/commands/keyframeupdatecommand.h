#ifndef KEYFRAMEUPDATECOMMAND_H
#define KEYFRAMEUPDATECOMMAND_H

#include "keyframecommand.h"

#include <QString>

namespace Timeline {

// A new value of one parameter at one existing keyframe. Only edits of the
// same parameter at the same keyframe merge, so a merged command still
// writes and restores one value.
class KeyFrameUpdateCommand : public KeyFrameCommand
{
public:
    KeyFrameUpdateCommand(MultitrackModel& model, Mlt::Filter* filter, int keyFrame, QString name,
                          QString from, QString to, bool skipFirstRedo,
                          AbstractCommand* parent = nullptr);

    int id() const override { return KeyFrameUpdateId; }
    bool mergeWith(const QUndoCommand* other) override;

    int keyFrame() const { return m_keyFrame; }
    QString name() const { return m_name; }
    QString from() const { return m_from; }
    QString to() const { return m_to; }

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_keyFrame;
    QString m_name;
    QString m_from;
    QString m_to;
};

} // namespace Timeline

#endif // KEYFRAMEUPDATECOMMAND_H
