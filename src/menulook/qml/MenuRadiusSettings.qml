import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Menulook

// How round the menu's cards are: the product cards' corner radius and the group tiles', each
// with its slider over a square rounded by the value.
Page {
    id: root
    objectName: "menuRadiusSettings"

    required property MenuLookRecord record
    readonly property real lookWidth: SketchGeometry.contentWidth(width) - 32

    background: Rectangle { color: Theme.background }

    BackOnEscape { page: root }

    header: PageAppBar {
        objectName: "menuRadiusSettingsAppBar"
        title: Lang.get("border_radius", Lang.language).toUpperCase()
    }

    Flickable {
        id: body
        anchors.fill: parent
        contentHeight: column.implicitHeight + 16
        clip: true

        Column {
            id: column
            x: (body.width - width) / 2
            y: 16
            width: root.lookWidth
            spacing: 24

            LookSlider {
                width: parent.width
                record: root.record
                field: "productRadius"
                title: Lang.get("radius_product", Lang.language)
                from: 0
                to: 16
                gauge: "radius"
                Rectangle {
                    objectName: "productRadiusPreview"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.lookWidth / 4
                    height: width
                    radius: (root.record ? root.record.productRadius : 0)
                    color: "white"
                    border.width: 3
                    border.color: Theme.outline
                }
            }
            LookSlider {
                width: parent.width
                record: root.record
                field: "groupRadius"
                title: Lang.get("radius_menu_category", Lang.language)
                from: 0
                to: 28
                gauge: "radius"
                tint: "#F4841A"
                Rectangle {
                    objectName: "groupRadiusPreview"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.lookWidth / 4
                    height: width
                    radius: (root.record ? root.record.groupRadius : 0)
                    color: "white"
                    border.width: 3
                    border.color: "#F4841A"
                }
            }
        }
    }
}
