import QtQuick 2.12
import Orvanta.Filters 1.0

// A soft glow around the bright parts.
FilterPanel {}
