import QtQuick 2.12
import QtQuick.Controls 2.12

// A small text button of the timeline's tool bar.
Rectangle {
    id: button
    property alias text: label.text
    property string tip: ""
    property bool checkable: false
    property bool checked: false
    signal clicked()

    width: Math.max(26, label.implicitWidth + 14)
    height: 22
    radius: 3
    color: checkable && checked ? palette.highlight
                                : (area.pressed ? Qt.darker(palette.button, 1.2) : palette.button)
    border.color: Qt.darker(palette.button, 1.4)

    SystemPalette { id: palette; colorGroup: SystemPalette.Active }

    Text {
        id: label
        anchors.centerIn: parent
        color: button.checkable && button.checked ? palette.highlightedText : palette.buttonText
        font.pixelSize: 12
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
        ToolTip.visible: containsMouse && button.tip !== ""
        ToolTip.delay: 600
        ToolTip.text: button.tip
    }
}
