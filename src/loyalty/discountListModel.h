#pragma once

#include "discount.h"
#include "viewModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// One discount of the list, shared with the edit page that works on it: a change made in the
// form is in the list's record at once, saved or not, until the list reloads.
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
class DiscountListModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString masterId MEMBER m_masterId NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    // One map per discount: "title" (its name), "state" (active or not, translated).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    using ViewModel::ViewModel;

    bool loading() const { return m_loading; }
    bool refreshing() const { return m_refreshing; }
    QVariantList rows() const;
    QList<DiscountRecord *> records() const;

    // The page opened: the products are asked for (not awaited).
    Q_INVOKABLE void start();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void pageClosed(const QString &result);
    Q_INVOKABLE void remove(int row);
    // The list's own record of a row, for the edit page.
    Q_INVOKABLE DiscountRecord *recordAt(int row) const;

signals:
    void changed();

private:
    QCoro::Task<> load();
    QCoro::Task<> removeTask(std::optional<QString> id);

    QString m_masterId;
    bool m_loading = true;
    bool m_refreshing = false;
    QList<QPointer<DiscountRecord>> m_records;
};
