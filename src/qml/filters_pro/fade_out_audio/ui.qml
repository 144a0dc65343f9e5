import QtQuick 2.12
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0

// An audio fade out: its length, which is the timeline's fade of the clip,
// and the volumes at its two ends.
FilterPanel {
    id: fadePanel
    showPresets: false
    labels: ({ "gain": qsTr("Volume at the start"), "end": qsTr("Volume at the end") })

    topContent: [
        FadeDurationRow {
            objectName: "fadeDuration"
            Layout.fillWidth: true
            panel: fadePanel
            fadeIn: false
            fadeObject: FilterSession.fadeOut
        }
    ]
}
