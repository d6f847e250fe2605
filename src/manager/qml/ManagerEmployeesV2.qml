import QtQuick
import Vurn.Manager

// The page the manager's home opens for its "workers" row, until its screen is made.
ManagerPreparing {
    objectName: "managerEmployeesV2"
    titleKey: "workers"
}
