import QtQuick 2.12

// Stands in for the filter view: it records what the dock calls and what
// the dock's context holds at that moment.
Item {
    id: root

    signal currentFilterRequested(int attachedIndex)

    property int setCount: 0
    property int clearCount: 0
    property int reChooseCount: 0
    property var lastSetIndex
    property var lastClearIndex
    // The context's "filter" and "metadata" as each function saw them.
    property var filterAtSet: null
    property var metadataAtSet: null
    property var filterAtClear: null
    property var metadataAtClear: null

    // The context as bindings see it.
    property bool isVideoSeen: isVideo
    property var dockSeen: filterDock
    property bool hasFilter: filter !== null
    property bool hasMetadata: metadata !== null

    // The dock's requests heard by a handler the document connected while
    // it loaded.
    property var requestsHeard: []

    // How often the panel's playhead function ran.
    property int playheadCalls: 0

    function setCurrentFilter(index) {
        setCount++
        lastSetIndex = index
        filterAtSet = filter
        metadataAtSet = metadata
    }

    function clearCurrentFilter(index) {
        clearCount++
        lastClearIndex = index
        filterAtClear = filter
        metadataAtClear = metadata
    }

    function reChooseFilter() {
        reChooseCount++
    }

    // What a filter panel does when it is shown.
    function followPlayhead() {
        filterDock.positionChanged.connect(onPlayheadMoved)
    }

    function onPlayheadMoved() {
        playheadCalls++
    }

    function setDockPosition(position) {
        filterDock.position = position
    }

    function choose(index) {
        currentFilterRequested(index)
    }

    Component.onCompleted: filterDock.currentFilterRequested.connect(function (index) {
        requestsHeard = requestsHeard.concat([index])
    })

    Item {
        Item {
            objectName: "fadeIn"
            property int duration: -1
        }
    }

    Item {
        objectName: "fadeOut"
        property int duration: -1
    }
}
