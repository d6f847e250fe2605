/*
 * Reads salaries for a range of days and shows them as cards, a total and per-day details.
 * refresh() passes copies of the range, master id and branches to the static read(), which returns
 * its findings in a Loaded; apply() then moves them into the members and signals the change. The
 * branches are kept between loads, and the salaries are asked for the first of them only.
 */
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
    , m_rows(GadgetListModel::of<SalaryRow>(this))
{
    const QDate today = Clock::now().date();
    // On 20 May 2024 the range starts as 1 May to 20 May.
    m_start = QDate(today.year(), today.month(), 1);
    m_end = today;
}

void SalariesModel::setMasterId(const QString &id)
{
    if (m_masterId == id)
        return;
    m_masterId = id;
    // The held branches belong to the previous id. Emptying the list is what makes the next read()
    // ask for them again; no load starts here.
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
    return start.startOfDay();
}

QDateTime SalariesModel::requestEnd(const QDate &end)
{
    // Makes the end day count in full: a range ending 2024-5-3 is asked up to the start of
    // 2024-5-4.
    return end.addDays(1).startOfDay();
}

QList<SalaryRow> SalariesModel::rows() const
{
    QList<SalaryRow> rows;
    for (const EmployeeSalary &line : m_salaries)
        rows.append({line.fullName(), TimeConversion::toHourTime(line.workedTime), money(line.salary)});
    return rows;
}

QVariantList SalariesModel::detailRowsOf(const EmployeeSalary &line)
{
    QVariantList rows;
    // The items have the same type as the line itself, but each stands for one day with its own
    // position, rate and pay.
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
    // Adds the unformatted amounts, not the card texts, so any rounding for display happens once,
    // on the sum.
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
    // A missing end becomes the start day, and a reversed pair is swapped: 10 May to 3 May is
    // stored as 3 May to 10 May.
    QDate end = range->end.isValid() ? range->end : start;
    if (end < start)
        std::swap(start, end);
    m_start = start;
    m_end = end;
    emit rangeChanged();
}

void SalariesModel::refresh()
{
    // Copied before the load starts, so a range picked meanwhile cannot change a request already
    // being prepared.
    const QString masterId = m_masterId;
    const QList<Branch> branches = m_branches;
    const QDate start = m_start;
    const QDate end = m_end;
    load([masterId, branches, start, end] { return read(masterId, branches, start, end); },
         [this](const Result<Loaded> &result) {
             if (result)
                 apply(result.value());
         });
}

QCoro::Task<Result<SalariesModel::Loaded>> SalariesModel::read(QString masterId, QList<Branch> branches, QDate start,
                                                                 QDate end)
{
    Loaded loaded;
    loaded.branches = branches;
    if (loaded.branches.isEmpty() && !masterId.isEmpty()) {
        // A failed branch read leaves none: the salaries are not read, the next load tries again.
        auto call = Branch::requestBranches(masterId);
        const MyResult reply = co_await std::move(call);
        if (reply.status) {
            if (const auto read = dataToBranches(reply))
                loaded.branches = *read;
        }
    }
    // Returns with neither salaries nor a refusal, which apply() takes as nothing to show: the
    // cards stay and no dialog opens.
    if (loaded.branches.isEmpty() || !start.isValid() || !end.isValid())
        co_return loaded;
    auto call = EmployeeSalary::requestSalaries(requestStart(start), requestEnd(end), loaded.branches.first().id);
    const MyResult reply = co_await std::move(call);
    QString error;
    loaded.salaries = reply.status && reply.hasData() ? dataToSalaries(reply, &error) : std::nullopt;
    if (!loaded.salaries) {
        // Unreadable data gets the generic text. Otherwise the service's message is used, or an
        // empty text when it sent none.
        QString message = reply.status && reply.hasData() ? Lang::get(QStringLiteral("server_reply_unreadable"))
                                                          : reply.message.value_or(QString());
        if (!error.isEmpty())
            message += QStringLiteral(" (") + error + QLatin1Char(')');
        loaded.refusal = message;
    }
    co_return loaded;
}

void SalariesModel::apply(const Loaded &loaded)
{
    // Stored before the refusal is looked at, so branches read now are kept even if the salaries
    // failed and the next load can skip that request.
    m_branches = loaded.branches;
    if (loaded.refusal) {
        // The cards and the total stay those of the last read.
        setError(*loaded.refusal);
        if (!loaded.refusal->isEmpty())
            Lifetime::deliver(Dialogs::instance().showInfoDialog(*loaded.refusal), this, [](DialogAnswer) {});
        return;
    }
    if (!loaded.salaries)
        return;
    // Must come before the two steps below: rows() builds the cards from m_salaries, and
    // totalText() sums it when rowsChanged is heard.
    m_salaries = *loaded.salaries;
    m_rows->setRecords(rows());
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
    // Two levels of none: here the model is gone and nothing may be touched. A dialog closed
    // without a choice passes this check, setRange() ignores it, and the load still runs.
    if (!range)
        co_return;
    setRange(*range);
    refresh();
}

void SalariesModel::open(int index)
{
    if (index < 0 || index >= m_salaries.size())
        return;
    const EmployeeSalary &line = m_salaries.at(index);
    emit detailRequested(detailRowsOf(line), line.fullName());
}
