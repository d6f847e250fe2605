import QtQuick
import Vurn.Manager

// The page the manager's home opens for its "time_registration" row, until its screen is made.
ManagerPreparing {
    objectName: "managerAttendenceV2"
    titleKey: "time_registration"
}
