import QtQuick 2.12
import Orvanta.Filters 1.0

// Contrast, in percent: 50 % leaves the picture as it is.
FilterPanel {}
