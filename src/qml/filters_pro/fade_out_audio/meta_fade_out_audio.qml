import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "fadeOutVolume"
    name: qsTr("Fade Out Audio")
    mlt_service: "volume"
    qml: "ui.qml"
    isAudio: true
    allowMultiple: false
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Level")
                property: "level"
                paraType: "double"
                defaultValue: "0"
                minimum: -60
                maximum: 0
                supportAnimationFlag: "1"
                objectName: "levelSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Gain in decibels; the fade falls from 0 dB to -60 dB (nearly silent).")
            }
        ]
    }
}
