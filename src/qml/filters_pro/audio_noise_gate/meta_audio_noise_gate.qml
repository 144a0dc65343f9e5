import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioNoiseGate"
    name: qsTr("Noise Gate")
    mlt_service: "avfilter.agate"
    qml: "ui.qml"
    isAudio: true
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Threshold")
                property: "av.threshold"
                paraType: "double"
                defaultValue: "0.125"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "0"
                objectName: "thresholdSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Level below which the sound is silenced, as a fraction of full scale.")
            },
            Parameter {
                name: qsTr("Range")
                property: "av.range"
                paraType: "double"
                defaultValue: "0.06125"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "0"
                objectName: "rangeSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How far quiet passages are reduced.")
            },
            Parameter {
                name: qsTr("Ratio")
                property: "av.ratio"
                paraType: "double"
                defaultValue: "2"
                minimum: 1
                maximum: 9000
                supportAnimationFlag: "0"
                objectName: "ratioSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How strongly quiet passages are reduced.")
            },
            Parameter {
                name: qsTr("Attack")
                property: "av.attack"
                paraType: "double"
                defaultValue: "20"
                minimum: 0.01
                maximum: 9000
                supportAnimationFlag: "0"
                objectName: "attackSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Milliseconds for the gate to open.")
            },
            Parameter {
                name: qsTr("Release")
                property: "av.release"
                paraType: "double"
                defaultValue: "250"
                minimum: 0.01
                maximum: 9000
                supportAnimationFlag: "0"
                objectName: "releaseSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Milliseconds for the gate to close.")
            }
        ]
    }
}
