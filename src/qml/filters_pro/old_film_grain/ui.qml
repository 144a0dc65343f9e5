import QtQuick 2.12
import Orvanta.Filters 1.0

// Grain, flicker and fading of old film.
FilterPanel {}
