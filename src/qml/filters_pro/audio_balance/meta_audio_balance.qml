import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioBalance"
    name: qsTr("Balance")
    mlt_service: "panner"
    qml: "ui.qml"
    isAudio: true
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Balance")
                property: "split"
                paraType: "double"
                defaultValue: "0.5"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "1"
                objectName: "balanceSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Left (0) to right (1); 0.5 is the centre.")
            },
            Parameter {
                name: qsTr("Channel")
                property: "channel"
                paraType: "int"
                defaultValue: "-1"
                minimum: -4
                maximum: 5
                supportAnimationFlag: "0"
                objectName: "channelCombo"
                controlType: "ComboBox"
                explanation: qsTr("Which channels move: -1 balances front left against front right.")
            },
            Parameter {
                name: qsTr("Start")
                property: "start"
                paraType: "double"
                defaultValue: "0.5"
                minimum: 0
                maximum: 1
                supportAnimationFlag: "0"
                objectName: "startSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("The panner reads the balance only while this is set; leave it at 0.5.")
            }
        ]
    }
}
