#include "discountListModel.h"

#include "converters.h"
#include "dataProvider.h"
#include "lang.h"
#include "lifetime.h"
#include "loyaltyPrompts.h"
#include "loyaltyRules.h"

#include <QQmlEngine>
#include <QTimer>
#include <QVariantMap>

QList<DiscountRecord *> DiscountListModel::records() const
{
    QList<DiscountRecord *> list;
    for (const QPointer<DiscountRecord> &record : m_records) {
        if (record)
            list << record.data();
    }
    return list;
}

QVariantList DiscountListModel::rows() const
{
    QVariantList list;
    for (const DiscountRecord *record : records()) {
        const Discount &d = record->discount();
        list << QVariantMap{{QStringLiteral("title"), d.requirment},
                            {QStringLiteral("state"), Lang::get(d.isActive ? QStringLiteral("active")
                                                                           : QStringLiteral("in_active"))}};
    }
    return list;
}

DiscountRecord *DiscountListModel::recordAt(int row) const
{
    const QList<DiscountRecord *> list = records();
    return row >= 0 && row < list.size() ? list.at(row) : nullptr;
}

void DiscountListModel::start()
{
    // Its outcome is not shown here: the editor reads the list when it arrives.
    DataProvider::instance()->reqProducts(m_masterId, QString());
}

void DiscountListModel::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    emit changed();
    load();
}

QCoro::Task<> DiscountListModel::load()
{
    auto asked = Discount::request(m_masterId);
    const std::optional<MyResult> result = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!result)
        co_return;
    QString message;
    if (result->status) {
        QString error;
        const std::optional<QList<Discount>> read = dataToDiscounts(*result, &error);
        if (read) {
            for (const QPointer<DiscountRecord> &old : m_records) {
                if (old)
                    old->deleteLater();
            }
            m_records.clear();
            for (const Discount &d : *read) {
                auto *record = new DiscountRecord(d, this);
                // The edit page reads it; the list alone owns it.
                QQmlEngine::setObjectOwnership(record, QQmlEngine::CppOwnership);
                connect(record, &DiscountRecord::changed, this, &DiscountListModel::changed);
                m_records << record;
            }
        } else {
            message = LoyaltyRules::unreadable(error);
        }
    } else {
        message = result->messageWS();
    }
    m_loading = false;
    m_refreshing = false;
    emit changed();
    // The message does not hold the load up.
    if (!message.isEmpty())
        LoyaltyPrompts::instance().info(message);
}

void DiscountListModel::pageClosed(const QString &result)
{
    if (result == QLatin1String("refresh"))
        QTimer::singleShot(0, this, &DiscountListModel::refresh);
}

void DiscountListModel::remove(int row)
{
    const DiscountRecord *record = recordAt(row);
    if (!record)
        return;
    removeTask(record->discount().id);
}

QCoro::Task<> DiscountListModel::removeTask(std::optional<QString> id)
{
    auto asked = LoyaltyPrompts::instance().confirmDelete();
    const std::optional<DialogAnswer> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || *answer != DialogAnswer::yes || !id)
        co_return;
    auto removal = Discount::requestDelete(*id);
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
