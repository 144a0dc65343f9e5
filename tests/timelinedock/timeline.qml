// A stand-in for the timeline document: the root members the dock relies
// on, recording every call so that tests can see what the dock asked.
import QtQuick 2.12
import Orvanta.Models 1.0

Item {
    id: root
    width: 800
    height: 300

    property int currentTrack: 0
    property int pulsedTrack: -1
    property int pulseCount: 0
    property int selectMultitrackCount: 0
    property int zoomInCount: 0
    property int zoomOutCount: 0
    property int resetZoomCount: 0
    // The role the model registers for blanks, read through the QML type.
    property int blankRole: MultitrackModel.BlankRole

    signal clipClicked()

    function pulseLockButtonOnTrack(trackIndex) {
        pulsedTrack = trackIndex
        pulseCount += 1
    }
    function selectMultitrack() { selectMultitrackCount += 1 }
    function zoomIn() { zoomInCount += 1 }
    function zoomOut() { zoomOutCount += 1 }
    function resetZoom() { resetZoomCount += 1 }

    // What a click on a clip does in the real document.
    function clickClip(trackIndex, clipIndex) {
        currentTrack = trackIndex
        timeline.setSelection([clipIndex], trackIndex)
        clipClicked()
    }
    // A write of the dock's selection property.
    function writeSelection(clipIndex) { timeline.selection = [clipIndex] }
    function contextNames() {
        return [typeof timeline, typeof multitrack, typeof view, typeof settings,
                typeof application].join(",")
    }
}
