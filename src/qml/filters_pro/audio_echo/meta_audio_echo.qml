import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioEcho"
    name: qsTr("Echo")
    mlt_service: "avfilter.aecho"
    qml: "ui.qml"
    isAudio: true
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Delay")
                property: "av.delays"
                paraType: "double"
                defaultValue: "500"
                minimum: 1
                maximum: 5000
                supportAnimationFlag: "0"
                objectName: "delaySlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Milliseconds between the sound and its echo.")
            },
            Parameter {
                name: qsTr("Decay")
                property: "av.decays"
                paraType: "double"
                defaultValue: "0.5"
                minimum: 0.01
                maximum: 1
                supportAnimationFlag: "0"
                objectName: "decaySlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Loudness of the echo against the sound.")
            },
            Parameter {
                name: qsTr("Input Gain")
                property: "av.in_gain"
                paraType: "double"
                defaultValue: "0.6"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "0"
                objectName: "inGainSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Gain of the sound going in.")
            },
            Parameter {
                name: qsTr("Output Gain")
                property: "av.out_gain"
                paraType: "double"
                defaultValue: "0.3"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "0"
                objectName: "outGainSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Gain of the sound coming out.")
            }
        ]
    }
}
