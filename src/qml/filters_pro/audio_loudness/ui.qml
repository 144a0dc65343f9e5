import QtQuick 2.12
import Orvanta.Filters 1.0

// Evens out the loudness towards a target, within the gain limits.
FilterPanel {
    suffixes: ({ "target_loudness": "LUFS", "window": "s", "max_gain": "dB", "min_gain": "dB" })
    decimals: ({ "target_loudness": 1, "window": 1, "max_gain": 1, "min_gain": 1 })
}
