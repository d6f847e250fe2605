#pragma once

#include "branch.h"
#include "datePickers.h"
#include "employeeSalary.h"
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
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // Year-month-day without leading zeros (2024-5-3).
    Q_PROPERTY(QString startText READ startText NOTIFY rangeChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY rangeChanged)
    // One map per line: "title" (full name), "time" (hours and minutes), "salary" (money with "₮").
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The sum of the salaries as money with "₮".
    Q_PROPERTY(QString totalText READ totalText NOTIFY rowsChanged)

public:
    explicit SalariesModel(QObject *parent = nullptr);

    QString masterId() const { return m_masterId; }
    void setMasterId(const QString &id);
    bool refreshing() const { return m_refreshing; }
    QDate rangeStart() const { return m_start; }
    QDate rangeEnd() const { return m_end; }
    QString startText() const { return dateToString(m_start); }
    QString endText() const { return dateToString(m_end); }
    QVariantList rows() const;
    QList<EmployeeSalary> salaries() const { return m_salaries; }
    QList<Branch> branches() const { return m_branches; }
    double totalSalary() const;
    QString totalText() const;

    // 2024-5-3; "" for none.
    static QString dateToString(const QDate &day);
    // The moments a range of days is asked with: the start day's midnight and the midnight after
    // the end day.
    static QDateTime requestStart(const QDate &start);
    static QDateTime requestEnd(const QDate &end);
    // The rows of the per-day detail: "title" (day | hours and minutes), "subTitle" (position and
    // coefficient), "trailing" (money with "₮").
    static QVariantList detailRowsOf(const EmployeeSalary &line);

    // The range the range dialog chose (start first; only a start is that one day). None leaves
    // the range as it was.
    void setRange(const std::optional<DayRange> &range);

    Q_INVOKABLE void refresh();
    QCoro::Task<> load();
    // The range box: the range dialog, then a load however it closed.
    Q_INVOKABLE void pickRange();
    QCoro::Task<> pickRangeTask();
    // A tap on a line: detailRequested with its per-day rows and the full name.
    Q_INVOKABLE void open(int index);

signals:
    void masterIdChanged();
    void refreshingChanged();
    void rangeChanged();
    void rowsChanged();
    void detailRequested(const QVariantList &rows, const QString &title);

private:
    void setRefreshing(bool value);

    QString m_masterId;
    bool m_refreshing = false;
    QDate m_start;
    QDate m_end;
    QList<Branch> m_branches;
    QList<EmployeeSalary> m_salaries;
};
