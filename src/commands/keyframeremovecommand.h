#ifndef KEYFRAMEREMOVECOMMAND_H
#define KEYFRAMEREMOVECOMMAND_H

#include "keyframecommand.h"

namespace Timeline {

// Keyframes the filter panel removed, with their values: undo adds them
// again, redo removes them.
class KeyFrameRemoveCommand : public KeyFrameCommand
{
public:
    KeyFrameRemoveCommand(MultitrackModel& model, Mlt::Filter* filter,
                          QVector<key_frame_item> const& keyframes, bool skipFirstRedo,
                          AbstractCommand* parent = nullptr);

    int id() const override { return KeyFrameRemoveId; }
    bool mergeWith(const QUndoCommand* other) override;

    QVector<key_frame_item> keyframes() const { return m_keyframes; }

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    QVector<key_frame_item> m_keyframes;
};

} // namespace Timeline

#endif // KEYFRAMEREMOVECOMMAND_H
