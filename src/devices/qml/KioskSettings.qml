import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Devices

// The kiosk rows under a present kiosk role: the payment methods sheet, then the collapsible
// "kiosk_settings" group with the search, receipt printing, VAT, cash desk and PIN rows.
Column {
    id: root
    objectName: "kioskSettings"

    property DeviceDetailModel detail
    readonly property alias model: kiosk

    KioskSettingsModel {
        id: kiosk
        detail: root.detail
    }

    component SettingRow: DefaultTile {
        width: parent ? parent.width : 0
        marginLeft: 16
    }

    SettingRow {
        objectName: "paymentMethodsRow"
        title: Lang.get("payment_methods", Lang.language)
        subTitle: Lang.get("payment_methods_hint", Lang.language)
        showTrailingIcon: true
        onTapped: kiosk.openPaymentMethods()
    }

    DefaultTileGrouped {
        objectName: "kioskSettingsGroup"
        width: root.width
        title: Lang.get("kiosk_settings", Lang.language)
        collapsible: true
        initiallyExpanded: root.detail ? !root.detail.kioskCollapsed : false
        onExpansionChanged: open => { if (root.detail) root.detail.kioskCollapsed = !open }

        SettingRow {
            objectName: "searchRow"
            title: Lang.get("search", Lang.language)
            trailingWidth: 60
            trailing: Component {
                MySwitch {
                    objectName: "searchSwitch"
                    value: kiosk.useSearch
                    onToggledTo: on => kiosk.setUseSearch(on)
                }
            }
        }
        SettingRow {
            objectName: "printRow"
            title: kiosk.printTitle
            trailingWidth: 60
            trailing: Component {
                MySwitch {
                    objectName: "printSwitch"
                    value: kiosk.isPrint
                    onToggledTo: on => kiosk.setIsPrint(on)
                }
            }
        }
        SettingRow {
            objectName: "vatRow"
            title: kiosk.vatTitle
            trailingWidth: 60
            trailing: Component {
                MySwitch {
                    objectName: "vatSwitch"
                    value: kiosk.vatCounted
                    onToggledTo: on => kiosk.setVatCounted(on)
                }
            }
        }
        SettingRow {
            objectName: "kassRow"
            title: kiosk.kassText
            trailingWidth: 60
            trailing: Component {
                MySwitch {
                    objectName: "kassSwitch"
                    value: kiosk.isKass
                    onToggledTo: on => kiosk.setIsKass(on)
                }
            }
        }
        SettingRow {
            objectName: "pinRow"
            title: kiosk.pinTitle
            subTitle: kiosk.pinSubText
            trailingWidth: 60
            trailing: Component {
                MySwitch {
                    objectName: "pinSwitch"
                    value: kiosk.hasPin
                    onToggledTo: on => kiosk.setHasPin(on)
                }
            }
        }
        SettingRow {
            objectName: "pinChangeRow"
            visible: kiosk.hasPin
            title: kiosk.pinChangeText
            showTrailingIcon: true
            trailingWidth: 80
            trailing: Component { TileTrailingText { text: kiosk.pinMask } }
            onTapped: kiosk.changePin()
        }
    }
}
