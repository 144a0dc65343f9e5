import com.orvanta.qml 1.0

// The volume ramps from "gain" at the filter's first frame to "end" at its
// last, the same filter the timeline's fade handles make and change: a fade
// added here and one drawn on the clip are one filter.
Metadata {
    type: Metadata.Filter
    objectName: "fadeInVolume"
    name: qsTr("Fade In Audio")
    mlt_service: "volume"
    qml: "ui.qml"
    isAudio: true
    allowMultiple: false
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Start Gain")
                property: "gain"
                paraType: "double"
                defaultValue: "0"
                minimum: 0
                maximum: 1
                objectName: "gainSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("The volume at the fade's first frame, as a factor.")
            },
            Parameter {
                name: qsTr("End Gain")
                property: "end"
                paraType: "double"
                defaultValue: "1"
                minimum: 0
                maximum: 1
                objectName: "endSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("The volume at the fade's last frame; the sound rises from silence to full.")
            }
        ]
    }
}
