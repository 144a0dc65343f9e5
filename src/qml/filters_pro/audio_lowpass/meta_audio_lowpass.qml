import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioLowPass"
    name: qsTr("Low Pass")
    mlt_service: "avfilter.lowpass"
    qml: "ui.qml"
    isAudio: true
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Cutoff Frequency")
                property: "av.frequency"
                paraType: "double"
                defaultValue: "3000"
                minimum: 20
                maximum: 20000
                supportAnimationFlag: "0"
                objectName: "frequencySlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Sound above this many hertz is removed.")
            },
            Parameter {
                name: qsTr("Poles")
                property: "av.poles"
                paraType: "int"
                defaultValue: "2"
                minimum: 1
                maximum: 2
                supportAnimationFlag: "0"
                objectName: "polesSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("1 for a gentle slope, 2 for a steeper one.")
            },
            Parameter {
                name: qsTr("Width")
                property: "av.width"
                paraType: "double"
                defaultValue: "0.707"
                minimum: 0.01
                maximum: 10
                supportAnimationFlag: "0"
                objectName: "widthSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Q factor of the filter near the cutoff.")
            }
        ]
    }
}
