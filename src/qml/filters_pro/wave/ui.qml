import QtQuick 2.12
import Orvanta.Filters 1.0

// Makes the picture wave like a flag.
FilterPanel {
    suffixes: ({ "wave": "px" })
}
