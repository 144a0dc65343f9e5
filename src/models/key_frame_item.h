#ifndef KEY_FRAME_ITEM_H
#define KEY_FRAME_ITEM_H

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>

// One keyframe of a filter as the keyframe undo commands and the filter
// controller exchange it: the clip position and, ordered by name, the text
// of each animated parameter's value at that position. Lists of keyframes
// travel as QVector<key_frame_item>, in the order their items were added.
struct key_frame_item
{
    // Frames from the start of the clip the filter is on.
    int frame = 0;
    // MLT property name -> value text.
    QMap<QString, QString> values;
    // MLT property name -> MLT keyframe type, for the values whose kind is
    // known (keyframes that were removed): one put back keeps its kind.
    // Without an entry a keyframe put back is linear.
    QMap<QString, int> types;

    friend bool operator==(const key_frame_item& a, const key_frame_item& b)
    {
        return a.frame == b.frame && a.values == b.values && a.types == b.types;
    }
    friend bool operator!=(const key_frame_item& a, const key_frame_item& b)
    {
        return !(a == b);
    }
};

Q_DECLARE_METATYPE(key_frame_item)

#endif // KEY_FRAME_ITEM_H
