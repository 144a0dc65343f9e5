import QtQuick 2.12

// The time ruler: labelled ticks at a spacing that suits the zoom, minor
// ticks between them; pressing or dragging on it moves the playhead.
Rectangle {
    id: ruler
    property real pixelsPerFrame: 1
    // The frame at the left edge, in pixels (the tracks' scroll position).
    property real offset: 0
    // The project's frame rate; 0 when unknown (no labels then).
    property real fps: 0
    signal seek(real contentX)

    color: Qt.darker(palette.window, 1.15)
    clip: true

    SystemPalette { id: palette; colorGroup: SystemPalette.Active }

    // The frames of one time code second: the frame rate rounded, as the
    // time code counts them.
    readonly property int rate: fps > 0 ? Math.round(fps) : 0
    // Frames a time code second spans on average: drop-frame time code
    // skips numbers to keep up with a rate below the one it counts in.
    readonly property real framesPerSecond: fps > 0 ? timeline.frameAtTime(36000) / 36000 : 1

    // The label step: the smallest that leaves room for a time code, in
    // whole seconds, or in frames that divide a second evenly, so that
    // every second starts with a label.
    readonly property int minLabelSpacing: 110
    readonly property int stepFrames: {
        for (var f = 1; f < rate; ++f) {
            if (rate % f === 0 && f * pixelsPerFrame >= minLabelSpacing)
                return f
        }
        return 0
    }
    readonly property int stepSeconds: {
        if (stepFrames > 0)
            return 0
        var seconds = [1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 18000, 36000]
        for (var j = 0; j < seconds.length; ++j) {
            if (seconds[j] * framesPerSecond * pixelsPerFrame >= minLabelSpacing)
                return seconds[j]
        }
        return seconds[seconds.length - 1]
    }
    // The frame of the label with this index: its time code is a whole
    // step of the project's time.
    function labelFrame(index) {
        if (rate <= 0)
            return 0
        if (stepFrames > 0) {
            var count = index * stepFrames
            return timeline.frameAtTime(Math.floor(count / rate), count % rate)
        }
        return timeline.frameAtTime(index * stepSeconds)
    }
    function label(frame) {
        return timeline.timecode(frame)
    }

    readonly property real stepPixels: (stepFrames > 0 ? stepFrames : stepSeconds * framesPerSecond) * pixelsPerFrame
    // One label more on the left: steps of drop-frame seconds differ by a
    // frame or two.
    readonly property int firstStep: Math.max(0, Math.floor(offset / stepPixels) - 1)

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Qt.darker(palette.window, 1.6)
    }

    Repeater {
        // Nothing to mark before the frame rate is known.
        model: ruler.rate > 0 ? Math.ceil(ruler.width / ruler.stepPixels) + 3 : 0
        delegate: Item {
            readonly property int frame: ruler.labelFrame(ruler.firstStep + index)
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
                // Read again when the frame rate changes.
                text: ruler.fps > 0 ? ruler.label(parent.frame) : ""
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
