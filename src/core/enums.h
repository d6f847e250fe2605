#pragma once

#include <QMetaEnum>
#include <QObject>
#include <QString>

#include <optional>

// Enumerations that travel and are stored as their zero-based index, in this order.
namespace Enums {
Q_NAMESPACE

enum class AppMode { user, business, manager, chef, kiosk, waiter };
Q_ENUM_NS(AppMode)

enum class OrderType { none, restaurant, delivery, pickup, vip };
Q_ENUM_NS(OrderType)

enum class OrderStatus { none, pending, cancelled, returned, under_payment, paid, ready, completed };
Q_ENUM_NS(OrderStatus)

enum class EbarimtType { none, person, company, vatPerson, foreign };
Q_ENUM_NS(EbarimtType)

// The product tile layout.
enum class MenuModel {
    r1W1H1, r1W2H1, r1W3H1, r1W7H2, r2W1H1, r2W2H3f, r2W2H3h,
    r3W1H1, r3W2H3, r4W1H1, simple, dynamic, staggered, list
};
Q_ENUM_NS(MenuModel)

// The group selector layout.
enum class MenuGroupModel { gridText, listText, grid, listIcon, stack, fab, list };
Q_ENUM_NS(MenuGroupModel)

enum class MenuFillType { simple, fill };
Q_ENUM_NS(MenuFillType)

// Where an order was placed (an order's "saleDeviceType", a kitchen row's "deviceType").
enum class SaleDeviceType { mobile, desktop };
Q_ENUM_NS(SaleDeviceType)

// The HTTP method of a request; never sent or stored. "delete" is a C++ keyword.
enum class HttpRequestType { get, post, put, delete_ };
Q_ENUM_NS(HttpRequestType)
} // namespace Enums

using Enums::AppMode;
using Enums::EbarimtType;
using Enums::HttpRequestType;
using Enums::MenuFillType;
using Enums::MenuGroupModel;
using Enums::MenuModel;
using Enums::OrderStatus;
using Enums::OrderType;
using Enums::SaleDeviceType;

// Number of values of an enumeration that has a meta-object.
template <typename E>
int enumCount()
{
    return QMetaEnum::fromType<E>().keyCount();
}

// The enumeration value at a stored index, or nothing when the index is out of range.
template <typename E>
std::optional<E> enumFromIndex(qint64 index)
{
    if (index < 0 || index >= enumCount<E>())
        return std::nullopt;
    return static_cast<E>(index);
}

template <typename E>
int enumIndex(E value)
{
    return static_cast<int>(value);
}

// The value's name: "pickup", "under_payment".
template <typename E>
QString enumName(E value)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value)));
}

// The text form: the type name, a point and the value name ("OrderType.pickup").
template <typename E>
QString enumText(E value)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().enumName()) + QLatin1Char('.') + enumName(value);
}
