#include "couponListModel.h"

#include "converters.h"
#include "lang.h"
#include "lifetime.h"
#include "loyaltyPrompts.h"
#include "loyaltyRules.h"

#include <QTimer>
#include <QVariantMap>

QVariantList CouponListModel::rows() const
{
    QVariantList list;
    for (const GiftCardGroup &group : m_groups) {
        list << QVariantMap{{QStringLiteral("title"), LoyaltyRules::batchTitle(group)},
                            {QStringLiteral("validity"), LoyaltyRules::validityText(group.date, group.endDate)},
                            {QStringLiteral("branches"), LoyaltyRules::batchBranchesText(group)}};
    }
    return list;
}

QVariant CouponListModel::groupAt(int row) const
{
    if (row < 0 || row >= m_groups.size())
        return {};
    return QVariant::fromValue(m_groups.at(row));
}

void CouponListModel::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    emit changed();
    load();
}

QCoro::Task<> CouponListModel::load()
{
    auto asked = GiftCardGroup::request(m_masterId);
    const std::optional<MyResult> result = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!result)
        co_return;
    if (result->status) {
        QString error;
        const std::optional<QList<GiftCardGroup>> groups = dataToGiftcardGroup(*result, &error);
        if (groups) {
            m_groups = *groups;
        } else {
            auto told = LoyaltyPrompts::instance().info(LoyaltyRules::unreadable(error));
            if (!co_await Lifetime::whileAlive(this, std::move(told)))
                co_return;
        }
    } else {
        // The rows on screen stay; the load ends once the message is closed.
        auto told = LoyaltyPrompts::instance().info(result->messageWS());
        if (!co_await Lifetime::whileAlive(this, std::move(told)))
            co_return;
    }
    m_loading = false;
    m_refreshing = false;
    emit changed();
}

void CouponListModel::pageClosed(const QString &result)
{
    if (result == QLatin1String("refresh"))
        QTimer::singleShot(0, this, &CouponListModel::refresh);
}

void CouponListModel::remove(int row)
{
    if (row < 0 || row >= m_groups.size())
        return;
    removeTask(m_groups.at(row).id);
}

QCoro::Task<> CouponListModel::removeTask(QString id)
{
    auto asked = LoyaltyPrompts::instance().confirmDelete();
    const std::optional<DialogAnswer> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || *answer != DialogAnswer::yes)
        co_return;
    auto removal = GiftCardGroup::requestDelete(id);
    const std::optional<MyResult> result = co_await Lifetime::whileAlive(this, std::move(removal));
    if (!result)
        co_return;
    if (result->status) {
        refresh();
        co_return;
    }
    auto told = LoyaltyPrompts::instance().info(result->messageWS());
    co_await std::move(told);
}
