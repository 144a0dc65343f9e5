import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "whiteBalance"
    name: qsTr("White Balance")
    mlt_service: "frei0r.colgate"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "3 Basic Coloring Tool"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Neutral Color")
                property: "0"
                paraType: "color"
                defaultValue: "#7f7f7f"
                supportAnimationFlag: "1"
                objectName: "neutralColorPicker"
                controlType: "ColorPicker"
                explanation: qsTr("Pick a colour in the picture that should look grey.")
            },
            Parameter {
                name: qsTr("Color Temperature")
                property: "1"
                paraType: "double"
                defaultValue: "0.433333"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "temperatureSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Output colour temperature; 0.433333 is daylight (6500 K).")
            }
        ]
    }
}
