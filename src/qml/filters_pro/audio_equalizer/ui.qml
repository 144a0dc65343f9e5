import QtQuick 2.12
import Orvanta.Filters 1.0

// One band of a parametric equalizer.
FilterPanel {
    suffixes: ({ "av.frequency": "Hz", "av.gain": "dB" })
    decimals: ({ "av.frequency": 0 })
    choices: ({
        "av.width_type": [
            { text: qsTr("Octaves"), value: "o" },
            { text: qsTr("Q factor"), value: "q" },
            { text: qsTr("Hertz"), value: "h" },
            { text: qsTr("Slope"), value: "s" }
        ]
    })
}
