import QtQuick 2.12
import Orvanta.Controls 1.0

// One track's row: its entries (clips, blanks, transitions) laid out by
// their start and length. Pressing the empty part of the row makes the
// track current and clears the clip selection.
Rectangle {
    id: track
    property int trackIndex: -1
    property int trackType: 4
    property bool locked: false
    property bool hidden: false
    property bool isCurrent: false
    // The timeline view (its root item): gestures and zoom live there.
    property var view: null
    readonly property bool showsThumbnails: trackType === 4 && settings.timelineShowThumbnails

    color: isCurrent ? Qt.tint(Qt.darker(palette.window, 1.04), "#203a6aa8")
                     : (trackIndex % 2 ? Qt.darker(palette.window, 1.06) : Qt.darker(palette.window, 1.1))

    SystemPalette { id: palette; colorGroup: SystemPalette.Active }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Qt.darker(palette.window, 1.5)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: {
            track.view.forceActiveFocus()
            track.view.currentTrack = track.trackIndex
            timeline.setSelection([], track.trackIndex)
        }
    }

    // Items for the entries near the view only: a long track costs what
    // its visible part costs.
    Repeater {
        id: clips
        model: TrackEntryWindow {
            model: multitrack
            track: track.trackIndex
            view: track.view ? track.view.shownFrames : Qt.point(0, 0)
        }
        delegate: Clip {
            view: track.view
            trackIndex: track.trackIndex
            trackType: track.trackType
            trackLocked: track.locked
            // The window hands an item from entry to entry as the view
            // moves.
            clipIndex: model.entry
            // Each role is read once, and those of thumbnails and waveforms
            // only where they are shown: every read looks the entry up in
            // MLT, and an item handed to another entry reads them all
            // again. Roles read undefined while the model takes the entry
            // away.
            clipName: model.name || ""
            resource: track.showsThumbnails ? model.resource || "" : ""
            service: track.showsThumbnails ? model.mlt_service || "" : ""
            hash: track.showsThumbnails ? model.hash || "" : ""
            start: model.start || 0
            duration: model.duration || 0
            inPoint: model["in"] || 0
            outPoint: model.out || 0
            isBlank: !!model.blank
            isTransition: !!model.isTransition
            // The entries of an audio track are audio.
            isAudio: track.trackType === 3
            levels: settings.timelineShowWaveforms ? model.audioLevels : undefined
            fadeIn: model.fadeIn || 0
            fadeOut: model.fadeOut || 0
            hasFilter: !!model.hasFilter
            selected: track.view.selectedTrack === track.trackIndex && track.view.selectedClip === clipIndex
        }
    }

    // A hidden video track is dimmed (audio tracks carry no picture, so
    // the model always reports them hidden), a locked one hatched over.
    Rectangle {
        anchors.fill: parent
        visible: track.hidden && track.trackType === 4
        color: "#60000000"
    }
    Item {
        anchors.fill: parent
        visible: track.locked
        clip: true
        Repeater {
            model: track.locked ? Math.ceil((track.view.cullRight - track.view.cullLeft) / 24) + 2 : 0
            Rectangle {
                x: Math.max(0, track.view.cullLeft) + index * 24
                width: 2
                height: track.height * 1.5
                y: -track.height * 0.25
                rotation: 30
                color: "#30ffffff"
            }
        }
    }
}
