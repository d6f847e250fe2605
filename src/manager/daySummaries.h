#pragma once

#include "gadgetListModel.h"
#include "myResult.h"
#include "viewModel.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// One row of a day summary: the title, the subtitle (empty when there is none) and the figure at
// its end, with the number it adds to the total.
struct DaySummaryRow
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString trailing MEMBER trailing)

public:
    QString title;
    QString subtitle;
    QString trailing;
    double value = 0;

    bool operator==(const DaySummaryRow &) const = default;
};

// A summary of one day of the branch's sales, chosen on a day strip. The screen shows the rows of
// the day that is chosen now: choosing a day clears the rows at once, a reply that comes back for
// a day chosen before is dropped, and a failed load is told under the strip (the rows stay
// empty). The requests carry only the day; the service answers for the signed-in caller.
class DaySummaryModel : public ViewModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QDateTime day READ day NOTIFY changed)
    // The day strip: its newest day and how many days it shows.
    Q_PROPERTY(QDateTime stripStart READ stripStart CONSTANT)
    Q_PROPERTY(int stripDays READ stripDays CONSTANT)
    // One row per record of the day (title, subtitle, trailing as roles); rows change in place.
    Q_PROPERTY(GadgetListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
    // The line under the rows: the total (and, for products, the number of rows on the left).
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)

public:
    explicit DaySummaryModel(QObject *parent = nullptr);

    virtual QString title() const = 0;
    virtual QDateTime stripStart() const = 0;
    virtual int stripDays() const = 0;
    virtual QString totalText() const = 0;
    virtual QString countText() const { return QString(); }

    QDateTime day() const { return m_day; }
    QList<DaySummaryRow> rowList() const { return m_rows; }
    GadgetListModel *rows() const { return m_rowModel; }
    int count() const { return int(m_rows.size()); }
    double total() const;

    // Loads the chosen day (the newest day picked wins).
    Q_INVOKABLE void refresh();
    // A day picked on the strip: the rows go, then the day loads.
    Q_INVOKABLE void chooseDay(const QDateTime &day);

signals:
    void changed();

protected:
    // The day's request, and its reply read into rows (none with the reason when it does not read).
    virtual QCoro::Task<MyResult> request(QDate day) const = 0;
    virtual std::optional<QList<DaySummaryRow>> rowsOf(const MyResult &result, QString *error) const = 0;

private:
    QDateTime m_day;
    QList<DaySummaryRow> m_rows;
    GadgetListModel *m_rowModel;
};

// The day's revenue by payment type (GET "branch/member/sale/payments"); the strip reaches three
// days past today over 100 days.
class ManagerSalePaymentsModel : public DaySummaryModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    using DaySummaryModel::DaySummaryModel;

    QString title() const override;
    QDateTime stripStart() const override;
    int stripDays() const override { return 100; }
    // "<total_amount>: <total>₮".
    QString totalText() const override;

protected:
    QCoro::Task<MyResult> request(QDate day) const override;
    std::optional<QList<DaySummaryRow>> rowsOf(const MyResult &result, QString *error) const override;
};

// The day's sold quantity per product (GET "branch/member/sale/products"); the strip ends today
// and shows 62 days.
class ManagerSaleProductsModel : public DaySummaryModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    using DaySummaryModel::DaySummaryModel;

    QString title() const override;
    QDateTime stripStart() const override;
    int stripDays() const override { return 62; }
    // "<total_quantity>: <total>".
    QString totalText() const override;
    // "<rows> <type>".
    QString countText() const override;

protected:
    QCoro::Task<MyResult> request(QDate day) const override;
    std::optional<QList<DaySummaryRow>> rowsOf(const MyResult &result, QString *error) const override;
};
