import QtQuick
import Vurn.Core
import Vurn.Ui

// The version footer of the settings screen.
MyText {
    objectName: "copyRight"
    text: VersionInfo.copyRightFor(AppState.localServiceVersion)
    fontWeight: 400
    fontSize: 14
    lineHeightPx: 14
    letterSpacing: 0.1
    maxLines: 100
    horizontalAlignment: Text.AlignHCenter
}
