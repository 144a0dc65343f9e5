import QtQuick 2.12

// The time ruler: labelled ticks at a spacing that suits the zoom, minor
// ticks between them; pressing or dragging on it moves the playhead.
Rectangle {
    id: ruler
    property real pixelsPerFrame: 1
    // The frame at the left edge, in pixels (the tracks' scroll position).
    property real offset: 0
    // The project's frame rate; 0 when unknown (labels then are frames).
    property real fps: 0
    signal seek(real contentX)

    color: Qt.darker(palette.window, 1.15)
    clip: true

    SystemPalette { id: palette; colorGroup: SystemPalette.Active }

    // Frames between labels: the smallest round step that leaves room for
    // a time code.
    readonly property int minLabelSpacing: 110
    readonly property int step: {
        var rate = fps > 0 ? Math.round(fps) : 25
        var seconds = [1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 18000, 36000]
        var frames = [1, 2, 5, 10]
        for (var i = 0; i < frames.length; ++i) {
            if (frames[i] < rate && frames[i] * pixelsPerFrame >= minLabelSpacing)
                return frames[i]
        }
        for (var j = 0; j < seconds.length; ++j) {
            if (seconds[j] * rate * pixelsPerFrame >= minLabelSpacing)
                return seconds[j] * rate
        }
        return seconds[seconds.length - 1] * rate
    }
    // The player's time code of a frame; the frame number while the player
    // has nothing to convert with.
    function label(frame) {
        var text = timeline.timecode(frame)
        return text ? text : String(frame)
    }

    readonly property real stepPixels: step * pixelsPerFrame
    readonly property int firstStep: Math.floor(offset / stepPixels)

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Qt.darker(palette.window, 1.6)
    }

    Repeater {
        model: Math.ceil(ruler.width / ruler.stepPixels) + 2
        delegate: Item {
            readonly property int frame: (ruler.firstStep + index) * ruler.step
            x: frame * ruler.pixelsPerFrame - ruler.offset
            height: ruler.height

            Rectangle {
                anchors.bottom: parent.bottom
                width: 1
                height: ruler.height * 0.55
                color: palette.windowText
            }
            Repeater {
                model: 4
                Rectangle {
                    x: (index + 1) * ruler.stepPixels / 5
                    anchors.bottom: parent.bottom
                    width: 1
                    height: ruler.height * 0.2
                    color: Qt.darker(palette.windowText, 0.6)
                    opacity: 0.6
                }
            }
            Text {
                x: 4
                y: 2
                // Read again when the frame rate becomes known.
                text: ruler.fps >= 0 ? ruler.label(parent.frame) : ""
                color: palette.windowText
                font.pixelSize: 11
                font.family: "monospace"
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: ruler.seek(mouse.x + ruler.offset)
        onPositionChanged: if (pressed) ruler.seek(Math.max(0, mouse.x) + ruler.offset)
    }
}
