import QtQuick
import Vurn.Manager

// The page the manager's home opens for its "product" row, until its screen is made.
ManagerPreparing {
    objectName: "managerProducts"
    titleKey: "product"
}
