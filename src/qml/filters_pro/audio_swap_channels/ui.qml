import QtQuick 2.12
import Orvanta.Filters 1.0

// Swaps two channels, counted from 0.
FilterPanel {
    readonly property var channelChoices: {
        var names = [qsTr("Left"), qsTr("Right"), qsTr("Centre"), qsTr("LFE"), qsTr("Rear left"), qsTr("Rear right")]
        var list = []
        for (var i = 0; i < 16; ++i)
            list.push({ text: i < names.length ? qsTr("%1 (%2)").arg(i + 1).arg(names[i]) : String(i + 1), value: i })
        return list
    }
    choices: ({ "from": channelChoices, "to": channelChoices })
}
