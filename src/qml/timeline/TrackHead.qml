import QtQuick 2.12
import QtQuick.Controls 2.12

// The header of one track: its name (double-click to rename) and the
// switches mute, hide, lock and composite. Every switch asks the dock,
// which makes it an undoable change; the header shows what the model says.
Rectangle {
    id: head
    objectName: "trackHead"
    property int trackIndex: -1
    property string trackName: ""
    property bool muted: false
    property bool hidden: false
    property bool locked: false
    property bool composite: false
    property bool isVideo: false
    property bool isAudio: false
    property bool isCurrent: false
    property bool isSelected: false
    signal clicked()

    // Flashes the lock switch: an edit was refused because the track is
    // locked.
    function pulseLock() { lockPulse.restart() }

    color: isSelected ? Qt.darker(palette.highlight, 1.15)
                      : (isCurrent ? Qt.lighter(palette.window, 1.05) : Qt.darker(palette.window, 1.05))

    SystemPalette { id: palette; colorGroup: SystemPalette.Active }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Qt.darker(palette.window, 1.5)
    }
    Rectangle {
        visible: head.isCurrent
        width: 3
        height: parent.height
        color: palette.highlight
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            head.clicked()
            if (mouse.button === Qt.RightButton)
                trackMenu.popup()
        }
        onDoubleClicked: {
            if (mouse.button === Qt.LeftButton)
                nameEditor.begin()
        }
    }

    Text {
        id: nameLabel
        objectName: "trackName"
        x: 8
        y: 5
        width: parent.width - 14
        visible: !nameEditor.visible
        text: head.trackName
        elide: Text.ElideRight
        font.pixelSize: 13
        font.bold: true
        color: head.isSelected ? palette.highlightedText : palette.windowText
    }

    TextField {
        id: nameEditor
        visible: false
        x: 4
        y: 2
        width: parent.width - 8
        height: 24
        font.pixelSize: 12
        selectByMouse: true
        function begin() {
            text = head.trackName
            visible = true
            forceActiveFocus()
            selectAll()
        }
        function finish(keep) {
            if (!visible)
                return
            visible = false
            if (keep && text !== head.trackName)
                timeline.setTrackName(head.trackIndex, text)
        }
        onAccepted: finish(true)
        onActiveFocusChanged: if (!activeFocus) finish(true)
        Keys.onEscapePressed: finish(false)
    }

    Row {
        x: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        spacing: 3

        TrackSwitch {
            objectName: "muteSwitch"
            text: "M"
            checked: head.muted
            tip: head.muted ? qsTr("Unmute") : qsTr("Mute")
            onClicked: timeline.toggleTrackMute(head.trackIndex)
        }
        TrackSwitch {
            objectName: "hideSwitch"
            visible: head.isVideo
            text: "H"
            checked: head.hidden
            tip: head.hidden ? qsTr("Show") : qsTr("Hide")
            onClicked: timeline.toggleTrackHidden(head.trackIndex)
        }
        TrackSwitch {
            id: lockSwitch
            objectName: "lockSwitch"
            text: "L"
            checked: head.locked
            tip: head.locked ? qsTr("Unlock track") : qsTr("Lock track")
            onClicked: timeline.setTrackLock(head.trackIndex, !head.locked)

            SequentialAnimation {
                id: lockPulse
                loops: 2
                PropertyAnimation { target: lockSwitch; property: "flash"; to: 1; duration: 120 }
                PropertyAnimation { target: lockSwitch; property: "flash"; to: 0; duration: 120 }
            }
        }
        TrackSwitch {
            objectName: "compositeSwitch"
            visible: head.isVideo
            text: "C"
            checked: head.composite
            tip: head.composite ? qsTr("Stop compositing onto the tracks below")
                                : qsTr("Composite onto the tracks below")
            onClicked: timeline.setTrackComposite(head.trackIndex, head.composite ? Qt.Unchecked : Qt.Checked)
        }
    }

    Menu {
        id: trackMenu
        MenuItem { text: qsTr("Rename..."); onTriggered: nameEditor.begin() }
        MenuSeparator {}
        MenuItem { text: qsTr("Add Video Track"); onTriggered: timeline.addVideoTrack() }
        MenuItem { text: qsTr("Add Audio Track"); onTriggered: timeline.addAudioTrack() }
        MenuItem { text: qsTr("Insert Track"); onTriggered: timeline.insertTrack() }
        MenuItem { text: qsTr("Remove Track"); onTriggered: timeline.removeTrack() }
    }
}
