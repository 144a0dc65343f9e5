import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "fadeOutBrightness"
    name: qsTr("Fade Out Video")
    mlt_service: "brightness"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "1 Basic Processing"
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: true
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
                explanation: qsTr("How bright the picture is; the fade falls from 1 to 0 (black).")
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
