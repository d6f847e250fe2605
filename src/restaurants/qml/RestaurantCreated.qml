import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Qt5Compat.GraphicalEffects
import Vurn.Restaurants

// The creation screen: creates the form's restaurant when it opens. While that runs it shows
// the picked logo and the progress message; then the success message with the animations and
// "done", which leads back to the home shell on its restaurant tab.
Page {
    id: root
    objectName: "restaurantCreated"

    required property RestaurantCreateModel form
    readonly property alias model: created

    RestaurantCreatedModel {
        id: created
        form: root.form
        onCloseRequested: if (root.StackView.view) root.StackView.view.pop()
    }

    Component.onCompleted: created.start()

    background: Rectangle { color: "white" }

    Column {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -root.height / 8
        spacing: 48

        // The logo while the creation runs.
        Rectangle {
            objectName: "createdLogo"
            visible: !created.created
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: 100
            radius: 50
            color: "#E6E6E6"
            clip: true

            Image {
                id: createdPicture
                objectName: "createdPicture"
                anchors.fill: parent
                visible: created.logoSource.toString() !== ""
                source: created.logoSource
                fillMode: Image.PreserveAspectCrop
                sourceSize.width: 200
                sourceSize.height: 200
                // Clipped to the circle.
                layer.enabled: true
                layer.effect: OpacityMask {
                    maskSource: Rectangle {
                        width: createdPicture.width
                        height: createdPicture.height
                        radius: width / 2
                    }
                }
            }
            Column {
                anchors.centerIn: parent
                visible: created.logoSource.toString() === ""
                SvgIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 28
                    source: Icons.gallery
                }
                MyText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Lang.get("logo", Lang.language)
                    fontSize: 12
                    lineHeightPx: 16
                }
            }
        }
        LottieView {
            id: badge
            objectName: "createdBadge"
            visible: created.created
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150
            height: 150
            frameSize: Qt.size(300, 300)
            source: "qrc:/json/congratulations_badge.json"
        }

        Text {
            objectName: "createdMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            font.family: DisplayFont.family
            font.pixelSize: 24
            font.weight: Font.Bold
            font.letterSpacing: 0
            lineHeightMode: Text.FixedHeight
            lineHeight: 32
            text: (Lang.language, created.message)
        }
    }

    // Over the picture and the message, under the button.
    LottieView {
        objectName: "createdBackground"
        visible: created.created
        anchors.fill: parent
        frameSize: Qt.size(600, 600)
        source: "qrc:/json/congratulations_bg.json"
    }

    Button {
        objectName: "createdDoneButton"
        visible: created.created
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: undefined
        backgroundColor: Theme.orange
        borderRadius: 8
        fontColor: "white"
        fontWeight: 700
        upperCase: true
        mainAxisSize: "max"
        titleTopPadding: 16
        titleBottomPadding: 16
        title: Lang.get("done", Lang.language)
        onTapped: created.done()
    }
}
