import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQml 2.14
import QtQuick.Layouts 1.12
import Orvanta.Filters 1.0

// The filters dock: the filters attached to the selected clip (the video
// ones on the video page, the audio ones on the audio page), the buttons
// that add, remove and reorder them, the catalogue to add from, and the
// panel of the current filter.
//
// The dock calls setCurrentFilter and clearCurrentFilter with the row the
// filter controller made current, after setting "filter" and "metadata",
// and setCurrentRow when a reorder moved the filter shown;
// a click on a row asks for that row through currentFilterRequested. The
// list itself changes only through the attached-filters model, so undo
// and redo show here as they happen.
Rectangle {
    id: root
    objectName: "filterView"
    color: Theme.window

    signal currentFilterRequested(int attachedIndex)

    // The attached row the panel shows; -1 for none.
    property int currentRow: -1
    // The page's kind and dock as they were when the document loaded. The
    // dock gives the document a context of its own; a document made in the
    // engine's root context, which every view on the one engine shares,
    // would see whichever page set them last, so they are read once, and
    // the panels get the dock through FilterSession.
    property bool videoPage: true
    property QtObject dock: null
    Component.onCompleted: {
        videoPage = typeof isVideo === "undefined" ? true : isVideo
        dock = typeof filterDock === "undefined" ? null : filterDock
    }
    // Side by side when there is room, one above the other otherwise.
    readonly property bool wide: width >= 760
    // Counts the attached list's changes, so that bindings that ask the
    // model (which has no notifying properties for them) look again.
    property int revision: 0
    readonly property alias panel: panelLoader.item
    readonly property bool catalogueOpen: catalogue.visible

    // The fade lengths the timeline reports for the selected clip; the
    // fade panels show and change them.
    QtObject {
        id: fadeIn
        objectName: "fadeIn"
        property int duration: 0
    }
    QtObject {
        id: fadeOut
        objectName: "fadeOut"
        property int duration: 0
    }
    readonly property QtObject fadeInObject: fadeIn
    readonly property QtObject fadeOutObject: fadeOut

    function hasFilter() { return typeof filter !== "undefined" && filter !== null }
    function hasMetadata() { return typeof metadata !== "undefined" && metadata !== null }

    function rowCount() {
        return attachedfiltersmodel ? attachedfiltersmodel.rowCount() : 0
    }
    // Whether the attached row is one this page lists.
    function isMine(row) {
        return row >= 0 && row < rowCount() && attachedfiltersmodel.isVisible(row) === videoPage
    }
    function myRows() {
        var rows = []
        for (var i = 0; i < rowCount(); ++i)
            if (isMine(i))
                rows.push(i)
        return rows
    }

    function setCurrentFilter(index) {
        currentRow = Number(index)
        loadPanel()
        Qt.callLater(showCurrentRow)
    }

    // The filter shown moved to another row; its panel stays.
    function setCurrentRow(index) {
        currentRow = Number(index)
        Qt.callLater(showCurrentRow)
    }

    // The current row is in the list's view, also when the list shows
    // fewer rows than it holds (a filter just added goes last).
    function showCurrentRow() {
        if (isMine(currentRow))
            attachedList.positionViewAtIndex(currentRow, ListView.Contain)
    }

    function clearCurrentFilter(index) {
        // At once: the filter object the panel talks to goes right after.
        unloadPanel()
        currentRow = Number(index)
    }

    function reChooseFilter() {
        var rows = myRows()
        if (rows.length === 0)
            return
        currentFilterRequested(isMine(currentRow) ? currentRow : rows[0])
    }

    function unloadPanel() {
        panelLoader.sourceComponent = undefined
        panelLoader.source = ""
    }

    function loadPanel() {
        unloadPanel()
        if (!hasFilter() || !hasMetadata() || !isMine(currentRow))
            return
        panelFlick.contentY = 0
        FilterSession.dock = dock
        FilterSession.fadeIn = fadeIn
        FilterSession.fadeOut = fadeOut
        var url = String(metadata.qmlFilePath)
        if (url !== "")
            panelLoader.source = url
        else
            panelLoader.sourceComponent = genericPanel
    }

    function requestRow(row) {
        if (row >= 0)
            currentFilterRequested(row)
    }

    function removeCurrent() {
        if (isMine(currentRow)) {
            var row = currentRow
            unloadPanel()
            attachedfiltersmodel.remove(row)
        }
    }

    function moveCurrent(step) {
        var to = currentRow + step
        if (!isMine(currentRow) || !isMine(to))
            return
        if (attachedfiltersmodel.move(currentRow, to))
            requestRow(to)
    }

    function openCatalogue() {
        metadatamodel.metadataFilterType = videoPage ? 2 : 3
        catalogue.revision += 1
        searchField.text = ""
        catalogue.visible = true
        searchField.forceActiveFocus()
    }

    function closeCatalogue() {
        catalogue.visible = false
    }

    function addFromCatalogue(row) {
        var meta = metadatamodel.get(row)
        closeCatalogue()
        if (meta)
            attachedfiltersmodel.add(meta)
    }

    Component {
        id: genericPanel
        FilterPanel {}
    }

    Connections {
        target: attachedfiltersmodel
        function onModelReset() { root.revision += 1 }
        function onRowsInserted() { root.revision += 1 }
        function onRowsRemoved() { root.revision += 1 }
        function onRowsMoved() { root.revision += 1 }
        function onDataChanged() { root.revision += 1 }
        function onTrackTitleChanged() { root.revision += 1 }
        function onIsProducerSelectedChanged() { root.revision += 1 }
        function onDuplicateAddFailed(row) { root.requestRow(row) }
    }

    readonly property bool producerSelected: revision >= 0 && attachedfiltersmodel
                                             && attachedfiltersmodel.isProducerSelected
    readonly property int myRowCount: revision >= 0 ? myRows().length : 0
    readonly property bool showingPanel: panelLoader.status === Loader.Ready && panelLoader.item !== null

    Keys.onEscapePressed: closeCatalogue()

    // The header: what is selected, and the list's buttons.
    Rectangle {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        height: 34
        color: Theme.header

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.border
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.margin
            anchors.rightMargin: Theme.spacing
            spacing: Theme.spacing

            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 0
                Text {
                    objectName: "producerTitle"
                    width: parent.width
                    text: root.producerSelected && attachedfiltersmodel.producerTitle !== ""
                          ? attachedfiltersmodel.producerTitle : qsTr("No clip selected")
                    color: root.producerSelected ? Theme.text : Theme.mutedText
                    font.pixelSize: Theme.fontTitle
                    font.bold: root.producerSelected
                    elide: Text.ElideMiddle
                }
                Text {
                    width: parent.width
                    text: root.videoPage ? qsTr("Video filters") : qsTr("Audio filters")
                    color: Theme.mutedText
                    font.pixelSize: Theme.fontSmall
                    elide: Text.ElideRight
                }
            }

            IconButton {
                objectName: "addButton"
                icon: "plus"
                enabled: root.producerSelected
                tip: root.videoPage ? qsTr("Add a video filter") : qsTr("Add an audio filter")
                onClicked: catalogue.visible ? root.closeCatalogue() : root.openCatalogue()
            }
            IconButton {
                objectName: "removeButton"
                icon: "minus"
                enabled: root.revision >= 0 && root.isMine(root.currentRow)
                tip: qsTr("Remove the selected filter")
                onClicked: root.removeCurrent()
            }
            IconButton {
                objectName: "moveUpButton"
                icon: "up"
                enabled: root.revision >= 0 && root.isMine(root.currentRow) && root.isMine(root.currentRow - 1)
                tip: qsTr("Move the selected filter up (it is applied earlier)")
                onClicked: root.moveCurrent(-1)
            }
            IconButton {
                objectName: "moveDownButton"
                icon: "down"
                enabled: root.revision >= 0 && root.isMine(root.currentRow) && root.isMine(root.currentRow + 1)
                tip: qsTr("Move the selected filter down (it is applied later)")
                onClicked: root.moveCurrent(1)
            }
        }
    }

    // The attached filters.
    Rectangle {
        id: listPane
        anchors.left: parent.left
        anchors.top: header.bottom
        width: root.wide ? Math.min(260, Math.round(root.width * 0.3)) : root.width
        height: root.wide ? root.height - header.height
                          : Math.min(Math.max(root.myRowCount, 1), 3) * 28 + 6
        color: Theme.panel

        ListView {
            id: attachedList
            objectName: "attachedList"
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: 3
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: attachedfiltersmodel
            // Narrow, the list shows three rows: a bar that shows only
            // while the list moves left a fourth filter out of sight with
            // nothing to say it was there.
            ScrollBar.vertical: ScrollBar {
                objectName: "attachedScrollBar"
                policy: attachedList.contentHeight > attachedList.height + 1 ? ScrollBar.AlwaysOn
                                                                              : ScrollBar.AsNeeded
            }

            delegate: Item {
                id: rowItem
                readonly property bool mine: root.revision >= 0 && root.isMine(index)
                readonly property bool current: index === root.currentRow
                objectName: "attachedRow_" + index
                visible: mine
                width: attachedList.width
                height: mine ? 28 : 0

                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 3
                    anchors.rightMargin: 3
                    radius: Theme.radius
                    color: rowItem.current ? Theme.highlight
                                           : (rowArea.containsMouse ? Theme.hover : "transparent")
                }

                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.requestRow(index)
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: Theme.spacing

                    FilterCheckBox {
                        objectName: "enableCheck"
                        checked: model.checkState === Qt.Checked
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: checked ? qsTr("Turn this filter off") : qsTr("Turn this filter on")
                        onToggled: model.checkState = checked ? Qt.Checked : Qt.Unchecked
                    }
                    Image {
                        Layout.preferredWidth: 34
                        Layout.preferredHeight: 19
                        source: model.thumbnail ? model.thumbnail : ""
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        visible: status === Image.Ready
                        opacity: model.checkState === Qt.Checked ? 1 : 0.4
                    }
                    Text {
                        Layout.fillWidth: true
                        text: model.display !== undefined ? model.display : ""
                        color: rowItem.current ? Theme.highlightedText
                                               : (model.checkState === Qt.Checked ? Theme.text : Theme.mutedText)
                        font.pixelSize: Theme.fontNormal
                        font.strikeout: model.checkState !== Qt.Checked
                        elide: Text.ElideRight
                    }
                }
            }
        }

        Text {
            objectName: "listHint"
            anchors.fill: parent
            anchors.margins: Theme.margin
            visible: root.myRowCount === 0
            text: !root.producerSelected ? qsTr("Select a clip on the timeline to see its filters.")
                  : (root.videoPage ? qsTr("No video filters yet. Click + to add one.")
                                    : qsTr("No audio filters yet. Click + to add one."))
            color: Theme.mutedText
            font.pixelSize: Theme.fontNormal
            wrapMode: Text.WordWrap
            verticalAlignment: root.wide ? Text.AlignTop : Text.AlignVCenter
            horizontalAlignment: root.wide ? Text.AlignLeft : Text.AlignHCenter
        }
    }

    Rectangle {
        id: divider
        color: Theme.border
        x: root.wide ? listPane.width : 0
        y: root.wide ? header.height : listPane.y + listPane.height
        width: root.wide ? 1 : root.width
        height: root.wide ? root.height - header.height : 1
    }

    // The current filter's panel.
    Item {
        id: panelPane
        x: root.wide ? listPane.width + 1 : 0
        y: root.wide ? header.height : divider.y + 1
        width: root.width - x
        height: root.height - y

        Flickable {
            id: panelFlick
            objectName: "panelFlick"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: panelLoader.item ? panelLoader.item.implicitHeight : 0
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                id: panelScroll
            }
            // Decided only while a panel is shown on a page of some height,
            // kept as it is otherwise: between one panel and the next the
            // page is empty for a moment, and the bar would go off and on
            // again, blinking.
            Binding {
                target: panelScroll
                property: "policy"
                value: !root.showingPanel || panelFlick.height <= 0
                       ? panelScroll.policy
                       : panelFlick.contentHeight > panelFlick.height ? ScrollBar.AlwaysOn
                                                                      : ScrollBar.AsNeeded
                restoreMode: Binding.RestoreNone
            }

            Loader {
                id: panelLoader
                objectName: "panelLoader"
                // The scroll bar's room is always kept: a panel whose width changed
                // with it would lay itself out again, and again.
                width: panelFlick.width - panelScroll.width
            }
        }

        Text {
            objectName: "panelHint"
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.spacingLarge
            visible: !root.showingPanel && root.myRowCount > 0
            text: qsTr("Choose a filter in the list to change its settings.")
            color: Theme.mutedText
            font.pixelSize: Theme.fontNormal
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

    // The catalogue: every filter of this page's kind, to add one.
    Rectangle {
        id: catalogue
        objectName: "catalogue"
        visible: false
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        color: Theme.window
        z: 10

        property int revision: 0
        property bool favouritesOnly: false
        readonly property string search: searchField.text.trim().toLowerCase()
        property int shownCount: 0

        MouseArea {
            // Keeps clicks from the list and panel underneath.
            anchors.fill: parent
            onWheel: wheel.accepted = true
        }

        RowLayout {
            id: catalogueBar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.spacing
            anchors.leftMargin: Theme.margin
            spacing: Theme.spacing

            FilterTextField {
                id: searchField
                objectName: "searchField"
                Layout.fillWidth: true
                placeholderText: qsTr("Search filters")
                leftPadding: 26
                Keys.onEscapePressed: root.closeCatalogue()
                onAccepted: {
                    // Enter adds the only (or the first) match.
                    for (var i = 0; i < tiles.count; ++i) {
                        var tile = tiles.itemAt(i)
                        if (tile && tile.visible) {
                            root.addFromCatalogue(i)
                            break
                        }
                    }
                }
                IconButton {
                    anchors.left: parent.left
                    anchors.leftMargin: 3
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    icon: "search"
                    flat: true
                    enabled: false
                    opacity: 0.8
                }
            }
            IconButton {
                objectName: "favouritesButton"
                icon: "star"
                filled: catalogue.favouritesOnly
                tip: catalogue.favouritesOnly ? qsTr("Show all filters") : qsTr("Show only favourites")
                onClicked: catalogue.favouritesOnly = !catalogue.favouritesOnly
            }
            IconButton {
                objectName: "closeCatalogueButton"
                icon: "close"
                tip: qsTr("Close")
                onClicked: root.closeCatalogue()
            }
        }

        Flickable {
            id: catalogueFlick
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: catalogueBar.bottom
            anchors.bottom: parent.bottom
            anchors.topMargin: Theme.spacing
            clip: true
            contentWidth: width
            contentHeight: tileFlow.implicitHeight + Theme.margin
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Flow {
                id: tileFlow
                x: Theme.margin
                width: catalogueFlick.width - 2 * Theme.margin
                spacing: Theme.spacing
                // Tiles share the row's width evenly.
                readonly property int columns: Math.max(2, Math.floor((width + spacing) / (118 + spacing)))
                readonly property real tileWidth: Math.floor((width - (columns - 1) * spacing) / columns)

                Repeater {
                    id: tiles
                    model: catalogue.visible ? metadatamodel : null
                    delegate: Rectangle {
                        id: tile
                        objectName: "catalogueTile_" + index
                        readonly property bool listed: catalogue.revision >= 0 && metadatamodel.isVisible(index)
                        readonly property bool matches: catalogue.search === ""
                                                        || String(model.name).toLowerCase().indexOf(catalogue.search) >= 0
                        visible: listed && matches && (!catalogue.favouritesOnly || model.favorite)
                        width: tileFlow.tileWidth
                        height: thumb.height + nameText.height + 14
                        radius: Theme.radius + 1
                        color: tileArea.containsMouse ? Theme.hover : Theme.raised
                        border.color: tileArea.containsMouse ? Theme.accent : Theme.border

                        MouseArea {
                            id: tileArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: root.addFromCatalogue(index)
                        }
                        ToolTip.visible: tileArea.containsMouse
                        ToolTip.delay: 800
                        ToolTip.text: model.filterTypeDisplay ? model.name + " - " + model.filterTypeDisplay : model.name

                        Rectangle {
                            id: thumb
                            x: 5
                            y: 5
                            width: parent.width - 10
                            height: Math.round(width * 9 / 16)
                            radius: Theme.radius
                            color: Theme.header
                            clip: true
                            Image {
                                anchors.fill: parent
                                source: model.thumbnail ? model.thumbnail : ""
                                sourceSize.width: 192
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                            }
                        }
                        IconButton {
                            objectName: "favouriteToggle"
                            anchors.right: thumb.right
                            anchors.top: thumb.top
                            anchors.margins: 2
                            width: 20
                            height: 20
                            icon: "star"
                            filled: model.favorite
                            flat: true
                            color: Theme.alpha("black", 0.45)
                            symbolColor: model.favorite ? Theme.favourite : "#e8e8e8"
                            tip: model.favorite ? qsTr("Remove from favourites") : qsTr("Add to favourites")
                            onClicked: model.favorite = !model.favorite
                        }
                        Text {
                            id: nameText
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: thumb.bottom
                            anchors.margins: 5
                            anchors.topMargin: 4
                            text: model.name
                            color: Theme.text
                            font.pixelSize: Theme.fontSmall
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            maximumLineCount: 2
                            wrapMode: Text.WordWrap
                            height: Math.ceil(font.pixelSize * 1.3) * 2
                        }
                    }
                }
            }
        }

        Text {
            anchors.centerIn: catalogueFlick
            width: catalogueFlick.width - 2 * Theme.spacingLarge
            visible: catalogue.visible && tileFlow.implicitHeight <= 0
            text: catalogue.favouritesOnly && catalogue.search === ""
                  ? qsTr("No favourites yet: the star on a filter makes it one.")
                  : qsTr("No filter matches \"%1\".").arg(searchField.text)
            color: Theme.mutedText
            font.pixelSize: Theme.fontNormal
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Text {
        objectName: "emptyHint"
        anchors.centerIn: panelPane
        visible: !root.producerSelected && !catalogue.visible && root.wide
        width: panelPane.width - 2 * Theme.spacingLarge
        text: qsTr("The filters of the clip you select on the timeline show here.")
        color: Theme.mutedText
        font.pixelSize: Theme.fontNormal
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
    }
}
