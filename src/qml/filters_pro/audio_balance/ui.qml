import QtQuick 2.12
import Orvanta.Filters 1.0

// Balance between the channels; the panner's "start" stays where the
// filter puts it, since the balance only applies while it is set.
FilterPanel {
    hiddenProperties: ["start"]
    labels: ({ "split": qsTr("Left / Right") })
    choices: ({
        "channel": [
            { text: qsTr("Front left and right"), value: -1 },
            { text: qsTr("Rear left and right"), value: -2 },
            { text: qsTr("Front and rear, left side"), value: -3 },
            { text: qsTr("Front and rear, right side"), value: -4 },
            { text: qsTr("Channel 1 alone"), value: 0 },
            { text: qsTr("Channel 2 alone"), value: 1 },
            { text: qsTr("Channel 3 alone"), value: 2 },
            { text: qsTr("Channel 4 alone"), value: 3 },
            { text: qsTr("Channel 5 alone"), value: 4 },
            { text: qsTr("Channel 6 alone"), value: 5 }
        ]
    })
}
