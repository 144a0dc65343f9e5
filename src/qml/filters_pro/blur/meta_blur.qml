import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "blur"
    name: qsTr("Blur")
    mlt_service: "box_blur"
    qml: "ui.qml"
    filterType: "4 Denoise and Blur"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Horizontal Radius")
                property: "hradius"
                paraType: "double"
                defaultValue: "5"
                minimum: 0
                maximum: 100
                supportAnimationFlag: "1"
                objectName: "hradiusSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How far the blur spreads sideways.")
            },
            Parameter {
                name: qsTr("Vertical Radius")
                property: "vradius"
                paraType: "double"
                defaultValue: "5"
                minimum: 0
                maximum: 100
                supportAnimationFlag: "1"
                objectName: "vradiusSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How far the blur spreads up and down.")
            }
        ]
    }
}
