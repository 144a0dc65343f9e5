import QtQuick 2.12
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0

// A video fade in: its length, which is the timeline's fade of the clip,
// and whether the picture fades through black or to transparent (then the
// tracks below show through). The brightness ramp itself follows the
// length and is not edited here.
FilterPanel {
    id: fadePanel
    showPresets: false
    hiddenProperties: ["level", "alpha"]

    function refreshMode() {
        if (filter)
            modeCombo.currentIndex = filter.getDouble("alpha") < 0 ? 1 : 0
    }
    onRefreshRequested: refreshMode()

    topContent: [
        FadeDurationRow {
            objectName: "fadeDuration"
            Layout.fillWidth: true
            panel: fadePanel
            fadeIn: true
            video: true
            fadeObject: FilterSession.fadeIn
        },
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            FieldLabel {
                Layout.preferredWidth: fadePanel.labelWidth
                text: qsTr("Fade")
                tip: qsTr("Through black keeps the picture opaque; to transparent lets the tracks below show.")
            }
            FilterComboBox {
                id: modeCombo
                objectName: "fadeModeCombo"
                Layout.fillWidth: true
                choices: [
                    { text: qsTr("Through black"), value: 1 },
                    { text: qsTr("To transparent"), value: -1 }
                ]
                Component.onCompleted: fadePanel.refreshMode()
                onActivated: if (filter) filter.set("alpha", index === 1 ? -1 : 1)
            }
        }
    ]
}
