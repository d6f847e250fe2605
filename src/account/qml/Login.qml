import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The account screen: the logo block with the current title, one body (sign-in, sign-up, its
// confirmation or the password recovery), the footer that switches between sign-in and sign-up,
// and the close or back button in a top corner. LoginModel decides which body shows.
Page {
    id: root
    objectName: "login"

    // Opened as a pushed page (the navigator passes it); the corner button is the model's.
    property bool showBackButton: true
    // The answer the screen closes with ("" for none).
    property string result: ""

    signal closed(string result)

    readonly property alias model: login
    readonly property alias body: bodyLoader

    StackView.onRemoved: root.closed(root.result)

    background: Rectangle { color: Theme.screenBackground }

    LoginModel {
        id: login
        onCloseRequested: {
            const view = root.StackView.view
            if (view && view.currentItem === root)
                view.pop()
        }
        onBodyChanged: root.loadBody()
    }

    // The bodies, by the model's names; each is made afresh when it comes on show.
    readonly property var bodies: ({
        "signIn": signIn, "signUp": signUp, "signUpConfirm": signUpConfirm, "forgotPassword": forgotPassword
    })
    function loadBody() {
        bodyLoader.sourceComponent = undefined
        bodyLoader.sourceComponent = root.bodies[login.bodyName]
    }
    Component.onCompleted: loadBody()

    // Takes the keyboard focus from every field (and so hides an on-screen keyboard).
    function keyboardHide() { focusSink.forceActiveFocus() }
    Item { id: focusSink; focus: false }

    // The body is as wide as the content column: 40 at each side, or centred at 600.
    readonly property real sideMargin: width - 80 > 600 ? (width - 600) / 2 : 40

    Flickable {
        id: flick
        objectName: "loginScroll"
        anchors.fill: parent
        anchors.bottomMargin: footerBar.height
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // A tap beside the controls hides the keyboard.
        Item {
            width: flick.width
            height: Math.max(flick.height, content.height)
            TapHandler { onTapped: root.keyboardHide() }
        }

        Column {
            id: content
            width: flick.width
            topPadding: 24
            bottomPadding: 24

            LogoWithNamed {
                objectName: "loginLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                text: login.title.toUpperCase()
            }
            Item {
                width: 1
                height: Math.max(24, root.height / 8 - 64)
            }
            Loader {
                id: bodyLoader
                objectName: "loginBody"
                x: root.sideMargin
                width: content.width - 2 * root.sideMargin
                height: item ? item.implicitHeight : 0
            }
        }
    }

    // The footer: a divider over the hint and the button to the other body.
    Item {
        id: footerBar
        objectName: "loginFooter"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        height: 56

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.outlineVariant
            opacity: 0.5
        }
        Row {
            anchors.centerIn: parent
            spacing: 4
            MyText {
                objectName: "footerHint"
                anchors.verticalCenter: parent.verticalCenter
                text: login.footerHint
                fontSize: 12
                lineHeightPx: 16
                color: Theme.outline
            }
            Button {
                objectName: "footerButton"
                anchors.verticalCenter: parent.verticalCenter
                title: login.footerButton
                upperCase: true
                fontSize: 12
                fontWeight: 700
                lineHeight: 16
                titlePadding: 8
                backgroundColor: "transparent"
                onTapped: login.footerTapped()
            }
        }
    }

    // The corner: close at the top right on sign-in and sign-up, back at the top left otherwise.
    MyIconButton {
        objectName: "login_x"
        visible: login.cornerCloses
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        icon.source: Icons.close
        onTapped: login.cornerTapped()
    }
    MyBackButton {
        objectName: "login_back"
        visible: !login.cornerCloses
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 8
        tapAction: () => login.cornerTapped()
    }

    Component {
        id: signIn
        SignIn { host: login }
    }
    Component {
        id: signUp
        SignUp { host: login }
    }
    Component {
        id: signUpConfirm
        SignUpConfirm { host: login }
    }
    Component {
        id: forgotPassword
        ForgetPassword { host: login }
    }
}
