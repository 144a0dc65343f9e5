import QtQuick 2.12
import Orvanta.Filters 1.0

// A rectangle of the current filter drawn over the video, with handles on
// its corners and edges: dragging the inside moves it, a handle resizes it
// (Shift keeps the proportions). Every move writes the rectangle through
// the filter, as the keyframe at the playhead when the property has
// keyframes, else as its plain value; the panel shows the change.
Item {
    id: overlay
    objectName: "rectOverlay"

    property string propertyName: "transition.rect"
    readonly property int position: FilterSession.position
    // In pixels of the video mode.
    property rect frameRect: Qt.rect(0, 0, 0, 0)
    readonly property bool valid: frameRect.width > 0 && frameRect.height > 0
    property color lineColor: "#f0f0f0"
    property color handleColor: Theme.keyframe
    readonly property int handleSize: 10
    property bool dragging: false

    VideoPicture {
        id: picture
        viewWidth: overlay.width
        viewHeight: overlay.height
    }

    function refresh() {
        if (dragging || typeof filter === "undefined" || !filter)
            return
        frameRect = FilterValues.readRect(filter, propertyName, position)
    }

    function write(r) {
        if (typeof filter === "undefined" || !filter)
            return
        var rounded = Qt.rect(Math.round(r.x), Math.round(r.y), Math.max(1, Math.round(r.width)),
                              Math.max(1, Math.round(r.height)))
        frameRect = rounded
        FilterValues.writeRect(filter, propertyName, position, rounded)
    }

    Component.onCompleted: refresh()
    onPositionChanged: refresh()
    onPropertyNameChanged: refresh()
    Connections {
        target: typeof filter !== "undefined" ? filter : null
        ignoreUnknownSignals: true
        function onFilterPropertyValueChanged() { overlay.refresh() }
        function onKeyframeNumberChanged() { overlay.refresh() }
    }

    readonly property rect viewRect: picture.toView(frameRect)

    // The box, with a dark edge under the light line so that it shows on
    // any picture.
    Rectangle {
        id: box
        visible: overlay.valid
        x: overlay.viewRect.x
        y: overlay.viewRect.y
        width: overlay.viewRect.width
        height: overlay.viewRect.height
        color: "transparent"
        border.color: "#a0000000"
        border.width: 3
        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            color: moveArea.containsMouse || moveArea.pressed ? "#18ffffff" : "transparent"
            border.color: overlay.lineColor
            border.width: 1
        }

        MouseArea {
            id: moveArea
            objectName: "moveArea"
            anchors.fill: parent
            anchors.margins: overlay.handleSize / 2
            hoverEnabled: true
            cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            property point start
            property rect startRect
            onPressed: {
                start = Qt.point(mouse.x + box.x, mouse.y + box.y)
                startRect = overlay.frameRect
                overlay.dragging = true
            }
            onPositionChanged: {
                if (!pressed)
                    return
                var dx = (mouse.x + box.x - start.x) / picture.scaleX
                var dy = (mouse.y + box.y - start.y) / picture.scaleY
                overlay.write(Qt.rect(startRect.x + dx, startRect.y + dy, startRect.width, startRect.height))
            }
            onReleased: { overlay.dragging = false; overlay.refresh() }
            onCanceled: { overlay.dragging = false; overlay.refresh() }
        }
    }

    // Handles: corners and edge middles; each moves the edges it sits on.
    Repeater {
        model: [
            { h: -1, v: -1, cursor: Qt.SizeFDiagCursor }, { h: 0, v: -1, cursor: Qt.SizeVerCursor },
            { h: 1, v: -1, cursor: Qt.SizeBDiagCursor }, { h: 1, v: 0, cursor: Qt.SizeHorCursor },
            { h: 1, v: 1, cursor: Qt.SizeFDiagCursor }, { h: 0, v: 1, cursor: Qt.SizeVerCursor },
            { h: -1, v: 1, cursor: Qt.SizeBDiagCursor }, { h: -1, v: 0, cursor: Qt.SizeHorCursor }
        ]
        delegate: Rectangle {
            id: handle
            objectName: "handle_" + index
            visible: overlay.valid
            width: overlay.handleSize
            height: overlay.handleSize
            x: overlay.viewRect.x + (modelData.h + 1) / 2 * overlay.viewRect.width - width / 2
            y: overlay.viewRect.y + (modelData.v + 1) / 2 * overlay.viewRect.height - height / 2
            radius: 2
            color: handleArea.pressed || handleArea.containsMouse ? overlay.lineColor : overlay.handleColor
            border.color: "#c0000000"
            border.width: 1

            MouseArea {
                id: handleArea
                anchors.fill: parent
                anchors.margins: -3
                hoverEnabled: true
                cursorShape: modelData.cursor
                property point start
                property rect startRect
                onPressed: {
                    start = mapToItem(overlay, mouse.x, mouse.y)
                    startRect = overlay.frameRect
                    overlay.dragging = true
                }
                onPositionChanged: {
                    if (!pressed)
                        return
                    var p = mapToItem(overlay, mouse.x, mouse.y)
                    var dx = (p.x - start.x) / picture.scaleX
                    var dy = (p.y - start.y) / picture.scaleY
                    var r = startRect
                    var left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height
                    if (modelData.h < 0) left = Math.min(right - 1, left + dx)
                    if (modelData.h > 0) right = Math.max(left + 1, right + dx)
                    if (modelData.v < 0) top = Math.min(bottom - 1, top + dy)
                    if (modelData.v > 0) bottom = Math.max(top + 1, bottom + dy)
                    var w = right - left, h = bottom - top
                    if ((mouse.modifiers & Qt.ShiftModifier) && r.width > 0 && r.height > 0) {
                        // Keeps the proportions, growing from the opposite corner.
                        var ratio = r.width / r.height
                        if (modelData.h === 0)
                            w = h * ratio
                        else
                            h = w / ratio
                        if (modelData.h < 0) left = right - w
                        if (modelData.v < 0) top = bottom - h
                    }
                    overlay.write(Qt.rect(left, top, w, h))
                }
                onReleased: { overlay.dragging = false; overlay.refresh() }
                onCanceled: { overlay.dragging = false; overlay.refresh() }
            }
        }
    }
}
