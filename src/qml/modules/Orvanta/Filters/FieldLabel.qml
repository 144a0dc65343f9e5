import QtQuick 2.12
import QtQuick.Controls 2.12
import Orvanta.Filters 1.0

// The name of a setting at the start of its row; the parameter's
// explanation shows as its tool tip.
Text {
    id: label
    property string tip: ""
    color: enabled ? Theme.text : Theme.disabledText
    font.pixelSize: Theme.fontNormal
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: label.tip !== "" || label.truncated
        acceptedButtons: Qt.NoButton
    }
    ToolTip.visible: area.containsMouse && (label.tip !== "" || label.truncated)
    ToolTip.delay: 700
    ToolTip.text: label.tip !== "" ? (label.truncated ? label.text + "\n" + label.tip : label.tip)
                                   : label.text
}
