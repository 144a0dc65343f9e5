import QtQuick 2.12
import Orvanta.Filters 1.0

// The outline of the turned, scaled and moved picture of a rotate filter
// over the video, with a handle to turn it: dragging the round handle
// around the centre sets the rotation (Shift snaps to 15 degrees), and
// dragging inside the outline moves the picture. Values are written like
// the panel writes them: at the playhead when they have keyframes.
Item {
    id: overlay
    objectName: "rotateOverlay"

    readonly property int position: FilterSession.position
    property real rotationAngle: 0
    property real scaleX: 1
    property real scaleY: 1
    property bool zoomScale: true
    property real offsetX: 0
    property real offsetY: 0
    property bool dragging: false
    property color lineColor: "#f0f0f0"
    property color handleColor: Theme.keyframe

    VideoPicture {
        id: picture
        viewWidth: overlay.width
        viewHeight: overlay.height
    }

    function hasFilter() { return typeof filter !== "undefined" && filter !== null }

    function refresh() {
        if (dragging || !hasFilter())
            return
        rotationAngle = FilterValues.readDouble(filter, "transition.fix_rotate_x", position)
        scaleX = FilterValues.readDouble(filter, "transition.scale_x", position)
        scaleY = FilterValues.readDouble(filter, "transition.scale_y", position)
        zoomScale = FilterValues.readBool(filter, "transition.invert_scale")
        offsetX = FilterValues.readDouble(filter, "transition.ox", position)
        offsetY = FilterValues.readDouble(filter, "transition.oy", position)
    }

    Component.onCompleted: refresh()
    onPositionChanged: refresh()
    Connections {
        target: overlay.hasFilter() ? filter : null
        ignoreUnknownSignals: true
        function onFilterPropertyValueChanged() { overlay.refresh() }
        function onKeyframeNumberChanged() { overlay.refresh() }
    }

    // The picture's size as the scales make it: as zoom factors, 2 doubles
    // it; otherwise the picture is divided by them.
    readonly property real shownScaleX: zoomScale ? scaleX : (scaleX > 0 ? 1 / scaleX : 1)
    readonly property real shownScaleY: zoomScale ? scaleY : (scaleY > 0 ? 1 / scaleY : 1)
    readonly property real centreX: picture.area.x + picture.area.width / 2 - offsetX * picture.scaleX
    readonly property real centreY: picture.area.y + picture.area.height / 2 - offsetY * picture.scaleY

    Item {
        id: frame
        width: picture.area.width * overlay.shownScaleX
        height: picture.area.height * overlay.shownScaleY
        x: overlay.centreX - width / 2
        y: overlay.centreY - height / 2
        rotation: overlay.rotationAngle
        visible: width > 0 && height > 0

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.color: "#a0000000"
            border.width: 3
            Rectangle {
                anchors.fill: parent
                anchors.margins: 1
                color: moveArea.containsMouse || moveArea.pressed ? "#14ffffff" : "transparent"
                border.color: overlay.lineColor
                border.width: 1
            }
        }
        // The centre cross.
        Rectangle { anchors.centerIn: parent; width: 14; height: 1; color: overlay.lineColor }
        Rectangle { anchors.centerIn: parent; width: 1; height: 14; color: overlay.lineColor }
        // The arm to the rotation handle.
        Rectangle {
            x: parent.width / 2
            y: -28
            width: 1
            height: 28
            color: overlay.lineColor
        }

        MouseArea {
            id: moveArea
            objectName: "moveArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            property point start
            property point startOffset
            onPressed: {
                start = mapToItem(overlay, mouse.x, mouse.y)
                startOffset = Qt.point(overlay.offsetX, overlay.offsetY)
                overlay.dragging = true
            }
            onPositionChanged: {
                if (!pressed)
                    return
                var p = mapToItem(overlay, mouse.x, mouse.y)
                overlay.offsetX = Math.round(startOffset.x - (p.x - start.x) / picture.scaleX)
                overlay.offsetY = Math.round(startOffset.y - (p.y - start.y) / picture.scaleY)
                FilterValues.writeNumber(filter, "transition.ox", overlay.position, overlay.offsetX, false)
                FilterValues.writeNumber(filter, "transition.oy", overlay.position, overlay.offsetY, false)
            }
            onReleased: { overlay.dragging = false; overlay.refresh() }
            onCanceled: { overlay.dragging = false; overlay.refresh() }
        }

        Rectangle {
            id: handle
            objectName: "rotationHandle"
            width: 14
            height: 14
            radius: 7
            x: parent.width / 2 - width / 2
            y: -28 - height / 2
            color: rotateArea.pressed || rotateArea.containsMouse ? overlay.lineColor : overlay.handleColor
            border.color: "#c0000000"
            border.width: 1

            MouseArea {
                id: rotateArea
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                cursorShape: Qt.CrossCursor
                onPressed: overlay.dragging = true
                onPositionChanged: {
                    if (!pressed)
                        return
                    var p = mapToItem(overlay, mouse.x, mouse.y)
                    // The handle sits straight above the centre at 0 degrees.
                    var angle = Math.atan2(p.x - overlay.centreX, overlay.centreY - p.y) * 180 / Math.PI
                    if (mouse.modifiers & Qt.ShiftModifier)
                        angle = Math.round(angle / 15) * 15
                    angle = Math.round(angle * 10) / 10
                    overlay.rotationAngle = angle
                    FilterValues.writeNumber(filter, "transition.fix_rotate_x", overlay.position, angle, false)
                }
                onReleased: { overlay.dragging = false; overlay.refresh() }
                onCanceled: { overlay.dragging = false; overlay.refresh() }
            }
        }
    }
}
