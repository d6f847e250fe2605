import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Devices

// The kiosk's payment methods: one row per method the service sent with the kiosk, its mark
// filled while the kiosk offers it; a tap adds or removes it at once. Closes when dragged down
// or tapped outside; answers nothing.
ListSheet {
    id: root
    objectName: "paymentMethodsSheet"

    property DeviceDetailModel detail
    readonly property alias sheetModel: methods

    PaymentMethodsSheetModel {
        id: methods
        detail: root.detail
    }

    title: Lang.get("payment_methods", Lang.language)
    fullWidth: true
    rowHeight: 66
    rowsCount: methods.count
    top: 76
    bottom: 0
    cap: 0.95
    sideMargin: 16
    model: methods.rows

    delegate: DefaultTile {
        id: row
        required property var modelData
        required property int index
        objectName: "methodRow_" + index
        width: ListView.view.width
        title: modelData.name
        leadingType: modelData.isLoading ? "loading" : "checkBox"
        isChecked: modelData.isMatched
        leadingSize: 48
        onTapped: methods.toggle(index)
    }
}
