import QtQuick 2.12
import QtQuick.Controls 2.12
import Orvanta.Filters 1.0

// A switch of a filter panel. Use onToggled for the user's changes:
// checked is also set when the panel shows the filter's value.
CheckBox {
    id: box
    implicitHeight: Theme.controlHeight
    padding: 0
    spacing: Theme.spacing
    font.pixelSize: Theme.fontNormal
    focusPolicy: Qt.TabFocus

    indicator: Rectangle {
        x: box.leftPadding
        y: box.topPadding + (box.availableHeight - height) / 2
        width: 16
        height: 16
        radius: Theme.radius
        // The accent, lighter than the selection, so that a box on a
        // selected row still shows.
        color: box.checked ? (box.enabled ? Theme.accent : Theme.disabledText) : Theme.field
        border.color: box.visualFocus || box.hovered ? Theme.text
                                                     : (box.checked ? Theme.accent : Theme.fieldBorder)
        border.width: 1

        // The tick.
        Canvas {
            id: tick
            anchors.fill: parent
            anchors.margins: 3
            visible: box.checked
            onVisibleChanged: requestPaint()
            onAvailableChanged: if (available) requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = Theme.highlightedText
                ctx.lineWidth = 2
                ctx.lineCap = "round"
                ctx.lineJoin = "round"
                ctx.beginPath()
                ctx.moveTo(width * 0.1, height * 0.55)
                ctx.lineTo(width * 0.4, height * 0.85)
                ctx.lineTo(width * 0.92, height * 0.15)
                ctx.stroke()
            }
        }
    }

    contentItem: Text {
        leftPadding: box.text !== "" ? box.indicator.width + box.spacing : box.indicator.width
        text: box.text
        font: box.font
        color: box.enabled ? Theme.text : Theme.disabledText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
