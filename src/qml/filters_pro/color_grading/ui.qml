import QtQuick 2.12
import Orvanta.Filters 1.0

// Lift, gamma and gain per colour: the shadows, the middle tones and the
// highlights.
FilterPanel {
    sections: [
        { title: qsTr("Shadows (lift)"), properties: ["lift_r", "lift_g", "lift_b"] },
        { title: qsTr("Middle tones (gamma)"), properties: ["gamma_r", "gamma_g", "gamma_b"] },
        { title: qsTr("Highlights (gain)"), properties: ["gain_r", "gain_g", "gain_b"] }
    ]
    labels: ({
        "lift_r": qsTr("Red"), "lift_g": qsTr("Green"), "lift_b": qsTr("Blue"),
        "gamma_r": qsTr("Red"), "gamma_g": qsTr("Green"), "gamma_b": qsTr("Blue"),
        "gain_r": qsTr("Red"), "gain_g": qsTr("Green"), "gain_b": qsTr("Blue")
    })
}
