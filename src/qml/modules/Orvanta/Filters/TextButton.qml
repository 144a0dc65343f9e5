import QtQuick 2.12
import QtQuick.Controls 2.12
import Orvanta.Filters 1.0

// A push button with a word on it, in the manner of the timeline's tool
// bar buttons; the default one of a dialog is drawn in the selection
// colour.
Rectangle {
    id: button
    property alias text: label.text
    property string tip: ""
    property bool isDefault: false
    signal clicked()

    implicitWidth: Math.max(64, label.implicitWidth + 20)
    implicitHeight: Theme.controlHeight
    radius: Theme.radius
    opacity: enabled ? 1 : 0.5
    color: isDefault ? (area.pressed ? Qt.darker(Theme.highlight, 1.2)
                                     : area.containsMouse ? Qt.lighter(Theme.highlight, 1.15) : Theme.highlight)
                     : (area.pressed ? Theme.buttonPressed
                                     : area.containsMouse ? Theme.shade(Theme.button, 1.15) : Theme.button)
    border.color: isDefault ? Qt.darker(Theme.highlight, 1.3) : Theme.border

    Text {
        id: label
        anchors.centerIn: parent
        color: button.isDefault ? Theme.highlightedText : Theme.buttonText
        font.pixelSize: Theme.fontNormal
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        onClicked: button.clicked()
    }
    ToolTip.visible: area.containsMouse && button.tip !== ""
    ToolTip.delay: 600
    ToolTip.text: button.tip
}
