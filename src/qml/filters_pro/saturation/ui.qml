import QtQuick 2.12
import Orvanta.Filters 1.0

// Colour saturation, in percent of the plug-in's range.
FilterPanel {}
