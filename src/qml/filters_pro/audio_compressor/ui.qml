import QtQuick 2.12
import Orvanta.Filters 1.0

// Dynamic range compression; times in milliseconds.
FilterPanel {
    suffixes: ({ "av.attack": "ms", "av.release": "ms", "av.ratio": ":1", "av.makeup": "×" })
    decimals: ({ "av.threshold": 4, "av.attack": 1, "av.release": 0 })
}
