import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "saturation"
    name: qsTr("Saturation")
    mlt_service: "frei0r.saturat0r"
    qml: "ui.qml"
    filterType: "3 Basic Coloring Tool"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Saturation")
                property: "0"
                paraType: "double"
                defaultValue: "0.125"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "saturationSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Colour intensity; 0 is grey, 0.125 leaves the picture as it is.")
            }
        ]
    }
}
