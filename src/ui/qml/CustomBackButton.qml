import QtQuick
import Vurn.Ui

// The twin of MyBackButton that a few screens use.
MyBackButton {
}
