import QtQuick 2.12
import Orvanta.Filters 1.0

// Keeps the level under a ceiling; times in milliseconds.
FilterPanel {
    suffixes: ({ "av.attack": "ms", "av.release": "ms", "av.level_in": "×", "av.level_out": "×" })
    decimals: ({ "av.limit": 3, "av.attack": 1, "av.release": 0 })
}
