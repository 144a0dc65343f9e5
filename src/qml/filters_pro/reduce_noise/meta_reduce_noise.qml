import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    objectName: "reduceNoise"
    name: qsTr("Reduce Noise")
    mlt_service: "avfilter.hqdn3d"
    qml: "ui.qml"
    allowMultiple: false
    filterType: "4 Denoise and Blur"
    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter {
                name: qsTr("Spatial Luma")
                property: "av.luma_spatial"
                paraType: "double"
                defaultValue: "4"
                minimum: 0
                maximum: 100
                supportAnimationFlag: "0"
                objectName: "lumaSpatialSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Smoothing of brightness noise within a frame.")
            },
            Parameter {
                name: qsTr("Spatial Chroma")
                property: "av.chroma_spatial"
                paraType: "double"
                defaultValue: "3"
                minimum: 0
                maximum: 100
                supportAnimationFlag: "0"
                objectName: "chromaSpatialSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Smoothing of colour noise within a frame.")
            },
            Parameter {
                name: qsTr("Temporal Luma")
                property: "av.luma_tmp"
                paraType: "double"
                defaultValue: "6"
                minimum: 0
                maximum: 100
                supportAnimationFlag: "0"
                objectName: "lumaTemporalSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Smoothing of brightness noise across frames.")
            },
            Parameter {
                name: qsTr("Temporal Chroma")
                property: "av.chroma_tmp"
                paraType: "double"
                defaultValue: "4.5"
                minimum: 0
                maximum: 100
                supportAnimationFlag: "0"
                objectName: "chromaTemporalSlider"
                controlType: "SliderSpinner"
                explanation: qsTr("Smoothing of colour noise across frames.")
            }
        ]
    }
}
