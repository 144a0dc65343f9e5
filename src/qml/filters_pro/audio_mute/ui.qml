import QtQuick 2.12
import Orvanta.Filters 1.0

// Silences the clip, or leaves a little of it.
FilterPanel {}
