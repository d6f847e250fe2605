import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The icon catalogue: every glyph of the icon font in a grid, filtered by name as the search
// field changes; a tapped glyph shows its name in a dialog that closes on a tap outside it.
// IconsCatalogModel holds the table and the filter; this page lays it out.
Page {
    id: root
    objectName: "iconsCatalog"

    readonly property alias model: icons

    IconsCatalogModel { id: icons }

    background: Rectangle { color: Theme.screenBackground }

    header: SearchAppBar {
        id: searchBar
        objectName: "iconsSearch"
        onChanged: text => { icons.filter = text }
        onCleared: {
            searchBar.text = ""
            icons.filter = ""
            searchBar.field.forceActiveFocus()
        }
    }

    // Escape leaves the catalogue as its back arrow does (an open glyph dialog takes it first).
    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: root.StackView.status === StackView.Active && !glyphDialog.visible
        onActivated: root.StackView.view.pop()
    }

    // A tap beside the cells takes the focus from the search field.
    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }

    GridView {
        id: grid
        objectName: "iconsGrid"
        anchors.fill: parent
        anchors.margins: 4
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        readonly property int columns: icons.columnsFor(root.width)
        cellWidth: width / columns
        cellHeight: cellWidth
        model: icons
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: cell
            required property int index
            required property string name
            required property string glyph
            width: grid.cellWidth
            height: grid.cellHeight

            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                radius: 6
                color: tap.pressed ? Qt.rgba(0, 0, 0, 0.12) : Theme.onBackground
                Text {
                    anchors.centerIn: parent
                    text: cell.glyph
                    font.family: icons.fontFamily
                    font.pixelSize: 24
                    color: Theme.outline
                }
                MouseArea {
                    id: tap
                    objectName: "iconCell"
                    anchors.fill: parent
                    onClicked: {
                        glyphDialog.name = cell.name
                        glyphDialog.open()
                    }
                }
            }
        }
    }

    Popup {
        id: glyphDialog
        objectName: "glyphDialog"
        property string name
        anchors.centerIn: parent
        modal: true
        padding: 24
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        background: Rectangle { radius: 12; color: Theme.onBackground }
        contentItem: MyText {
            objectName: "glyphName"
            text: glyphDialog.name
            fontSize: 16
            fontWeight: 400
        }
    }
}
