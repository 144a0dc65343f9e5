import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "crop"
    name: qsTr("Crop")
    mlt_service: "crop"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "1 Basic Processing"
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Top")
                property: "top"
                paraType: "int"
                defaultValue: "0"
                minimum: 0
                maximum: 4000
                supportAnimationFlag: "0"
                objectName: "topSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Pixels removed from the top edge.")
            },
            Parameter {
                name: qsTr("Bottom")
                property: "bottom"
                paraType: "int"
                defaultValue: "0"
                minimum: 0
                maximum: 4000
                supportAnimationFlag: "0"
                objectName: "bottomSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Pixels removed from the bottom edge.")
            },
            Parameter {
                name: qsTr("Left")
                property: "left"
                paraType: "int"
                defaultValue: "0"
                minimum: 0
                maximum: 4000
                supportAnimationFlag: "0"
                objectName: "leftSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Pixels removed from the left edge.")
            },
            Parameter {
                name: qsTr("Right")
                property: "right"
                paraType: "int"
                defaultValue: "0"
                minimum: 0
                maximum: 4000
                supportAnimationFlag: "0"
                objectName: "rightSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Pixels removed from the right edge.")
            },
            Parameter {
                name: qsTr("Center")
                property: "center"
                paraType: "bool"
                defaultValue: "0"
                supportAnimationFlag: "0"
                objectName: "centerCheckBox"
                controlType: "CheckBox"
                explanation: qsTr("Crops evenly around the centre to fit the project's aspect ratio.")
            }
        ]
    }
}
