import QtQuick 2.12
import QtQuick.Controls 2.12

// One switch of a track header, lit while it is on.
Rectangle {
    id: sw
    property alias text: label.text
    property string tip: ""
    property bool checked: false
    // 0..1: the flash of a refused edit (see TrackHead.pulseLock).
    property real flash: 0
    signal clicked()

    width: 22
    height: 18
    radius: 3
    color: flash > 0 ? Qt.rgba(1, 0.25 + 0.5 * (1 - flash), 0.1, 1)
                     : (checked ? "#e0a030" : Qt.darker(palette.button, area.pressed ? 1.25 : 1.0))
    border.color: Qt.darker(palette.button, 1.5)

    SystemPalette { id: palette; colorGroup: SystemPalette.Active }

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 11
        font.bold: true
        color: sw.checked ? "black" : palette.buttonText
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: sw.clicked()
        ToolTip.visible: containsMouse && sw.tip !== ""
        ToolTip.delay: 600
        ToolTip.text: sw.tip
    }
}
