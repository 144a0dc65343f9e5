import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioEqualizer"
    name: qsTr("Equalizer")
    mlt_service: "avfilter.equalizer"
    qml: "ui.qml"
    isAudio: true
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Frequency")
                property: "av.frequency"
                paraType: "double"
                defaultValue: "1000"
                minimum: 20
                maximum: 20000
                supportAnimationFlag: "0"
                objectName: "frequencySlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Centre of the band in hertz.")
            },
            Parameter {
                name: qsTr("Width Unit")
                property: "av.width_type"
                paraType: "string"
                defaultValue: "o"
                supportAnimationFlag: "0"
                objectName: "widthTypeCombo"
                controlType: "ComboBox"
                explanation: qsTr("How the width is given: o for octaves, q for Q factor, h for hertz.")
            },
            Parameter {
                name: qsTr("Width")
                property: "av.width"
                paraType: "double"
                defaultValue: "1"
                minimum: 0.01
                maximum: 10
                supportAnimationFlag: "0"
                objectName: "widthSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How wide the band is.")
            },
            Parameter {
                name: qsTr("Gain")
                property: "av.gain"
                paraType: "double"
                defaultValue: "0"
                minimum: -30
                maximum: 30
                supportAnimationFlag: "0"
                objectName: "gainSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Boost or cut of the band in decibels.")
            }
        ]
    }
}
