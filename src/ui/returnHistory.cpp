/*
 * Prepares the returned lines of an order and shows them in a bottom sheet opened through the
 * overlay bridge. The lines are sorted in place, turned into title, subtitle and trailing texts,
 * and passed to the sheet as its rows property.
 */
#include "returnHistory.h"

#include "extensions.h"
#include "overlayBridge.h"

#include <QVariantMap>
#include <algorithm>

void ReturnHistory::sortByDate(QList<MemberSaleItem> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const MemberSaleItem &a, const MemberSaleItem &b) {
        // Testing b first makes two undated lines equal, as the sort requires of its comparison,
        // and both dates are known to be set before they are read.
        if (!b.date)
            return false;
        if (!a.date)
            return true;
        return *a.date < *b.date;
    });
}

QString ReturnHistory::trailingText(const MemberSaleItem &item)
{
    return ExtendedDouble::toMoney(item.qty) + QStringLiteral("ш | ") + ExtendedDouble::toMoneyWithCurrency(item.priceTotal);
}

QVariantList ReturnHistory::rows(const QList<MemberSaleItem> &items)
{
    QVariantList rows;
    for (const MemberSaleItem &item : items) {
        QVariantMap row;
        row.insert(QStringLiteral("title"), item.itemName);
        row.insert(QStringLiteral("subTitle"),
                   item.date ? ExtendedDateTime::toyyyyMMddHHmmMidline(*item.date) : QString());
        row.insert(QStringLiteral("trailing"), trailingText(item));
        rows.append(row);
    }
    return rows;
}

namespace {
// The map is taken by value, so it lives in the coroutine while the sheet is open.
QCoro::Task<> showSheet(QVariantMap properties)
{
    co_await OverlayBridge::instance()->ask(QStringLiteral("qrc:/Vurn/Ui/qml/ReturnHistorySheet.qml"), properties, true);
}
} // namespace

QCoro::Task<> returnItemDetail(QList<MemberSaleItem> &items)
{
    // Sorted before the sheet opens, so the caller's list is in order once this returns.
    ReturnHistory::sortByDate(items);
    QVariantMap properties;
    properties.insert(QStringLiteral("rows"), ReturnHistory::rows(items));
    return showSheet(properties);
}
