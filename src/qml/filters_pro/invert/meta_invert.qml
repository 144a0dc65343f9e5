import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "invertColors"
    name: qsTr("Invert Colors")
    mlt_service: "invert"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "9 Effect"
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
    }
}
