import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The balance of the chosen branch, a new stock count or a saved one (BalancePageModel): one line
// per material with its balance and counted quantity, the difference after the name, the note
// under the lines, and "save" or "close the count" at the bottom.
Page {
    id: root
    objectName: "balancePage"

    property bool countMode: false
    property var count: ({})
    property string result: ""
    readonly property alias model: page

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    BalancePageModel {
        id: page
        countMode: root.countMode
        count: root.count || ({})
    }

    Component.onCompleted: page.start()

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "balanceAppBar"
        title: page.title
        subTitle: page.subTitle
        actions: [
            ChooseBranchButton {
                objectName: "balanceBranchButton"
                visible: page.showBranchChooser
                onBranchChanged: oid => page.chooseBranch(oid)
            }
        ]
    }

    // A tap outside a field drops the keyboard focus.
    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }

    Spinner {
        objectName: "balanceSpinner"
        anchors.centerIn: parent
        visible: page.loading
    }

    MyText {
        objectName: "balanceError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 552)
        horizontalAlignment: Text.AlignHCenter
        visible: !page.loading && (page.loadError !== "" || page.emptyText !== "")
        text: page.loadError !== "" ? page.loadError : page.emptyText
        color: page.loadError !== "" ? Theme.errorRed : Theme.outline
        fontSize: 16
    }

    ListView {
        id: list
        objectName: "balanceLines"
        anchors.fill: parent
        anchors.bottomMargin: page.showSave || page.showClose ? 88 : 0
        visible: !page.loading && page.loadError === ""
        topMargin: 16
        bottomMargin: 16
        spacing: 8
        clip: true
        model: page.lines
        boundsBehavior: Flickable.StopAtBounds

        delegate: CountLine {
            required property int index
            required property string name
            required property string differenceText
            required property string differenceColor
            required property string subTitle
            required property bool sizeMissing
            required property string balanceText
            required property string qtyText
            required property bool counted
            required property string identity
            objectName: "countLine_" + index
            x: (list.width - width) / 2
            width: Math.min(list.width - 32, 600)
            row: index
            lineName: name
            difference: differenceText
            differenceTint: differenceColor
            sub: subTitle
            noSize: sizeMissing
            balance: balanceText
            quantity: qtyText
            isCounted: counted
            editable: page.linesEditable
            marked: page.markUncounted && !counted
            lines: page.lines
        }

        footer: Item {
            width: list.width
            height: page.showNote ? noteField.height + 32 : 0
            visible: page.showNote
            TextArea {
                id: noteField
                objectName: "balanceNote"
                x: (parent.width - width) / 2
                y: 16
                width: Math.min(parent.width - 32, 600)
                wrapMode: TextEdit.Wrap
                readOnly: !page.noteEditable
                placeholderText: Lang.get("stock_note_hint", Lang.language)
                text: page.note
                onTextChanged: if (page.noteEditable && text !== page.note) page.note = text
                // Enter is the done key (Shift+Enter starts a new line).
                Keys.onReturnPressed: event => {
                    if (event.modifiers & Qt.ShiftModifier) {
                        event.accepted = false
                    } else {
                        noteField.focus = false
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
        objectName: "balanceBottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 88
        visible: page.showSave || page.showClose
        color: Theme.background

        NextButton {
            objectName: "balanceSaveButton"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            visible: page.showSave
            isActive: page.canSave
            title: Lang.get("stock_save", Lang.language)
            onTapped: page.save()
        }
        NextButton {
            objectName: "balanceCloseButton"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            visible: page.showClose
            isActive: !page.busy
            title: Lang.get("stock_close_count", Lang.language)
            onTapped: page.close()
        }
    }
}
