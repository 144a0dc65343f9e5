import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "wave"
    name: qsTr("Wave")
    mlt_service: "wave"
    qml: "ui.qml"
    filterType: "7 Distort"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Amplitude")
                property: "wave"
                paraType: "int"
                defaultValue: "10"
                minimum: 1
                maximum: 500
                supportAnimationFlag: "1"
                objectName: "waveSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How far the picture sways.")
            },
            Parameter {
                name: qsTr("Speed")
                property: "speed"
                paraType: "int"
                defaultValue: "5"
                minimum: 0
                maximum: 1000
                supportAnimationFlag: "1"
                objectName: "speedSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How fast the waves move.")
            },
            Parameter {
                name: qsTr("Deform Horizontally")
                property: "deformX"
                paraType: "bool"
                defaultValue: "1"
                supportAnimationFlag: "1"
                objectName: "deformXCheckBox"
                controlType: "CheckBox"
                explanation: qsTr("Waves the picture sideways.")
            },
            Parameter {
                name: qsTr("Deform Vertically")
                property: "deformY"
                paraType: "bool"
                defaultValue: "1"
                supportAnimationFlag: "1"
                objectName: "deformYCheckBox"
                controlType: "CheckBox"
                explanation: qsTr("Waves the picture up and down.")
            }
        ]
    }
}
