import QtQuick
import Vurn.Ui
import QtQuick.Templates as T

// The password input of the sign-in forms: a lock before the text and an eye button after it.
// The field never changes `obscure` itself: the eye asks the caller with toggled(!obscure).
TextFieldWidget {
    id: root

    property bool obscure: true

    signal toggled(bool obscure)

    hintText: "Нууц үг"
    topRadius: 0
    bottomRadius: 8
    secureTxt: obscure
    floatingLabelBehavior: "never"
    keyboardType: Qt.ImhNone
    prefixIcon: Component {
        Item {
            width: 54
            height: 24
            SvgIcon {
                x: 6 + (48 - 20) / 2
                anchors.verticalCenter: parent.verticalCenter
                size: 20
                source: Icons.lock
                color: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.64)
            }
        }
    }
    suffixIcon: Component {
        T.AbstractButton {
            objectName: "passwordToggle"
            width: 56
            height: 56
            onClicked: root.toggled(!root.obscure)
            background: Rectangle {
                color: parent.pressed ? Qt.rgba(0, 0, 0, 0.12) : "transparent"
                radius: root.bottomRadius
            }
            contentItem: Item {
                SvgIcon {
                    anchors.centerIn: parent
                    size: 20
                    source: root.obscure ? Icons.eyeOff : Icons.eye
                    color: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.64)
                }
            }
        }
    }
}
