import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "affineRotate"
    name: qsTr("Rotate")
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
                name: qsTr("Rotation")
                property: "transition.fix_rotate_x"
                paraType: "double"
                defaultValue: "0"
                minimum: -360
                maximum: 360
                supportAnimationFlag: "1"
                objectName: "rotationSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Turns the picture by this many degrees.")
            },
            Parameter {
                name: qsTr("Horizontal Scale")
                property: "transition.scale_x"
                paraType: "double"
                defaultValue: "1"
                minimum: 0.1
                maximum: 10
                supportAnimationFlag: "1"
                objectName: "scaleXSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Zoom factor across; 1 keeps the original width.")
            },
            Parameter {
                name: qsTr("Vertical Scale")
                property: "transition.scale_y"
                paraType: "double"
                defaultValue: "1"
                minimum: 0.1
                maximum: 10
                supportAnimationFlag: "1"
                objectName: "scaleYSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Zoom factor up and down; 1 keeps the original height.")
            },
            Parameter {
                name: qsTr("Scale As Zoom")
                property: "transition.invert_scale"
                paraType: "bool"
                defaultValue: "1"
                supportAnimationFlag: "0"
                objectName: "invertScaleCheckBox"
                controlType: "CheckBox"
                explanation: qsTr("Reads the scales as zoom factors, so 2 doubles the size and animates evenly.")
            },
            Parameter {
                name: qsTr("Horizontal Offset")
                property: "transition.ox"
                paraType: "double"
                defaultValue: "0"
                minimum: -4000
                maximum: 4000
                supportAnimationFlag: "1"
                objectName: "offsetXSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Moves the picture sideways by this many pixels.")
            },
            Parameter {
                name: qsTr("Vertical Offset")
                property: "transition.oy"
                paraType: "double"
                defaultValue: "0"
                minimum: -4000
                maximum: 4000
                supportAnimationFlag: "1"
                objectName: "offsetYSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Moves the picture up or down by this many pixels.")
            }
        ]
    }
}
