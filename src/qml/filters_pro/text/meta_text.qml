import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "dynamicText"
    name: qsTr("Text")
    mlt_service: "dynamictext"
    qml: "ui.qml"
    vui: "vui.qml"
    filterType: "2 Text"
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        parameters: [
            Parameter {
                name: qsTr("Text")
                property: "argument"
                paraType: "string"
                defaultValue: "Text"
                supportAnimationFlag: "0"
                objectName: "textEdit"
                controlType: "TextEdit"
                explanation: qsTr("The words shown; keywords such as #timecode# are replaced while playing.")
            },
            Parameter {
                name: qsTr("Position and Size")
                property: "geometry"
                paraType: "rect"
                defaultValue: "5% 85% 90% 10% 1"
                supportAnimationFlag: "0"
                objectName: "rectEdit"
                controlType: "RectEdit"
                explanation: qsTr("The box the text is placed in.")
            },
            Parameter {
                name: qsTr("Font")
                property: "family"
                paraType: "string"
                defaultValue: "Sans"
                supportAnimationFlag: "0"
                objectName: "fontCombo"
                controlType: "ComboBox"
                explanation: qsTr("The font family.")
            },
            Parameter {
                name: qsTr("Size")
                property: "size"
                paraType: "int"
                defaultValue: "48"
                minimum: 8
                maximum: 1000
                supportAnimationFlag: "0"
                objectName: "sizeSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("The font size in pixels.")
            },
            Parameter {
                name: qsTr("Weight")
                property: "weight"
                paraType: "int"
                defaultValue: "400"
                minimum: 100
                maximum: 1000
                supportAnimationFlag: "0"
                objectName: "weightSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Stroke thickness; 400 is regular, 700 bold.")
            },
            Parameter {
                name: qsTr("Style")
                property: "style"
                paraType: "string"
                defaultValue: "normal"
                supportAnimationFlag: "0"
                objectName: "styleCombo"
                controlType: "ComboBox"
                explanation: qsTr("Upright (normal) or slanted (italic) letters.")
            },
            Parameter {
                name: qsTr("Text Color")
                property: "fgcolour"
                paraType: "color"
                defaultValue: "#ffffffff"
                supportAnimationFlag: "0"
                objectName: "textColorPicker"
                controlType: "ColorPicker"
                explanation: qsTr("The colour of the letters.")
            },
            Parameter {
                name: qsTr("Background Color")
                property: "bgcolour"
                paraType: "color"
                defaultValue: "#00000000"
                supportAnimationFlag: "0"
                objectName: "backgroundColorPicker"
                controlType: "ColorPicker"
                explanation: qsTr("The colour of the box behind the text; transparent by default.")
            },
            Parameter {
                name: qsTr("Outline Color")
                property: "olcolour"
                paraType: "color"
                defaultValue: "#ff000000"
                supportAnimationFlag: "0"
                objectName: "outlineColorPicker"
                controlType: "ColorPicker"
                explanation: qsTr("The colour of the letters' outline.")
            },
            Parameter {
                name: qsTr("Outline")
                property: "outline"
                paraType: "int"
                defaultValue: "1"
                minimum: 0
                maximum: 10
                supportAnimationFlag: "0"
                objectName: "outlineSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Outline thickness in pixels; 0 draws none.")
            },
            Parameter {
                name: qsTr("Padding")
                property: "pad"
                paraType: "int"
                defaultValue: "0"
                minimum: 0
                maximum: 100
                supportAnimationFlag: "0"
                objectName: "padSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Space in pixels between the text and its background edge.")
            },
            Parameter {
                name: qsTr("Horizontal Alignment")
                property: "halign"
                paraType: "string"
                defaultValue: "center"
                supportAnimationFlag: "0"
                objectName: "halignCombo"
                controlType: "ComboBox"
                explanation: qsTr("Left, center or right within the box.")
            },
            Parameter {
                name: qsTr("Vertical Alignment")
                property: "valign"
                paraType: "string"
                defaultValue: "bottom"
                supportAnimationFlag: "0"
                objectName: "valignCombo"
                controlType: "ComboBox"
                explanation: qsTr("Top, middle or bottom within the box.")
            }
        ]
    }
}
