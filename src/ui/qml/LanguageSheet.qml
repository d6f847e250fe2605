import QtQuick
import Vurn.Ui
import Vurn.Core

// The language sheet: one row per language with its flag and the radio mark on the current
// one; a tap (the current one too) stores the language, switches the texts and closes the sheet.
ListSheet {
    id: root
    objectName: "languageSheet"

    readonly property var rows: { Lang.language; return ChoiceSheets.languageRows() }

    title: Lang.get("change_language", Lang.language)
    rowHeight: 72
    rowsCount: rows.length
    top: 76
    cap: 0.9
    model: rows
    delegate: DefaultTile {
        required property var modelData
        required property int index
        objectName: "languageRow_" + modelData.code
        width: ListView.view.width
        tileWidth: SheetMetrics.languageRowWidth(root.windowWidth, SheetMetrics.isKioskMode())
        horizontalInset: 32
        leadingType: "svg"
        svg: modelData.icon
        title: modelData.name
        subTitle: modelData.subTitle
        titlePaddingTop: modelData.active ? 16 : 12
        titlePaddingBottom: modelData.active ? 16 : 12
        trailingWidth: 24
        trailing: Component { RadioIcon { isSelected: modelData.active } }
        onTapped: {
            // Switching the language rebuilds the rows, this one too: keep what is needed.
            const sheet = root
            ChoiceSheets.chooseLanguage(modelData.code)
            sheet.finish("")
        }
    }
}
