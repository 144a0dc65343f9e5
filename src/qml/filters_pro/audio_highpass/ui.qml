import QtQuick 2.12
import Orvanta.Filters 1.0

// Lets the frequencies above the cutoff through.
FilterPanel {
    suffixes: ({ "av.frequency": "Hz" })
    decimals: ({ "av.frequency": 0 })
}
