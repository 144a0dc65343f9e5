import QtQuick 2.12
import Orvanta.Filters 1.0

// Sharpens edges; the size is that of the details it works on.
FilterPanel {}
