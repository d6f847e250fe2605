import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering

// The banner detail: an endless pager of the banners (no swipe with one), each page the banner's
// picture, title, note and products; the close button at the top right, the dots at the top
// left. A tap anywhere also closes it.
Item {
    id: root
    objectName: "bannerDetail"

    property int startIndex: 0
    property BannerCarousel carousel
    property var banners: []

    signal pageChanged(int page)
    signal closeRequested()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    PathView {
        id: pager
        objectName: "bannerDetailPager"
        anchors.fill: parent
        model: root.banners
        interactive: root.carousel && root.carousel.canSwipe
        snapMode: PathView.SnapOneItem
        preferredHighlightBegin: 0.5
        preferredHighlightEnd: 0.5
        highlightRangeMode: PathView.StrictlyEnforceRange
        highlightMoveDuration: 300
        pathItemCount: Math.max(1, count)
        path: Path {
            startX: pager.width / 2 - pager.count * pager.width / 2
            startY: pager.height / 2
            PathLine {
                x: pager.width / 2 + pager.count * pager.width / 2
                y: pager.height / 2
            }
        }
        Component.onCompleted: positionViewAtIndex(root.startIndex, PathView.Center)
        onCurrentIndexChanged: root.pageChanged(currentIndex)

        delegate: Flickable {
            id: page
            objectName: "bannerDetailPage"
            required property var modelData
            width: pager.width
            height: pager.height
            contentWidth: width
            contentHeight: Math.max(content.implicitHeight, height + 1)
            flickableDirection: Flickable.VerticalFlick
            clip: true

            Column {
                id: content
                width: Math.min(page.width, 600)
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Rectangle {
                    width: parent.width
                    height: width
                    color: "white"
                    Image {
                        anchors.fill: parent
                        source: page.modelData.imgUrl
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                }
                MyText {
                    objectName: "bannerTitle"
                    x: 16
                    width: parent.width - 32
                    text: page.modelData.title
                    fontWeight: 700
                    fontSize: 24
                    lineHeightPx: 30
                }
                MyText {
                    objectName: "bannerNote"
                    visible: page.modelData.note !== ""
                    x: 16
                    width: parent.width - 32
                    text: page.modelData.note
                    fontSize: 16
                }
                Repeater {
                    model: page.modelData.items
                    BannerProduct {
                        required property var modelData
                        x: 16
                        width: content.width - 32
                        title: modelData.title
                        subTitle: modelData.subTitle
                        price: modelData.price
                        discountedPrice: modelData.discountedPrice
                        imgUrl: modelData.imgUrl
                        showPrices: root.carousel ? root.carousel.showsPrices(modelData.discountedPrice, modelData.price) : false
                    }
                }
                Item {
                    width: 1
                    height: 16
                }
            }
        }
    }

    TapHandler {
        onTapped: root.closeRequested()
    }

    BannerDots {
        objectName: "detailDots"
        x: 16
        y: 24
        count: root.carousel ? root.carousel.dotCount : 0
        current: root.carousel ? root.carousel.currentDot : 0
    }

    MyIconButton {
        objectName: "bannerDetailClose"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 8
        icon.source: Icons.close
        icon.color: "white"
        onTapped: root.closeRequested()
    }
}
