#ifndef KEYFRAMEINSERTCOMMAND_H
#define KEYFRAMEINSERTCOMMAND_H

#include "keyframecommand.h"

namespace Timeline {

// Keyframes the filter panel added. Undo removes them and, when that leaves
// the parameter without keyframes, writes the values from before as plain
// values; redo adds them again.
class KeyFrameInsertCommand : public KeyFrameCommand
{
public:
    // from: the parameter values at the new keyframes before the change;
    // to: the new keyframes.
    KeyFrameInsertCommand(MultitrackModel& model, Mlt::Filter* filter,
                          QVector<key_frame_item> const& from, QVector<key_frame_item> const& to,
                          bool skipFirstRedo, AbstractCommand* parent = nullptr);

    int id() const override { return KeyFrameInsertId; }
    bool mergeWith(const QUndoCommand* other) override;

    QVector<key_frame_item> from() const { return m_from; }
    QVector<key_frame_item> to() const { return m_to; }

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    QVector<key_frame_item> m_from;
    QVector<key_frame_item> m_to;
};

} // namespace Timeline

#endif // KEYFRAMEINSERTCOMMAND_H
