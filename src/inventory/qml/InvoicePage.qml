import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// One stock document (InvoicePageModel): while it is new, the branch chooser and the add icon
// in the app bar, one editable line per material or variant (a tap chooses variants, the bin
// removes it), the note, and "save" at the bottom; once saved, or opened saved, the same
// read-only.
Page {
    id: root
    objectName: "invoicePage"

    property var iMaster: ({})
    property int kind: 1
    property var invoice: ({})
    property var materials: []
    property string result: ""
    readonly property alias model: document

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    InvoicePageModel {
        id: document
        kind: root.kind
        iMaster: root.iMaster || ({})
        materials: root.materials || []
        invoice: root.invoice || ({})
        onFocusCleared: root.forceActiveFocus()
    }

    Component.onCompleted: document.start()

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "invoiceAppBar"
        title: document.title
        subTitle: document.subTitle
        actions: [
            ChooseBranchButton {
                objectName: "invoiceBranchButton"
                visible: document.isCreate
                onBranchChanged: oid => document.chooseBranch(oid)
            },
            MyIconButton {
                objectName: "invoiceAddMaterials"
                visible: document.isCreate
                icon.source: Icons.add
                onTapped: document.addMaterials()
            }
        ]
    }

    // A tap outside a field drops the keyboard focus.
    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }

    // The lines, then the failure or the prompt and the note.
    ListView {
        id: scroller
        objectName: "invoiceBody"
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        topMargin: 10
        bottomMargin: 80
        spacing: 8
        model: document.lineModel
        readonly property real columnWidth: Math.min(width - 32, 600)

        delegate: ParentItemWidget {
            required property var modelData
            required property int index
            objectName: "invoiceLine_" + index
            x: (scroller.width - width) / 2
            width: scroller.columnWidth
            line: modelData.line
            readOnly: !document.isCreate
            showPrice: modelData.showPrice
            showQuantity: modelData.showQuantity
            isCount: false
            hasRemove: document.isCreate
            onTapped: if (document.isCreate) document.chooseVariant(index)
            onRemoveTapped: document.removeLine(index)
            onEdited: (qty, price) => document.setLineValues(index, qty, price)
        }

        footer: Column {
            x: (scroller.width - width) / 2
            width: scroller.columnWidth
            topPadding: 8
            spacing: 8

            MyText {
                objectName: "invoiceError"
                width: parent.width
                visible: document.loadError !== ""
                horizontalAlignment: Text.AlignHCenter
                topPadding: 16
                bottomPadding: 16
                text: document.loadError
                color: Theme.errorRed
                wrapMode: Text.Wrap
            }

            MyText {
                objectName: "invoiceEmpty"
                width: parent.width
                visible: document.emptyText !== ""
                horizontalAlignment: Text.AlignHCenter
                topPadding: 16
                bottomPadding: 16
                text: document.emptyText
                color: Theme.outline
                wrapMode: Text.Wrap
            }

            TextArea {
                id: noteField
                objectName: "invoiceNote"
                width: parent.width
                wrapMode: TextEdit.Wrap
                enabled: document.isCreate
                placeholderText: Lang.get("stock_note_hint", Lang.language)
                text: document.note
                // At most three lines.
                height: Math.min(implicitHeight, topPadding + bottomPadding + 3 * (font.pixelSize * 1.4))
                onTextChanged: if (document.isCreate && text !== document.note) document.note = text
                // Enter is the done key (Shift+Enter starts a new line).
                Keys.onReturnPressed: event => {
                    if (event.modifiers & Qt.ShiftModifier) {
                        event.accepted = false
                    } else {
                        root.forceActiveFocus()
                        event.accepted = true
                    }
                }
                background: Rectangle {
                    color: Theme.onBackground
                    radius: 8
                    border.color: noteField.activeFocus ? Theme.darkTeal : "transparent"
                }
                topPadding: 28
                leftPadding: 12
                rightPadding: 12
                MyText {
                    x: 12
                    y: 6
                    text: Lang.get("stock_note", Lang.language)
                    fontSize: 12
                    color: Theme.outline
                }
            }
        }
    }

    Rectangle {
        objectName: "invoiceBottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 88
        visible: document.showSave
        color: Theme.background

        NextButton {
            objectName: "invoiceSaveButton"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            isActive: document.canSave
            title: Lang.get("stock_save", Lang.language)
            onTapped: document.save()
        }
    }

    InventoryToast {}
}
