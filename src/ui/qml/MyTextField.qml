import QtQuick
import Vurn.Ui
import QtQuick.Templates as T

// The one single-line input of the program: filled, borderless, rounded, Nunito. The caller owns
// the text; changed(text) follows every edit and submitted(text) the keyboard's action. It never
// validates: masks and validators come from the caller (inputMask, validator).
T.TextField {
    id: root

    property string hintText
    property string labelText
    property string helperText
    // The key of the keyboard's action (Qt.EnterKeyDone, Qt.EnterKeySearch, ...).
    property int action: Qt.EnterKeyDone
    // Input method hints for capitalisation (sentences by default).
    property int capitalization: Qt.ImhNone
    // Input method hints for the keyboard (Qt.ImhDialableCharactersOnly for phones, ...).
    property int keyboardType: Qt.ImhNone
    property real contentLeftPadding: 24
    property real contentRightPadding: 24
    property real contentTopPadding: 16
    property real contentBottomPadding: 16
    property real cursorWidth: 2
    property var fillColor: undefined
    property bool filled: true
    // "never", "auto" or "always": whether the label floats above the text.
    property string floatingLabelBehavior: "never"
    property var fontColor: undefined
    property var hintColor: undefined
    property real borderRadius: 8
    property real topRadius: borderRadius
    property real bottomRadius: borderRadius
    property real labelFontSize: 16
    // Below zero: no limit. The length counter is never shown.
    property int maxLength: -1
    property Component prefixIcon: null
    property Component suffixIcon: null
    property bool secureTxt: false

    signal changed(string text)
    signal submitted(string text)

    readonly property bool labelInside: labelText !== "" && text === ""
                                        && (floatingLabelBehavior === "never"
                                            || (floatingLabelBehavior === "auto" && !activeFocus))
    readonly property bool labelFloats: labelText !== "" && (floatingLabelBehavior === "always"
                                        || (floatingLabelBehavior === "auto" && (activeFocus || text !== "")))
    readonly property real lineHeightPx: 24 * Theme.textScale
    readonly property real helperHeight: helper.visible ? helper.implicitHeight + 4 : 0

    implicitWidth: 280
    implicitHeight: topPadding + bottomPadding + lineHeightPx

    leftPadding: prefixLoader.item ? prefixLoader.x + prefixLoader.width + 12 : contentLeftPadding
    rightPadding: suffixLoader.item ? suffixLoader.width + 4 : contentRightPadding
    topPadding: contentTopPadding
    bottomPadding: contentBottomPadding + helperHeight
    bottomInset: helperHeight

    color: Theme.outline
    font.family: Theme.fontFamily
    font.pixelSize: labelFontSize * Theme.textScale
    font.weight: 500
    font.letterSpacing: 0.1
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    selectionColor: Theme.dark ? Qt.rgba(0xF7 / 255, 0xF8 / 255, 0xFA / 255, 0.5) : Qt.rgba(0, 0x39 / 255, 0x4D / 255, 0.25)
    selectedTextColor: Theme.outline
    echoMode: secureTxt ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    passwordMaskDelay: 0
    maximumLength: maxLength >= 0 ? maxLength : 32767
    inputMethodHints: capitalization | keyboardType | (secureTxt ? (Qt.ImhSensitiveData | Qt.ImhNoPredictiveText) : Qt.ImhNone)
    EnterKey.type: action
    hoverEnabled: true

    onTextEdited: root.changed(root.text)
    onAccepted: root.submitted(root.text)

    cursorDelegate: Rectangle {
        id: cursor
        width: root.cursorWidth
        color: Theme.outline
        visible: root.activeFocus && !root.readOnly && root.selectionStart === root.selectionEnd
        opacity: 1
        Timer {
            running: cursor.visible
            repeat: true
            interval: 500
            onRunningChanged: cursor.opacity = 1
            onTriggered: cursor.opacity = cursor.opacity > 0 ? 0 : 1
        }
    }

    background: Item {
        objectName: "fieldFill"
        readonly property color fill: root.filled ? (root.fillColor !== undefined ? root.fillColor : Theme.background)
                                                  : "transparent"
        readonly property real overlap: Math.max(root.topRadius, root.bottomRadius)
        // The upper and the lower half, each with its own corner radius; they overlap in the
        // middle so that only their outer corners show.
        Rectangle {
            width: parent.width
            height: Math.min(parent.height, parent.height / 2 + parent.overlap)
            radius: root.topRadius
            color: parent.fill
        }
        Rectangle {
            width: parent.width
            y: Math.max(0, parent.height / 2 - parent.overlap)
            height: parent.height - y
            radius: root.bottomRadius
            color: parent.fill
        }
        Rectangle {
            anchors.fill: parent
            radius: Math.min(root.topRadius, root.bottomRadius)
            color: Qt.rgba(0, 0x39 / 255, 0x4D / 255, 0x14 / 255)
            visible: root.hovered && root.enabled
        }
    }

    // The hint, or the label in its place, while there is no text.
    Text {
        objectName: "fieldHint"
        x: root.leftPadding
        width: root.width - root.leftPadding - root.rightPadding
        y: root.topPadding
        height: root.lineHeightPx
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: root.horizontalAlignment
        elide: Text.ElideRight
        visible: root.text === "" && !root.preeditText && (root.labelInside || root.hintText !== "")
        text: root.labelInside ? root.labelText : root.hintText
        color: root.labelInside ? Theme.outlineVariant
                                : (root.hintColor !== undefined ? root.hintColor : Theme.outlineVariant)
        font: root.font
    }

    // The floating label above the text.
    Text {
        objectName: "fieldLabel"
        visible: root.labelFloats
        x: root.leftPadding
        y: -height / 2
        text: root.labelText
        color: Theme.outline
        font.family: Theme.fontFamily
        font.pixelSize: root.font.pixelSize * 0.75
        font.weight: 500
        font.letterSpacing: 0.1
        style: Text.Raised
        styleColor: root.fontColor !== undefined ? root.fontColor
                                                 : Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.4)
    }

    Loader {
        id: prefixLoader
        objectName: "fieldPrefix"
        x: item ? Math.min(12, root.contentLeftPadding) : 0
        y: (root.height - root.helperHeight - height) / 2
        sourceComponent: root.prefixIcon
    }

    Loader {
        id: suffixLoader
        objectName: "fieldSuffix"
        anchors.right: parent.right
        anchors.rightMargin: item ? 4 : 0
        y: (root.height - root.helperHeight - height) / 2
        sourceComponent: root.suffixIcon
    }

    Text {
        id: helper
        objectName: "fieldHelper"
        visible: root.helperText !== ""
        x: root.contentLeftPadding
        width: root.width - root.contentLeftPadding - root.contentRightPadding
        y: root.height - root.helperHeight + 4
        text: root.helperText
        color: Theme.outline
        font.family: Theme.fontFamily
        font.pixelSize: 14 * Theme.textScale
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
}
