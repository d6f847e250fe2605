import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The line editor of a quantity line (ParentItemEditor holds its rules): a card with the name
// (and, on a count line, the coloured difference), the size line, the price (or balance) field,
// the quantity field and the remove button. A tap anywhere says tapped(); the remove button
// removeTapped(); every quantity focus change quantityFocus(focused, startQuantity).
Rectangle {
    id: root
    objectName: "parentItemWidget"

    property alias editor: editor
    // The line as a map (see ParentItemEditor.line); a screen that owns C++ records attaches
    // them to `editor` instead.
    property alias line: editor.line
    property alias readOnly: editor.readOnly
    property alias showQuantity: editor.showQuantity
    property alias showPrice: editor.showPrice
    property alias isCount: editor.isCount
    property alias hasRemove: editor.hasRemove
    readonly property real screenWidth: Window.width

    signal tapped()
    signal removeTapped()
    signal edited(var qty, var price)
    signal quantityFocus(bool focused, var startQuantity)

    implicitHeight: Math.max(72, content.implicitHeight + 24)
    width: parent ? parent.width : 360
    radius: 12
    color: Theme.onBackground

    ParentItemEditor {
        id: editor
        onEdited: (qty, price) => root.edited(qty, price)
        onQuantityFocus: (focused, start) => root.quantityFocus(focused, start)
    }

    TapHandler { onTapped: root.tapped() }

    // The fields show the editor's texts: after every edit (the number filter may cut what was
    // typed) and every focus change.
    function showTexts() {
        if (priceField.text !== editor.priceText)
            priceField.text = editor.priceText
        if (quantityField.text !== editor.quantityText) {
            quantityField.text = editor.quantityText
            if (quantityField.activeFocus)
                quantityField.cursorPosition = quantityField.text.length
        }
    }
    Connections {
        target: editor
        function onTextsChanged() { root.showTexts() }
    }
    Component.onCompleted: showTexts()

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Row {
                Layout.fillWidth: true
                spacing: 4
                MyText {
                    objectName: "lineTitle"
                    text: editor.title
                    fontWeight: 700
                    maxLines: 2
                    width: Math.min(implicitWidth, content.width * 0.4)
                }
                MyText {
                    objectName: "lineDifference"
                    visible: editor.isCount
                    text: editor.differenceText
                    fontWeight: 700
                    color: editor.hasDifferenceColor ? editor.differenceColor : Theme.outline
                }
            }
            Row {
                visible: editor.hasSize
                spacing: 0
                MyText {
                    objectName: "lineSizeLabel"
                    text: editor.sizeLabel
                    fontSize: 13
                    lineHeightPx: 18
                }
                MyText {
                    objectName: "lineSizeValue"
                    text: editor.sizeValue
                    fontSize: 13
                    lineHeightPx: 18
                    fontWeight: editor.sizeValueEmphasised ? 700 : 400
                }
                MyText {
                    text: editor.colorText
                    fontSize: 13
                    lineHeightPx: 18
                }
            }
        }

        MyText {
            objectName: "lineSetSize"
            visible: !editor.hasSize
            text: Lang.get("inventory_set_size", Lang.language)
            fontSize: 12
            lineHeightPx: 16
            color: Theme.orange
            Layout.preferredWidth: root.screenWidth > 450 ? 120 : 72
            wrapMode: Text.Wrap
        }

        TextField {
            id: priceField
            objectName: "priceField"
            // The theme's text colour, typed or selected, so a focused field reads on the dark theme.
            color: Theme.outline
            selectedTextColor: Theme.outline
            visible: editor.showPriceField
            enabled: editor.priceEnabled
            Layout.preferredWidth: 96
            horizontalAlignment: Text.AlignHCenter
            placeholderText: Lang.get("price", Lang.language)
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            font.family: Theme.fontFamily
            font.pixelSize: 14
            onTextEdited: editor.priceTyped(text)
            onActiveFocusChanged: editor.priceFocusChanged(activeFocus)
        }

        TextField {
            id: quantityField
            objectName: "quantityField"
            // The theme's text colour, typed or selected, so a focused field reads on the dark theme.
            color: Theme.outline
            selectedTextColor: Theme.outline
            visible: editor.showQuantity
            enabled: editor.quantityEnabled
            Layout.preferredWidth: 96
            horizontalAlignment: Text.AlignHCenter
            placeholderText: Lang.get("inventory_quantity", Lang.language)
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            font.family: Theme.fontFamily
            font.pixelSize: 14
            onTextEdited: editor.quantityTyped(text)
            onActiveFocusChanged: {
                editor.quantityFocusChanged(activeFocus)
                if (activeFocus)
                    cursorPosition = text.length
            }
        }

        MyIconButton {
            objectName: "removeButton"
            visible: editor.showRemoveButton
            icon.source: Icons.trash
            icon.color: Theme.errorRed
            iconPadding: 8
            onTapped: root.removeTapped()
        }
    }
}
