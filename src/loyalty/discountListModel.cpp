/*
 * Turns the service's reply for one restaurant into DiscountRecord objects and shows each as a
 * row. The base class decides when: request fetches, take replaces the records, and idAt with
 * deleteCall serve its delete. Rows are built from the records in the same order, so one row
 * number fits both lists.
 */
#include "discountListModel.h"

#include "converters.h"
#include "dataProvider.h"
#include "lang.h"

#include <QQmlEngine>

DiscountRecord *DiscountListModel::recordAt(int row) const
{
    return row >= 0 && row < m_records.size() ? m_records.at(row) : nullptr;
}

void DiscountListModel::start()
{
    // Its outcome is not shown here: the editor reads the list when it arrives.
    DataProvider::instance()->reqProducts(masterId(), QString());
}

QCoro::Task<MyResult> DiscountListModel::request(QString masterId) const
{
    return Discount::request(masterId);
}

// The reply is parsed before anything is dropped: when it does not read, false comes back and the
// old records still match the rows on screen.
bool DiscountListModel::take(const MyResult &reply, QString *why)
{
    const std::optional<QList<Discount>> read = dataToDiscounts(reply, why);
    if (!read)
        return false;
    // deleteLater keeps the old objects until control is back in the event loop, so code still
    // running on one of them can finish.
    for (DiscountRecord *old : std::as_const(m_records))
        old->deleteLater();
    m_records.clear();
    for (const Discount &d : *read) {
        auto *record = new DiscountRecord(d, this);
        // The edit page reads it; the list alone owns it.
        QQmlEngine::setObjectOwnership(record, QQmlEngine::CppOwnership);
        // A save on the edit page shows in its row.
        connect(record, &DiscountRecord::changed, this, &DiscountListModel::showRecords);
        m_records << record;
    }
    showRecords();
    return true;
}

void DiscountListModel::showRecords()
{
    QList<LoyaltyRowsModel::Row> rows;
    rows.reserve(m_records.size());
    for (const DiscountRecord *record : std::as_const(m_records)) {
        const Discount &d = record->discount();
        rows << LoyaltyRowsModel::Row{d.requirment, QString(),
                                      Lang::get(d.isActive ? QStringLiteral("active") : QStringLiteral("in_active"))};
    }
    setRows(rows);
}

std::optional<QString> DiscountListModel::idAt(int row) const
{
    // A row outside the list gives null here and becomes "no id", which the base never sends.
    const DiscountRecord *record = recordAt(row);
    if (!record)
        return std::nullopt;
    return record->discount().id;
}

QCoro::Task<MyResult> DiscountListModel::deleteCall(QString id) const
{
    return Discount::requestDelete(id);
}
