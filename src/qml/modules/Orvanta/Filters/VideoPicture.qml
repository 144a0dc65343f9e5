import QtQuick 2.12

// Where the video display draws the picture, in the overlay's coordinates,
// and the mapping between them and pixels of the video mode ("profile").
// The display letterboxes the picture into video.rect and, when zoomed,
// scales it about the widget's centre and pans it by video.offset.
QtObject {
    id: picture

    // The overlay's size (the display widget's).
    property real viewWidth: 0
    property real viewHeight: 0

    readonly property bool ready: typeof video !== "undefined" && video !== null
                                  && typeof profile !== "undefined" && profile !== null
                                  && profile.width > 0 && profile.height > 0
    readonly property rect area: {
        if (!ready)
            return Qt.rect(0, 0, viewWidth, viewHeight)
        var r = video.rect
        var z = video.zoom
        if (!(z > 0))
            return Qt.rect(r.x, r.y, r.width, r.height)
        var w = r.width * z, h = r.height * z
        return Qt.rect(viewWidth / 2 - video.offset.x - w / 2, viewHeight / 2 - video.offset.y - h / 2, w, h)
    }
    readonly property real frameWidth: ready ? profile.width : 1920
    readonly property real frameHeight: ready ? profile.height : 1080
    readonly property real scaleX: area.width / frameWidth
    readonly property real scaleY: area.height / frameHeight

    function toView(r) {
        return Qt.rect(area.x + r.x * scaleX, area.y + r.y * scaleY, r.width * scaleX, r.height * scaleY)
    }
    function toFrameX(x) { return (x - area.x) / scaleX }
    function toFrameY(y) { return (y - area.y) / scaleY }
}
