import QtQuick 2.12
import Orvanta.Filters 1.0

// Tints the picture brown, like an old photograph.
FilterPanel {}
