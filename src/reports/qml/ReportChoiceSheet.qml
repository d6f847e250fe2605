import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Reports

// The restaurant or branch list of the report filter: one row per entry (the restaurant's logo,
// or an icon without one), the radio mark on the chosen one; a tap closes the sheet with the
// row's position.
ListSheet {
    id: root
    objectName: "reportChoiceSheet"

    // Rows {title, logoUrl, chosen}; the title is a translation key.
    property var rows: []
    property bool withLogos: false
    property string titleKey

    title: Lang.get(root.titleKey, Lang.language).toUpperCase()
    rowHeight: 64
    rowsCount: rows.length
    top: 76
    bottom: 0
    cap: 0.95
    share: ReportSheetRules.listShare(rows.length, windowHeight)
    model: rows
    list.objectName: "choiceList"

    delegate: DefaultTile {
        required property var modelData
        required property int index
        objectName: "choiceRow_" + index
        width: ListView.view.width
        height: 64
        marginBottom: 0
        title: modelData.title
        leadingType: root.withLogos ? (modelData.logoUrl !== "" ? "networkImage" : "icon") : "none"
        image: modelData.logoUrl
        leadingIcon: Icons.briefcase
        leadingSize: 40
        titlePaddingTop: 12
        titlePaddingBottom: 12
        trailingWidth: 40
        trailing: Component { RadioIcon { isSelected: modelData.chosen } }
        onTapped: root.finish(String(index))
    }
}
