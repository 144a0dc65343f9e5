import QtQuick 2.12
import Orvanta.Filters 1.0

// Mirrors one half of the picture onto the other.
FilterPanel {
    choices: ({
        "mirror": [
            { text: qsTr("Left onto right"), value: "horizontal" },
            { text: qsTr("Top onto bottom"), value: "vertical" },
            { text: qsTr("Diagonal"), value: "diagonal" },
            { text: qsTr("Other diagonal"), value: "xdiagonal" },
            { text: qsTr("Flip (upside down)"), value: "flip" },
            { text: qsTr("Flop (left to right)"), value: "flop" }
        ]
    })
}
