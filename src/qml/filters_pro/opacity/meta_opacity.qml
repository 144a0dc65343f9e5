import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "opacity"
    name: qsTr("Opacity")
    mlt_service: "brightness"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "1 Basic Processing"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Opacity")
                property: "alpha"
                paraType: "double"
                defaultValue: "1"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "opacitySlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How opaque the picture is over the tracks below; 0 is invisible.")
            }
        ]
    }
}
