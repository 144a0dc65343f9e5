import QtQuick 2.12
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0

// A rectangle in pixels of the picture: position and size as four number
// fields. Only the user's changes are reported, through rectModified.
GridLayout {
    id: editor

    property rect rect: Qt.rect(0, 0, 0, 0)
    property int decimals: 0
    // Two lines of two fields when narrow, one line when there is room.
    // The owner decides from its own width: deciding from the editor's
    // would change the width it asks for.
    property bool compact: false
    signal rectModified(rect rect)

    columns: compact ? 4 : 8
    columnSpacing: Theme.spacingSmall
    rowSpacing: Theme.spacingSmall

    function update(x, y, w, h) {
        var r = Qt.rect(x, y, Math.max(1, w), Math.max(1, h))
        rect = r
        rectModified(r)
    }

    Repeater {
        model: [
            { label: qsTr("X"), tip: qsTr("Left edge, in pixels of the picture") },
            { label: qsTr("Y"), tip: qsTr("Top edge, in pixels of the picture") },
            { label: qsTr("W"), tip: qsTr("Width, in pixels") },
            { label: qsTr("H"), tip: qsTr("Height, in pixels") }
        ]
        delegate: Item {
            // Label and field as one cell pair of the grid.
            Layout.columnSpan: 2
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.controlHeight
            implicitWidth: 90
            FieldLabel {
                id: cellLabel
                width: 14
                height: parent.height
                text: modelData.label
                tip: modelData.tip
                color: Theme.mutedText
                horizontalAlignment: Text.AlignRight
            }
            NumberField {
                objectName: ["rectX", "rectY", "rectWidth", "rectHeight"][index]
                anchors.left: cellLabel.right
                anchors.leftMargin: Theme.spacingSmall
                anchors.right: parent.right
                height: parent.height
                decimals: editor.decimals
                from: index < 2 ? -100000 : 1
                to: 100000
                value: [editor.rect.x, editor.rect.y, editor.rect.width, editor.rect.height][index]
                onValueModified: {
                    var r = editor.rect
                    var v = [r.x, r.y, r.width, r.height]
                    v[index] = value
                    editor.update(v[0], v[1], v[2], v[3])
                }
            }
        }
    }
}
