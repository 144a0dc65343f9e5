import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "chromaKey"
    name: qsTr("Chroma Key")
    mlt_service: "chroma"
    qml: "ui.qml"
    filterType: "C Other"
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Key Color")
                property: "key"
                paraType: "color"
                defaultValue: "#00ff00"
                supportAnimationFlag: "1"
                objectName: "keyColorPicker"
                controlType: "ColorPicker"
                explanation: qsTr("The colour made transparent.")
            },
            Parameter {
                name: qsTr("Variance")
                property: "variance"
                paraType: "double"
                defaultValue: "0.15"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "varianceSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How far a colour may differ from the key and still become transparent.")
            }
        ]
    }
}
