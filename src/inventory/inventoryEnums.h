#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The enumerations of the inventory service; each travels as its zero-based index.
namespace InventoryEnums {
Q_NAMESPACE
QML_NAMED_ELEMENT(InventoryEnums)

// The permission level of an inventory employee. Only admin changes what the program shows.
enum class PermissionType { read, write, editAndDelete, admin };
Q_ENUM_NS(PermissionType)

// The unit in which a material is counted.
enum class IMeasureType { gramm, miloliter, kilogram, liter, unit };
Q_ENUM_NS(IMeasureType)

// The kind of a stock document.
enum class InvoiceType { none, purchase, sale, loss };
Q_ENUM_NS(InvoiceType)
} // namespace InventoryEnums

using InventoryEnums::IMeasureType;
using InventoryEnums::InvoiceType;
using InventoryEnums::PermissionType;

// The value's own name: "read", "editAndDelete", "gramm", "unit", ...
QString enumValueName(PermissionType value);
QString enumValueName(IMeasureType value);
// The unit's abbreviation in the current language ("г", "мл", "кг", "л", "ш" in Mongolian).
QString measureSymbol(IMeasureType value);
// The kind's word on screen: purchase, sale, and any other kind as loss.
QString invoiceTypeWord(InvoiceType value);
