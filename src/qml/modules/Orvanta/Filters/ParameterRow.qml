import QtQuick 2.12
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0
import "FilterValues.js" as Values

// One setting of a filter: its name, the control its kind calls for and,
// for a setting that can be animated, the keyframe buttons.
//
// The row shows the value the filter has at the panel's playhead whenever
// the panel asks (refresh), and writes only what the user does: a value
// shown is never written back. A setting with keyframes is written as the
// keyframe at the playhead, one without as a plain value.
RowLayout {
    id: row

    // The panel whose refreshRequested the row follows, and whose position
    // (the playhead, a clip position) it reads and writes at.
    property Item panel: null
    readonly property int position: panel ? panel.position : 0

    // What the row edits. parameter fills in the rest from the filter's
    // metadata; each can also be given by hand.
    property var parameter: null
    property string propertyName: parameter ? parameter.property : ""
    property string name: parameter ? parameter.name : propertyName
    property string explanation: parameter ? parameter.explanation : ""
    property string kind: parameter ? Values.kindOf(parameter) : "double"
    property real minimum: parameter ? parameter.minimum : 0
    property real maximum: parameter ? parameter.maximum : 1
    property string defaultText: parameter ? parameter.defaultValue : ""
    // Whether the metadata lets the setting animate; read once (the flag
    // has no change signal).
    property bool supportsAnimation: false
    // Whether the user may animate the setting with keyframes.
    property bool animatable: supportsAnimation && Values.kindAnimates(kind)
    // Space kept for the keyframe buttons, so that the rows of a panel
    // line up whether or not they animate.
    property bool reserveKeyframeSpace: animatable

    // Presentation.
    property int labelWidth: 120
    property bool percent: parameter ? Values.looksLikePercent(parameter) : false
    property real displayScale: percent ? 100 : 1
    property string suffix: percent ? "%" : ""
    property int decimals: percent ? 1 : Values.decimalsFor(minimum, maximum, kind === "int")
    // For "choice": a list of { text, value }.
    property var choices: []

    readonly property Item control: loader.item
    property bool animated: false

    // The value with which the row starts over.
    readonly property real defaultNumber: {
        var n = Number(defaultText)
        return isNaN(n) ? minimum : n
    }

    spacing: Theme.spacing

    Component.onCompleted: {
        if (parameter)
            supportsAnimation = parameter.supportAnimationFlag === "1"
    }

    function refresh() {
        var c = loader.item
        if (!filter || !c || propertyName === "")
            return
        var p = position
        animated = animatable && Values.hasKeyframes(filter, propertyName)
        switch (kind) {
        case "double":
            c.value = Values.readDouble(filter, propertyName, p)
            break
        case "int":
            c.value = Values.readInt(filter, propertyName, p)
            break
        case "bool":
            c.checked = Values.readBool(filter, propertyName)
            break
        case "choice":
            c.currentIndex = c.findValue(Values.readText(filter, propertyName, p))
            break
        case "color":
            c.color = Values.colorFromText(Values.readText(filter, propertyName, p),
                                           Values.colorFromText(defaultText, "black"))
            break
        case "rect":
            c.rect = Values.readRect(filter, propertyName, p)
            break
        case "position":
            c.pt = pointFromText(Values.readText(filter, propertyName, p))
            break
        case "text":
            if (!c.editing)
                c.setShownText(Values.readText(filter, propertyName, p))
            break
        default:
            if (!c.activeFocus)
                c.text = Values.readText(filter, propertyName, p)
            break
        }
        if (animatable) {
            keyframes.atKeyframe = animated && filter.cache_bKeyFrame(p, propertyName)
            keyframes.previousKeyframe = animated ? filter.cache_getPreKeyFrameNum(p, propertyName) : -1
            keyframes.nextKeyframe = animated ? filter.cache_getNextKeyFrameNum(p, propertyName) : -1
        }
    }

    function pointFromText(text) {
        var parts = String(text).trim().split(/[\s,\/:]+/)
        var x = Number(parts[0]), y = Number(parts[1])
        return Qt.point(isNaN(x) ? 0 : x, isNaN(y) ? 0 : y)
    }

    // The value the control shows, as text for a keyframe.
    function shownValueText() {
        var c = loader.item
        switch (kind) {
        case "double":
        case "int":
            return Values.valueTextOf(kind, c.value)
        case "color":
            return Values.colorText(c.color)
        case "rect":
            return Values.valueTextOf("rect", c.rect)
        default:
            return ""
        }
    }

    // The value the control shows, kept before a change that makes the
    // row show something else.
    function shownValue() {
        var c = loader.item
        switch (kind) {
        case "double":
        case "int":
            return c.value
        case "color":
            return c.color
        case "rect":
            return Qt.rect(c.rect.x, c.rect.y, c.rect.width, c.rect.height)
        }
        return undefined
    }

    // Writes a value as the plain value (a setting whose last keyframe
    // went keeps the value it had at the playhead).
    function writePlain(value) {
        switch (kind) {
        case "double":
        case "int":
            filter.set(propertyName, kind === "int" ? Math.round(value) : Number(Values.numberText(value)))
            break
        case "color":
            filter.set(propertyName, Values.colorText(value))
            break
        case "rect":
            filter.set(propertyName, value.x, value.y, value.width, value.height)
            break
        }
    }

    function toggleKeyframe() {
        if (!filter || !animatable)
            return
        var p = Math.max(0, position)
        if (keyframes.atKeyframe) {
            // Removing emits at once, and the row then shows the value
            // without keyframes: the value at the playhead is taken first.
            var kept = shownValue()
            filter.removeAnimationKeyFrame(p, propertyName)
            if (filter.cache_getKeyFrameNumber(propertyName) <= 0)
                writePlain(kept)
        } else if (kind === "rect") {
            var r = loader.item.rect
            filter.cache_setKeyFrameParaRectValue(p, propertyName, Qt.rect(r.x, r.y, r.width, r.height), 1.0)
        } else {
            filter.cache_setKeyFrameParaValue(p, propertyName, shownValueText())
        }
        if (panel)
            panel.refreshRequested()
        else
            refresh()
    }

    function seek(target) {
        if (target < 0)
            return
        if (panel)
            panel.seek(target)
    }

    Connections {
        target: row.panel
        function onRefreshRequested() { row.refresh() }
    }

    FieldLabel {
        id: label
        objectName: "label"
        Layout.preferredWidth: row.labelWidth
        Layout.maximumWidth: row.labelWidth
        Layout.preferredHeight: Theme.controlHeight
        Layout.alignment: row.kind === "text" || (row.kind === "rect" && row.control && row.control.compact)
                          ? Qt.AlignTop : Qt.AlignVCenter
        text: row.name
        tip: row.explanation
    }

    Loader {
        id: loader
        Layout.fillWidth: true
        Layout.minimumWidth: 80
        Layout.alignment: Qt.AlignVCenter
        sourceComponent: {
            switch (row.kind) {
            case "double":
            case "int":
                return sliderComponent
            case "bool":
                return checkComponent
            case "choice":
                return comboComponent
            case "color":
                return colorComponent
            case "rect":
                return rectComponent
            case "position":
                return pointComponent
            case "text":
                return textAreaComponent
            default:
                return textComponent
            }
        }
        onLoaded: row.refresh()
    }

    KeyframeControls {
        id: keyframes
        objectName: "keyframeControls"
        visible: row.animatable
        Layout.alignment: row.kind === "rect" ? Qt.AlignTop : Qt.AlignVCenter
        animated: row.animated
        onToggleRequested: row.toggleKeyframe()
        onSeekRequested: row.seek(position)
    }
    Item {
        // Keeps the column of keyframe buttons free on rows without them.
        visible: !row.animatable && row.reserveKeyframeSpace
        Layout.preferredWidth: keyframes.implicitWidth
        Layout.preferredHeight: 1
    }

    Component {
        id: sliderComponent
        ValueSlider {
            from: row.minimum
            to: row.maximum > row.minimum ? row.maximum : row.minimum + 1
            integer: row.kind === "int"
            decimals: row.decimals
            displayScale: row.displayScale
            suffix: row.suffix
            defaultValue: row.defaultNumber
            hasDefault: row.defaultText !== ""
            onValueModified: Values.writeNumber(filter, row.propertyName, row.position, value, row.kind === "int")
        }
    }
    Component {
        id: checkComponent
        FilterCheckBox {
            onToggled: if (filter) filter.set(row.propertyName, checked ? "1" : "0")
        }
    }
    Component {
        id: comboComponent
        FilterComboBox {
            choices: row.choices
            onActivated: {
                var e = entry(index)
                if (filter && e !== undefined)
                    filter.set(row.propertyName, String(e.value))
            }
        }
    }
    Component {
        id: colorComponent
        ColorWell {
            dialogTitle: row.name
            onColorModified: Values.writeText(filter, row.propertyName, row.position, Values.colorText(color))
        }
    }
    Component {
        id: rectComponent
        RectEditor {
            // From the panel's width, which the layout does not change.
            compact: (row.panel ? row.panel.width - 2 * Theme.margin : row.width) - row.labelWidth
                     - (row.reserveKeyframeSpace ? 60 : 0) < 380
            onRectModified: Values.writeRect(filter, row.propertyName, row.position, rect)
        }
    }
    Component {
        id: pointComponent
        RowLayout {
            property point pt: Qt.point(0, 0)
            spacing: Theme.spacingSmall
            function write(x, y) {
                pt = Qt.point(x, y)
                Values.writeText(filter, row.propertyName, row.position,
                                 Values.numberText(x) + " " + Values.numberText(y))
            }
            FieldLabel { text: qsTr("X"); color: Theme.mutedText }
            NumberField {
                Layout.fillWidth: true
                decimals: 3
                from: -10
                to: 10
                value: parent.pt.x
                onValueModified: parent.write(value, parent.pt.y)
            }
            FieldLabel { text: qsTr("Y"); color: Theme.mutedText }
            NumberField {
                Layout.fillWidth: true
                decimals: 3
                from: -10
                to: 10
                value: parent.pt.y
                onValueModified: parent.write(parent.pt.x, value)
            }
        }
    }
    Component {
        id: textComponent
        FilterTextField {
            onEditingFinished: if (filter) filter.set(row.propertyName, text)
        }
    }
    Component {
        id: textAreaComponent
        FilterTextArea {
            onTextModified: if (filter) filter.set(row.propertyName, text)
        }
    }
}
