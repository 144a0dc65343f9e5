// A small timeline document for the window's tests: the root members the
// timeline dock reads and calls, recording the calls.
import QtQuick 2.12

Item {
    id: root
    width: 800
    height: 200

    property int currentTrack: 0
    property int pulseCount: 0
    property int selectMultitrackCount: 0
    property int zoomInCount: 0
    property int zoomOutCount: 0
    property int resetZoomCount: 0

    signal clipClicked()

    function pulseLockButtonOnTrack(trackIndex) { pulseCount += 1 }
    function selectMultitrack() { selectMultitrackCount += 1 }
    function zoomIn() { zoomInCount += 1 }
    function zoomOut() { zoomOutCount += 1 }
    function resetZoom() { resetZoomCount += 1 }
}
