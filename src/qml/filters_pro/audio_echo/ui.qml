import QtQuick 2.12
import Orvanta.Filters 1.0

// Echo: one delayed copy of the sound, mixed back in.
FilterPanel {
    suffixes: ({ "av.delays": "ms" })
    percentProperties: ["av.decays"]
}
