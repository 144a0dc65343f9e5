import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "fadeInBrightness"
    name: qsTr("Fade In Video")
    mlt_service: "brightness"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "1 Basic Processing"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Level")
                property: "level"
                paraType: "double"
                defaultValue: "1"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "levelSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How bright the picture is; the fade rises from 0 (black) to 1.")
            },
            Parameter {
                name: qsTr("Opacity")
                property: "alpha"
                paraType: "double"
                defaultValue: "1"
                minimum: -1
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "alphaSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Opacity during the fade; -1 follows the level, so the picture fades to transparent.")
            }
        ]
    }
}
