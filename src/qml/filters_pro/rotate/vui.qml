import QtQuick 2.12
import Orvanta.Filters 1.0

// Over the video: the turned picture's outline with a handle to turn it.
Item {
    VideoRotateOverlay {
        anchors.fill: parent
    }
}
