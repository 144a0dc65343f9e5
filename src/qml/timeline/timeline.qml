import QtQuick 2.12
import QtQuick.Controls 2.12
import Orvanta.Controls 1.0

// The timeline view: a tool bar, the time ruler, one header and one row of
// clips per track of "multitrack", the playhead and a horizontal scroll bar.
//
// The view never changes the timeline itself: every gesture ends in a call
// of the dock ("timeline"), which turns it into an undoable command or
// refuses it. The view redraws from the model's change signals, so a
// refused gesture simply leaves everything where it was.
Rectangle {
    id: root
    objectName: "timelineRoot"
    color: activePalette.window
    focus: true

    // What the dock reads, writes and calls.
    property int currentTrack: 0
    signal clipClicked()

    function pulseLockButtonOnTrack(trackIndex) {
        var track = Number(trackIndex)
        pulsedTrack = track
        pulseCount += 1
        var header = trackHeaders.itemAt(track)
        if (header)
            header.pulseLock()
    }

    function selectMultitrack() {
        multitrackSelected = true
        selectedTrack = -1
        selectedClip = -1
    }

    function zoomIn() { zoomAround(scaleFactor * zoomStep, zoomAnchor()) }
    function zoomOut() { zoomAround(scaleFactor / zoomStep, zoomAnchor()) }
    function resetZoom() { zoomAround(defaultScale, zoomAnchor()) }

    // Kept for whoever checks what the view was asked to do.
    property int pulsedTrack: -1
    property int pulseCount: 0

    // Model roles by number: they are part of the model's interface and
    // the look-ups below run outside any delegate.
    readonly property int roleBlank: 260
    readonly property int roleStart: 261
    readonly property int roleDuration: 262

    // Pixels per frame; stored with the project by the model.
    readonly property real scaleFactor: multitrack.scaleFactor
    readonly property real defaultScale: 1.01
    readonly property real minScale: 0.005
    readonly property real maxScale: 40
    readonly property real zoomStep: 1.25

    readonly property int headerWidth: 176
    readonly property int toolBarHeight: 30
    readonly property int rulerHeight: 30
    // The model stores a compact height for new projects; thumbnails, the
    // name and a waveform need a little more to be readable.
    readonly property int trackHeight: Math.max(56, multitrack.trackHeight)
    readonly property int snapDistance: 10 // pixels
    readonly property int dragThreshold: 3 // pixels

    property int timelineDuration: 0
    property int trackCount: 0
    property int selectedTrack: -1
    property int selectedClip: -1
    property bool multitrackSelected: false
    property bool snapping: true
    property bool ripple: false
    property real fps: 0

    // Each track makes items only for its entries near the frames shown
    // (x up to y; see TrackEntryWindow), so that a long timeline scrolls
    // and zooms as fast as a short one. Set in one step after the scale
    // and the scroll position have both changed: a zoom in between would
    // move the tracks' windows to where the view never is.
    property point shownFrames: Qt.point(0, 0)
    property bool zooming: false

    // The part of the tracks that waveforms and the hatching of locked
    // tracks are drawn for: the view and half a view on each side, moved
    // in steps of half a view, so that scrolling redraws them once per step
    // instead of on every frame.
    readonly property real cullStep: Math.max(100, Math.round(tracksFlick.width / 2))
    readonly property real cullLeft: Math.floor(tracksFlick.contentX / cullStep) * cullStep - cullStep
    readonly property real cullRight: cullLeft + tracksFlick.width + 2 * cullStep

    // The tracks' content: gesture positions are given in its coordinates.
    readonly property Item tracksContent: tracksFlick.contentItem

    // The gesture under way, null when none.
    property var gesture: null
    // The snap point the current gesture snapped to, -1 when none.
    property int snappedFrame: -1

    SystemPalette { id: activePalette; colorGroup: SystemPalette.Active }

    function clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }

    function trackColor(trackType) {
        switch (trackType) {
        case 3: return "#3a8a5c"   // audio
        case 5: return "#8a5cb0"   // filter
        case 6: return "#b0843a"   // text
        default: return "#3a6aa8"  // video
        }
    }

    // The project's time code of a frame.
    function timecodeText(frames) {
        return timeline.timecode(frames)
    }

    // The project's frame rate; 0 when unknown.
    function refreshFps() {
        var rate = timeline.fps()
        if (rate !== fps)
            fps = rate
    }

    function refreshDuration() {
        var n = multitrack.rowCount()
        var longest = 0
        for (var t = 0; t < n; ++t) {
            var d = multitrack.data(multitrack.index(t, 0), roleDuration)
            if (d > longest)
                longest = d
        }
        trackCount = n
        timelineDuration = longest
    }

    function refreshSelection() {
        var clips = timeline.selection
        selectedClip = (clips && clips.length > 0) ? clips[0] : -1
        selectedTrack = timeline.selectedTrackIndex()
        multitrackSelected = timeline.isMultitrackSelected()
    }

    // The frame under an x of the tracks' content, and back.
    function frameAt(contentX) { return Math.round(contentX / scaleFactor) }
    function trackAt(contentY) { return clamp(Math.floor(contentY / trackHeight), 0, trackCount - 1) }

    function zoomAnchor() {
        var x = timeline.position * scaleFactor - tracksFlick.contentX
        return (x >= 0 && x <= tracksFlick.width) ? x : 0
    }

    // Zooms keeping the frame at the anchor (an x of the visible tracks)
    // where it is.
    function zoomAround(newScale, anchorX) {
        newScale = clamp(newScale, minScale, maxScale)
        var frame = (tracksFlick.contentX + anchorX) / scaleFactor
        zooming = true
        multitrack.scaleFactor = newScale
        tracksFlick.contentX = clamp(frame * scaleFactor - anchorX, 0,
                                     Math.max(0, tracksFlick.contentWidth - tracksFlick.width))
        zooming = false
        updateShownFrames()
    }

    function updateShownFrames() {
        if (zooming || scaleFactor <= 0)
            return
        var first = tracksFlick.contentX / scaleFactor
        var end = (tracksFlick.contentX + tracksFlick.width) / scaleFactor
        if (first !== shownFrames.x || end !== shownFrames.y)
            shownFrames = Qt.point(first, end)
    }
    onScaleFactorChanged: updateShownFrames()

    function zoomToFit() {
        if (timelineDuration > 0)
            zoomAround((tracksFlick.width - 20) / timelineDuration, 0)
        tracksFlick.contentX = 0
    }

    function scrollBy(dx, dy) {
        tracksFlick.contentX = clamp(tracksFlick.contentX + dx, 0,
                                     Math.max(0, tracksFlick.contentWidth - tracksFlick.width))
        tracksFlick.contentY = clamp(tracksFlick.contentY + dy, 0,
                                     Math.max(0, tracksFlick.contentHeight - tracksFlick.height))
    }

    // Keeps the playhead in view while the player moves it.
    function followPlayhead() {
        if (gesture)
            return
        var x = timeline.position * scaleFactor
        if (x < tracksFlick.contentX || x > tracksFlick.contentX + tracksFlick.width - 10)
            tracksFlick.contentX = clamp(x - tracksFlick.width * 0.1, 0,
                                         Math.max(0, tracksFlick.contentWidth - tracksFlick.width))
    }

    // Clip edges of every track (but the excluded clip) and the playhead:
    // the frames a dragged clip or edge snaps to.
    function snapPoints(exceptTrack, exceptClip) {
        var points = [timeline.position]
        var n = multitrack.rowCount()
        for (var t = 0; t < n; ++t) {
            var parent = multitrack.index(t, 0)
            var m = multitrack.rowCount(parent)
            for (var c = 0; c < m; ++c) {
                if (t === exceptTrack && c === exceptClip)
                    continue
                var index = multitrack.index(c, 0, parent)
                if (multitrack.data(index, roleBlank))
                    continue
                var start = multitrack.data(index, roleStart)
                points.push(start)
                points.push(start + multitrack.data(index, roleDuration))
            }
        }
        return points
    }

    // The shift (in frames) that brings one of the edges onto the nearest
    // snap point within the snap distance; 0 when none is near.
    function snapShift(edges) {
        snappedFrame = -1
        if (!snapping || !gesture)
            return 0
        var best = snapDistance / scaleFactor
        var shift = 0
        var points = gesture.snapPoints
        for (var e = 0; e < edges.length; ++e) {
            for (var p = 0; p < points.length; ++p) {
                var d = points[p] - edges[e]
                if (Math.abs(d) <= best && (Math.abs(d) < Math.abs(shift) || snappedFrame < 0)) {
                    best = Math.abs(d)
                    shift = d
                    snappedFrame = points[p]
                }
            }
        }
        return shift
    }

    // Gestures on clips. Positions are in the coordinates of the tracks'
    // content; the clip item is the delegate under the mouse.
    function pressClip(clip, button, modifiers) {
        forceActiveFocus()
        currentTrack = clip.trackIndex
        if (!clip.isBlank) {
            timeline.setSelection([clip.clipIndex], clip.trackIndex)
            clipClicked()
        }
    }

    // A double click asks for the clip's editing panel.
    function editClip(clip) {
        if (!clip.isBlank && !clip.isTransition)
            timeline.editClip(clip.trackIndex, clip.clipIndex)
    }

    function beginGesture(clip, mode, pos) {
        if (clip.isBlank || clip.isTransition)
            return
        gesture = {
            mode: mode,
            clip: clip,
            track: clip.trackIndex,
            clipIndex: clip.clipIndex,
            pressX: pos.x,
            pressY: pos.y,
            start: clip.start,
            duration: clip.duration,
            applied: 0,
            active: false,
            snapPoints: snapPoints(clip.trackIndex, clip.clipIndex)
        }
    }

    function updateGesture(pos) {
        if (!gesture)
            return
        var dx = pos.x - gesture.pressX
        if (!gesture.active) {
            if (Math.abs(dx) < dragThreshold && Math.abs(pos.y - gesture.pressY) < dragThreshold)
                return
            if (isLocked(gesture.track)) {
                refuseOnLockedTrack(gesture.track)
                gesture = null
                return
            }
            gesture.active = true
        }
        var frames = Math.round(dx / scaleFactor)
        if (gesture.mode === "move") {
            var start = gesture.start + frames
            start += snapShift([start, start + gesture.duration])
            start = Math.max(0, start)
            var track = trackAt(pos.y)
            moveGhost.x = start * scaleFactor
            moveGhost.y = track * trackHeight
            moveGhost.width = Math.max(1, gesture.duration * scaleFactor)
            moveGhost.visible = true
            gesture.targetStart = start
            gesture.targetTrack = track
        } else if (gesture.mode === "trimIn") {
            var newStart = gesture.start + frames
            newStart += snapShift([newStart])
            applyTrim(newStart - gesture.start)
        } else if (gesture.mode === "trimOut") {
            var end = gesture.start + gesture.duration
            var newEnd = end + frames
            newEnd += snapShift([newEnd])
            applyTrim(end - newEnd)
        }
    }

    // Asks the dock for the rest of the trim (total is the delta of the
    // whole gesture); when the dock refuses the whole step, it goes frame
    // by frame so the edge still reaches the last frame that is allowed.
    function applyTrim(total) {
        var step = total - gesture.applied
        if (step === 0)
            return
        if (trimStep(step))
            return
        var unit = step > 0 ? 1 : -1
        for (var i = 0; i < Math.min(Math.abs(step), 200); ++i) {
            if (!trimStep(unit))
                break
        }
    }

    function trimStep(delta) {
        var clip = gesture.clip
        var index = clip ? clip.clipIndex : gesture.clipIndex
        var ok = gesture.mode === "trimIn"
                ? timeline.trimClipIn(gesture.track, index, delta, ripple)
                : timeline.trimClipOut(gesture.track, index, delta, ripple)
        if (ok)
            gesture.applied += delta
        return ok
    }

    function endGesture() {
        var g = gesture
        gesture = null
        moveGhost.visible = false
        snappedFrame = -1
        if (!g || !g.active)
            return
        if (g.mode === "move") {
            if (g.targetTrack !== g.track || g.targetStart !== g.start)
                timeline.moveClip(g.track, g.targetTrack, g.clipIndex, g.targetStart)
        } else if (g.applied !== 0) {
            // Ends the trim: the model tidies the gaps the trim steps left
            // and stops resizing a transition the trim made.
            var index = g.clip ? g.clip.clipIndex : g.clipIndex
            if (g.mode === "trimIn")
                multitrack.notifyClipIn(g.track, index)
            else
                multitrack.notifyClipOut(g.track, index)
        }
    }

    function showClipMenu(clip) {
        clipMenu.trackIndex = clip.trackIndex
        clipMenu.clipIndex = clip.clipIndex
        clipMenu.isTransition = clip.isTransition
        clipMenu.popup()
    }

    // A gesture on a locked track is refused before it starts; the dock
    // says so as for every other edit of a locked track, when it lets the
    // view ask it.
    function refuseOnLockedTrack(track) {
        if (typeof timeline.pulseLockButtonOnTrack === "function")
            timeline.pulseLockButtonOnTrack(track)
        else
            pulseLockButtonOnTrack(track)
    }

    function isLocked(track) {
        var header = trackHeaders.itemAt(track)
        return header ? header.locked : false
    }

    function seekTo(contentX) {
        timeline.position = Math.max(0, frameAt(contentX))
    }

    Component.onCompleted: {
        refreshDuration()
        refreshSelection()
        refreshFps()
        updateShownFrames()
    }

    Connections {
        target: multitrack
        function onModified() { root.refreshDuration() }
        function onDurationChanged() { root.refreshDuration() }
        function onModelReset() { root.refreshDuration(); root.refreshFps() }
        function onRowsInserted() { root.refreshDuration() }
        function onRowsRemoved() { root.refreshDuration() }
        function onLoaded() { root.refreshFps() }
        function onCreated() { root.refreshFps() }
    }

    Connections {
        target: timeline
        function onSelectionChanged() { root.refreshSelection() }
        function onPositionChanged() { root.followPlayhead() }
        function onTimeFormatChanged() { root.refreshFps() }
        function onDragging(pos, duration) {
            var p = root.mapToItem(tracksFlick.contentItem, pos.x, pos.y)
            if (root.trackCount <= 0)
                return
            var track = root.trackAt(p.y)
            dropIndicator.frame = Math.max(0, root.frameAt(p.x))
            dropIndicator.track = track
            dropIndicator.length = Math.max(0, duration)
            dropIndicator.visible = true
            root.currentTrack = track
        }
        function onDropped() { dropIndicator.visible = false }
        function onDropAccepted(xml) {
            if (dropIndicator.track < 0)
                return
            if (root.ripple)
                timeline.insert(dropIndicator.track, dropIndicator.frame, xml)
            else
                timeline.overwrite(dropIndicator.track, dropIndicator.frame, xml)
        }
    }

    Keys.onPressed: {
        var step = (event.modifiers & Qt.ShiftModifier) ? Math.max(1, Math.round(fps > 0 ? fps : 25)) : 1
        switch (event.key) {
        case Qt.Key_Plus:
        case Qt.Key_Equal:
            zoomIn(); break
        case Qt.Key_Minus:
        case Qt.Key_Underscore:
            zoomOut(); break
        case Qt.Key_0:
            resetZoom(); break
        case Qt.Key_Left:
            timeline.position = Math.max(0, timeline.position - step); break
        case Qt.Key_Right:
            timeline.position = timeline.position + step; break
        case Qt.Key_Up:
            timeline.selectTrack(-1); break
        case Qt.Key_Down:
            timeline.selectTrack(1); break
        case Qt.Key_Home:
            timeline.position = 0; break
        case Qt.Key_End:
            timeline.position = timelineDuration; break
        default:
            return
        }
        event.accepted = true
    }

    // Tool bar.
    Rectangle {
        id: toolBar
        width: parent.width
        height: root.toolBarHeight
        color: Qt.darker(activePalette.window, 1.08)

        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 6
            spacing: 4
            ToolbarButton {
                objectName: "snapButton"
                text: qsTr("Snap")
                checkable: true
                checked: root.snapping
                tip: qsTr("Snap clips and edges to other clips and the playhead")
                onClicked: root.snapping = !root.snapping
            }
            ToolbarButton {
                objectName: "rippleButton"
                text: qsTr("Ripple")
                checkable: true
                checked: root.ripple
                tip: qsTr("Trims and drops move the clips after them")
                onClicked: root.ripple = !root.ripple
            }
            Item { width: 10; height: 1 }
            ToolbarButton { text: "\u2212"; tip: qsTr("Zoom out (-)"); onClicked: root.zoomOut() }
            ToolbarButton { text: "+"; tip: qsTr("Zoom in (+)"); onClicked: root.zoomIn() }
            ToolbarButton { text: qsTr("Fit"); tip: qsTr("Zoom to fit the timeline"); onClicked: root.zoomToFit() }
            Item { width: 10; height: 1 }
            ToolbarButton { text: qsTr("Split"); tip: qsTr("Split the clip at the playhead"); onClicked: timeline.splitClip(root.currentTrack) }
            ToolbarButton { text: qsTr("Lift"); tip: qsTr("Lift the selected clip, leaving a gap"); onClicked: timeline.liftSelection() }
            ToolbarButton { text: qsTr("Remove"); tip: qsTr("Remove the selected clip, closing the gap"); onClicked: timeline.removeSelection(false) }
        }
    }

    // The corner above the headers: the playhead's time code; a click
    // selects the whole timeline.
    Rectangle {
        id: corner
        y: root.toolBarHeight
        width: root.headerWidth
        height: root.rulerHeight
        color: root.multitrackSelected ? Qt.darker(activePalette.highlight, 1.2) : Qt.darker(activePalette.window, 1.25)
        Text {
            objectName: "positionText"
            anchors.centerIn: parent
            // Read again when the frame rate becomes known.
            text: root.fps >= 0 ? root.timecodeText(Math.max(0, timeline.position)) : ""
            color: root.multitrackSelected ? activePalette.highlightedText : activePalette.windowText
            font.family: "monospace"
            font.pixelSize: 14
        }
        MouseArea {
            anchors.fill: parent
            onClicked: timeline.selectMultitrack()
        }
    }

    Ruler {
        id: ruler
        objectName: "ruler"
        x: root.headerWidth
        y: root.toolBarHeight
        width: root.width - root.headerWidth
        height: root.rulerHeight
        pixelsPerFrame: root.scaleFactor
        offset: tracksFlick.contentX
        fps: root.fps
        onSeek: root.seekTo(contentX)
    }

    // Track headers, scrolled with the tracks.
    Flickable {
        id: headersFlick
        y: root.toolBarHeight + root.rulerHeight
        width: root.headerWidth
        height: root.height - y
        contentHeight: tracksFlick.contentHeight
        contentY: tracksFlick.contentY
        interactive: false
        clip: true

        Column {
            Repeater {
                id: trackHeaders
                model: multitrack
                delegate: TrackHead {
                    width: root.headerWidth
                    height: root.trackHeight
                    trackIndex: index
                    trackName: model.name !== undefined ? model.name : ""
                    muted: !!model.mute
                    hidden: !!model.hidden
                    locked: !!model.locked
                    composite: model.composite === 2
                    isVideo: !!model.video
                    isAudio: !!model.audio
                    isCurrent: index === root.currentTrack
                    isSelected: index === root.selectedTrack && root.selectedClip < 0
                    onClicked: {
                        root.forceActiveFocus()
                        root.currentTrack = index
                        timeline.selectTrackHead(index)
                    }
                }
            }
        }
    }

    Flickable {
        id: tracksFlick
        objectName: "tracksFlick"
        x: root.headerWidth
        y: root.toolBarHeight + root.rulerHeight
        width: root.width - x
        height: root.height - y
        clip: true
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: Math.max(width, root.timelineDuration * root.scaleFactor + width * 0.5)
        contentHeight: Math.max(height, root.trackCount * root.trackHeight + 16)
        onContentXChanged: root.updateShownFrames()
        onWidthChanged: root.updateShownFrames()

        ScrollBar.horizontal: ScrollBar {
            objectName: "horizontalScrollBar"
            policy: tracksFlick.contentWidth > tracksFlick.width ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }
        ScrollBar.vertical: ScrollBar {
            policy: tracksFlick.contentHeight > tracksFlick.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Column {
            id: trackRows
            width: tracksFlick.contentWidth
            Repeater {
                id: tracksRepeater
                model: multitrack
                delegate: Track {
                    width: trackRows.width
                    height: root.trackHeight
                    trackIndex: index
                    trackType: model.trackType !== undefined ? model.trackType : 4
                    locked: !!model.locked
                    hidden: !!model.hidden
                    isCurrent: index === root.currentTrack
                    view: root
                }
            }
        }

        // Where a dragged clip would land.
        Rectangle {
            id: moveGhost
            objectName: "moveGhost"
            visible: false
            height: root.trackHeight
            color: "#40ffffff"
            border.color: activePalette.highlight
            border.width: 2
            radius: 3
        }

        // Where a clip dragged in from elsewhere would land.
        Rectangle {
            id: dropIndicator
            property int frame: 0
            property int track: -1
            property int length: 0
            visible: false
            x: frame * root.scaleFactor
            y: track * root.trackHeight
            width: Math.max(3, length * root.scaleFactor)
            height: root.trackHeight
            color: "#50ffffff"
            border.color: activePalette.highlight
            border.width: 2
        }

        // The snap point a gesture is on.
        Rectangle {
            visible: root.snappedFrame >= 0
            x: root.snappedFrame * root.scaleFactor - 1
            width: 2
            height: tracksFlick.contentHeight
            color: "#ffd040"
        }

        // Files and resource-dock items dropped onto a track are appended
        // to it; clips dragged as MLT XML are left to the dock, which
        // reports them through dragging() and dropAccepted().
        DropArea {
            width: tracksFlick.contentWidth
            height: tracksFlick.contentHeight
            keys: ["text/uri-list", "application/x-qabstractitemmodeldatalist"]
            onEntered: {
                if (drag.formats.indexOf("application/mlt+xml") >= 0)
                    drag.accepted = false
            }
            onDropped: {
                var track = root.trackAt(drop.y)
                if (drop.hasUrls)
                    timeline.appendFromUrls(track, drop.urls)
                else
                    timeline.appendFromAbstractModelItemDataList(
                                track, drop.getDataAsArrayBuffer("application/x-qabstractitemmodeldatalist"))
                drop.accept()
            }
        }
    }

    Menu {
        id: clipMenu
        objectName: "clipMenu"
        property int trackIndex: -1
        property int clipIndex: -1
        property bool isTransition: false
        MenuItem {
            text: qsTr("Remove Transition")
            visible: clipMenu.isTransition
            height: visible ? implicitHeight : 0
            onTriggered: timeline.removeTransition(clipMenu.trackIndex, clipMenu.clipIndex)
        }
        MenuItem {
            text: qsTr("Remove")
            visible: !clipMenu.isTransition
            height: visible ? implicitHeight : 0
            onTriggered: timeline.remove(clipMenu.trackIndex, clipMenu.clipIndex)
        }
        MenuItem {
            text: qsTr("Lift")
            visible: !clipMenu.isTransition
            height: visible ? implicitHeight : 0
            onTriggered: timeline.lift(clipMenu.trackIndex, clipMenu.clipIndex)
        }
        MenuItem {
            text: qsTr("Split At Playhead")
            visible: !clipMenu.isTransition
            height: visible ? implicitHeight : 0
            onTriggered: timeline.splitClip(clipMenu.trackIndex, clipMenu.clipIndex)
        }
        MenuItem {
            text: qsTr("Copy")
            visible: !clipMenu.isTransition
            height: visible ? implicitHeight : 0
            onTriggered: timeline.copyClip(clipMenu.trackIndex, clipMenu.clipIndex)
        }
        MenuItem {
            text: qsTr("Export As Template...")
            visible: !clipMenu.isTransition
            height: visible ? implicitHeight : 0
            onTriggered: timeline.exportAsTemplate(clipMenu.trackIndex, clipMenu.clipIndex)
        }
        // The filters a person adds most, attached to the clip the press
        // selected; the video ones only on video tracks.
        Menu {
            id: quickFilterMenu
            objectName: "quickFilterMenu"
            title: qsTr("Add Filter")
            enabled: !clipMenu.isTransition
            MenuItem { text: qsTr("Size and Position"); onTriggered: timeline.addPositionAndSizeFilter() }
            MenuItem { text: qsTr("Rotate"); onTriggered: timeline.addRotateFilter() }
            MenuItem { text: qsTr("Crop"); onTriggered: timeline.addCropFilter() }
            MenuItem { text: qsTr("Fade In Video"); onTriggered: timeline.addFadeInVideoFilter() }
            MenuItem { text: qsTr("Fade Out Video"); onTriggered: timeline.addFadeOutVideoFilter() }
            MenuItem { text: qsTr("Fade In Audio"); onTriggered: timeline.addFadeInAudioFilter() }
            MenuItem { text: qsTr("Fade Out Audio"); onTriggered: timeline.addFadeOutAudioFilter() }
            MenuItem { text: qsTr("Volume"); onTriggered: timeline.addVolumeFilter() }
            MenuItem { text: qsTr("Text"); onTriggered: timeline.addTextFilter() }
        }
        MenuItem {
            text: qsTr("Properties")
            onTriggered: timeline.onShowProperties(clipMenu.trackIndex, clipMenu.clipIndex)
        }
    }

    // The playhead over the ruler and the tracks.
    Item {
        x: root.headerWidth
        y: root.toolBarHeight
        width: root.width - x
        height: root.height - y
        clip: true

        Item {
            id: playhead
            objectName: "playhead"
            x: Math.max(0, timeline.position) * root.scaleFactor - tracksFlick.contentX
            height: parent.height
            visible: root.trackCount > 0
            TimelinePlayhead {
                x: -8
                y: root.rulerHeight - 12
                width: 16
                height: 12
            }
            Rectangle {
                y: root.rulerHeight
                width: 1
                height: parent.height - root.rulerHeight
                color: "#ff3030"
            }
        }
    }

    // The wheel over the headers, the ruler and the tracks: scroll; with
    // Shift sideways; with Ctrl zoom around the mouse.
    MouseArea {
        y: root.toolBarHeight
        width: root.width
        height: root.height - y
        acceptedButtons: Qt.NoButton
        onWheel: {
            var delta = wheel.angleDelta.y !== 0 ? wheel.angleDelta.y : wheel.angleDelta.x
            if (wheel.modifiers & Qt.ControlModifier) {
                var factor = Math.pow(root.zoomStep, delta / 120)
                root.zoomAround(root.scaleFactor * factor, Math.max(0, wheel.x - root.headerWidth))
            } else if ((wheel.modifiers & Qt.ShiftModifier) || wheel.angleDelta.x !== 0
                       || tracksFlick.contentHeight <= tracksFlick.height) {
                root.scrollBy(-delta, 0)
            } else {
                root.scrollBy(0, -delta / 2)
            }
            wheel.accepted = true
        }
    }
}
