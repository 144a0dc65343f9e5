import QtQuick 2.12
import Orvanta.Filters 1.0

// Inverts the colours; nothing to set.
FilterPanel {}
