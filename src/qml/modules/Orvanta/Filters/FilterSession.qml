pragma Singleton
import QtQuick 2.12

// What the panel of the current filter shares with the video overlay of
// the same filter. Both run on the program's one QML engine, so they see
// the same singleton; the overlay has no filters dock of its own to ask
// where the playhead is.
QtObject {
    // The playhead as a clip position (frames from the selected clip's
    // start), as the filters dock last reported it; -1 when no panel
    // follows the playhead.
    property int position: -1
    // The filters dock of the page that shows the panel being made: the
    // "filterDock" of the shared context names only one of the two.
    property QtObject dock: null
    // The page's objects that hold the fade lengths the timeline reports
    // ("fadeIn" and "fadeOut", each with a duration); null outside a page.
    property QtObject fadeIn: null
    property QtObject fadeOut: null
}
