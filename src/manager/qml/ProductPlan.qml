import QtQuick
import Vurn.Manager

// The page the manager's home opens for its "menu_plan" row, until its screen is made.
ManagerPreparing {
    objectName: "productPlan"
    titleKey: "menu_plan"
}
