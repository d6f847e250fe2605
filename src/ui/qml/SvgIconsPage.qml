import QtQuick
import Vurn.Ui

// The icon picker: the service's icons in a grid with a search over their names; a tap closes
// it with the icon, the back button with none. It loads the icons once it shows and again when
// the grid is pulled down.
OverlayPopup {
    id: root
    objectName: "svgIconsPage"

    anchors.centerIn: undefined
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    dim: false
    enter: null
    exit: null
    background: Rectangle { color: Theme.screenBackground }

    onOpened: picker.refresh()

    SvgIconsModel {
        id: picker
    }

    contentItem: Item {
        PageAppBar {
            id: appBar
            width: parent.width
            title: "Айконууд"
            backButton: Component { MyBackButton { objectName: "svgIconsBack"; tapAction: () => root.finish("") } }
        }

        MyTextField {
            id: search
            objectName: "svgIconsSearch"
            x: 16
            y: appBar.height + 12
            width: parent.width - 32
            hintText: "Хайлт хийх"
            hintColor: Theme.outlineVariant
            filled: false
            prefixIcon: Component { SvgIcon { source: Icons.search; size: 20; color: Theme.outline } }
            onTextChanged: picker.searchText = search.text
            background: Rectangle {
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: search.activeFocus ? Theme.outline : Theme.outlineVariant
            }
        }

        Item {
            id: body
            x: 0
            y: search.y + search.height + 4
            width: parent.width
            height: parent.height - y

            Spinner {
                objectName: "svgIconsLoading"
                anchors.centerIn: parent
                visible: picker.busy
            }

            GridView {
                id: grid
                objectName: "svgIconsGrid"
                readonly property int columns: Math.max(1, Math.ceil((width - 32 + 12) / (100 + 12)))
                anchors.fill: parent
                anchors.margins: 16
                visible: !picker.busy && picker.icons.length > 0
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                cellWidth: width / columns
                cellHeight: (cellWidth - 12) / 0.9 + 12
                model: picker.icons
                onDragEnded: if (contentY < -60) picker.refresh()
                delegate: Item {
                    id: cell
                    required property var modelData
                    required property int index
                    width: grid.cellWidth
                    height: grid.cellHeight
                    Rectangle {
                        objectName: "svgIcon_" + cell.modelData.label
                        width: parent.width - 12
                        height: parent.height - 12
                        radius: 12
                        color: "#FFF7F8FA"
                        border.width: 1
                        border.color: Qt.rgba(0, 0, 0, 0.05)
                        Column {
                            anchors.centerIn: parent
                            width: parent.width - 16
                            spacing: 8
                            SvgIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                source: cell.modelData.url
                                isNetwork: true
                                size: (parent.width + 16) * 0.45
                            }
                            MyText {
                                width: parent.width
                                text: cell.modelData.label
                                fontSize: 13
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.NoWrap
                                elide: Text.ElideRight
                                maxLines: 1
                                color: Theme.darkTeal
                            }
                        }
                        TapHandler { onTapped: root.finish(picker.answerFor(cell.index)) }
                    }
                }
            }

            MyText {
                objectName: "svgIconsEmpty"
                anchors.centerIn: parent
                visible: !picker.busy && picker.icons.length === 0 && picker.error === ""
                text: "Илэрц олдсонгүй"
                fontSize: 16
            }

            // A failed load's message; pulling the grid down (or reopening) loads again.
            MyText {
                objectName: "svgIconsError"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: !picker.busy && picker.icons.length === 0 && picker.error !== ""
                text: picker.error
                fontSize: 14
                horizontalAlignment: Text.AlignHCenter
                color: Theme.error
            }
        }
    }
}
