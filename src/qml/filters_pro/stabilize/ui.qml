import QtQuick 2.12
import Orvanta.Filters 1.0

// Takes the shake out of a hand-held shot.
FilterPanel {
    suffixes: ({ "zoom": "%" })
}
