import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioMono"
    name: qsTr("Mono")
    mlt_service: "mono"
    qml: "ui.qml"
    isAudio: true
    allowMultiple: false
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Channels")
                property: "channels"
                paraType: "int"
                defaultValue: "2"
                minimum: 1
                maximum: 8
                supportAnimationFlag: "0"
                objectName: "channelsSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Number of channels that carry the mixed-down sound.")
            }
        ]
    }
}
