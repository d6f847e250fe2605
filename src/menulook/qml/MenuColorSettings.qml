import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Menulook

// The menu's four colours, each row with a swatch of its colour; a row opens the colour wheel,
// and a colour picked there is asked for and saved.
Page {
    id: root
    objectName: "menuColorSettings"

    required property MenuLookRecord record

    function openPicker(field) {
        if (!root.StackView.view)
            return
        const picker = root.StackView.view.push(MenulookScreens.page(MenulookScreens.colourPicker),
                                                { "startColor": root.record.pickerStart(field) })
        if (picker)
            picker.closed.connect(colour => { if (colour !== undefined && colour !== null) root.record.chooseColour(field, colour) })
    }

    background: Rectangle { color: Theme.background }

    BackOnEscape { page: root }

    header: PageAppBar {
        objectName: "menuColorSettingsAppBar"
        title: Lang.get("color", Lang.language).toUpperCase()
    }

    Column {
        x: 16
        y: 16
        width: Math.min(parent.width - 32, 600)

        Repeater {
            model: [
                { "key": "primary_color", "field": "defaultColor" },
                { "key": "background_color", "field": "backgroundColor" },
                { "key": "text_color", "field": "textColor" },
                { "key": "icon_color", "field": "groupIconColor" }
            ]
            delegate: DefaultTile {
                required property var modelData
                objectName: "colorRow_" + modelData.field
                width: parent.width
                title: Lang.get(modelData.key, Lang.language)
                trailingWidth: 32
                trailing: Component {
                    Item {
                        implicitWidth: 24
                        implicitHeight: 24
                        Rectangle {
                            objectName: "colorSwatch_" + modelData.field
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            radius: 12
                            readonly property string hex: root.record ? root.record[modelData.field] : ""
                            color: hex !== "" ? hex : "transparent"
                            border.width: 1
                            border.color: Theme.grey
                        }
                    }
                }
                onTapped: root.openPicker(modelData.field)
            }
        }
    }
}
