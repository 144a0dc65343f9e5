import QtQuick 2.12
import Orvanta.Filters 1.0

// A group heading inside a panel: small capitals over a thin rule.
Item {
    property alias text: title.text
    implicitHeight: title.implicitHeight + Theme.spacing + 1
    implicitWidth: title.implicitWidth

    Text {
        id: title
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: rule.top
        anchors.bottomMargin: 3
        color: Theme.mutedText
        font.pixelSize: Theme.fontSmall
        font.bold: true
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 0.6
        elide: Text.ElideRight
    }
    Rectangle {
        id: rule
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.separator
    }
}
