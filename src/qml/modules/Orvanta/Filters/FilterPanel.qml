import QtQuick 2.12
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0
import "FilterValues.js" as Values

// The panel of a filter built from its metadata: one row per parameter,
// with the control its kind calls for, and the preset bar above. Most
// filter panels are this with a few options; a panel can add items of its
// own above the rows (topContent) and below them (the default content).
//
// The panel follows the playhead of the filters dock: it reads every value
// again when the playhead moves and after every change of the filter
// (undo, presets, the video overlay), and never writes a value it merely
// shows.
Item {
    id: filterPanel
    objectName: "filterPanel"

    // The playhead, a clip position.
    property int position: 0
    // Asks every row to show the filter's values again.
    signal refreshRequested()

    // Options, by MLT property name.
    property var hiddenProperties: []
    property var choices: ({})
    property var suffixes: ({})
    property var labels: ({})
    property var decimals: ({})
    // [minimum, maximum] in the filter's units, for a range the metadata
    // gives too wide (or not at all).
    property var ranges: ({})
    // Shown in percent, or not, whatever the range suggests.
    property var percentProperties: []
    property var plainProperties: []
    // Groups of rows: [{ title: "...", properties: ["a", "b"] }]. Rows no
    // group names follow in a group of their own.
    property var sections: []
    property bool showPresets: true
    property bool showTitle: true
    property string title: ""
    property bool keyframesEnabled: true
    // Every row keeps the keyframe column free when one row animates.
    readonly property bool anyAnimatable: _anyAnimatable
    property bool _anyAnimatable: false

    // The width of the column of names: a quarter of the panel, and as much
    // more as the longest name needs to read whole ("Horizontal Radius",
    // "Keep Aspect Ratio" at the window's least size), up to nearly half
    // the panel, leaving the controls their room.
    property int labelWidth: Math.round(Math.max(92, Math.min(160, width * 0.25),
                                                 Math.min(_longestLabel, width * 0.45)))
    property real _longestLabel: 0

    TextMetrics {
        id: labelMetrics
        font.pixelSize: Theme.fontNormal
    }
    function measureLabels(list) {
        var longest = 0
        for (var g = 0; g < list.length; ++g) {
            for (var i = 0; i < list[g].parameters.length; ++i) {
                var p = list[g].parameters[i]
                labelMetrics.text = option(labels, p.property, displayName(p.name))
                longest = Math.max(longest, labelMetrics.advanceWidth)
            }
        }
        // A pixel or two over the text's advance, as Text rounds its width.
        return Math.ceil(longest) + 2
    }

    property alias topContent: topColumn.data
    default property alias content: bottomColumn.data

    // The properties the metadata lets animate, read once when the panel
    // is made (the flag has no change signal).
    property var animates: []
    // The rows as built, grouped: [{ title, parameters: [...] }].
    property var groups: []
    readonly property var presetProperties: _presetProperties
    property var _presetProperties: []

    implicitWidth: 420
    implicitHeight: layout.implicitHeight + 2 * Theme.margin

    // The filters dock that shows the panel: the page's own when its
    // document said which (see FilterSession.dock), else "filterDock".
    property QtObject dock: null
    function findDock() {
        if (FilterSession.dock)
            return FilterSession.dock
        return typeof filterDock !== "undefined" ? filterDock : null
    }

    function dockPosition() {
        return dock ? dock.position : 0
    }

    function updatePosition() {
        position = dockPosition()
        FilterSession.position = position
        refreshRequested()
    }

    // Moves the playhead; the dock moves the timeline's with it.
    function seek(target) {
        if (dock)
            dock.position = target
        position = target
        FilterSession.position = target
        refreshRequested()
    }

    // Plug-ins name some parameters as identifiers ("triplevel"): they
    // start with a capital like every other label.
    function displayName(name) {
        var n = String(name)
        return n.length > 0 ? n.charAt(0).toUpperCase() + n.slice(1) : n
    }

    function contains(list, value) {
        return list && list.indexOf(value) >= 0
    }

    function option(map, key, fallback) {
        return map && map[key] !== undefined ? map[key] : fallback
    }

    function buildGroups() {
        var params = []
        var anyAnimates = false
        var animating = []
        var names = []
        if (metadata && metadata.keyframes) {
            var list = metadata.keyframes.parameters
            for (var i = 0; i < list.length; ++i) {
                var p = list[i]
                if (!p || p.property === "")
                    continue
                names.push(p.property)
                if (contains(hiddenProperties, p.property))
                    continue
                params.push(p)
                if (p.supportAnimationFlag === "1")
                    animating.push(p.property)
                if (keyframesEnabled && p.supportAnimationFlag === "1"
                        && Values.kindAnimates(Values.kindOf(p)))
                    anyAnimates = true
            }
        }
        _anyAnimatable = anyAnimates
        filterPanel.animates = animating
        _presetProperties = names
        if (!sections || sections.length === 0)
            return [{ title: "", parameters: params }]
        var used = {}
        var result = []
        for (var s = 0; s < sections.length; ++s) {
            var group = { title: sections[s].title, parameters: [] }
            for (var j = 0; j < sections[s].properties.length; ++j) {
                for (var k = 0; k < params.length; ++k) {
                    if (params[k].property === sections[s].properties[j]) {
                        group.parameters.push(params[k])
                        used[params[k].property] = true
                    }
                }
            }
            if (group.parameters.length > 0)
                result.push(group)
        }
        var rest = []
        for (var r = 0; r < params.length; ++r)
            if (!used[params[r].property])
                rest.push(params[r])
        if (rest.length > 0)
            result.push({ title: result.length > 0 ? qsTr("Other") : "", parameters: rest })
        return result
    }

    Component.onCompleted: {
        dock = findDock()
        if (title === "" && metadata)
            title = metadata.name
        if (metadata && metadata.keyframes && !metadata.keyframes.enabled)
            keyframesEnabled = false
        groups = buildGroups()
        _longestLabel = measureLabels(groups)
        updatePosition()
    }
    Component.onDestruction: {
        if (FilterSession.position === position)
            FilterSession.position = -1
    }

    // The dock drops every connection to its positionChanged when the
    // current filter changes; a panel is made anew each time and connects
    // again here.
    Connections {
        target: filterPanel.dock
        ignoreUnknownSignals: true
        function onPositionChanged() { filterPanel.updatePosition() }
    }
    Connections {
        target: filter
        ignoreUnknownSignals: true
        function onFilterPropertyValueChanged() { filterPanel.refreshRequested() }
        function onKeyframeNumberChanged() { filterPanel.refreshRequested() }
    }

    ColumnLayout {
        id: layout
        x: Theme.margin
        y: Theme.margin
        width: filterPanel.width - 2 * Theme.margin
        spacing: Theme.spacing

        Text {
            objectName: "panelTitle"
            visible: filterPanel.showTitle && text !== ""
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.spacingSmall
            text: filterPanel.title
            color: Theme.text
            font.pixelSize: Theme.fontTitle
            font.bold: true
            elide: Text.ElideRight
        }

        PresetBar {
            id: presets
            objectName: "presetBar"
            visible: filterPanel.showPresets && filterPanel.presetProperties.length > 0
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.spacingSmall
            labelWidth: filterPanel.labelWidth
            propertyNames: filterPanel.presetProperties
            onPresetApplied: filterPanel.refreshRequested()
        }

        ColumnLayout {
            id: topColumn
            Layout.fillWidth: true
            spacing: Theme.spacing
            visible: children.length > 0
        }

        Repeater {
            model: filterPanel.groups
            delegate: ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: modelData.title !== "" && index > 0 ? Theme.spacing : 0
                spacing: Theme.spacing
                SectionTitle {
                    visible: modelData.title !== ""
                    Layout.fillWidth: true
                    text: modelData.title
                }
                Repeater {
                    model: modelData.parameters
                    delegate: ParameterRow {
                        objectName: "row_" + modelData.property
                        Layout.fillWidth: true
                        panel: filterPanel
                        parameter: modelData
                        labelWidth: filterPanel.labelWidth
                        name: filterPanel.option(filterPanel.labels, modelData.property,
                                                 filterPanel.displayName(modelData.name))
                        minimum: filterPanel.option(filterPanel.ranges, modelData.property,
                                              [modelData.minimum, modelData.maximum])[0]
                        maximum: {
                            var range = filterPanel.option(filterPanel.ranges, modelData.property,
                                                     [modelData.minimum, modelData.maximum])
                            // A range the metadata leaves out is that of a factor.
                            return range[1] > range[0] ? range[1] : range[0] + 1
                        }
                        percent: filterPanel.contains(filterPanel.percentProperties, modelData.property)
                                 || (!filterPanel.contains(filterPanel.plainProperties, modelData.property)
                                     && modelData.paraType === "double" && minimum === 0
                                     && (maximum === 1 || maximum === 2))
                        suffix: filterPanel.option(filterPanel.suffixes, modelData.property, percent ? "%" : "")
                        decimals: filterPanel.option(filterPanel.decimals, modelData.property,
                                               percent ? 1 : Values.decimalsFor(minimum, maximum, kind === "int"))
                        choices: filterPanel.option(filterPanel.choices, modelData.property, [])
                        animatable: filterPanel.keyframesEnabled
                                    && filterPanel.animates.indexOf(modelData.property) >= 0
                                    && Values.kindAnimates(kind)
                        reserveKeyframeSpace: filterPanel.anyAnimatable
                    }
                }
            }
        }

        Text {
            objectName: "noSettings"
            visible: filterPanel.groups.length === 1 && filterPanel.groups[0].parameters.length === 0
                     && bottomColumn.children.length === 0 && topColumn.children.length === 0
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing
            text: qsTr("This filter has no settings: it works as soon as it is added.")
            color: Theme.mutedText
            font.pixelSize: Theme.fontNormal
            wrapMode: Text.WordWrap
        }

        ColumnLayout {
            id: bottomColumn
            Layout.fillWidth: true
            spacing: Theme.spacing
            visible: children.length > 0
        }
    }
}
