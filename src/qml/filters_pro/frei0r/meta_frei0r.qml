// The one document behind every frei0r plug-in without a document of its
// own: the catalogue makes a copy for each installed plug-in and fills in
// its name, service and parameters from MLT's metadata. The category is only
// the fallback for a plug-in that the category file does not name.
import com.orvanta.qml 1.0

Metadata {
    type: Metadata.Filter
    qml: "ui.qml"
    filterType: "C Other"
}
