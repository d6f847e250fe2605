#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Enumerations of a branch; they travel and are stored as their zero-based index.
namespace BranchEnums {
Q_NAMESPACE
QML_ELEMENT

// How a branch's orders get their table or pager number: `custom` asks for the number on the
// device when the order is placed (a kiosk asks for a pager number, the other modes for a table
// number); `auto_` (the service's "auto"; a C++ keyword) lets the service number the order.
enum class SaleNoType { custom, auto_ };
Q_ENUM_NS(SaleNoType)
} // namespace BranchEnums

using BranchEnums::SaleNoType;
