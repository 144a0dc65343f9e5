import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioCompressor"
    name: qsTr("Compressor")
    mlt_service: "avfilter.acompressor"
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
                minimum: 0.000976563
                maximum: 1
                supportAnimationFlag: "0"
                objectName: "thresholdSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Level above which the sound is compressed, as a fraction of full scale.")
            },
            Parameter {
                name: qsTr("Ratio")
                property: "av.ratio"
                paraType: "double"
                defaultValue: "2"
                minimum: 1
                maximum: 20
                supportAnimationFlag: "0"
                objectName: "ratioSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How strongly loud passages are reduced.")
            },
            Parameter {
                name: qsTr("Attack")
                property: "av.attack"
                paraType: "double"
                defaultValue: "20"
                minimum: 0.01
                maximum: 2000
                supportAnimationFlag: "0"
                objectName: "attackSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Milliseconds before compression takes hold.")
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
                explanation: qsTr("Milliseconds before compression lets go.")
            },
            Parameter {
                name: qsTr("Makeup Gain")
                property: "av.makeup"
                paraType: "double"
                defaultValue: "1"
                minimum: 1
                maximum: 64
                supportAnimationFlag: "0"
                objectName: "makeupSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Amplification after compression.")
            }
        ]
    }
}
