import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioLimiter"
    name: qsTr("Limiter")
    mlt_service: "avfilter.alimiter"
    qml: "ui.qml"
    isAudio: true
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Limit")
                property: "av.limit"
                paraType: "double"
                defaultValue: "1"
                minimum: 0.0625
                maximum: 1
                supportAnimationFlag: "0"
                objectName: "limitSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Highest level let through, as a fraction of full scale.")
            },
            Parameter {
                name: qsTr("Input Level")
                property: "av.level_in"
                paraType: "double"
                defaultValue: "1"
                minimum: 0.015625
                maximum: 64
                supportAnimationFlag: "0"
                objectName: "inputSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Gain applied before limiting.")
            },
            Parameter {
                name: qsTr("Output Level")
                property: "av.level_out"
                paraType: "double"
                defaultValue: "1"
                minimum: 0.015625
                maximum: 64
                supportAnimationFlag: "0"
                objectName: "outputSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Gain applied after limiting.")
            },
            Parameter {
                name: qsTr("Attack")
                property: "av.attack"
                paraType: "double"
                defaultValue: "5"
                minimum: 0.1
                maximum: 80
                supportAnimationFlag: "0"
                objectName: "attackSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Milliseconds to react to a peak.")
            },
            Parameter {
                name: qsTr("Release")
                property: "av.release"
                paraType: "double"
                defaultValue: "50"
                minimum: 1
                maximum: 8000
                supportAnimationFlag: "0"
                objectName: "releaseSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Milliseconds to recover after a peak.")
            },
            Parameter {
                name: qsTr("Auto Level")
                property: "av.level"
                paraType: "bool"
                defaultValue: "0"
                supportAnimationFlag: "0"
                objectName: "autoLevelCheckBox"
                controlType: "CheckBox"
                explanation: qsTr("Raises the limited sound back up to full scale.")
            }
        ]
    }
}
