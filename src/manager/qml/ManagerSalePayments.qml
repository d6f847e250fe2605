import QtQuick
import Vurn.Manager

// The day's revenue by payment type, with the day's total.
DaySummaryPage {
    objectName: "managerSalePayments"
    readonly property alias model: payments
    summary: ManagerSalePaymentsModel { id: payments }
}
