#pragma once

#include "branch.h"
#include "datePickers.h"
#include "employeeSalary.h"
#include "gadgetListModel.h"
#include "peerResult.h"
#include "viewModel.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// One card of the salary screen: the full name, the hours and minutes worked, and the salary as
// money with "₮".
struct SalaryRow
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(QString salary MEMBER salary)

public:
    QString title;
    QString time;
    QString salary;

    bool operator==(const SalaryRow &) const = default;
};

// What each employee of a restaurant's first branch worked and earned over a range of days, the
// total of the salaries, and the per-day lines of one employee. The service computes hours and
// pay; this only reads them.
//
// The range is whole days, start first: the request runs from the start day's midnight to the
// midnight after the end day. It starts as this month up to today.
class SalariesModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString masterId READ masterId WRITE setMasterId NOTIFY masterIdChanged)
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)
    // Year-month-day without leading zeros (2024-5-3).
    Q_PROPERTY(QString startText READ startText NOTIFY rangeChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY rangeChanged)
    // One SalaryRow per line, in the reply's order.
    Q_PROPERTY(GadgetListModel *rows READ rowModel CONSTANT)
    // The sum of the salaries as money with "₮".
    Q_PROPERTY(QString totalText READ totalText NOTIFY rowsChanged)

public:
    explicit SalariesModel(QObject *parent = nullptr);

    QString masterId() const { return m_masterId; }
    void setMasterId(const QString &id);
    QDate rangeStart() const { return m_start; }
    QDate rangeEnd() const { return m_end; }
    QString startText() const { return dateToString(m_start); }
    QString endText() const { return dateToString(m_end); }
    GadgetListModel *rowModel() const { return m_rows; }
    QList<SalaryRow> rows() const;
    QList<EmployeeSalary> salaries() const { return m_salaries; }
    QList<Branch> branches() const { return m_branches; }
    double totalSalary() const;
    QString totalText() const;

    // 2024-5-3; "" for none.
    static QString dateToString(const QDate &day);
    // The moments a range of days is asked with: the start of the start day and the start of the
    // day after the end day (midnight, or the first moment when summer time skips it).
    static QDateTime requestStart(const QDate &start);
    static QDateTime requestEnd(const QDate &end);
    // The rows of the per-day detail: "title" (day | hours and minutes), "subTitle" (position and
    // coefficient), "trailing" (money with "₮").
    static QVariantList detailRowsOf(const EmployeeSalary &line);

    // The range the range dialog chose (start first; only a start is that one day). None leaves
    // the range as it was.
    void setRange(const std::optional<DayRange> &range);

    // Reads the restaurant's branches while none is held, then the salaries of the range as it
    // stands. The newest range wins: one picked while a load runs is loaded after it, and the
    // older reply is dropped.
    Q_INVOKABLE void refresh();
    // The range box: the range dialog, then a load however it closed.
    Q_INVOKABLE void pickRange();
    QCoro::Task<> pickRangeTask();
    // A tap on a line: detailRequested with its per-day rows and the full name.
    Q_INVOKABLE void open(int index);

signals:
    void masterIdChanged();
    void rangeChanged();
    void rowsChanged();
    void detailRequested(const QVariantList &rows, const QString &title);

private:
    // What one load read: the branches (those held, or read now) and, when they were asked, the
    // salaries or why they are not there.
    struct Loaded
    {
        QList<Branch> branches;
        std::optional<QList<EmployeeSalary>> salaries;
        // The text the info dialog shows for a failed salary read ("" shows none).
        std::optional<QString> refusal;
    };
    static QCoro::Task<Result<Loaded>> read(QString masterId, QList<Branch> branches, QDate start, QDate end);
    void apply(const Loaded &loaded);

    QString m_masterId;
    QDate m_start;
    QDate m_end;
    QList<Branch> m_branches;
    QList<EmployeeSalary> m_salaries;
    GadgetListModel *m_rows;
};
