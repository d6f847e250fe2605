#pragma once

#include "giftCardGroup.h"
#include "loyaltyListModel.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <qqmlintegration.h>

// The gift-card batches of one restaurant (the page Coupon): the list, its loads, the delete of
// a batch and the reload after the creation page closed with "refresh". A failed load ends once
// its message was closed. Rows: "title", "subTitle" (the validity), "value" (the branches).
class CouponListModel : public LoyaltyListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    using LoyaltyListModel::LoyaltyListModel;

    const QList<GiftCardGroup> &groups() const { return m_groups; }
    // The batch of a row, for its cards page.
    Q_INVOKABLE QVariant groupAt(int row) const;

protected:
    QCoro::Task<MyResult> request(QString masterId) const override;
    bool take(const MyResult &reply, QString *why) override;
    std::optional<QString> idAt(int row) const override;
    QCoro::Task<MyResult> deleteCall(QString id) const override;
    bool loadWaitsForMessage() const override { return true; }

private:
    QList<GiftCardGroup> m_groups;
};
