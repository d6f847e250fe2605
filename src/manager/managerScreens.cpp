#include "managerScreens.h"

#include "navigator.h"

namespace ManagerScreens {
QUrl managerWidget()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Manager/qml/ManagerWidget.qml"));
}

QUrl managerMemberSaleDetail()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Manager/qml/ManagerMemberSaleDetail.qml"));
}

QUrl forRoute(const QString &route)
{
    if (route == Routes::managerWidget)
        return managerWidget();
    if (route == Routes::managerMemberSaleDetail)
        return managerMemberSaleDetail();
    return QUrl();
}
} // namespace ManagerScreens
