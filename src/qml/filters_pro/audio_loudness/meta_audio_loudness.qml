import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioLoudness"
    name: qsTr("Normalize (loudness)")
    mlt_service: "dynamic_loudness"
    qml: "ui.qml"
    isAudio: true
    allowMultiple: false
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Target Loudness")
                property: "target_loudness"
                paraType: "double"
                defaultValue: "-23"
                minimum: -50
                maximum: -10
                supportAnimationFlag: "0"
                objectName: "targetSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Programme loudness to reach, in LUFS.")
            },
            Parameter {
                name: qsTr("Window")
                property: "window"
                paraType: "double"
                defaultValue: "3"
                minimum: 1
                maximum: 100
                supportAnimationFlag: "0"
                objectName: "windowSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Seconds of sound measured at a time.")
            },
            Parameter {
                name: qsTr("Maximum Gain")
                property: "max_gain"
                paraType: "double"
                defaultValue: "15"
                minimum: 0
                maximum: 30
                supportAnimationFlag: "0"
                objectName: "maxGainSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Largest boost in decibels.")
            },
            Parameter {
                name: qsTr("Minimum Gain")
                property: "min_gain"
                paraType: "double"
                defaultValue: "-15"
                minimum: -30
                maximum: 0
                supportAnimationFlag: "0"
                objectName: "minGainSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Largest cut in decibels.")
            }
        ]
    }
}
