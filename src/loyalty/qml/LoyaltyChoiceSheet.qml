import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui

// A choice sheet of the loyalty forms: rows {id, name, marked}. With `multiple` a tap marks or
// unmarks a row; otherwise a tap marks that row alone, and tapping the marked row leaves none.
// `searchable` adds a field that keeps the rows whose name holds the typed text. The choose
// button answers the marked ids as a JSON list, in the order they were marked.
BottomSheet {
    id: root
    objectName: "loyaltyChoiceSheet"

    property var rows: []
    property string title
    property bool multiple: true
    property bool searchable: false

    // The marked ids, in the order they were marked.
    property var chosen: []
    property string search: ""

    Component.onCompleted: {
        const ids = []
        for (const row of rows) {
            if (row.marked)
                ids.push(row.id)
        }
        chosen = ids
    }

    function toggle(id) {
        const ids = chosen.slice()
        const at = ids.indexOf(id)
        if (root.multiple) {
            if (at >= 0)
                ids.splice(at, 1)
            else
                ids.push(id)
            chosen = ids
        } else {
            chosen = at >= 0 ? [] : [id]
        }
    }

    readonly property var shownRows: {
        const wanted = root.search.toLowerCase()
        return root.rows.filter(row => wanted === "" || row.name.toLowerCase().indexOf(wanted) >= 0)
    }

    // As tall as the rows need, at most 0.85 of the window.
    share: SheetMetrics.modalSize(67, root.rows.length, root.searchable ? 136 : 72, 104, 0.85, windowHeight)

    contentItem: Item {
        implicitWidth: root.width

        ModalAppBar {
            id: appBar
            width: parent.width
            title: root.title

            SheetDragHandler { sheet: root }
        }

        SearchAppBar {
            id: searchBar
            objectName: "choiceSearch"
            visible: root.searchable
            x: 16
            y: appBar.height
            width: parent.width - 32
            height: visible ? 56 : 0
            backButton: null
            borderRadius: 20
            elevation: 0
            radius: 20
            onChanged: text => root.search = text
            onCleared: {
                field.text = ""
                root.search = ""
            }
        }

        ListView {
            id: list
            objectName: "choiceList"
            x: 16
            y: searchBar.y + searchBar.height + 8
            width: parent.width - 32
            height: parent.height - y - chooseBar.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.shownRows
            delegate: DefaultTile {
                required property var modelData
                required property int index
                objectName: "choiceRow_" + index
                width: ListView.view.width
                title: modelData.name
                trailingWidth: 28
                trailing: Component {
                    Item {
                        implicitHeight: 24
                        RadioIcon {
                            visible: !root.multiple
                            anchors.right: parent.right
                            isSelected: root.chosen.indexOf(modelData.id) >= 0
                        }
                        SvgIcon {
                            visible: root.multiple
                            anchors.right: parent.right
                            source: root.chosen.indexOf(modelData.id) >= 0 ? Icons.asset("checkbox-on")
                                                                             : Icons.asset("checkbox-off")
                            color: Theme.orange
                        }
                    }
                }
                onTapped: root.toggle(modelData.id)
            }
        }

        Item {
            id: chooseBar
            anchors.bottom: parent.bottom
            width: parent.width
            height: 88
            NextButton {
                objectName: "choiceChoose"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 600)
                title: Lang.get("choose", Lang.language).toUpperCase()
                onTapped: root.finish(JSON.stringify(root.chosen))
            }
        }
    }
}
