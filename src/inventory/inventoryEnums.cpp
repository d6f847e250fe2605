/*
 * Turns inventory enumeration values into text: the two name functions read the value's own
 * identifier from Qt's meta-object data, while the symbol and word functions pick a Lang key for
 * the current language.
 */
#include "inventoryEnums.h"

#include "lang.h"

#include <QMetaEnum>

QString enumValueName(PermissionType value)
{
    // valueToKey gives null for a number outside the enumeration, which becomes an empty string
    // here.
    return QString::fromLatin1(QMetaEnum::fromType<PermissionType>().valueToKey(int(value)));
}

QString enumValueName(IMeasureType value)
{
    return QString::fromLatin1(QMetaEnum::fromType<IMeasureType>().valueToKey(int(value)));
}

QString measureSymbol(IMeasureType value)
{
    switch (value) {
    case IMeasureType::gramm: return Lang::get(QStringLiteral("measure_symbol_gramm"));
    case IMeasureType::miloliter: return Lang::get(QStringLiteral("measure_symbol_miloliter"));
    case IMeasureType::kilogram: return Lang::get(QStringLiteral("measure_symbol_kilogram"));
    case IMeasureType::liter: return Lang::get(QStringLiteral("measure_symbol_liter"));
    // Leaves the switch for the shared return below, which also serves a number outside the
    // enumeration.
    case IMeasureType::unit: break;
    }
    return Lang::get(QStringLiteral("measure_symbol_unit"));
}

QString invoiceTypeWord(InvoiceType value)
{
    switch (value) {
    case InvoiceType::purchase: return Lang::get(QStringLiteral("invoice_type_purchase"));
    case InvoiceType::sale: return Lang::get(QStringLiteral("invoice_type_sale"));
    // InvoiceType::none ends here as well as loss.
    default: return Lang::get(QStringLiteral("invoice_type_loss"));
    }
}
