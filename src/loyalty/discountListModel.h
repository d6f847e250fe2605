#pragma once

#include "discount.h"
#include "loyaltyListModel.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// One discount of the list. The edit page works on a copy of it and puts the copy back here
// once the service accepted its save.
class DiscountRecord : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed over by the discount list")

public:
    explicit DiscountRecord(Discount discount, QObject *parent = nullptr)
        : QObject(parent)
        , m_discount(std::move(discount))
    {
    }
    const Discount &discount() const { return m_discount; }
    // Changes the record and tells its readers.
    template <typename Change>
    void change(Change change)
    {
        change(m_discount);
        emit changed();
    }

signals:
    void changed();

private:
    Discount m_discount;
};

// The timed percentage discounts of one restaurant (the page Discounts): the list, its loads, the
// delete of a discount and the reload after the editor closed with "refresh". Opening it loads
// the restaurant's products into the shared state, where the editor's product choice finds them.
// Rows: "title" (the discount's name), "value" (active or not, translated).
class DiscountListModel : public LoyaltyListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    using LoyaltyListModel::LoyaltyListModel;

    const QList<DiscountRecord *> &records() const { return m_records; }

    // The page opened: the products are asked for (not awaited).
    Q_INVOKABLE void start();
    // The list's own record of a row, for the edit page.
    Q_INVOKABLE DiscountRecord *recordAt(int row) const;

protected:
    QCoro::Task<MyResult> request(QString masterId) const override;
    bool take(const MyResult &reply, QString *why) override;
    std::optional<QString> idAt(int row) const override;
    QCoro::Task<MyResult> deleteCall(QString id) const override;

private:
    void showRecords();

    // Children of the list; the ones of an older load are deleted later, so an edit page that
    // still holds one sees it go (it keeps its own copy).
    QList<DiscountRecord *> m_records;
};
