import QtQuick
import Vurn.Manager

// The page the manager's home opens for its "sales_revenue" row, until its screen is made.
ManagerPreparing {
    objectName: "managerSalePayments"
    titleKey: "sales_revenue"
}
