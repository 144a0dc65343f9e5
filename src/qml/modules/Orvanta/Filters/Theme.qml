pragma Singleton
import QtQuick 2.12

// The look every filter panel shares: the colours of the application's
// palette (dark by default, as the timeline uses it) and the sizes and
// spacing of the timeline's own controls, so that the filters dock and the
// timeline read as one program.
QtObject {
    id: theme

    readonly property SystemPalette palette: SystemPalette { colorGroup: SystemPalette.Active }
    readonly property SystemPalette disabledPalette: SystemPalette { colorGroup: SystemPalette.Disabled }

    // Whether the palette is a dark one; the derived shades go the other
    // way on a light palette.
    readonly property bool dark: palette.window.hslLightness < 0.5

    function shade(colour, amount) {
        return dark ? Qt.lighter(colour, amount) : Qt.darker(colour, amount)
    }
    function deepen(colour, amount) {
        return dark ? Qt.darker(colour, amount) : Qt.lighter(colour, amount)
    }
    function alpha(colour, a) {
        return Qt.rgba(colour.r, colour.g, colour.b, a)
    }

    // Surfaces.
    readonly property color window: palette.window
    readonly property color panel: deepen(palette.window, 1.08)
    readonly property color header: deepen(palette.window, 1.15)
    readonly property color raised: shade(palette.window, 1.12)
    readonly property color hover: shade(palette.window, 1.22)
    readonly property color field: palette.base
    readonly property color button: palette.button
    readonly property color buttonPressed: deepen(palette.button, 1.25)
    readonly property color border: deepen(palette.window, 1.5)
    readonly property color fieldBorder: shade(palette.window, 1.45)
    readonly property color separator: deepen(palette.window, 1.35)

    // Text.
    readonly property color text: palette.windowText
    readonly property color fieldText: palette.text
    readonly property color mutedText: alpha(palette.windowText, 0.62)
    readonly property color disabledText: alpha(palette.windowText, 0.38)
    readonly property color buttonText: palette.buttonText

    // Accents: the selection colour, and the amber the timeline lights its
    // switches with, which marks keyframes here.
    readonly property color highlight: palette.highlight
    readonly property color highlightedText: palette.highlightedText
    readonly property color accent: shade(palette.highlight, 1.35)
    readonly property color keyframe: "#e0a030"
    readonly property color danger: "#d05a4a"
    readonly property color favourite: "#f0c040"

    // Type sizes of the timeline: labels 12, small print 11, titles 13.
    readonly property int fontSmall: 11
    readonly property int fontNormal: 12
    readonly property int fontTitle: 13

    // Spacing and sizes.
    readonly property int spacingTiny: 2
    readonly property int spacingSmall: 4
    readonly property int spacing: 6
    readonly property int spacingLarge: 12
    readonly property int margin: 10
    readonly property int radius: 3
    readonly property int controlHeight: 24
    readonly property int rowHeight: 28
    readonly property int iconButtonSize: 22
    readonly property int numberFieldWidth: 84
}
