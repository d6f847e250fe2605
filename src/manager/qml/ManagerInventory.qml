import QtQuick
import Vurn.Manager

// The page the manager's home opens for its "inventory" row, until its screen is made.
ManagerPreparing {
    objectName: "managerInventory"
    titleKey: "inventory"
}
