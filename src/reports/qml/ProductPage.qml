import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Reports

// The product tab: the search field, and the products sold under period headers, newest period
// first, built fifty entries at a time as the list nears its end. Pulling the list down reloads
// it and empties the search; a failed load keeps the rows and says so.
Item {
    id: root
    objectName: "productPage"

    required property ReportWidgetModel model
    // The room kept at the bottom of the scrolling content (the report screen's bottomReserve).
    property real bottomReserve: 0
    readonly property ProductTabModel tab: model.product

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        SearchAppBar {
            id: search
            objectName: "productSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            backButton: null
            borderRadius: 20
            elevation: 0
            radius: 20
            onChanged: text => root.tab.setSearchText(text)
            onCleared: {
                field.text = ""
                root.tab.setSearchText("")
            }
        }

        ReportErrorBanner {
            objectName: "productError"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            visible: root.tab.error !== "" && root.tab.loaded
            title: Lang.get("failed_to_load_product_data", Lang.language)
            reason: root.tab.error
        }

        ListView {
            id: list
            objectName: "productList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            model: root.tab.entries
            reuseItems: false
            delegate: Item {
                id: entry
                required property bool header
                required property string text
                required property string title
                required property string subTitle
                required property string note
                required property string value
                required property int index
                objectName: "productEntry_" + index
                width: ListView.view.width
                height: header ? 4 + 28 + 8 : tile.height

                // A period's header: a label whose right-hand corners are round.
                Item {
                    objectName: "productHeader"
                    visible: entry.header
                    y: 4
                    width: 140
                    height: 28
                    clip: true
                    Rectangle {
                        x: -8
                        width: parent.width + 8
                        height: parent.height
                        radius: 8
                        color: Theme.onSecondary
                    }
                    MyText {
                        anchors.centerIn: parent
                        text: entry.text
                        color: "white"
                        fontSize: 14
                        lineHeightPx: 20
                        maxLines: 1
                    }
                }

                DefaultTile {
                    id: tile
                    visible: !entry.header
                    x: 16
                    width: parent.width - 32
                    tileWidth: width
                    horizontalInset: 0
                    title: entry.title
                    subTitle: entry.subTitle
                    note: entry.note
                    trailingWidth: 70
                    trailing: Component { TileTrailingText { text: entry.value } }
                }
            }
            footer: Column {
                width: list.width
                // The blank row while more entries remain.
                Item {
                    objectName: "productMore"
                    visible: root.tab.hasMore
                    width: parent.width
                    height: visible ? 56 : 0
                }
                // Clear of the floating tab bar, when there is one.
                Item { objectName: "productPageFoot"; width: 1; height: 24 + root.bottomReserve }
            }
            onContentYChanged: root.nearEnd()
            onContentHeightChanged: root.nearEnd()

        }
    }

    MyText {
        objectName: "productEmpty"
        visible: root.tab.emptyText !== ""
        x: 24
        y: list.y + list.height / 3
        width: root.width - 48
        horizontalAlignment: Text.AlignHCenter
        text: root.tab.emptyText
        color: Theme.outlineVariant
    }

    PullToRefresh {
        objectName: "productPull"
        flickable: list
        refreshing: root.tab.loading && root.tab.busy
        onRefresh: root.model.refresh(3)
    }

    // Within 200 px of the end: the next fifty entries.
    function nearEnd() {
        if (!root.tab.hasMore || list.contentHeight <= 0)
            return
        const end = list.originY + list.contentHeight - list.height
        if (list.contentY >= end - 200)
            Qt.callLater(root.tab.loadMore)
    }

    Connections {
        target: root.tab
        function onSearchCleared() { search.field.text = "" }
        function onScrollToTopRequested() { list.positionViewAtBeginning() }
    }
}
