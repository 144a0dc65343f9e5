import QtQuick 2.12
import Orvanta.Filters 1.0

// Over the video: the box the text is set in, with handles to move and
// resize it.
Item {
    VideoRectOverlay {
        anchors.fill: parent
        propertyName: "geometry"
    }
}
