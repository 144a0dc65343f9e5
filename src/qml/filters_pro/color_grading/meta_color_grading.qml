import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "colorGrading"
    name: qsTr("Color Grading")
    mlt_service: "lift_gamma_gain"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "5 Advanced Coloring Tool"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Lift Red")
                property: "lift_r"
                paraType: "double"
                defaultValue: "0"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "liftRedSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Adjusts the red in the shadows.")
            },
            Parameter {
                name: qsTr("Lift Green")
                property: "lift_g"
                paraType: "double"
                defaultValue: "0"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "liftGreenSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Adjusts the green in the shadows.")
            },
            Parameter {
                name: qsTr("Lift Blue")
                property: "lift_b"
                paraType: "double"
                defaultValue: "0"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "liftBlueSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Adjusts the blue in the shadows.")
            },
            Parameter {
                name: qsTr("Gamma Red")
                property: "gamma_r"
                paraType: "double"
                defaultValue: "1"
                minimum: 0
                maximum: 5
                supportAnimationFlag: "1"
                objectName: "gammaRedSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Adjusts the red in the midtones.")
            },
            Parameter {
                name: qsTr("Gamma Green")
                property: "gamma_g"
                paraType: "double"
                defaultValue: "1"
                minimum: 0
                maximum: 5
                supportAnimationFlag: "1"
                objectName: "gammaGreenSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Adjusts the green in the midtones.")
            },
            Parameter {
                name: qsTr("Gamma Blue")
                property: "gamma_b"
                paraType: "double"
                defaultValue: "1"
                minimum: 0
                maximum: 5
                supportAnimationFlag: "1"
                objectName: "gammaBlueSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Adjusts the blue in the midtones.")
            },
            Parameter {
                name: qsTr("Gain Red")
                property: "gain_r"
                paraType: "double"
                defaultValue: "1"
                minimum: 0
                maximum: 5
                supportAnimationFlag: "1"
                objectName: "gainRedSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Adjusts the red in the highlights.")
            },
            Parameter {
                name: qsTr("Gain Green")
                property: "gain_g"
                paraType: "double"
                defaultValue: "1"
                minimum: 0
                maximum: 5
                supportAnimationFlag: "1"
                objectName: "gainGreenSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Adjusts the green in the highlights.")
            },
            Parameter {
                name: qsTr("Gain Blue")
                property: "gain_b"
                paraType: "double"
                defaultValue: "1"
                minimum: 0
                maximum: 5
                supportAnimationFlag: "1"
                objectName: "gainBlueSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Adjusts the blue in the highlights.")
            }
        ]
    }
}
