import QtQuick 2.12
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0

// The length of a fade in frames. A fade is a filter that covers the first
// (fade in) or last (fade out) frames of the clip, as the fade handles on
// the timeline make it: changing the length moves the filter's in or out
// point and, for a video fade, its brightness ramp.
//
// fadeObject is the filters dock's "fadeIn" or "fadeOut" object, whose
// duration the dock sets when the fade is changed on the timeline; the
// row follows it and keeps it up to date.
ColumnLayout {
    id: fade

    property Item panel: null
    property bool fadeIn: true
    // Writes the brightness ramp ("level") as well.
    property bool video: false
    property QtObject fadeObject: null
    property int labelWidth: panel ? panel.labelWidth : 120
    property int reservedWidth: 0
    readonly property int duration: slider.value

    spacing: 2

    function clipLength() {
        if (!filter)
            return 1
        return Math.max(1, filter.producerOut - filter.producerIn + 1)
    }

    // The fade's length: the filter's own range when it has one, else what
    // the dock last said.
    function currentDuration() {
        if (!filter)
            return 0
        var first = filter.getInt("in"), last = filter.getInt("out")
        if (last > first)
            return last - first + 1
        return fadeObject ? fadeObject.duration : 0
    }

    function refresh() {
        slider.to = clipLength()
        slider.value = currentDuration()
        var time = filter && slider.value > 0 ? filter.timeFromFrames(slider.value) : ""
        timeText.text = time ? qsTr("%1 (hours:minutes:seconds:frames)").arg(time) : ""
    }

    function apply(frames) {
        if (!filter)
            return
        var d = Math.max(1, Math.min(clipLength(), Math.round(frames)))
        // In the program the length is the clip's fade on the timeline: one
        // undo step, and the clip's fade handle follows.
        var dock = FilterSession.dock
        if (dock && dock.requestFadeDuration) {
            dock.requestFadeDuration(fadeIn, d)
            refresh()
            return
        }
        var first = filter.producerIn, last = filter.producerOut
        if (fadeIn)
            filter.setInAndOut(first, first + d - 1)
        else
            filter.setInAndOut(last - d + 1, last)
        if (video)
            filter.set("level", fadeIn ? "0=0;" + (d - 1) + "=1" : "0=1;" + (d - 1) + "=0")
        if (fadeObject)
            fadeObject.duration = d
        refresh()
    }

    Component.onCompleted: refresh()
    Connections {
        target: fade.panel
        function onRefreshRequested() { fade.refresh() }
    }
    Connections {
        target: fade.fadeObject
        ignoreUnknownSignals: true
        function onDurationChanged() { fade.refresh() }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacing
        FieldLabel {
            Layout.preferredWidth: fade.labelWidth
            text: qsTr("Duration")
            tip: fade.fadeIn ? qsTr("How many frames the fade in takes, from the clip's first frame.")
                             : qsTr("How many frames the fade out takes, up to the clip's last frame.")
        }
        ValueSlider {
            id: slider
            objectName: "durationSlider"
            Layout.fillWidth: true
            from: 1
            to: 100
            integer: true
            decimals: 0
            suffix: qsTr("fr", "frames")
            hasDefault: false
            onValueModified: fade.apply(value)
        }
        Item {
            visible: fade.reservedWidth > 0
            Layout.preferredWidth: fade.reservedWidth
            Layout.preferredHeight: 1
        }
    }
    Text {
        id: timeText
        visible: text !== ""
        Layout.leftMargin: fade.labelWidth + Theme.spacing
        Layout.fillWidth: true
        color: Theme.mutedText
        font.pixelSize: Theme.fontSmall
        elide: Text.ElideRight
    }
}
