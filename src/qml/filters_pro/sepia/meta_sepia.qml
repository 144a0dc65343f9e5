import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "sepia"
    name: qsTr("Sepia Tone")
    mlt_service: "sepia"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "B Black & White"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Yellow-Blue")
                property: "u"
                paraType: "int"
                defaultValue: "75"
                minimum: 0
                maximum: 255
                supportAnimationFlag: "1"
                objectName: "uSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("The blue to yellow part of the tint.")
            },
            Parameter {
                name: qsTr("Cyan-Red")
                property: "v"
                paraType: "int"
                defaultValue: "150"
                minimum: 0
                maximum: 255
                supportAnimationFlag: "1"
                objectName: "vSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("The cyan to red part of the tint.")
            }
        ]
    }
}
