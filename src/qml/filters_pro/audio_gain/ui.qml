import QtQuick 2.12
import Orvanta.Filters 1.0

// Gain in decibels, animatable: 0 dB leaves the sound as it is.
FilterPanel {
    labels: ({ "level": qsTr("Gain") })
    suffixes: ({ "level": "dB" })
    decimals: ({ "level": 1 })
}
