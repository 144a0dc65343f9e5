import QtQuick 2.12
import Orvanta.Filters 1.0

// A box blur, its radius in pixels across and up and down.
FilterPanel {
    suffixes: ({ "hradius": "px", "vradius": "px" })
    decimals: ({ "hradius": 1, "vradius": 1 })
}
