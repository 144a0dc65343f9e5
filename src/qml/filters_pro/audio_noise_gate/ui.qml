import QtQuick 2.12
import Orvanta.Filters 1.0

// Lowers the sound while it stays under the threshold.
FilterPanel {
    suffixes: ({ "av.attack": "ms", "av.release": "ms", "av.ratio": ":1" })
    decimals: ({ "av.threshold": 3, "av.range": 3, "av.ratio": 1, "av.attack": 1, "av.release": 0 })
}
