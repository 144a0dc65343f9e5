import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "affineSizePosition"
    name: qsTr("Size and Position")
    mlt_service: "affine"
    qml: "ui.qml"
    vui: "vui.qml"
    allowMultiple: false
    filterType: "1 Basic Processing"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Position and Size")
                property: "transition.rect"
                paraType: "rect"
                defaultValue: "0 0 100% 100% 1"
                supportAnimationFlag: "1"
                objectName: "rectEdit"
                controlType: "RectEdit"
                explanation: qsTr("Where the picture lies in the frame and how large it is.")
            },
            Parameter {
                name: qsTr("Keep Aspect Ratio")
                property: "transition.fill"
                paraType: "bool"
                defaultValue: "1"
                supportAnimationFlag: "0"
                objectName: "fillCheckBox"
                controlType: "CheckBox"
                explanation: qsTr("Scales the picture to fill the rectangle while keeping its shape.")
            },
            Parameter {
                name: qsTr("Distort")
                property: "transition.distort"
                paraType: "bool"
                defaultValue: "0"
                supportAnimationFlag: "0"
                objectName: "distortCheckBox"
                controlType: "CheckBox"
                explanation: qsTr("Stretches the picture to the exact rectangle, ignoring its shape.")
            }
        ]
    }
}
