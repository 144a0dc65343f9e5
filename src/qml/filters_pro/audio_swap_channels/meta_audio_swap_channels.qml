import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "audioSwapChannels"
    name: qsTr("Swap Channels")
    mlt_service: "channelswap"
    qml: "ui.qml"
    isAudio: true
    allowMultiple: false
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("From")
                property: "from"
                paraType: "int"
                defaultValue: "0"
                minimum: 0
                maximum: 15
                supportAnimationFlag: "0"
                objectName: "fromCombo"
                controlType: "ComboBox"
                explanation: qsTr("The first channel of the pair, 0 being left.")
            },
            Parameter {
                name: qsTr("To")
                property: "to"
                paraType: "int"
                defaultValue: "1"
                minimum: 0
                maximum: 15
                supportAnimationFlag: "0"
                objectName: "toCombo"
                controlType: "ComboBox"
                explanation: qsTr("The second channel of the pair, 1 being right.")
            }
        ]
    }
}
