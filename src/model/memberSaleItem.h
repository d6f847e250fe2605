#pragma once

#include "enums.h"
#include "myResult.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One line of an order: a product, its price, discount and quantity, and its kitchen state.
// Lines of the cart are built on this device with `categoryId` set and the texts `id`,
// `memberSaleId`, `itemName` and `imageUrl` empty.
struct MemberSaleItem
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString memberSaleId MEMBER memberSaleId)
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(QString itemName MEMBER itemName)
    Q_PROPERTY(QString imageUrlText READ imageUrlText)
    Q_PROPERTY(QString groupId MEMBER groupId)
    Q_PROPERTY(QString categoryId MEMBER categoryId)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(double discountPercent MEMBER discountPercent)
    Q_PROPERTY(double discountedPrice MEMBER discountedPrice)
    Q_PROPERTY(double qty MEMBER qty)
    Q_PROPERTY(double priceTotal MEMBER priceTotal)
    Q_PROPERTY(Enums::OrderStatus orderStatus MEMBER orderStatus)
    Q_PROPERTY(bool toTake MEMBER toTake)
    Q_PROPERTY(double returnedQty MEMBER returnedQty)
    Q_PROPERTY(QString statusName READ statusName)
    Q_PROPERTY(bool isCanReturn READ isCanReturn)

public:
    QString id;
    QString memberSaleId;
    std::optional<QDateTime> date;
    QString productId;
    QString itemName;
    std::optional<QString> imageUrl{std::in_place};
    QString groupId;
    // Set only on lines built from the cart; a line read from the service has it empty.
    QString categoryId;
    double price = 0;
    double discountPercent = 0;
    double discountedPrice = 0;
    double qty = 0;
    double priceTotal = 0;
    OrderStatus orderStatus = OrderStatus::pending;
    // The portion is taken away.
    bool toTake = false;
    double returnedQty = 0;

    bool operator==(const MemberSaleItem &) const = default;

    QString imageUrlText() const { return imageUrl.value_or(QString()); }

    // Required: the texts "id", "memberSaleId", "productId", "itemName", "branchId", the numbers
    // "price", "discountPercent", "discountedPrice", "qty", "priceTotal", "returnedQty", the
    // integers "memberSaleNo", "floorNo", the index "orderStatus" and the booleans "toTake",
    // "isSendNotification". Optional: "date" (ISO-8601 text), "imageUrl", "groupId" (empty when
    // absent), "itemNote", "groupName". "branchId", "memberSaleNo", "isSendNotification",
    // "floorNo", "itemNote" and "groupName" are not kept. "price" and "discountedPrice" are money
    // and "qty" a count, negative for a returned line (-1e6 to 1e6): a line outside them fails.
    static std::optional<MemberSaleItem> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The line as the order's "items" carry it: {"productId", "price", "discountPercent",
    // "discountedPrice", "qty", "toTake"}.
    QJsonObject toMapItem() const;
    // {"saleId": memberSaleId, "saleItemId": id, "qty", "note"}.
    QJsonObject toReturnMap(qint64 qty, const QString &note) const;

    // The translation of the status value's name.
    QString statusName() const;
    // In manager mode, a line not returned whose quantity and returned quantity add up above 0.
    bool isCanReturn() const;

    // POST "member/sale/item/return" with toReturnMap.
    QCoro::Task<MyResult> requestReturn(qint64 qty, const QString &note) const;
};
