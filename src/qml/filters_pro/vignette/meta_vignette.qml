import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "vignette"
    name: qsTr("Vignette")
    mlt_service: "vignette"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "6 Light"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Radius")
                property: "radius"
                paraType: "double"
                defaultValue: "0.5"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "radiusSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Size of the bright centre.")
            },
            Parameter {
                name: qsTr("Feathering")
                property: "smooth"
                paraType: "double"
                defaultValue: "0.8"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "smoothSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How softly the edge darkens.")
            },
            Parameter {
                name: qsTr("Center X")
                property: "x"
                paraType: "double"
                defaultValue: "0.5"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "xSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Horizontal position of the centre.")
            },
            Parameter {
                name: qsTr("Center Y")
                property: "y"
                paraType: "double"
                defaultValue: "0.5"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "ySlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Vertical position of the centre.")
            },
            Parameter {
                name: qsTr("Edge Opacity")
                property: "opacity"
                paraType: "double"
                defaultValue: "0"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "opacitySlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How much of the picture stays visible at the edges.")
            },
            Parameter {
                name: qsTr("Cosine Falloff")
                property: "mode"
                paraType: "bool"
                defaultValue: "0"
                supportAnimationFlag: "0"
                objectName: "modeCheckBox"
                controlType: "CheckBox"
                explanation: qsTr("Darkens towards the edges along a cosine curve instead of a straight line.")
            }
        ]
    }
}
