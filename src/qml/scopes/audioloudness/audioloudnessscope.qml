import QtQuick 2.12

// The loudness graphs: one horizontal bar with its value per graph switched
// on. The scope sets the switches and, every 100 ms while audio comes, the
// values (loudness in LUFS, range in LU, peaks in dBFS).
Rectangle {
    id: root

    property bool enableIntegrated: true
    property bool enableShortterm: true
    property bool enableMomentary: true
    property bool enableRange: true
    property bool enablePeak: true
    property bool enableTruePeak: true

    property real integrated: -100
    property real shortterm: -100
    property real momentary: -100
    property real range: 0
    property real peak: -100
    property real truePeak: -100

    color: "transparent"

    SystemPalette { id: activePalette }

    Column {
        anchors.fill: parent
        anchors.margins: 4
        spacing: 6

        Repeater {
            model: [
                { label: qsTr("Momentary"), unit: "LUFS", on: root.enableMomentary, value: root.momentary, low: -50, high: 0 },
                { label: qsTr("Short Term"), unit: "LUFS", on: root.enableShortterm, value: root.shortterm, low: -50, high: 0 },
                { label: qsTr("Integrated"), unit: "LUFS", on: root.enableIntegrated, value: root.integrated, low: -50, high: 0 },
                { label: qsTr("Range"), unit: "LU", on: root.enableRange, value: root.range, low: 0, high: 30 },
                { label: qsTr("Peak"), unit: "dBFS", on: root.enablePeak, value: root.peak, low: -50, high: 3 },
                { label: qsTr("True Peak"), unit: "dBTP", on: root.enableTruePeak, value: root.truePeak, low: -50, high: 3 }
            ]

            delegate: Column {
                width: parent.width
                visible: modelData.on
                spacing: 2

                Item {
                    width: parent.width
                    height: nameText.height

                    Text {
                        id: nameText
                        text: modelData.label
                        color: activePalette.text
                    }
                    Text {
                        anchors.right: parent.right
                        text: (modelData.value <= -100 ? "-inf" : modelData.value.toFixed(1)) + " " + modelData.unit
                        color: activePalette.text
                    }
                }

                Rectangle {
                    width: parent.width
                    height: 10
                    radius: 3
                    color: activePalette.base
                    border.color: activePalette.mid

                    Rectangle {
                        readonly property real fraction: Math.max(0, Math.min(1, (modelData.value - modelData.low) / (modelData.high - modelData.low)))
                        width: parent.width * fraction
                        height: parent.height
                        radius: 3
                        color: modelData.value > -1 && modelData.unit !== "LU" ? "#d03030" : (modelData.value > -9 && modelData.unit !== "LU" ? "#d0c030" : "#30a050")
                    }
                }
            }
        }
    }
}
