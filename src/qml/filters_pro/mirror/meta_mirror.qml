import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "mirror"
    name: qsTr("Mirror")
    mlt_service: "mirror"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "7 Distort"
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Mirror Type")
                property: "mirror"
                paraType: "string"
                defaultValue: "horizontal"
                supportAnimationFlag: "0"
                objectName: "mirrorCombo"
                controlType: "ComboBox"
                explanation: qsTr("Which half is mirrored: horizontal, vertical, diagonal, xdiagonal, flip or flop.")
            },
            Parameter {
                name: qsTr("Reverse")
                property: "reverse"
                paraType: "bool"
                defaultValue: "0"
                supportAnimationFlag: "0"
                objectName: "reverseCheckBox"
                controlType: "CheckBox"
                explanation: qsTr("Mirrors the other half instead.")
            }
        ]
    }
}
