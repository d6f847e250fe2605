/*
 * Gives the shared loyalty list its batch-specific steps: the load call, the reading of a reply
 * into rows, and the id and call for a delete. m_groups and the rows are built in the same order,
 * so one row number serves both.
 */
#include "couponListModel.h"

#include "converters.h"
#include "loyaltyRules.h"

QVariant CouponListModel::groupAt(int row) const
{
    if (row < 0 || row >= m_groups.size())
        return {};
    return QVariant::fromValue(m_groups.at(row));
}

QCoro::Task<MyResult> CouponListModel::request(QString masterId) const
{
    return GiftCardGroup::request(masterId);
}

// An unreadable reply returns false before anything is replaced, so the old batches and their rows
// stay in step.
bool CouponListModel::take(const MyResult &reply, QString *why)
{
    const std::optional<QList<GiftCardGroup>> groups = dataToGiftcardGroup(reply, why);
    if (!groups)
        return false;
    m_groups = *groups;
    QList<LoyaltyRowsModel::Row> rows;
    rows.reserve(m_groups.size());
    for (const GiftCardGroup &group : m_groups) {
        rows << LoyaltyRowsModel::Row{LoyaltyRules::batchTitle(group),
                                      LoyaltyRules::validityText(group.date, group.endDate),
                                      LoyaltyRules::batchBranchesText(group)};
    }
    setRows(rows);
    return true;
}

std::optional<QString> CouponListModel::idAt(int row) const
{
    if (row < 0 || row >= m_groups.size())
        return std::nullopt;
    return m_groups.at(row).id;
}

QCoro::Task<MyResult> CouponListModel::deleteCall(QString id) const
{
    return GiftCardGroup::requestDelete(id);
}
