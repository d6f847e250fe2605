import QtQuick
import QtQuick.Templates as T
import Vurn.Ui

// The pager bar under a paged list: previous, up to five page numbers and next on the first
// line; the summary and the page-size chooser on the second. It reports taps and choices and
// changes nothing itself: page(-1) is previous, page(-2) next, otherwise the page tapped.
Column {
    id: root
    objectName: "pagination"

    // {totalItems, pageSize, currentPage, totalPages}
    property var paging: ({ totalItems: 0, pageSize: 5, currentPage: 1, totalPages: 1 })
    property real buttonSpacing: 0
    property int currentPage: 1
    property var pageSizes: Pager.defaultPageSizes()

    signal page(int page)
    signal pageSize(string size)

    spacing: 4

    Row {
        anchors.horizontalCenter: parent.horizontalCenter

        Item {
            width: prev.width + 2 * root.buttonSpacing
            height: prev.height + 2 * root.buttonSpacing
            Button {
                id: prev
                objectName: "pagerPrevious"
                x: root.buttonSpacing
                y: root.buttonSpacing
                backgroundColor: "transparent"
                elevation: 0
                borderRadius: 6
                leadingIcon: Icons.chevronLeft
                leadingIconSize: 20
                leadingLeftPadding: 10
                leadingRightPadding: 10
                leadingTopPadding: 6
                leadingBottomPadding: 6
                onTapped: root.page(-1)
            }
        }

        Repeater {
            model: Pager.pages(root.paging.currentPage, root.paging.totalPages)
            delegate: Item {
                id: cell
                required property var modelData
                readonly property bool current: modelData === root.currentPage
                width: pageButton.width + 2 * root.buttonSpacing
                height: prev.height + 2 * root.buttonSpacing
                Rectangle {
                    id: pageButton
                    objectName: "pagerPage_" + cell.modelData
                    x: root.buttonSpacing
                    y: root.buttonSpacing
                    width: Pager.pageButtonWidth(cell.modelData)
                    height: prev.height
                    radius: 6
                    color: "transparent"
                    border.width: cell.current ? 0.8 : 0
                    border.color: Theme.outline
                    MyText {
                        anchors.centerIn: parent
                        topPadding: 4
                        bottomPadding: 4
                        text: cell.modelData
                        fontWeight: cell.current ? 700 : 400
                        color: cell.current ? Theme.outline : Theme.outlineVariant
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.NoWrap
                    }
                    TapHandler { onTapped: root.page(cell.modelData) }
                }
            }
        }

        Item {
            width: nextButton.width + 2 * root.buttonSpacing
            height: nextButton.height + 2 * root.buttonSpacing
            Button {
                id: nextButton
                objectName: "pagerNext"
                x: root.buttonSpacing
                y: root.buttonSpacing
                backgroundColor: "transparent"
                elevation: 0
                borderRadius: 6
                leadingIcon: Icons.chevronRight
                leadingIconSize: 20
                leadingLeftPadding: 10
                leadingRightPadding: 10
                leadingTopPadding: 6
                leadingBottomPadding: 6
                onTapped: root.page(-2)
            }
        }
    }

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 270
        height: Math.max(summary.height, chooser.height)

        MyText {
            id: summary
            objectName: "pagerSummary"
            anchors.verticalCenter: parent.verticalCenter
            text: Pager.summary(root.paging.currentPage, root.paging.totalPages, root.paging.totalItems)
            fontSize: 12
            fontWeight: 400
            letterSpacing: 0.1
            lineHeightPx: 16
            color: Theme.outlineVariant
            wrapMode: Text.NoWrap
        }

        Row {
            id: chooser
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            MyText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Page size: "
                fontSize: 12
                fontWeight: 400
                letterSpacing: 0.1
                lineHeightPx: 16
                color: Theme.outlineVariant
                wrapMode: Text.NoWrap
            }
            Row {
                id: sizeButton
                objectName: "pagerSize"
                anchors.verticalCenter: parent.verticalCenter
                MyText {
                    objectName: "pagerSizeText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.paging.pageSize
                    fontSize: 12
                    fontWeight: 400
                    letterSpacing: 0.1
                    lineHeightPx: 16
                    color: Theme.outlineVariant
                    wrapMode: Text.NoWrap
                }
                SvgIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    source: Icons.chevronDown
                    size: 12
                    color: Theme.outlineVariant
                }
                TapHandler { onTapped: sizeMenu.open() }

                T.Popup {
                    id: sizeMenu
                    y: sizeButton.height
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    padding: 4
                    background: Rectangle { radius: 8; color: Theme.background; border.width: 1; border.color: Qt.rgba(0, 0, 0, 0.08) }
                    contentItem: Column {
                        Repeater {
                            model: root.pageSizes
                            delegate: Item {
                                required property string modelData
                                objectName: "pagerSizeChoice_" + modelData
                                width: 48
                                height: 28
                                MyText {
                                    anchors.centerIn: parent
                                    text: modelData
                                    fontSize: 12
                                    fontWeight: 400
                                    letterSpacing: 0.1
                                    lineHeightPx: 16
                                    color: Theme.outlineVariant
                                }
                                TapHandler {
                                    onTapped: {
                                        sizeMenu.close()
                                        root.pageSize(modelData)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
