#pragma once

#include "deviceEnums.h"
#include "gadgetListModel.h"
#include "myResult.h"
#include "peerResult.h"
#include "utils.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>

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
    Q_PROPERTY(QString located READ located)
    Q_PROPERTY(QString calledNumber READ calledNumber)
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

    // Whether the service gave the order a table or pager number.
    bool hasTableNo() const { return !tableNo.isEmpty() && tableNo != noTable; }
    // The number the kitchen calls the order by: its table or pager number, or its day number
    // when it has none (never "None").
    QString calledNumber() const { return hasTableNo() ? tableNo : QString::number(dayNo); }
    // The place label of the order's card, by its type and the device it was placed from (the
    // called number standing for t): eat-in "ТТ: t" from a desktop, "Ширээ: t" from a phone;
    // pickup the same, except that a t of exactly 8 characters stands alone; vip "VIP ширээ: t";
    // delivery t; no type "Хүргэлт".
    QString located() const;

    // GET "chef/orders?chefId=<signed-in member>&orderStatus=<index>&isAll=<true|false>": the
    // kitchen's orders in that state (isAll: those of every kitchen of the branch), grouped.
    static QCoro::Task<Result<QList<ChefOrder>>> requestOrders(OrderStatus status, bool isAll = false);
    // POST "chef/item/update/status" {"memberSaleId", "memberId", "memberSaleItemId", "chefId",
    // "dayNo" (the order's number text), "orderStatus" (index)}: moves one line.
    static QCoro::Task<MyResult> requestItemUpdateStatus(ChefOrder order, QString memberSaleItemId, OrderStatus status);
    // POST "chef/menu/update/status" {"memberSaleId", "memberId", "memberSaleNo", "dayNo" (both
    // the order's number text), "chefId", "orderStatus": 6}: the whole order becomes ready.
    static QCoro::Task<MyResult> requestMenuUpdateStatus(ChefOrder order);
    // GET "call/waiters?saleId=<order id>": the service calls the waiters to the order.
    static QCoro::Task<MyResult> requestCallToWaiters(QString memberSaleId);

    // The bodies of the two moves.
    static QJsonObject itemStatusBody(const ChefOrder &order, const QString &memberSaleItemId, OrderStatus status,
                                      const QString &chefId);
    static QJsonObject menuStatusBody(const ChefOrder &order, const QString &chefId);
};

// The kitchen rows of a reply grouped into orders: a row whose order number is already in the
// list adds its line to that order; orders keep the place of their first row, lines row order.
// Without data an empty list.
std::optional<QList<ChefOrder>> dataToChefOrders(const MyResult &result, QString *error = nullptr);
