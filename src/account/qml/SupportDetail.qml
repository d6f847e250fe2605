import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering
import Vurn.Account

// One support topic: its steps side by side in a pager (the note above the step's picture),
// and a dot per step under it, the current one marked.
Page {
    id: root
    objectName: "supportDetail"

    property var help
    readonly property alias model: detail

    SupportDetailModel {
        id: detail
        help: root.help
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "supportDetailAppBar"
        title: detail.title
    }

    SwipeView {
        id: pager
        objectName: "supportPager"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: dots.top
        clip: true
        currentIndex: detail.current
        onCurrentIndexChanged: detail.current = currentIndex

        Repeater {
            model: detail.steps
            delegate: Item {
                id: step
                required property var modelData
                required property int index
                objectName: "supportStep_" + index

                MyText {
                    id: note
                    objectName: "supportStepNote"
                    x: 16
                    y: 16
                    width: step.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    text: step.modelData.note
                    fontSize: 16
                    lineHeightPx: 24
                }
                ProductPicture {
                    objectName: "supportStepPicture"
                    visible: step.modelData.hasImage
                    anchors.top: note.bottom
                    anchors.topMargin: 16
                    anchors.bottom: parent.bottom
                    width: step.width
                    fillMode: Image.PreserveAspectFit
                    source: step.modelData.hasImage ? step.modelData.imgUrl : ""
                }
            }
        }
    }

    Row {
        id: dots
        objectName: "supportDots"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        height: detail.count > 0 ? 20 : 0
        Repeater {
            model: detail.count
            delegate: Item {
                required property int index
                objectName: "supportDot_" + index
                readonly property bool current: index === detail.current
                width: 20
                height: 20
                // 8 by 8 with 6 around: the current step's in the outline colour, the others grey.
                Rectangle {
                    objectName: "supportDotMark"
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    radius: 4
                    color: parent.current ? Theme.outline : Theme.grey
                }
            }
        }
    }
}
