import QtQuick 2.12
import QtQuick.Controls 2.12
import Orvanta.Filters 1.0

// A choice among named values, given as choices: a list of { text, value }
// objects. Use onActivated for the user's choice: currentIndex is also set
// when the panel shows the filter's value.
ComboBox {
    id: combo

    property var choices: []
    model: choices
    implicitHeight: Theme.controlHeight
    implicitWidth: 160
    font.pixelSize: Theme.fontNormal
    focusPolicy: Qt.TabFocus
    textRole: "text"
    valueRole: "value"
    leftPadding: 8
    rightPadding: 24

    function entry(i) {
        return choices && i >= 0 && i < choices.length ? choices[i] : undefined
    }
    // The index of the entry with that value, numbers matching their texts
    // ("-1" is -1); -1 when there is none.
    function findValue(v) {
        for (var i = 0; i < count; ++i) {
            var e = entry(i)
            if (e !== undefined && String(e.value) === String(v))
                return i
        }
        return -1
    }

    displayText: {
        var e = entry(currentIndex)
        return e === undefined ? "" : e.text
    }

    background: Rectangle {
        radius: Theme.radius
        color: combo.pressed ? Theme.buttonPressed : (combo.hovered ? Theme.shade(Theme.button, 1.12) : Theme.button)
        border.color: combo.visualFocus ? Theme.accent : Theme.border
        border.width: 1
    }

    contentItem: Text {
        leftPadding: 0
        text: combo.displayText
        font: combo.font
        color: combo.enabled ? Theme.buttonText : Theme.disabledText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: Canvas {
        x: combo.width - width - 8
        y: (combo.height - height) / 2
        width: 9
        height: 6
        onAvailableChanged: if (available) requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = Theme.buttonText
            ctx.beginPath()
            ctx.moveTo(0, 0)
            ctx.lineTo(width, 0)
            ctx.lineTo(width / 2, height)
            ctx.closePath()
            ctx.fill()
        }
    }

    delegate: ItemDelegate {
        width: combo.popup.width
        height: 24
        highlighted: combo.highlightedIndex === index
        padding: 0
        leftPadding: 8
        contentItem: Text {
            text: modelData.text
            font.pixelSize: Theme.fontNormal
            font.bold: combo.currentIndex === index
            color: highlighted ? Theme.highlightedText : Theme.text
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: highlighted ? Theme.highlight : "transparent"
        }
    }

    popup: Popup {
        y: combo.height + 1
        width: Math.max(combo.width, 120)
        implicitHeight: Math.min(contentItem.implicitHeight + 2, 320)
        padding: 1
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: combo.popup.visible ? combo.delegateModel : null
            currentIndex: combo.highlightedIndex
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        }
        background: Rectangle {
            color: Theme.raised
            border.color: Theme.border
            radius: Theme.radius
        }
    }
}
