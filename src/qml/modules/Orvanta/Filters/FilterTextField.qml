import QtQuick 2.12
import QtQuick.Controls 2.12
import Orvanta.Filters 1.0

// One line of text. Use onEditingFinished for the user's changes.
TextField {
    id: field
    implicitHeight: Theme.controlHeight
    padding: 0
    leftPadding: 6
    rightPadding: 6
    font.pixelSize: Theme.fontNormal
    color: enabled ? Theme.fieldText : Theme.disabledText
    placeholderTextColor: Theme.disabledText
    selectionColor: Theme.highlight
    selectedTextColor: Theme.highlightedText
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    background: Rectangle {
        radius: Theme.radius
        color: Theme.field
        border.width: 1
        border.color: field.activeFocus ? Theme.accent : Theme.fieldBorder
    }
}
