import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0

// The filter's saved settings: choose one to apply it, save the current
// values of the panel's settings under a name, or delete the chosen one.
// The list is the filter's; its first entry, a single space, is the blank
// choice.
RowLayout {
    id: bar

    // The properties a saved preset holds.
    property var propertyNames: []
    property int labelWidth: 110
    // Emitted after a preset was applied, so that the panel shows it.
    signal presetApplied(string name)

    spacing: Theme.spacing

    readonly property var names: filter ? filter.presets : []
    readonly property string chosen: combo.currentIndex > 0 && combo.currentIndex < names.length
                                     ? names[combo.currentIndex] : ""

    function choicesOf(list) {
        var result = []
        for (var i = 0; i < list.length; ++i)
            result.push({ text: list[i] === " " ? qsTr("(none)") : list[i], value: list[i] })
        if (result.length === 0)
            result.push({ text: qsTr("(none)"), value: " " })
        return result
    }

    // A name must make one file of the filter's presets folder.
    function nameProblem(name) {
        var n = name.trim()
        if (n === "")
            return qsTr("Type a name.")
        if (n === "." || n === ".." || /[\/\\]/.test(n))
            // The separators are arguments: the text tools drop a backslash.
            return qsTr("A name cannot contain %1 or %2 nor be . or ..").arg("/").arg("\\")
        return ""
    }

    function save(name) {
        if (!filter)
            return
        var index = filter.savePreset(propertyNames, name.trim())
        if (index >= 0)
            combo.currentIndex = index
    }

    Component.onCompleted: if (filter) filter.loadPresets()

    FieldLabel {
        Layout.preferredWidth: bar.labelWidth
        text: qsTr("Preset")
        color: Theme.mutedText
        tip: qsTr("Settings saved under a name, for this kind of filter")
    }

    FilterComboBox {
        id: combo
        objectName: "presetCombo"
        Layout.fillWidth: true
        Layout.minimumWidth: 80
        choices: bar.choicesOf(bar.names)
        onActivated: {
            var name = bar.names[index]
            if (filter && name !== undefined && name !== " ") {
                filter.preset(name)
                bar.presetApplied(name)
            }
        }
    }

    IconButton {
        objectName: "savePresetButton"
        icon: "save"
        tip: qsTr("Save the current settings as a preset")
        onClicked: {
            nameField.text = bar.chosen
            saveDialog.open()
        }
    }
    IconButton {
        objectName: "deletePresetButton"
        icon: "delete"
        enabled: bar.chosen !== ""
        tip: bar.chosen !== "" ? qsTr("Delete the preset %1").arg(bar.chosen) : qsTr("Delete the chosen preset")
        onClicked: {
            if (filter && bar.chosen !== "") {
                filter.deletePreset(bar.chosen)
                combo.currentIndex = 0
            }
        }
    }

    Popup {
        id: saveDialog
        parent: Overlay.overlay
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 3) : 0
        width: Math.min(320, parent ? parent.width - 20 : 320)
        modal: true
        focus: true
        padding: Theme.spacingLarge
        onOpened: {
            nameField.forceActiveFocus()
            nameField.selectAll()
        }
        background: Rectangle {
            color: Theme.raised
            border.color: Theme.border
            radius: Theme.radius + 1
        }
        Overlay.modal: Rectangle { color: Theme.alpha("black", 0.35) }

        contentItem: ColumnLayout {
            spacing: Theme.spacing
            Text {
                text: qsTr("Save Preset")
                color: Theme.text
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("The current settings are kept under this name. A preset of the same name is replaced.")
                color: Theme.mutedText
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.WordWrap
            }
            FilterTextField {
                id: nameField
                objectName: "presetNameField"
                Layout.fillWidth: true
                placeholderText: qsTr("Preset name")
                onAccepted: if (bar.nameProblem(text) === "") { bar.save(text); saveDialog.close() }
            }
            Text {
                Layout.fillWidth: true
                visible: nameField.text !== "" && text !== ""
                text: bar.nameProblem(nameField.text)
                color: Theme.danger
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.WordWrap
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: Theme.spacing
                TextButton {
                    text: qsTr("Cancel")
                    onClicked: saveDialog.close()
                }
                TextButton {
                    objectName: "savePresetConfirm"
                    text: qsTr("Save")
                    isDefault: true
                    enabled: bar.nameProblem(nameField.text) === ""
                    onClicked: {
                        bar.save(nameField.text)
                        saveDialog.close()
                    }
                }
            }
        }
    }
}
