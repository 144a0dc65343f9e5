import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "glow"
    name: qsTr("Glow")
    mlt_service: "frei0r.glow"
    qml: "ui.qml"
    filterType: "6 Light"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Blur")
                property: "0"
                paraType: "double"
                defaultValue: "0.5"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "blurSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How far the glow spreads around bright areas.")
            }
        ]
    }
}
