import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0
import "FilterValues.js" as Values

// A slider with its number field, the unit and a button that puts the
// default back. value is in the filter's own units; the slider and the
// field show it multiplied by displayScale (100 for percent). Only the
// user's changes are reported, through valueModified.
RowLayout {
    id: control

    property real value: 0
    property real from: 0
    property real to: 1
    property real defaultValue: 0
    property bool hasDefault: true
    // Shown values are value * displayScale.
    property real displayScale: 1
    property int decimals: 2
    property bool integer: false
    property string suffix: ""
    // Set while the slider is being dragged.
    readonly property bool dragging: slider.pressed
    signal valueModified(real value)

    spacing: Theme.spacing

    function shown(v) { return v * displayScale }
    function stored(v) {
        var r = v / displayScale
        return integer ? Math.round(r) : r
    }

    Slider {
        id: slider
        objectName: "slider"
        Layout.fillWidth: true
        Layout.minimumWidth: 60
        Layout.preferredHeight: Theme.controlHeight
        from: control.shown(control.from)
        to: control.shown(control.to)
        stepSize: control.integer ? control.displayScale : 0
        value: control.shown(control.value)
        focusPolicy: Qt.NoFocus
        padding: 0
        leftPadding: 7
        rightPadding: 7

        onMoved: {
            var v = control.stored(value)
            control.value = v
            control.valueModified(v)
        }

        background: Item {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 4
            Rectangle {
                anchors.fill: parent
                radius: 2
                color: Theme.field
                border.color: Theme.fieldBorder
                border.width: 1
            }
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 2
                color: control.enabled ? Theme.accent : Theme.disabledText
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * slider.availableWidth - width / 2
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 13
            height: 13
            radius: 6.5
            color: slider.pressed ? Theme.shade(Theme.palette.buttonText, 1.0)
                                  : (hoverArea.containsMouse ? Theme.palette.buttonText
                                                             : Theme.deepen(Theme.palette.buttonText, 1.12))
            border.color: Theme.border
            border.width: 1
        }
        MouseArea {
            id: hoverArea
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
        }
    }

    NumberField {
        id: number
        objectName: "number"
        Layout.preferredWidth: Theme.numberFieldWidth
        from: Math.min(control.shown(control.from), control.shown(control.to))
        to: Math.max(control.shown(control.from), control.shown(control.to))
        decimals: control.decimals
        stepSize: control.integer ? control.displayScale
                                  : Math.max(Math.pow(10, -control.decimals), Math.abs(to - from) / 100)
        suffix: control.suffix
        value: control.shown(control.value)
        onValueModified: {
            var v = control.stored(value)
            control.value = v
            control.valueModified(v)
        }
    }

    IconButton {
        objectName: "resetButton"
        icon: "reset"
        flat: true
        visible: control.hasDefault
        enabled: control.enabled && Math.abs(control.value - control.defaultValue) > 1e-9
        tip: qsTr("Back to the default (%1)")
                .arg(Values.formatNumber(control.shown(control.defaultValue), control.decimals)
                     + (control.suffix !== "" ? " " + control.suffix : ""))
        onClicked: {
            control.value = control.defaultValue
            control.valueModified(control.defaultValue)
        }
    }
}
