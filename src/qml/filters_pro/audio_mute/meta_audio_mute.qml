import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioMute"
    name: qsTr("Mute")
    mlt_service: "avfilter.volume"
    qml: "ui.qml"
    isAudio: true
    allowMultiple: false
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Volume")
                property: "av.volume"
                paraType: "double"
                defaultValue: "0"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "0"
                objectName: "volumeSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Remaining volume; 0 silences the clip.")
            }
        ]
    }
}
