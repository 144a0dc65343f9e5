import QtQuick 2.12
import Orvanta.Controls 1.0

// One entry of a track: a clip with its name, thumbnails of its first and
// last frame, its waveform and fades; a transition as a cross-fade shape;
// a blank as nothing. Dragging the body moves the clip, dragging an edge
// trims it; the view (the timeline's root item) runs the gestures.
Item {
    id: clipItem
    objectName: "clip"
    property var view: null
    property int trackIndex: -1
    property int trackType: 4
    property bool trackLocked: false
    property int clipIndex: -1
    property string clipName: ""
    property string resource: ""
    property string service: ""
    property string hash: ""
    property int start: 0
    property int duration: 0
    property int inPoint: 0
    property int outPoint: 0
    property bool isBlank: false
    property bool isTransition: false
    property bool isAudio: false
    property var levels
    property int fadeIn: 0
    property int fadeOut: 0
    property bool hasFilter: false
    property bool selected: false

    readonly property real pixelsPerFrame: view ? view.scaleFactor : 1
    readonly property color baseColor: view ? view.trackColor(trackType) : "#3a6aa8"
    readonly property bool showThumbnails: trackType === 4 && !isTransition && settings.timelineShowThumbnails
    readonly property bool hasLevels: levels !== undefined && levels !== null && levels.length > 0
    readonly property int thumbHeight: Math.max(8, height - 6)
    readonly property int thumbWidth: Math.round(thumbHeight * 16 / 9)
    readonly property real edgeWidth: Math.min(8, width / 4)
    readonly property bool trimmable: !isBlank && !isTransition && !trackLocked && width >= 12

    x: start * pixelsPerFrame
    width: Math.max(1, duration * pixelsPerFrame)
    height: parent ? parent.height : 0
    // Blanks are the gaps between clips. The track makes items only near
    // what the view shows.
    visible: !isBlank

    function thumbnailSource(frame) {
        return "image://thumbnail/" + hash + "/" + service + "/" + resource + "#" + frame
    }

    function contentPoint(area, mouse) {
        return area.mapToItem(view.tracksContent, mouse.x, mouse.y)
    }

    // What the clip shows and the mouse areas of its gestures; a blank has
    // neither.
    Loader {
        id: content
        anchors.fill: parent
        active: !clipItem.isBlank
        sourceComponent: Component {
            Item {
                Rectangle {
                    id: body
                    objectName: "clipBody"
                    anchors.fill: parent
                    anchors.topMargin: 1
                    anchors.bottomMargin: 2
                    // Square and not antialiased, the body is two opaque
                    // triangles and its border eight: rounded corners make it
                    // dozens, which a software renderer sets up one by one, and
                    // antialiasing blends it over the track. Together they cost
                    // more than the rest of the view. It does not clip either:
                    // every part keeps within it, and a clipping item is drawn
                    // apart from the others, each clip by itself.
                    antialiasing: false
                    color: clipItem.isTransition ? Qt.darker(clipItem.baseColor, 1.3)
                                             : (clipItem.selected ? Qt.lighter(clipItem.baseColor, 1.35) : clipItem.baseColor)
                    border.color: clipItem.selected ? "#ffd040" : Qt.darker(clipItem.baseColor, 1.6)
                    border.width: clipItem.selected ? 2 : 1

                    Image {
                        id: inThumbnail
                        visible: clipItem.showThumbnails && clipItem.width > clipItem.thumbWidth + 4
                        x: 2
                        y: 2
                        width: clipItem.thumbWidth
                        height: clipItem.thumbHeight
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        sourceSize.width: clipItem.thumbWidth
                        sourceSize.height: clipItem.thumbHeight
                        source: visible ? clipItem.thumbnailSource(clipItem.inPoint) : ""
                    }
                    Image {
                        id: outThumbnail
                        visible: clipItem.showThumbnails && clipItem.width > 2 * clipItem.thumbWidth + 24
                        x: parent.width - width - 2
                        y: 2
                        width: clipItem.thumbWidth
                        height: clipItem.thumbHeight
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        sourceSize.width: clipItem.thumbWidth
                        sourceSize.height: clipItem.thumbHeight
                        source: visible ? clipItem.thumbnailSource(clipItem.outPoint) : ""
                    }

                    // The waveform of the part of the clip near the view only, so that
                    // a long clip at a high zoom does not paint a huge picture. Made
                    // only for clips with levels: a painted item costs a picture of
                    // its own even when it draws nothing.
                    Loader {
                        active: settings.timelineShowWaveforms && clipItem.hasLevels && !clipItem.isTransition
                        anchors.fill: parent
                        sourceComponent: Component {
                            Item {
                                TimelineWaveform {
                                    id: waveform
                                    objectName: "waveform"
                                    readonly property real shownLeft: clipItem.view ? Math.max(0, clipItem.view.cullLeft - clipItem.x) : 0
                                    readonly property real shownRight: clipItem.view ? Math.min(clipItem.width, clipItem.view.cullRight - clipItem.x) : clipItem.width
                                    x: shownLeft
                                    width: Math.max(0, shownRight - shownLeft)
                                    height: clipItem.isAudio ? parent.height - 16 : Math.round(parent.height * 0.4)
                                    anchors.bottom: parent.bottom
                                    levels: clipItem.levels
                                    // Points are project frames times the two channels of the list.
                                    inPoint: Math.round((clipItem.inPoint + shownLeft / clipItem.pixelsPerFrame) * 2)
                                    outPoint: Math.round((clipItem.inPoint + shownRight / clipItem.pixelsPerFrame) * 2)
                                    fillColor: Qt.lighter(clipItem.baseColor, 1.6)
                                }
                            }
                        }
                    }

                    // A transition: the outgoing clip fades into the incoming one.
                    Loader {
                        active: clipItem.isTransition
                        anchors.fill: parent
                        sourceComponent: Component {
                            Item {
                                TimelineTransition {
                                    anchors.fill: parent
                                    colorA: Qt.lighter(clipItem.baseColor, 1.3)
                                    colorB: Qt.darker(clipItem.baseColor, 1.5)
                                }
                                TimelineTransition {
                                    anchors.fill: parent
                                    rotation: 180
                                    colorA: Qt.lighter("#3a8a5c", 1.3)
                                    colorB: Qt.darker("#3a8a5c", 1.5)
                                }
                            }
                        }
                    }

                    // Fades.
                    Loader {
                        active: clipItem.fadeIn > 0 && !clipItem.isTransition
                        width: Math.min(parent.width, clipItem.fadeIn * clipItem.pixelsPerFrame)
                        height: parent.height
                        sourceComponent: Component {
                            TimelineTriangle { opacity: 0.5 }
                        }
                    }
                    Loader {
                        active: clipItem.fadeOut > 0 && !clipItem.isTransition
                        x: parent.width - width
                        width: Math.min(parent.width, clipItem.fadeOut * clipItem.pixelsPerFrame)
                        height: parent.height
                        sourceComponent: Component {
                            TimelineTriangle {
                                opacity: 0.5
                                transform: Scale { origin.x: width / 2; xScale: -1 }
                            }
                        }
                    }

                    // The name, on a dark band so it reads over any thumbnail.
                    // Nothing clips it: a band left too narrow between the
                    // thumbnails is not shown.
                    Rectangle {
                        visible: !clipItem.isTransition && clipItem.width > 18 && width >= 12
                        x: (inThumbnail.visible ? inThumbnail.width + 4 : 2)
                        y: 2
                        width: Math.min(nameText.implicitWidth + 8,
                                        parent.width - x - (outThumbnail.visible ? outThumbnail.width + 4 : 2))
                        height: nameText.implicitHeight + 2
                        antialiasing: false
                        color: "#a0101418"
                        Text {
                            id: nameText
                            objectName: "clipName"
                            x: 4
                            y: 1
                            width: parent.width - 6
                            text: clipItem.clipName
                            elide: Text.ElideRight
                            // Glyphs copied from a cache: distance field text is
                            // worked out pixel by pixel, which costs a software
                            // renderer much more.
                            renderType: Text.NativeRendering
                            color: "white"
                            font.pixelSize: 12
                        }
                    }

                    // Filters are attached.
                    Rectangle {
                        visible: clipItem.hasFilter && clipItem.width > 30
                        anchors.right: parent.right
                        anchors.rightMargin: outThumbnail.visible ? outThumbnail.width + 6 : 4
                        y: 3
                        width: 16
                        height: 12
                        radius: 2
                        color: "#ffd040"
                        Text {
                            anchors.centerIn: parent
                            text: "fx"
                            font.pixelSize: 9
                            font.bold: true
                            color: "black"
                        }
                    }
                }

                MouseArea {
                    id: bodyArea
                    anchors.fill: parent
                    enabled: !clipItem.isBlank
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    preventStealing: true
                    cursorShape: clipItem.trackLocked ? Qt.ForbiddenCursor
                                 : (clipItem.isTransition ? Qt.ArrowCursor : (pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor))
                    onPressed: {
                        clipItem.view.pressClip(clipItem)
                        if (mouse.button === Qt.LeftButton)
                            clipItem.view.beginGesture(clipItem, "move", clipItem.contentPoint(bodyArea, mouse))
                    }
                    onPositionChanged: clipItem.view.updateGesture(clipItem.contentPoint(bodyArea, mouse))
                    onReleased: {
                        if (mouse.button === Qt.LeftButton)
                            clipItem.view.endGesture()
                        else
                            clipItem.view.showClipMenu(clipItem)
                    }
                    onCanceled: clipItem.view.endGesture()
                    onDoubleClicked: {
                        if (mouse.button === Qt.LeftButton)
                            clipItem.view.editClip(clipItem)
                    }
                }

                // The edges: the left one trims the in point, the right one the out
                // point.
                MouseArea {
                    id: inEdge
                    visible: clipItem.trimmable
                    width: clipItem.edgeWidth
                    height: parent.height
                    preventStealing: true
                    hoverEnabled: true
                    cursorShape: Qt.SizeHorCursor
                    onPressed: {
                        clipItem.view.pressClip(clipItem)
                        clipItem.view.beginGesture(clipItem, "trimIn", clipItem.contentPoint(inEdge, mouse))
                    }
                    onPositionChanged: clipItem.view.updateGesture(clipItem.contentPoint(inEdge, mouse))
                    onReleased: clipItem.view.endGesture()
                    onCanceled: clipItem.view.endGesture()
                    Rectangle {
                        anchors.fill: parent
                        visible: inEdge.containsMouse || inEdge.pressed
                        color: "#80ffd040"
                        radius: 2
                    }
                }
                MouseArea {
                    id: outEdge
                    visible: clipItem.trimmable
                    x: parent.width - width
                    width: clipItem.edgeWidth
                    height: parent.height
                    preventStealing: true
                    hoverEnabled: true
                    cursorShape: Qt.SizeHorCursor
                    onPressed: {
                        clipItem.view.pressClip(clipItem)
                        clipItem.view.beginGesture(clipItem, "trimOut", clipItem.contentPoint(outEdge, mouse))
                    }
                    onPositionChanged: clipItem.view.updateGesture(clipItem.contentPoint(outEdge, mouse))
                    onReleased: clipItem.view.endGesture()
                    onCanceled: clipItem.view.endGesture()
                    Rectangle {
                        anchors.fill: parent
                        visible: outEdge.containsMouse || outEdge.pressed
                        color: "#80ffd040"
                        radius: 2
                    }
                }
            }
        }
    }
}
