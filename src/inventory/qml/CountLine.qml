import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// One line of a balance or stock count: the material's name with the difference between balance
// and counted quantity (green above 0, orange below), its measure or size and colour, then the
// balance (never editable) and the counted quantity. An empty quantity is a material not counted.
Rectangle {
    id: root

    property int row: -1
    property string lineName
    property string difference
    property string differenceTint
    property string sub
    property bool noSize: false
    property string balance
    property string quantity
    property bool isCounted: false
    property bool editable: false
    // Marked after saving was refused for lines not counted.
    property bool marked: false
    // The page's CountLinesModel.
    property var lines: null

    readonly property bool wide: width > 450

    implicitHeight: Math.max(72, texts.implicitHeight + 24)
    radius: 8
    color: Theme.onBackground
    border.width: marked ? 1.5 : 0
    border.color: Theme.orange

    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: fields.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Row {
            spacing: 4
            width: parent.width
            MyText {
                objectName: "lineName"
                text: root.lineName
                fontWeight: 700
                maxLines: 2
                elide: Text.ElideRight
                width: Math.min(implicitWidth, parent.width - differenceText.width - 4)
            }
            MyText {
                id: differenceText
                objectName: "lineDifference"
                text: root.difference
                fontWeight: 700
                color: root.differenceTint !== "" ? root.differenceTint : Theme.outline
            }
        }
        MyText {
            objectName: "lineSubTitle"
            visible: root.sub !== ""
            width: parent.width
            text: root.sub
            fontSize: 13
            color: Theme.outline
            maxLines: 2
            elide: Text.ElideRight
        }
        MyText {
            objectName: "lineNotCounted"
            visible: root.marked
            text: Lang.get("stock_not_counted", Lang.language)
            fontSize: 12
            color: Theme.orange
        }
    }

    Row {
        id: fields
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        MyText {
            objectName: "lineSetSize"
            visible: root.noSize
            width: root.wide ? 140 : 90
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.get("stock_set_size", Lang.language)
            fontSize: 12
            color: Theme.orange
            maxLines: 2
        }
        TextField {
            objectName: "lineBalance"
            // A size smaller than the controls' own and room for the hint ("тоо хэмжээ") whole.
            width: root.wide ? 96 : 88
            font.pixelSize: 14
            enabled: false
            horizontalAlignment: TextInput.AlignHCenter
            placeholderText: Lang.get("stock_balance_hint", Lang.language)
            text: root.balance
        }
        TextField {
            id: qty
            objectName: "lineQty"
            // A size smaller than the controls' own and room for the hint ("тоо хэмжээ") whole.
            width: root.wide ? 96 : 88
            font.pixelSize: 14
            enabled: root.editable
            horizontalAlignment: TextInput.AlignHCenter
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            validator: RegularExpressionValidator { regularExpression: /^\d*\.?\d*$/ }
            placeholderText: Lang.get("stock_qty_hint", Lang.language)
            text: root.quantity
            onTextEdited: if (root.lines) root.lines.setQty(root.row, text)
            onActiveFocusChanged: {
                if (!root.lines)
                    return
                if (activeFocus) {
                    // A zero shows empty while typing; the quantity stays as it is.
                    if (root.lines.readsAsZero(text))
                        text = ""
                    cursorPosition = text.length
                } else {
                    text = root.lines.qtyText(root.row)
                }
            }
        }
    }
}
