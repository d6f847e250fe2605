import QtQuick
import Vurn.Manager

// The page the manager's home opens for its "workplace" row, until its screen is made.
ManagerPreparing {
    objectName: "managerPostion"
    titleKey: "workplace"
}
