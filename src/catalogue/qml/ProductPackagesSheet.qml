import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The container chooser: the take-away containers with the working choice marked, a clear
// button in the header and "choose" at the foot. ProductPackagesModel holds the choice.
ListSheet {
    id: root
    objectName: "productPackagesSheet"

    required property ProductPackagesModel sheetModel

    title: Lang.get("container_settings", Lang.language)
    rowHeight: 64
    rowsCount: root.sheetModel ? root.sheetModel.count : 0
    top: 100
    bottom: 88
    share: root.sheetModel ? root.sheetModel.share() + 0 * root.rowsCount : 0.5
    model: root.sheetModel ? root.sheetModel.rows : []
    list.objectName: "productPackagesList"

    Connections {
        target: root.sheetModel
        function onFinished(answer) { root.finish(answer) }
    }

    header.leading: Component {
        Item {
            width: 48
            height: 48
            SvgIcon {
                anchors.centerIn: parent
                size: 24
                source: Icons.receipt
            }
        }
    }
    header.trailing: Component {
        MyIconButton {
            objectName: "productPackagesClear"
            width: 48
            height: 48
            iconPadding: 12
            icon.source: Icons.close
            icon.width: 22
            onTapped: root.sheetModel.clear()
        }
    }

    delegate: DefaultTile {
        required property var modelData
        required property int index
        objectName: "productPackageRow_" + index
        width: ListView.view.width
        height: root.rowHeight
        tileWidth: width
        horizontalInset: 0
        title: modelData.name
        trailingWidth: 40
        trailing: Component {
            Item {
                width: 40
                height: 24
                RadioIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    isSelected: modelData.chosen
                }
            }
        }
        onTapped: root.sheetModel.tap(index)
    }

    NextButton {
        objectName: "productPackagesChoose"
        x: 16
        y: parent ? parent.height - height - 16 : 0
        width: parent ? parent.width - 32 : 0
        title: Lang.get("choose", Lang.language).toUpperCase()
        onTapped: root.sheetModel.choose()
    }
}
