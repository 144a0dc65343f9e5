import QtQuick 2.12
import Orvanta.Filters 1.0

// Darkens the edges of the picture around a centre.
FilterPanel {}
