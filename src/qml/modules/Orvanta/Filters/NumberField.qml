import QtQuick 2.12
import QtQuick.Controls 2.12
import Orvanta.Filters 1.0
import "FilterValues.js" as Values

// A number typed in, or stepped with the arrow keys and, while it has the
// focus, the mouse wheel. The field shows its value except while the user
// is typing; valueModified is emitted only for the user's changes, and the
// owner is expected to set value in answer. What was typed is committed
// once, by Return or Enter or by leaving the field, whichever comes first.
TextField {
    id: field

    property real value: 0
    property real from: -1e9
    property real to: 1e9
    property int decimals: 0
    // One arrow-key step; Page Up and Page Down take ten.
    property real stepSize: decimals > 0 ? Math.pow(10, -Math.min(decimals, 2)) : 1
    // Shown after the number inside the field, e.g. "%" or "px".
    property string suffix: ""
    signal valueModified(real value)
    // Whether the text holds typing not committed yet. The value follows
    // the playhead while the field keeps the focus after a commit; leaving
    // the field then must not write the old text at the new position.
    property bool typing: false

    implicitWidth: Theme.numberFieldWidth
    implicitHeight: Theme.controlHeight
    padding: 0
    leftPadding: 6
    rightPadding: suffixLabel.visible ? suffixLabel.implicitWidth + 8 : 6
    font.pixelSize: Theme.fontNormal
    color: enabled ? Theme.fieldText : Theme.disabledText
    selectionColor: Theme.highlight
    selectedTextColor: Theme.highlightedText
    horizontalAlignment: TextInput.AlignRight
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    validator: RegExpValidator { regExp: /^[-+]?[0-9]*[.,]?[0-9]*$/ }

    background: Rectangle {
        radius: Theme.radius
        color: Theme.field
        border.width: 1
        border.color: field.activeFocus ? Theme.accent : Theme.fieldBorder
    }

    Text {
        id: suffixLabel
        visible: field.suffix !== ""
        text: field.suffix
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.mutedText
        font.pixelSize: Theme.fontSmall
    }

    function clamp(v) { return Math.max(from, Math.min(to, v)) }
    function show() {
        if (!typing)
            text = Values.formatNumber(value, decimals)
    }
    function commit(v) {
        typing = false
        v = clamp(Number(Values.formatNumber(v, decimals)))
        if (isNaN(v)) {
            show()
            return
        }
        // The owner updates value in answer (a binding here would be
        // broken by assigning it).
        var changed = Math.abs(v - value) > 1e-9
        text = Values.formatNumber(v, decimals)
        if (changed)
            valueModified(v)
    }

    onValueChanged: show()
    onDecimalsChanged: show()
    Component.onCompleted: show()
    onTextEdited: typing = true
    onEditingFinished: if (typing) commit(Number(text.replace(",", ".")))
    onActiveFocusChanged: if (!activeFocus) show()

    Keys.onUpPressed: commit(value + stepSize)
    Keys.onDownPressed: commit(value - stepSize)
    Keys.onPressed: {
        if (event.key === Qt.Key_PageUp) {
            commit(value + stepSize * 10)
            event.accepted = true
        } else if (event.key === Qt.Key_PageDown) {
            commit(value - stepSize * 10)
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            typing = false
            show()
            focus = false
        }
    }

    // Only a field that has the focus takes the wheel: the panel scrolls
    // past the others.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        enabled: field.activeFocus
        onWheel: {
            field.commit(field.value + (wheel.angleDelta.y > 0 ? field.stepSize : -field.stepSize))
            wheel.accepted = true
        }
    }
}
