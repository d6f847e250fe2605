#pragma once

#include "giftCardGroup.h"
#include "viewModel.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The gift-card batches of one restaurant (the page Coupon): the list, its loads, the delete of
// a batch and the reload after the creation page closed with "refresh".
class CouponListModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString masterId MEMBER m_masterId NOTIFY changed)
    // True from the start until the first load has ended, whatever its outcome.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // A load is on its way (the pull's spinner).
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    // One map per batch: "title", "validity", "branches" (names one per line, or all branches).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    using ViewModel::ViewModel;

    bool loading() const { return m_loading; }
    bool refreshing() const { return m_refreshing; }
    QVariantList rows() const;
    const QList<GiftCardGroup> &groups() const { return m_groups; }

    // Loads the batches (a pull, the first load); one at a time.
    Q_INVOKABLE void refresh();
    // A page opened from the list closed with its result: "refresh" reloads after a zero-length
    // delay, anything else changes nothing.
    Q_INVOKABLE void pageClosed(const QString &result);
    // The delete of the batch in that row, after the question.
    Q_INVOKABLE void remove(int row);
    // The batch of a row, for its cards page.
    Q_INVOKABLE QVariant groupAt(int row) const;

signals:
    void changed();

private:
    QCoro::Task<> load();
    QCoro::Task<> removeTask(QString id);

    QString m_masterId;
    bool m_loading = true;
    bool m_refreshing = false;
    QList<GiftCardGroup> m_groups;
};
