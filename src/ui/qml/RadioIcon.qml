import QtQuick
import Vurn.Ui

// The radio mark of the choice and filter sheets, always 24 high.
SvgIcon {
    id: root
    property bool isSelected: false
    objectName: isSelected ? "radioOn" : "radioOff"
    size: 24
    source: isSelected ? Icons.radioOn : Icons.radioOff
}
