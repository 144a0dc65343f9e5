import QtQuick 2.12
import Orvanta.Filters 1.0

// How opaque the picture is, in percent, animatable.
FilterPanel {}
