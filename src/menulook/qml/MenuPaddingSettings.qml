import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Menulook

// How far apart the menu's cards stand: the product cards' padding over a product miniature and
// the group tiles' padding over a group miniature, each with its slider.
Page {
    id: root
    objectName: "menuPaddingSettings"

    required property MenuLookRecord record
    readonly property real lookWidth: SketchGeometry.contentWidth(width) - 32

    background: Rectangle { color: Theme.background }

    BackOnEscape { page: root }

    header: PageAppBar {
        objectName: "menuPaddingSettingsAppBar"
        title: Lang.get("padding", Lang.language).toUpperCase()
    }

    Flickable {
        id: body
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40 + 16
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
                field: "productPadding"
                title: Lang.get("product_padding", Lang.language)
                from: 2
                to: 16
                ProductSketch {
                    objectName: "productPaddingPreview"
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: root.lookWidth / 2
                    cornerRadius: 8
                    padding: (root.record ? root.record.productPadding : 0)
                    columns: 2
                    aspectRatio: 1
                    cardCount: 20
                    color: "transparent"
                }
            }
            LookSlider {
                width: parent.width
                record: root.record
                field: "groupPadding"
                title: Lang.get("category_padding", Lang.language)
                from: 2
                to: 16
                tint: "#F4841A"
                CategorySketch {
                    objectName: "groupPaddingPreview"
                    anchors.horizontalCenter: parent.horizontalCenter
                    index: 0
                    size: root.lookWidth / 2
                    cornerRadius: 4
                    padding: (root.record ? root.record.groupPadding : 0)
                    color: "transparent"
                }
            }
        }
    }
}
