import QtQuick 2.12
import Orvanta.Filters 1.0

// Mixes every channel into the same sound.
FilterPanel {}
