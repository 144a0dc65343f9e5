import QtQuick 2.12
import QtQuick.Controls 2.12
import Orvanta.Filters 1.0

// Several lines of text, growing with its content up to maxLines and then
// scrolling. textModified is emitted when the user pauses typing or leaves
// the field, so that a long text is not stored at every key.
Flickable {
    id: view

    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property int minLines: 3
    property int maxLines: 8
    readonly property real lineHeight: fontMetrics.lineSpacing
    // While the user types, the shown text is theirs.
    readonly property bool editing: area.activeFocus
    signal textModified(string text)

    implicitWidth: 200
    implicitHeight: Math.min(Math.max(area.implicitHeight, minLines * lineHeight + 12),
                             maxLines * lineHeight + 12)
    contentWidth: width
    contentHeight: area.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    FontMetrics {
        id: fontMetrics
        font.pixelSize: Theme.fontNormal
    }

    // The text last reported or shown.
    property string reported: ""
    function setShownText(t) {
        reported = t
        if (area.text !== t)
            area.text = t
    }
    function report() {
        pause.stop()
        if (area.text !== reported) {
            reported = area.text
            textModified(area.text)
        }
    }

    Timer {
        id: pause
        interval: 600
        onTriggered: view.report()
    }

    TextArea.flickable: TextArea {
        id: area
        objectName: "textArea"
        font.pixelSize: Theme.fontNormal
        color: enabled ? Theme.fieldText : Theme.disabledText
        placeholderTextColor: Theme.disabledText
        selectionColor: Theme.highlight
        selectedTextColor: Theme.highlightedText
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        leftPadding: 6
        rightPadding: 6
        topPadding: 5
        bottomPadding: 5
        background: Rectangle {
            radius: Theme.radius
            color: Theme.field
            border.width: 1
            border.color: area.activeFocus ? Theme.accent : Theme.fieldBorder
        }
        onTextChanged: if (activeFocus) pause.restart()
        onActiveFocusChanged: if (!activeFocus) view.report()
    }
}
