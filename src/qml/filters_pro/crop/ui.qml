import QtQuick 2.12
import Orvanta.Filters 1.0

// Pixels cut from each edge; the ranges follow the clip's picture size
// when it is known.
FilterPanel {
    // Read once: the media's size has no change signal.
    property real mediaW: 4000
    property real mediaH: 4000
    Component.onCompleted: {
        if (filter && filter.mediaWidth > 0 && filter.mediaHeight > 0) {
            mediaW = filter.mediaWidth
            mediaH = filter.mediaHeight
        }
    }
    ranges: ({ "top": [0, mediaH], "bottom": [0, mediaH], "left": [0, mediaW], "right": [0, mediaW] })
    suffixes: ({ "top": "px", "bottom": "px", "left": "px", "right": "px" })
}
