import QtQuick
import Vurn.Core
import Vurn.Ui

// The phone field of the account screen: the label "phone_number" that never floats, a phone
// icon in front, and (when clearable) a clear button at its end while it holds text. The body's
// model owns the text: edited(text) hands each edit over, and the field shows what the model
// keeps (setText).
TextFieldWidget {
    id: root

    property bool clearable: true

    signal edited(string text)
    signal cleared()

    // Shows the model's text when it differs from the field's.
    function setText(value) {
        if (root.text !== value)
            root.text = value
    }

    labelText: Lang.get("phone_number", Lang.language)
    floatingLabelBehavior: "never"
    keyboardType: Qt.ImhDialableCharactersOnly
    action: Qt.EnterKeyDone
    onChanged: text => root.edited(text)

    prefixIcon: Component {
        Item {
            width: 54
            height: 24
            SvgIcon {
                x: 6 + (48 - 20) / 2
                anchors.verticalCenter: parent.verticalCenter
                size: 20
                source: Icons.phone
                color: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.64)
            }
        }
    }
    suffixIcon: root.clearable && root.text !== "" ? clearButton : null

    Component {
        id: clearButton
        MyIconButton {
            objectName: "phoneClear"
            icon.source: Icons.close
            icon.width: 20
            iconPadding: 14
            onTapped: root.cleared()
        }
    }
}
