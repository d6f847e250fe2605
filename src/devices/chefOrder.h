#pragma once

#include "deviceEnums.h"
#include "gadgetListModel.h"
#include "myResult.h"
#include "utils.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>

// One line of a kitchen order.
struct ChefOrderItem
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double qty MEMBER qty)
    Q_PROPERTY(Enums::OrderStatus orderStatus MEMBER orderStatus)
    Q_PROPERTY(bool toTake MEMBER toTake)
    Q_PROPERTY(QString memberSaleItemId MEMBER memberSaleItemId)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)

public:
    QString name;
    double qty = 0;
    OrderStatus orderStatus = OrderStatus::none;
    bool toTake = false;
    QString memberSaleItemId;
    QString imageUrl;

    // Reads the line keys of a kitchen row: "name" text, "qty" number, "orderStatus" index,
    // "toTake" boolean, "memberSaleItemId" text (all required), "imageUrl" text or null.
    friend bool operator==(const ChefOrderItem &, const ChefOrderItem &) = default;

    static std::optional<ChefOrderItem> fromJson(const QJsonObject &row, QString *error = nullptr);
};

// A kitchen order: the service sends one row per order line with the order's fields repeated.
struct ChefOrder
{
    Q_GADGET
    Q_PROPERTY(QString no MEMBER no)
    Q_PROPERTY(int dayNo MEMBER dayNo)
    Q_PROPERTY(QString tableNo MEMBER tableNo)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(Enums::OrderType orderType MEMBER orderType)
    Q_PROPERTY(Enums::SaleDeviceType deviceType MEMBER deviceType)
    Q_PROPERTY(QString memberSaleId MEMBER memberSaleId)
    Q_PROPERTY(QString memberId MEMBER memberId)
    Q_PROPERTY(QDateTime date MEMBER date)
    // A list QML reads (a QList of records is not one).
    Q_PROPERTY(QVariantList items READ itemsList)

public:
    QVariantList itemsList() const { return toVariantList(items); }
    static inline const QString noTable = QStringLiteral("None");
    static inline const QString noAddress = QStringLiteral("Хоосон");

    QString no;                 // the order's number: the grouping key
    int dayNo = 0;
    Duration arrivalTime{0};    // pickup time; zero when missing
    QString tableNo = noTable;  // empty or missing: "None"
    QString address = noAddress; // empty or missing: "Хоосон"
    OrderType orderType = OrderType::none;
    SaleDeviceType deviceType = SaleDeviceType::mobile;
    QString memberSaleId;
    QString memberId;
    QDateTime date;
    QList<ChefOrderItem> items;

    // Reads the order keys of a row ("no", "dayNo", "orderType", "deviceType", "memberSaleId",
    // "memberId", "date" required; "arrivalTime", "tableNo", "address" optional) and gives the
    // order the one line read from the same row.
    friend bool operator==(const ChefOrder &, const ChefOrder &) = default;

    static std::optional<ChefOrder> fromJson(const QJsonObject &row, QString *error = nullptr);
};

// The kitchen rows of a reply grouped into orders: a row whose order number is already in the
// list adds its line to that order; orders keep the place of their first row, lines row order.
// Without data an empty list.
std::optional<QList<ChefOrder>> dataToChefOrders(const MyResult &result, QString *error = nullptr);
