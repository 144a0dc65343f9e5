import QtQuick 2.12
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0

// Takes the shake out of a hand-held shot in two passes: Analyze follows
// the camera's motion through the whole clip, and the filter then moves
// each frame against it.
FilterPanel {
    id: panel
    suffixes: ({ "zoom": "%" })
    hiddenProperties: ["analyze"]
    sections: [
        { title: qsTr("Analysis"), properties: ["shakiness", "accuracy"] },
        { title: qsTr("Result"), properties: ["smoothing", "zoom", "crop"] }
    ]

    AnalysisRow {
        Layout.fillWidth: true
        labelWidth: panel.labelWidth
        doneText: qsTr("Analyzed: the clip plays steadied. Analyze again after changing Shakiness or Accuracy.")
    }
}
