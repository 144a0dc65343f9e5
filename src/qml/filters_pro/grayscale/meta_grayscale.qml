import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "grayscale"
    name: qsTr("Grayscale")
    mlt_service: "grayscale"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "B Black & White"
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
    }
}
