import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering

// The home tab: the owner's, the user's and a pickup kiosk's first screen. The logo, the eat-in
// and pickup buttons, and on a kiosk the banner carousel with its banner detail. HomeModel
// decides every road; this page lays them out and opens the screens it asks for.
Page {
    id: root
    objectName: "homeNew"

    readonly property alias model: home
    // What the shell's tab bar covers at the foot of the page; the foot stays above it.
    property real bottomReserve: 0
    readonly property bool portrait: height > width
    // The side the home buttons are measured on.
    readonly property real side: portrait ? width : height
    readonly property bool carouselShown: home.carousel.count > 0 && home.kiosk && home.carousel.shownIn(width, height)

    HomeModel {
        id: home
        onMenuRequested: branchId => root.openMenu(branchId)
        onBannerDetailRequested: index => detail.openAt(index)
        onCarouselJumpRequested: page => carousel.jumpTo(page)
    }

    Binding {
        target: home.carousel
        property: "pagerShown"
        value: root.carouselShown && root.visible
    }

    // The nearest screen stack above this page.
    function stackView() {
        for (let p = root.parent; p; p = p.parent) {
            if (p.depth !== undefined && typeof p.push === "function")
                return p
        }
        return null
    }

    function openMenu(branchId) {
        const stack = root.stackView()
        if (!stack)
            return
        const page = stack.push(menuPage, {branchId: branchId, showBackButton: true, isKiosk: true})
        if (page)
            page.closed.connect(result => home.menuClosed(result !== ""))
    }

    Component.onCompleted: home.refresh()

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "homeAppBar"
        showBackButton: false
        actions: [
            Button {
                objectName: "languageButton"
                visible: home.kiosk
                backgroundColor: "transparent"
                shadowColor: "transparent"
                leadingIcon: AppState.langCode !== "" ? Icons.asset("flag-" + AppState.langCode) : ""
                leadingIconSize: 24
                title: AppState.langCode.toUpperCase()
                fontWeight: 800
                fontSize: 22
                onTapped: home.openLanguage()
            }
        ]
    }

    Flickable {
        id: scroller
        objectName: "homeScroller"
        anchors.fill: parent
        bottomMargin: root.bottomReserve
        contentWidth: width
        contentHeight: Math.max(column.implicitHeight + 24, height + 1)
        boundsBehavior: Flickable.DragOverBounds
        // Pulled down past the top: the refresh.
        onDragEnded: if (contentY < -80) home.refresh()

        Column {
            id: column
            width: scroller.width
            spacing: 0

            Item {
                width: 1
                height: 24
            }
            LogoWithNamed {
                objectName: "homeLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Lang.get("home_tagline", Lang.language)
            }
            Item {
                objectName: "buttonsGap"
                width: 1
                height: KitMetrics.dynamicSize1(root.width, root.height,
                                                root.portrait ? (home.hasBanners ? 90 : 200) : (home.hasBanners ? 60 : 90))
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                HomeButton {
                    objectName: "eatHereButton"
                    tileWidth: root.side / 3 - 4
                    tileHeight: tileWidth
                    title: Lang.get("eat_here", Lang.language)
                    picture: Icons.asset("fork-spoon-new")
                    onTapped: home.eatHere()
                }
                HomeButton {
                    objectName: "pickupButton"
                    tileWidth: root.side / 3 - 4
                    tileHeight: tileWidth
                    title: Lang.get("pickup", Lang.language)
                    picture: Icons.asset("takeaway")
                    onTapped: home.pickup()
                }
            }
            MyText {
                objectName: "scanError"
                visible: home.error !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 16
                text: home.error
                color: Theme.errorRed
                fontSize: 14
            }
        }
    }

    // Near the foot: the carousel, the maker line and the support phone.
    Column {
        objectName: "homeFoot"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16 + root.bottomReserve
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        Item {
            id: carouselBox
            objectName: "bannerCarousel"
            visible: root.carouselShown
            width: root.width * 0.9
            height: visible ? root.height / 3 : 0
            anchors.horizontalCenter: parent.horizontalCenter
            clip: true

            PathView {
                id: carousel
                objectName: "bannerPager"
                anchors.fill: parent
                model: home.banners
                interactive: home.carousel.canSwipe
                snapMode: PathView.SnapOneItem
                preferredHighlightBegin: 0.5
                preferredHighlightEnd: 0.5
                highlightRangeMode: PathView.StrictlyEnforceRange
                highlightMoveDuration: home.carousel.slideMs
                pathItemCount: Math.max(1, count)
                path: Path {
                    startX: carousel.width / 2 - carousel.count * carousel.width / 2
                    startY: carousel.height / 2
                    PathLine {
                        x: carousel.width / 2 + carousel.count * carousel.width / 2
                        y: carousel.height / 2
                    }
                }
                onCurrentIndexChanged: home.carousel.pageChanged(currentIndex)

                function jumpTo(page) {
                    positionViewAtIndex(home.carousel.bannerOf(page), PathView.Center)
                }

                Connections {
                    target: home.carousel
                    function onAdvanceRequested() { carousel.incrementCurrentIndex() }
                }

                delegate: Item {
                    objectName: "bannerPage"
                    required property var modelData
                    required property int index
                    width: carousel.width
                    height: carousel.height

                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: Theme.onBackground
                    }
                    Image {
                        objectName: "bannerImage"
                        anchors.fill: parent
                        source: parent.modelData.imgUrl
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        cache: true
                    }
                    TapHandler {
                        onTapped: home.showBannerDetail(parent.index)
                    }
                }
            }

            BannerDots {
                objectName: "carouselDots"
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 10
                anchors.horizontalCenter: parent.horizontalCenter
                count: home.carousel.dotCount
                current: home.carousel.currentDot
            }
        }

        MyText {
            objectName: "developedBy"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Developed by Vurn"
            fontSize: 12
            color: Theme.grey
        }
        Row {
            objectName: "supportPhone"
            visible: AppState.supportPhone !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            SvgIcon {
                source: Icons.asset("phone")
                size: 14
                color: Theme.grey
            }
            MyText {
                text: AppState.supportPhone
                fontSize: 12
                color: Theme.grey
            }
        }
    }

    // The banner detail slides in from the top over the whole window.
    Popup {
        id: detail
        objectName: "bannerDetailPopup"
        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        closePolicy: Popup.CloseOnEscape
        property int startIndex: 0

        function openAt(index) {
            startIndex = index
            open()
        }

        enter: Transition {
            NumberAnimation { property: "y"; from: -detail.height; to: 0; duration: 300; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "y"; from: 0; to: -detail.height; duration: 300; easing.type: Easing.InCubic }
        }
        onClosed: home.detailClosed()

        contentItem: Loader {
            active: detail.visible
            sourceComponent: BannerDetail {
                startIndex: detail.startIndex
                carousel: home.carousel
                banners: home.banners
                onPageChanged: page => home.detailPageChanged(page)
                onCloseRequested: detail.close()
            }
        }
    }

    Component {
        id: menuPage
        MenuWidget {}
    }
}
