import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioLoudnessTwoPass"
    name: qsTr("Loudness (two-pass)")
    mlt_service: "loudness"
    qml: "ui.qml"
    isAudio: true
    allowMultiple: false
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Target Loudness")
                property: "program"
                paraType: "double"
                defaultValue: "-23"
                minimum: -50
                maximum: -10
                supportAnimationFlag: "0"
                objectName: "programSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Loudness of the whole clip after the filter, in LUFS.")
            }
        ]
    }
}
