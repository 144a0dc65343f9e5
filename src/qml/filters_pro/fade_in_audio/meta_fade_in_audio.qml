import com.orvanta.qml 1.0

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
                name: qsTr("Level")
                property: "level"
                paraType: "double"
                defaultValue: "0"
                minimum: -60
                maximum: 0
                supportAnimationFlag: "1"
                objectName: "levelSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Gain in decibels; the fade rises from -60 dB (nearly silent) to 0 dB.")
            }
        ]
    }
}
