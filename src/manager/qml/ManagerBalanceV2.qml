import QtQuick
import Vurn.Manager

// The page the manager's home opens for its "time_balance" row, until its screen is made.
ManagerPreparing {
    objectName: "managerBalanceV2"
    titleKey: "time_balance"
}
