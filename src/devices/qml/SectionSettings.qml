import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Devices

// The kitchen rows under a present kitchen role: the section's products, then the collapsible
// "chef_settings" group with the section name, the call-out notification, order printing and
// the printer name.
Column {
    id: root
    objectName: "sectionSettings"

    property DeviceDetailModel detail
    readonly property alias model: section

    SectionSettingsModel {
        id: section
        detail: root.detail
    }

    component SettingRow: DefaultTile {
        width: parent ? parent.width : 0
        marginLeft: 16
    }

    SettingRow {
        objectName: "productsRow"
        title: Lang.get("products", Lang.language)
        subTitle: Lang.get("chef_products_hint", Lang.language)
        showTrailingIcon: true
        onTapped: section.openProducts()
    }

    DefaultTileGrouped {
        objectName: "chefSettingsGroup"
        width: root.width
        title: Lang.get("chef_settings", Lang.language)
        collapsible: true
        initiallyExpanded: root.detail ? !root.detail.chefCollapsed : false
        onExpansionChanged: open => { if (root.detail) root.detail.chefCollapsed = !open }

        SettingRow {
            objectName: "sectionNameRow"
            title: Lang.get("employee_section", Lang.language)
            subTitle: Lang.get("employee_section_hint", Lang.language)
            showTrailingIcon: true
            trailingWidth: 160
            trailing: Component { TileTrailingText { text: section.sectionName } }
            onTapped: section.editName()
        }
        SettingRow {
            objectName: "notifyRow"
            title: section.notifyTitle
            subTitle: section.notifySubText
            trailingWidth: 60
            trailing: Component {
                MySwitch {
                    objectName: "notifySwitch"
                    value: section.isNotified
                    onToggledTo: on => section.setNotified(on)
                }
            }
        }
        SettingRow {
            objectName: "orderPrintRow"
            title: section.printTitle
            trailingWidth: 60
            trailing: Component {
                MySwitch {
                    objectName: "orderPrintSwitch"
                    value: section.isPrint
                    onToggledTo: on => section.setPrint(on)
                }
            }
        }
        SettingRow {
            objectName: "printerNameRow"
            visible: section.isPrint
            title: Lang.get("printer_name", Lang.language)
            showTrailingIcon: true
            trailingWidth: 160
            trailing: Component { TileTrailingText { text: section.printerName } }
            onTapped: section.editPrinter()
        }
    }
}
