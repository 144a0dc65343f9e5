import QtQuick 2.12
import Orvanta.Filters 1.0

// The keyframe buttons beside an animatable setting: jump to the previous
// keyframe, set or remove the keyframe at the playhead (the diamond is
// filled while the playhead is on one), jump to the next keyframe. The
// owner says what the state is and does the setting and removing, since
// only it knows the value.
Row {
    id: controls

    // Whether the setting has keyframes at all, and one at the playhead.
    property bool animated: false
    property bool atKeyframe: false
    // Clip positions of the neighbouring keyframes; -1 for none.
    property int previousKeyframe: -1
    property int nextKeyframe: -1
    signal toggleRequested()
    signal seekRequested(int position)

    spacing: 0

    IconButton {
        objectName: "previousKeyframeButton"
        icon: "prev"
        flat: true
        width: 18
        enabled: controls.enabled && controls.previousKeyframe >= 0
        tip: qsTr("Previous keyframe")
        onClicked: controls.seekRequested(controls.previousKeyframe)
    }
    IconButton {
        objectName: "keyframeButton"
        icon: "keyframe"
        flat: !controls.animated
        filled: controls.atKeyframe
        symbolColor: controls.atKeyframe ? Theme.keyframe
                                         : (controls.animated ? Theme.text : Theme.mutedText)
        tip: controls.atKeyframe ? qsTr("Remove the keyframe at the playhead")
                                 : (controls.animated ? qsTr("Add a keyframe at the playhead")
                                                      : qsTr("Animate: add the first keyframe at the playhead"))
        onClicked: controls.toggleRequested()
    }
    IconButton {
        objectName: "nextKeyframeButton"
        icon: "next"
        flat: true
        width: 18
        enabled: controls.enabled && controls.nextKeyframe >= 0
        tip: qsTr("Next keyframe")
        onClicked: controls.seekRequested(controls.nextKeyframe)
    }
}
