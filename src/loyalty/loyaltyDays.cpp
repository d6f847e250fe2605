/*
 * Copies each weekday of LoyaltyRules into a map, in the order given there, so that QML reads its
 * fields by name.
 */
#include "loyaltyDays.h"

#include "loyaltyRules.h"

#include <QVariantMap>

QVariantList LoyaltyDays::days()
{
    QVariantList list;
    for (const LoyaltyRules::Weekday &day : LoyaltyRules::weekdays()) {
        list << QVariantMap{{QStringLiteral("bit"), day.bit},
                            {QStringLiteral("label"), day.label},
                            {QStringLiteral("shortName"), day.shortName}};
    }
    return list;
}
