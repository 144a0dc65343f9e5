import QtQuick 2.12
import Orvanta.Filters 1.0

// Makes the neutral colour grey and sets the colour temperature.
FilterPanel {}
