import QtQuick 2.12
import QtQuick.Controls 2.12
import Orvanta.Filters 1.0

// A small square button with a drawn symbol, in the manner of the
// timeline's tool bar buttons. The symbols are painted rather than taken
// from a font, so that they look the same whatever fonts are installed.
Rectangle {
    id: button

    // One of: reset, prev, next, keyframe, plus, minus, up, down, star,
    // pick, search, close, save, delete, menu.
    property string icon: ""
    property string tip: ""
    property bool checked: false
    // Filled symbol (a keyframe under the playhead, a favourite).
    property bool filled: checked
    property color symbolColor: filled && (icon === "keyframe" || icon === "star")
                                ? (icon === "star" ? Theme.favourite : Theme.keyframe)
                                : (enabled ? Theme.buttonText : Theme.disabledText)
    // Without a frame until hovered: for rows of small buttons.
    property bool flat: false
    signal clicked()

    implicitWidth: Theme.iconButtonSize
    implicitHeight: Theme.iconButtonSize
    radius: Theme.radius
    color: !enabled ? (flat ? "transparent" : Theme.alpha(Theme.button, 0.5))
                    : area.pressed ? Theme.buttonPressed
                    : (flat && !area.containsMouse) ? "transparent"
                    : area.containsMouse ? Theme.shade(Theme.button, 1.2) : Theme.button
    border.color: flat && !area.containsMouse ? "transparent" : Theme.border
    border.width: 1
    opacity: enabled ? 1 : 0.55
    activeFocusOnTab: false

    onIconChanged: symbol.requestPaint()
    onSymbolColorChanged: symbol.requestPaint()
    onFilledChanged: symbol.requestPaint()

    Canvas {
        id: symbol
        anchors.centerIn: parent
        width: Math.round(parent.width * 0.64)
        height: Math.round(parent.height * 0.64)
        antialiasing: true
        // A paint asked for before the canvas has its context is lost:
        // paint again once it has one, and whenever the size changes.
        onAvailableChanged: if (available) requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        Component.onCompleted: requestPaint()

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var w = width, h = height
            var c = button.symbolColor
            ctx.strokeStyle = c
            ctx.fillStyle = c
            ctx.lineWidth = 1.6
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            var cx = w / 2, cy = h / 2
            function tri(points) {
                ctx.beginPath()
                ctx.moveTo(points[0], points[1])
                for (var i = 2; i < points.length; i += 2)
                    ctx.lineTo(points[i], points[i + 1])
                ctx.closePath()
                ctx.fill()
            }
            switch (button.icon) {
            case "reset":
                ctx.beginPath()
                ctx.arc(cx, cy, w * 0.36, -Math.PI * 0.15, Math.PI * 1.35, false)
                ctx.stroke()
                tri([cx + w * 0.36 + w * 0.2, cy - h * 0.2, cx + w * 0.36 - w * 0.18, cy - h * 0.2,
                     cx + w * 0.36, cy + h * 0.04])
                break
            case "prev":
                tri([w * 0.7, h * 0.18, w * 0.7, h * 0.82, w * 0.22, h * 0.5])
                break
            case "next":
                tri([w * 0.3, h * 0.18, w * 0.3, h * 0.82, w * 0.78, h * 0.5])
                break
            case "keyframe":
                ctx.beginPath()
                ctx.moveTo(cx, h * 0.08)
                ctx.lineTo(w * 0.92, cy)
                ctx.lineTo(cx, h * 0.92)
                ctx.lineTo(w * 0.08, cy)
                ctx.closePath()
                if (button.filled)
                    ctx.fill()
                else
                    ctx.stroke()
                break
            case "plus":
                ctx.lineWidth = 2
                ctx.beginPath()
                ctx.moveTo(cx, h * 0.15); ctx.lineTo(cx, h * 0.85)
                ctx.moveTo(w * 0.15, cy); ctx.lineTo(w * 0.85, cy)
                ctx.stroke()
                break
            case "minus":
                ctx.lineWidth = 2
                ctx.beginPath()
                ctx.moveTo(w * 0.15, cy); ctx.lineTo(w * 0.85, cy)
                ctx.stroke()
                break
            case "up":
                tri([w * 0.15, h * 0.72, w * 0.85, h * 0.72, cx, h * 0.22])
                break
            case "down":
                tri([w * 0.15, h * 0.28, w * 0.85, h * 0.28, cx, h * 0.78])
                break
            case "star":
                ctx.beginPath()
                for (var i = 0; i < 10; ++i) {
                    var r = (i % 2 === 0) ? w * 0.48 : w * 0.2
                    var a = -Math.PI / 2 + i * Math.PI / 5
                    var px = cx + r * Math.cos(a), py = cy + r * Math.sin(a) + h * 0.04
                    if (i === 0) ctx.moveTo(px, py); else ctx.lineTo(px, py)
                }
                ctx.closePath()
                if (button.filled)
                    ctx.fill()
                else
                    ctx.stroke()
                break
            case "pick":
                // An eyedropper: a tilted tube with a bulb.
                ctx.lineWidth = 1.8
                ctx.beginPath()
                ctx.moveTo(w * 0.12, h * 0.88); ctx.lineTo(w * 0.58, h * 0.42)
                ctx.stroke()
                ctx.beginPath()
                ctx.arc(w * 0.7, h * 0.3, w * 0.2, 0, Math.PI * 2)
                ctx.fill()
                break
            case "search":
                ctx.beginPath()
                ctx.arc(w * 0.42, h * 0.42, w * 0.28, 0, Math.PI * 2)
                ctx.stroke()
                ctx.beginPath()
                ctx.moveTo(w * 0.63, h * 0.63); ctx.lineTo(w * 0.9, h * 0.9)
                ctx.stroke()
                break
            case "close":
            case "delete":
                ctx.lineWidth = 1.8
                ctx.beginPath()
                ctx.moveTo(w * 0.2, h * 0.2); ctx.lineTo(w * 0.8, h * 0.8)
                ctx.moveTo(w * 0.8, h * 0.2); ctx.lineTo(w * 0.2, h * 0.8)
                ctx.stroke()
                break
            case "save":
                // A tray with an arrow into it.
                ctx.beginPath()
                ctx.moveTo(w * 0.15, h * 0.6); ctx.lineTo(w * 0.15, h * 0.88)
                ctx.lineTo(w * 0.85, h * 0.88); ctx.lineTo(w * 0.85, h * 0.6)
                ctx.moveTo(cx, h * 0.1); ctx.lineTo(cx, h * 0.62)
                ctx.stroke()
                tri([w * 0.3, h * 0.45, w * 0.7, h * 0.45, cx, h * 0.7])
                break
            case "menu":
                ctx.beginPath()
                for (var k = 0; k < 3; ++k) {
                    ctx.moveTo(w * 0.15, h * (0.25 + k * 0.25)); ctx.lineTo(w * 0.85, h * (0.25 + k * 0.25))
                }
                ctx.stroke()
                break
            }
        }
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
