import QtQuick 2.12
import Orvanta.Filters 1.0

// Takes the colour out; nothing to set.
FilterPanel {}
