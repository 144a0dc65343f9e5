import QtQuick 2.12
import Orvanta.Filters 1.0

// Text over the picture: the words (they may hold keywords the filter
// fills in, such as #timecode#), the font, the colours and where the box
// of text sits. The video shows the box with handles to drag.
FilterPanel {
    // The generic names first: they are always there, and the filter's
    // default is one of them.
    readonly property var fontChoices: {
        var list = [{ text: "Sans", value: "Sans" }, { text: "Serif", value: "Serif" },
                    { text: "Monospace", value: "Monospace" }]
        var families = Qt.fontFamilies()
        for (var i = 0; i < families.length; ++i)
            if (["Sans", "Serif", "Monospace"].indexOf(families[i]) < 0)
                list.push({ text: families[i], value: families[i] })
        if (filter) {
            // A family the project names but this machine lacks stays
            // choosable, so that showing it changes nothing.
            var current = filter.get("family")
            var found = false
            for (var j = 0; j < list.length && !found; ++j)
                found = list[j].value === current
            if (!found && current)
                list.push({ text: qsTr("%1 (missing)").arg(current), value: current })
        }
        return list
    }

    labels: ({ "argument": qsTr("Text"), "geometry": qsTr("Box"), "fgcolour": qsTr("Text"),
               "bgcolour": qsTr("Background"), "olcolour": qsTr("Outline"), "outline": qsTr("Outline Width"),
               "halign": qsTr("Horizontal"), "valign": qsTr("Vertical") })
    suffixes: ({ "size": "px", "outline": "px", "pad": "px" })
    sections: [
        { title: qsTr("Text"), properties: ["argument"] },
        { title: qsTr("Font"), properties: ["family", "size", "weight", "style"] },
        { title: qsTr("Colours"), properties: ["fgcolour", "bgcolour", "olcolour", "outline"] },
        { title: qsTr("Position"), properties: ["geometry", "halign", "valign", "pad"] }
    ]
    choices: ({
        "family": fontChoices,
        "style": [
            { text: qsTr("Normal"), value: "normal" },
            { text: qsTr("Italic"), value: "italic" }
        ],
        "halign": [
            { text: qsTr("Left"), value: "left" },
            { text: qsTr("Centre"), value: "center" },
            { text: qsTr("Right"), value: "right" }
        ],
        "valign": [
            { text: qsTr("Top"), value: "top" },
            { text: qsTr("Middle"), value: "middle" },
            { text: qsTr("Bottom"), value: "bottom" }
        ]
    })
}
