import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "brightness"
    name: qsTr("Brightness")
    mlt_service: "brightness"
    qml: "ui.qml"
    filterType: "3 Basic Coloring Tool"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Level")
                property: "level"
                paraType: "double"
                defaultValue: "1"
                minimum: 0
                maximum: 2
                supportAnimationFlag: "1"
                objectName: "levelSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Multiplies the brightness; 1 leaves the picture as it is.")
            }
        ]
    }
}
