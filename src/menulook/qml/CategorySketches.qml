import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Menulook

// The group layout chooser: the group padding and corner radius sliders over six drawn
// miniatures of the ways the menu offers its groups; a choice sets the restaurant's layout.
Page {
    id: root
    objectName: "categorySketches"

    required property MenuLookRecord record
    readonly property real lookWidth: SketchGeometry.contentWidth(width)
    readonly property real tileSize: SketchGeometry.tileSize(lookWidth)

    background: Rectangle { color: Theme.background }

    BackOnEscape { page: root }

    header: PageAppBar {
        objectName: "categorySketchesAppBar"
        title: Lang.get("category_sketches", Lang.language).toUpperCase()
    }

    Flickable {
        id: body
        anchors.fill: parent
        contentHeight: column.implicitHeight + 50
        clip: true

        Column {
            id: column
            x: (body.width - width) / 2
            width: root.lookWidth - 32
            y: 16
            spacing: 16

            LookSlider {
                width: parent.width
                record: root.record
                field: "groupPadding"
                title: Lang.get("category_padding", Lang.language)
                from: 2
                to: 16
                gauge: "padding"
                tint: "#F4841A"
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
            }

            Grid {
                objectName: "categorySketchGrid"
                columns: 2
                spacing: 16
                anchors.horizontalCenter: parent.horizontalCenter
                Repeater {
                    model: 8
                    delegate: Item {
                        required property int index
                        width: root.tileSize
                        height: root.tileSize
                        CategorySketch {
                            visible: index < 6
                            enabled: index < 6
                            index: parent.index
                            size: root.tileSize
                            cornerRadius: root.record ? root.record.groupRadius : 0
                            padding: root.record ? root.record.groupPadding : 0
                            isSelected: root.record !== null && SketchGeometry.groupLayoutOf(index) === root.record.groupModel
                            onTapped: i => root.record.chooseGroupLayout(i)
                        }
                    }
                }
            }
        }
    }
}
