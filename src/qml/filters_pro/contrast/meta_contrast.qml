import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "contrast"
    name: qsTr("Contrast")
    mlt_service: "frei0r.contrast0r"
    qml: "ui.qml"
    filterType: "3 Basic Coloring Tool"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Contrast")
                property: "0"
                paraType: "double"
                defaultValue: "0.5"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "contrastSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Spread between dark and light; 0.5 leaves the picture as it is.")
            }
        ]
    }
}
