import QtQuick 2.12
import Orvanta.Filters 1.0

// Turns, scales and moves the picture; the video shows a handle to turn
// it and lets it be dragged.
FilterPanel {
    suffixes: ({ "transition.fix_rotate_x": "°", "transition.ox": "px", "transition.oy": "px",
                 "transition.scale_x": "×", "transition.scale_y": "×" })
    decimals: ({ "transition.fix_rotate_x": 1, "transition.ox": 0, "transition.oy": 0,
                 "transition.scale_x": 2, "transition.scale_y": 2 })
    sections: [
        { title: qsTr("Rotation"), properties: ["transition.fix_rotate_x"] },
        { title: qsTr("Scale"), properties: ["transition.scale_x", "transition.scale_y", "transition.invert_scale"] },
        { title: qsTr("Offset"), properties: ["transition.ox", "transition.oy"] }
    ]
}
