import QtQuick

// The twin of MyBackButton that a few screens use.
MyBackButton {
}
