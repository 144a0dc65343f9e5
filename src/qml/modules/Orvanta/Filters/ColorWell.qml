import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3
import QtQuick.Layouts 1.12
import Orvanta.Controls 1.0
import Orvanta.Filters 1.0

// A colour setting: the swatch (over a checkerboard, so that transparency
// shows), its value as text, a button that takes a colour from anywhere
// on the screen and, on a click on the swatch, the colour dialog. Only the
// user's choices are reported, through colorModified.
RowLayout {
    id: well

    property color color: "black"
    property bool showAlpha: true
    property string dialogTitle: qsTr("Choose a Colour")
    signal colorModified(color color)

    spacing: Theme.spacing

    function choose(c) {
        if (!showAlpha)
            c = Qt.rgba(c.r, c.g, c.b, 1)
        if (Qt.colorEqual(c, color))
            return
        color = c
        colorModified(c)
    }

    function hexText(c) {
        function h(v) { var s = Math.round(v * 255).toString(16).toUpperCase(); return s.length < 2 ? "0" + s : s }
        return "#" + h(c.r) + h(c.g) + h(c.b)
    }

    Rectangle {
        id: swatch
        objectName: "swatch"
        Layout.preferredWidth: 46
        Layout.preferredHeight: Theme.controlHeight
        radius: Theme.radius
        border.color: swatchArea.containsMouse ? Theme.accent : Theme.fieldBorder
        border.width: 1
        color: "transparent"
        clip: true

        // The checkerboard behind a colour that is not opaque.
        Grid {
            anchors.fill: parent
            anchors.margins: 1
            columns: Math.ceil(width / 6)
            clip: true
            Repeater {
                model: Math.ceil(swatch.width / 6) * Math.ceil(swatch.height / 6)
                Rectangle {
                    width: 6
                    height: 6
                    property int column: index % Math.ceil(swatch.width / 6)
                    property int line: Math.floor(index / Math.ceil(swatch.width / 6))
                    color: (column + line) % 2 ? "#9a9a9a" : "#dcdcdc"
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            radius: Theme.radius - 1
            color: well.color
        }
        MouseArea {
            id: swatchArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            enabled: well.enabled
            onClicked: dialogLoader.open()
        }
        ToolTip.visible: swatchArea.containsMouse
        ToolTip.delay: 600
        ToolTip.text: qsTr("Click to choose a colour")
    }

    Text {
        objectName: "colorText"
        Layout.fillWidth: true
        text: well.hexText(well.color)
              + (well.showAlpha && well.color.a < 0.999
                 ? "  " + qsTr("%1 % opaque").arg(Math.round(well.color.a * 100)) : "")
        color: well.enabled ? Theme.text : Theme.disabledText
        font.pixelSize: Theme.fontNormal
        font.family: "monospace"
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    IconButton {
        objectName: "pickButton"
        icon: "pick"
        flat: true
        tip: qsTr("Pick a colour from the screen")
        onClicked: picker.pickColor()
    }

    ColorPickerItem {
        id: picker
        onColorPicked: well.choose(color)
    }

    // The dialog is made when first wanted: most wells are never opened.
    Loader {
        id: dialogLoader
        active: false
        function open() {
            active = true
            item.color = well.color
            item.currentColor = well.color
            item.open()
        }
        sourceComponent: ColorDialog {
            title: well.dialogTitle
            showAlphaChannel: well.showAlpha
            modality: Qt.ApplicationModal
            onAccepted: well.choose(color)
        }
    }
}
