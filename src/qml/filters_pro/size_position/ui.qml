import QtQuick 2.12
import Orvanta.Filters 1.0

// Where the picture goes and how big it is, in pixels of the video
// mode; the video shows the rectangle with handles to drag.
FilterPanel {
    labels: ({ "transition.rect": qsTr("Rectangle") })
}
