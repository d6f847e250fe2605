import QtQuick
import Vurn.Manager

// The day's sold quantity per product, with the number of products and the total quantity.
DaySummaryPage {
    objectName: "managerSaleProducts"
    readonly property alias model: products
    showSubtitles: true
    summary: ManagerSaleProductsModel { id: products }
}
