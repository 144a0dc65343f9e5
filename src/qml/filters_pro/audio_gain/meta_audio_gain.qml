import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioGainVolume"
    name: qsTr("Gain / Volume")
    mlt_service: "volume"
    qml: "ui.qml"
    isAudio: true
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Level")
                property: "level"
                paraType: "double"
                defaultValue: "0"
                minimum: -60
                maximum: 24
                supportAnimationFlag: "1"
                objectName: "gainSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Gain in decibels; 0 leaves the sound as it is.")
            }
        ]
    }
}
