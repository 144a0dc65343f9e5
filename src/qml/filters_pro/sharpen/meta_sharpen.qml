import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "sharpen"
    name: qsTr("Sharpen")
    mlt_service: "frei0r.sharpness"
    qml: "ui.qml"
    filterType: "4 Denoise and Blur"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Amount")
                property: "0"
                paraType: "double"
                defaultValue: "0.5"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "amountSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Strength of the sharpening; 0.3 leaves the picture as it is.")
            },
            Parameter {
                name: qsTr("Size")
                property: "1"
                paraType: "double"
                defaultValue: "0"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "sizeSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Size of the detail that is sharpened.")
            }
        ]
    }
}
