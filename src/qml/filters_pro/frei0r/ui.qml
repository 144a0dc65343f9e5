import QtQuick 2.12
import Orvanta.Filters 1.0

// The panel of every frei0r plug-in without one of its own: one row for
// each parameter MLT describes.
FilterPanel {}
