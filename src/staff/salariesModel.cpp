#include "salariesModel.h"

#include "clock.h"
#include "converters.h"
#include "dialogs.h"
#include "extensions.h"
#include "lang.h"
#include "staffNumbers.h"

#include <QTime>
#include <QVariantMap>

namespace {
QString money(double value)
{
    return ExtendedDouble::toMoneyWithCurrency(value);
}
} // namespace

SalariesModel::SalariesModel(QObject *parent)
    : ViewModel(parent)
{
    const QDate today = Clock::now().date();
    m_start = QDate(today.year(), today.month(), 1);
    m_end = today;
}

void SalariesModel::setMasterId(const QString &id)
{
    if (m_masterId == id)
        return;
    m_masterId = id;
    m_branches.clear();
    emit masterIdChanged();
}

QString SalariesModel::dateToString(const QDate &day)
{
    if (!day.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

QDateTime SalariesModel::requestStart(const QDate &start)
{
    return QDateTime(start, QTime(0, 0));
}

QDateTime SalariesModel::requestEnd(const QDate &end)
{
    return QDateTime(end.addDays(1), QTime(0, 0));
}

QVariantList SalariesModel::rows() const
{
    QVariantList rows;
    for (const EmployeeSalary &line : m_salaries) {
        rows.append(QVariantMap{{QStringLiteral("title"), line.fullName()},
                                {QStringLiteral("time"), TimeConversion::toHourTime(line.workedTime)},
                                {QStringLiteral("salary"), money(line.salary)}});
    }
    return rows;
}

QVariantList SalariesModel::detailRowsOf(const EmployeeSalary &line)
{
    QVariantList rows;
    for (const EmployeeSalary &day : line.items) {
        const QString date = day.startDate.isValid() ? day.startDate.toString(QStringLiteral("yyyy.MM.dd")) : QString();
        rows.append(QVariantMap{
            {QStringLiteral("title"), date + QStringLiteral(" | ") + TimeConversion::toHourTime(day.workedTime)},
            {QStringLiteral("subTitle"), day.positionName + QLatin1Char(' ') + StaffNumbers::plainDecimal(day.rate)},
            {QStringLiteral("trailing"), money(day.salary)}});
    }
    return rows;
}

double SalariesModel::totalSalary() const
{
    double total = 0;
    for (const EmployeeSalary &line : m_salaries)
        total += line.salary;
    return total;
}

QString SalariesModel::totalText() const
{
    return money(totalSalary());
}

void SalariesModel::setRange(const std::optional<DayRange> &range)
{
    if (!range || !range->start.isValid())
        return;
    QDate start = range->start;
    QDate end = range->end.isValid() ? range->end : start;
    if (end < start)
        std::swap(start, end);
    m_start = start;
    m_end = end;
    emit rangeChanged();
}

void SalariesModel::setRefreshing(bool value)
{
    if (m_refreshing == value)
        return;
    m_refreshing = value;
    emit refreshingChanged();
}

void SalariesModel::refresh()
{
    if (m_refreshing)
        return;
    Lifetime::deliver(load(), this, [] {});
}

QCoro::Task<> SalariesModel::load()
{
    setRefreshing(true);
    if (m_branches.isEmpty() && !m_masterId.isEmpty()) {
        auto call = Branch::requestBranches(m_masterId);
        const auto reply = co_await Lifetime::whileAlive(this, std::move(call));
        if (!reply)
            co_return;
        if (reply->status) {
            if (const auto branches = dataToBranches(*reply))
                m_branches = *branches;
        }
    }
    if (m_branches.isEmpty() || !m_start.isValid() || !m_end.isValid()) {
        setRefreshing(false);
        co_return;
    }
    auto call = EmployeeSalary::requestSalaries(requestStart(m_start), requestEnd(m_end), m_branches.first().id);
    const auto reply = co_await Lifetime::whileAlive(this, std::move(call));
    if (!reply)
        co_return;
    setRefreshing(false);
    QString error;
    const auto salaries = reply->status && reply->hasData() ? dataToSalaries(*reply, &error) : std::nullopt;
    if (!salaries) {
        QString message = reply->status && reply->hasData() ? Lang::get(QStringLiteral("server_reply_unreadable")) : reply->message.value_or(QString());
        if (!error.isEmpty())
            message += QStringLiteral(" (") + error + QLatin1Char(')');
        if (message.isEmpty())
            co_return;
        auto shown = Dialogs::instance().showInfoDialog(message);
        co_await std::move(shown);
        co_return;
    }
    m_salaries = *salaries;
    emit rowsChanged();
}

void SalariesModel::pickRange()
{
    Lifetime::deliver(pickRangeTask(), this, [] {});
}

QCoro::Task<> SalariesModel::pickRangeTask()
{
    auto asked = monthDialogBetween(m_start, m_end);
    const auto range = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!range)
        co_return;
    setRange(*range);
    if (m_refreshing)
        co_return;
    auto reload = load();
    co_await Lifetime::whileAlive(this, std::move(reload));
}

void SalariesModel::open(int index)
{
    if (index < 0 || index >= m_salaries.size())
        return;
    const EmployeeSalary &line = m_salaries.at(index);
    emit detailRequested(detailRowsOf(line), line.fullName());
}
