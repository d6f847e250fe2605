import QtQuick
import Vurn.Manager

// The page the manager's home opens for its "sales_product" row, until its screen is made.
ManagerPreparing {
    objectName: "managerSaleProducts"
    titleKey: "sales_product"
}
