import QtQuick 2.12
import Orvanta.Filters 1.0

// One level, in percent of the picture's brightness, animatable.
FilterPanel {
    percentProperties: ["level"]
}
