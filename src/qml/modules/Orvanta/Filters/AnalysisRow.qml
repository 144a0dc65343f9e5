import QtQuick 2.12
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0

// The first pass of a filter that needs one: an Analyze button and where
// the analysis stands. Analyze measures the whole clip in a task of the
// tasks window, away from the panel; the filter keeps what was measured
// and renders with it from then on. A failed or stopped analysis leaves
// the filter as it was.
// A column rather than a layout: the wrapped sentence's height follows the
// width the panel's layout gives the row, which a layout inside would ask
// for again while it lays the row out.
Column {
    id: analysis
    objectName: "analysisRow"

    // Measures the sound (true) or the picture (false) of the clip.
    property bool audio: false
    // What the analysis gives, in a sentence for a person.
    property string doneText: qsTr("Analyzed: the filter uses what was measured.")
    property int labelWidth: 120
    readonly property string analysisState: filter ? filter.analysisState : "none"

    spacing: Theme.spacingSmall

    RowLayout {
        width: analysis.width
        spacing: Theme.spacing

        FieldLabel {
            Layout.preferredWidth: analysis.labelWidth
            text: qsTr("Analysis")
        }
        TextButton {
            id: analyzeButton
            objectName: "analyzeButton"
            text: analysis.analysisState === "running" ? qsTr("Analyzing...") : qsTr("Analyze")
            tip: qsTr("Measure the whole clip; the progress shows in the tasks window")
            isDefault: analysis.analysisState === "none" || analysis.analysisState === "failed"
            enabled: filter !== null && analysis.analysisState !== "running"
            onClicked: filter.analyze(analysis.audio)
        }
        Item { Layout.fillWidth: true }
    }

    Text {
        objectName: "analysisState"
        x: analysis.labelWidth + Theme.spacing
        width: analysis.width - x
        wrapMode: Text.WordWrap
        font.pixelSize: Theme.fontSmall
        color: analysis.analysisState === "failed" ? Theme.danger : Theme.mutedText
        text: {
            switch (analysis.analysisState) {
            case "running":
                return qsTr("Analyzing the clip; see the tasks window.")
            case "done":
                return analysis.doneText
            case "failed":
                return filter && filter.get("results") !== ""
                        ? qsTr("The last analysis failed or was stopped; the results from before are used.")
                        : qsTr("The analysis failed or was stopped. Analyze again.")
            default:
                return qsTr("Not analyzed: the filter changes nothing until the clip is analyzed.")
            }
        }
    }
}
