import QtQuick 2.12
import Orvanta.Filters 1.0

// Smooths noise in each picture and from one picture to the next.
FilterPanel {
    decimals: ({ "av.luma_spatial": 1, "av.chroma_spatial": 1, "av.luma_tmp": 1, "av.chroma_tmp": 1 })
}
