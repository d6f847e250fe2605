import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The stock documents of one kind in the chosen branch (InvoicesPageModel): the period band (a
// tap opens the range calendar), one row per document (a tap opens it), the branch chooser and
// a refresh in the app bar, and "new document" at the bottom.
Page {
    id: root
    objectName: "invoicesPage"

    property var iMaster: ({})
    property string masterId: ""
    property int kind: 1
    property string result: ""
    readonly property alias model: documents

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    InvoicesPageModel {
        id: documents
        kind: root.kind
        iMaster: root.iMaster || ({})
    }

    Component.onCompleted: documents.start()

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "invoicesAppBar"
        title: documents.title
        subTitle: documents.subTitle
        actions: [
            ChooseBranchButton {
                objectName: "invoicesBranchButton"
                onBranchChanged: oid => documents.chooseBranch(oid)
            },
            MyIconButton {
                objectName: "invoicesRefresh"
                icon.source: Icons.refresh
                onTapped: documents.refresh()
            }
        ]
    }

    Spinner {
        objectName: "invoicesSpinner"
        anchors.centerIn: parent
        visible: documents.loading && documents.loadError === ""
    }

    MyText {
        objectName: "invoicesError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 552)
        horizontalAlignment: Text.AlignHCenter
        visible: documents.loadError !== ""
        text: documents.loadError
        color: Theme.errorRed
        fontSize: 16
    }

    ListView {
        id: list
        objectName: "invoicesList"
        anchors.fill: parent
        anchors.bottomMargin: 88
        visible: !documents.loading && documents.loadError === ""
        bottomMargin: 16
        spacing: 8
        clip: true
        model: documents.rowModel
        headerPositioning: ListView.PullBackHeader

        header: Rectangle {
            z: 2
            width: list.width
            height: 95
            color: Theme.background
            Rectangle {
                objectName: "invoicesPeriod"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 600)
                height: 63
                radius: 8
                color: Theme.onBackground
                Row {
                    anchors.centerIn: parent
                    spacing: 16
                    MyText { objectName: "periodStart"; text: documents.startText; fontWeight: 700 }
                    SvgIcon { source: Icons.calendar; size: 20; anchors.verticalCenter: parent.verticalCenter }
                    MyText { objectName: "periodEnd"; text: documents.endText; fontWeight: 700 }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: documents.pickPeriod()
                }
            }
        }

        delegate: DefaultTile {
            required property var modelData
            required property int index
            objectName: "invoiceRow_" + index
            tileWidth: Math.min(list.width - 32, 600)
            x: (list.width - rowWidth) / 2
            title: modelData.title
            subTitle: modelData.subTitle
            showTrailingIcon: true
            onTapped: documents.openInvoice(index)
        }

        footer: Item {
            width: list.width
            height: documents.emptyText !== "" ? 72 : 0
            MyText {
                objectName: "invoicesEmpty"
                anchors.centerIn: parent
                visible: documents.emptyText !== ""
                text: documents.emptyText
                color: Theme.outline
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 88
        color: Theme.background

        NextButton {
            objectName: "newInvoiceButton"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            title: Lang.get("new_registration", Lang.language)
            onTapped: documents.newInvoice()
        }
    }

    InventoryToast {}
}
