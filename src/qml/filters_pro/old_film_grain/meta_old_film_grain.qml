import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "oldFilmGrain"
    name: qsTr("Old Film-Grain")
    mlt_service: "grain"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "8 Art"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Noise")
                property: "noise"
                paraType: "int"
                defaultValue: "40"
                minimum: 0
                maximum: 200
                supportAnimationFlag: "1"
                objectName: "noiseSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Amount of grain.")
            },
            Parameter {
                name: qsTr("Contrast")
                property: "contrast"
                paraType: "int"
                defaultValue: "160"
                minimum: 0
                maximum: 400
                supportAnimationFlag: "1"
                objectName: "contrastSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Contrast of the grainy picture, in percent.")
            },
            Parameter {
                name: qsTr("Brightness")
                property: "brightness"
                paraType: "int"
                defaultValue: "70"
                minimum: 0
                maximum: 400
                supportAnimationFlag: "1"
                objectName: "brightnessSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Brightness of the grainy picture, in percent.")
            }
        ]
    }
}
