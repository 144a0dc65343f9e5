import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "stabilizeTwoPass"
    name: qsTr("Stabilize (two-pass)")
    mlt_service: "vidstab"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "1 Basic Processing"
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Shakiness")
                property: "shakiness"
                paraType: "int"
                defaultValue: "4"
                minimum: 1
                maximum: 10
                supportAnimationFlag: "0"
                objectName: "shakinessSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("How shaky the footage is; 1 is little, 10 is a lot. Used by the next analysis.")
            },
            Parameter {
                name: qsTr("Accuracy")
                property: "accuracy"
                paraType: "int"
                defaultValue: "4"
                minimum: 1
                maximum: 15
                supportAnimationFlag: "0"
                objectName: "accuracySlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Precision of the motion search; higher is slower. Used by the next analysis.")
            },
            Parameter {
                name: qsTr("Smoothing")
                property: "smoothing"
                paraType: "int"
                defaultValue: "15"
                minimum: 0
                maximum: 100
                supportAnimationFlag: "0"
                objectName: "smoothingSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Frames before and after each frame that the steadied camera path averages.")
            },
            Parameter {
                name: qsTr("Zoom")
                property: "zoom"
                paraType: "int"
                defaultValue: "0"
                minimum: -500
                maximum: 500
                supportAnimationFlag: "0"
                objectName: "zoomSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Extra zoom in percent to hide the moving borders.")
            },
            Parameter {
                name: qsTr("Black Borders")
                property: "crop"
                paraType: "bool"
                defaultValue: "0"
                supportAnimationFlag: "0"
                objectName: "cropCheckBox"
                controlType: "CheckBox"
                explanation: qsTr("Fills the uncovered borders with black instead of the previous frame's pixels.")
            },
            // The filter measures only in its analysis: a clip that merely
            // plays writes no motion data.
            Parameter {
                name: "analyze"
                property: "analyze"
                paraType: "bool"
                defaultValue: "0"
                supportAnimationFlag: "0"
                objectName: "analyzeFlag"
                controlType: "CheckBox"
                explanation: "Measures while the clip renders; only the analysis turns it on."
            }
        ]
    }
}
