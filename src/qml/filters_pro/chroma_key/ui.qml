import QtQuick 2.12
import Orvanta.Filters 1.0

// Makes the key colour, and colours near it, transparent.
FilterPanel {}
