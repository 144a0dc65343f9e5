import QtQuick 2.12
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0

// Brings the whole clip to one loudness: Analyze measures the clip once,
// and the filter then changes its level by the difference to the target.
FilterPanel {
    id: panel
    suffixes: ({ "program": "LUFS" })
    decimals: ({ "program": 1 })

    AnalysisRow {
        Layout.fillWidth: true
        audio: true
        labelWidth: panel.labelWidth
        doneText: qsTr("Analyzed: the clip plays at the target loudness.")
    }
}
