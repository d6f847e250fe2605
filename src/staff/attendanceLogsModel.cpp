#include "attendanceLogsModel.h"

#include "branch.h"
#include "clock.h"
#include "dialogs.h"
#include "extensions.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "staffChooser.h"
#include "utils.h"

#include <QVariantMap>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A time of a shift as its row shows it: "HH:mm", or "Хоосон" for none.
QString rowTime(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("HH:mm")) : s("Хоосон");
}

// A real as plain text, always with a fraction: 1 gives "1.0", 1.25 "1.25".
QString realText(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

QString hoursOf(double hours)
{
    return QString::number(qRound64(hours)) + s("цаг");
}
} // namespace

AttendanceLogsModel::AttendanceLogsModel(QObject *parent)
    : ViewModel(parent)
{
}

QVariantList AttendanceLogsModel::groups() const
{
    QVariantList out;
    for (const QString &employeeId : m_byEmployee.keys()) {
        const QList<AttendanceItem> items = m_byEmployee.value(employeeId);
        QVariantList logs;
        for (const AttendanceItem &item : items) {
            QString position = item.positionName;
            if (m_position)
                position += QLatin1Char('(') + realText(item.rate) + QLatin1Char(')');
            logs.append(QVariantMap{
                {QStringLiteral("oid"), item.oid},
                {QStringLiteral("name"), item.fullName()},
                {QStringLiteral("arrival"), rowTime(item.startDate)},
                {QStringLiteral("departure"), rowTime(item.endDate)},
                {QStringLiteral("hours"), Lang::get(QStringLiteral("hours_worked")) + QStringLiteral(" : ")
                                              + TimeConversion::toHourTime(item.workedTime) + QLatin1Char(' ')},
                {QStringLiteral("position"), position},
                {QStringLiteral("salary"), ExtendedDouble::toMoneyWithCurrency(item.salary)},
                {QStringLiteral("salaryShown"), m_salaryAlways || m_expanded},
            });
        }
        out.append(QVariantMap{{QStringLiteral("employeeId"), employeeId},
                               {QStringLiteral("name"), items.isEmpty() ? QString() : items.first().fullName()},
                               {QStringLiteral("logs"), logs}});
    }
    return out;
}

QVariantList AttendanceLogsModel::balanceLines() const
{
    QVariantList lines;
    if (!m_balance)
        return lines;
    const auto &items = m_balance->items;
    for (qsizetype i = 0; i < items.size(); i += 2) {
        const auto text = [](const TimebalanceItem &item) {
            return item.positionName + QStringLiteral(" : ") + hoursOf(item.time);
        };
        lines.append(QVariantMap{{QStringLiteral("left"), text(items.at(i))},
                                 {QStringLiteral("right"), i + 1 < items.size() ? text(items.at(i + 1)) : QString()}});
    }
    return lines;
}

bool AttendanceLogsModel::noBalanceShown() const
{
    return editorOpen() && m_position && m_position->isIntern;
}

void AttendanceLogsModel::setNoBalance(bool value)
{
    if (m_temp.noBalance == value)
        return;
    m_temp.noBalance = value;
    emit changed();
}

void AttendanceLogsModel::setArrivalText(const QString &text)
{
    const QString masked = StaffTime::mask(text);
    if (masked == m_arrival)
        return;
    m_arrival = masked;
    emit changed();
    if (m_arrival.size() == 5 && m_arrival != StaffTime::noTime)
        emit departureFocusWanted();
}

void AttendanceLogsModel::setDepartureText(const QString &text)
{
    const QString masked = StaffTime::mask(text);
    if (masked == m_departure)
        return;
    m_departure = masked;
    emit changed();
}

QString AttendanceLogsModel::footer() const
{
    if (editorOpen())
        return QStringLiteral("save");
    return salaryOffered() ? QStringLiteral("salary_to_think") : QString();
}

void AttendanceLogsModel::setRefreshing(bool value)
{
    if (m_refreshing == value)
        return;
    m_refreshing = value;
    emit refreshingChanged();
}

void AttendanceLogsModel::refresh()
{
    if (m_refreshing)
        return;
    Lifetime::deliver(load(), this, [] {});
}

QCoro::Task<std::optional<MyResult>> AttendanceLogsModel::loadStaff()
{
    if (!m_init)
        co_return std::nullopt;
    auto employeesCall = Employee::request();
    const auto employeesReply = co_await std::move(employeesCall);
    if (!employeesReply.status)
        co_return employeesReply;
    QString error;
    const auto employees = dataToEmployees(employeesReply, &error);
    if (!employees)
        co_return MyResult::error(unreadable(error));
    auto positionsCall = Position::request();
    const auto positionsReply = co_await std::move(positionsCall);
    if (!positionsReply.status)
        co_return positionsReply;
    const auto positions = dataToPositions(positionsReply, &error);
    if (!positions)
        co_return MyResult::error(unreadable(error));
    m_employees = *employees;
    m_positions = *positions;
    co_return std::nullopt;
}

void AttendanceLogsModel::applyLoad(const QList<AttendanceItem> &logs, const AttendanceItemMap &byEmployee,
                                    const std::optional<Timebalance> &balance)
{
    m_logs = logs;
    m_byEmployee = byEmployee;
    m_balance = balance;
    m_temp = AttendanceItem();
    m_employee.reset();
    if (m_init) {
        m_init = false;
        if (m_positions.isEmpty())
            m_position.reset();
        else
            m_position = m_positions.first();
    }
    setError(QString());
    emit changed();
}

void AttendanceLogsModel::applyFailure(const QString &message)
{
    m_logs.clear();
    m_byEmployee = AttendanceItemMap();
    m_balance.reset();
    m_init = true;
    setError(message);
    emit changed();
}

QString AttendanceLogsModel::unreadable(const QString &reason)
{
    return Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + reason + QLatin1Char(')');
}

void AttendanceLogsModel::toggleExpanded()
{
    m_expanded = !m_expanded;
    emit changed();
}

void AttendanceLogsModel::chooseEmployee()
{
    if (editorOpen())
        return;
    Lifetime::deliver(chooseEmployeeTask(), this, [] {});
}

QCoro::Task<> AttendanceLogsModel::chooseEmployeeTask()
{
    m_pendingEmployees = m_employees;
    auto asked = fixedTilesModal(StaffChooser::labelsOf(m_pendingEmployees), Lang::get(QStringLiteral("select_an_employee")));
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    const int index = **answer;
    for (int i = 0; i < m_employees.size(); ++i) {
        if (m_employees.at(i).id == m_pendingEmployees.at(index).id) {
            startRegistration(i);
            co_return;
        }
    }
}

void AttendanceLogsModel::startRegistration(int employeeIndex)
{
    if (employeeIndex < 0 || employeeIndex >= m_employees.size())
        return;
    // A new shift never carries the last opened one's record or position.
    m_temp = AttendanceItem();
    if (m_positions.isEmpty())
        m_position.reset();
    else
        m_position = m_positions.first();
    m_arrival = StaffTime::noTime;
    m_departure = StaffTime::noTime;
    m_employee = m_employees.at(employeeIndex);
    emit changed();
}

void AttendanceLogsModel::choosePosition()
{
    if (!positionChangeable())
        return;
    Lifetime::deliver(choosePositionTask(), this, [] {});
}

QCoro::Task<> AttendanceLogsModel::choosePositionTask()
{
    auto picked = StaffChooser::pickPosition(this, m_positions, Lang::get(QStringLiteral("choose_your_profession")));
    const auto index = co_await std::move(picked);
    if (index)
        selectPosition(*index);
}

void AttendanceLogsModel::selectPosition(int positionIndex)
{
    if (!positionChangeable() || positionIndex < 0 || positionIndex >= m_positions.size())
        return;
    m_position = m_positions.at(positionIndex);
    emit changed();
}

void AttendanceLogsModel::completeArrival()
{
    setArrivalText(StaffTime::complete(m_arrival));
}

void AttendanceLogsModel::completeDeparture()
{
    setDepartureText(StaffTime::complete(m_departure));
}

void AttendanceLogsModel::openLog(const QString &oid)
{
    const AttendanceItem *log = nullptr;
    for (const QString &key : m_byEmployee.keys()) {
        const QList<AttendanceItem> items = m_byEmployee.value(key);
        for (const AttendanceItem &item : items) {
            if (item.oid == oid) {
                m_temp = item;
                log = &m_temp;
                break;
            }
        }
        if (log)
            break;
    }
    if (!log)
        return;
    const AttendanceItem found = *log;
    m_temp = AttendanceItem();
    std::optional<Employee> employee;
    for (const Employee &e : std::as_const(m_employees)) {
        if (e.id == found.employeeId) {
            employee = e;
            break;
        }
    }
    std::optional<Position> position;
    for (const Position &p : std::as_const(m_positions)) {
        if (p.id == found.positionId) {
            position = p;
            break;
        }
    }
    if (!employee) {
        Dialogs::instance().showInfo({Lang::get(QStringLiteral("sorry")),
                                      ExtendedString::toCapitalize(found.firstName) + s(" нэртэй хэрэглэгч олдсонгүй")});
        return;
    }
    if (!position) {
        Dialogs::instance().showInfo({Lang::get(QStringLiteral("sorry")),
                                      s("Хэрэглэгчийн ") + found.positionName + s(" нэртэй хэрэглэгч олдсонгүй")});
        return;
    }
    m_temp = found;
    m_employee = employee;
    m_position = position;
    m_arrival = StaffTime::fieldText(found.startDate);
    m_departure = StaffTime::fieldText(found.endDate);
    emit changed();
}

void AttendanceLogsModel::deleteLog(const QString &oid)
{
    Lifetime::deliver(deleteTask(oid), this, [] {});
}

QCoro::Task<> AttendanceLogsModel::deleteTask(QString oid)
{
    auto asked = Dialogs::instance().showYesNoDialog(Lang::get(QStringLiteral("delete_the_time_log")));
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || *answer != DialogAnswer::yes)
        co_return;
    auto call = AttendanceItem().requestDeleteItem(oid);
    const auto reply = co_await Lifetime::whileAlive(this, std::move(call));
    if (!reply || !reply->status)
        co_return;
    auto reload = load();
    co_await Lifetime::whileAlive(this, std::move(reload));
}

bool AttendanceLogsModel::back()
{
    if (!editorOpen())
        return false;
    m_employee.reset();
    emit changed();
    return true;
}

void AttendanceLogsModel::save()
{
    if (!editorOpen())
        return;
    Lifetime::deliver(saveTask(), this, [] {});
}

QCoro::Task<> AttendanceLogsModel::saveTask()
{
    if (!m_employee || m_arrival.size() < 3 || m_departure.size() < 3)
        co_return;
    const StaffTime::Placed placed = placeTimes();
    AttendanceItem log = m_temp;
    log.startDate = placed.start;
    log.endDate = placed.end;
    log.employeeId = m_employee->id;
    log.positionId = m_position ? m_position->id : QString();
    log.attendanceId = attendanceIdOfSave();
    m_temp = log;
    auto request = showLoadingWithRequest([log]() -> QCoro::Task<MyResult> {
        if (log.oid.isEmpty())
            return log.requestPostItem();
        return log.requestPutItem();
    });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(request));
    if (!reply || !*reply)
        co_return;
    m_employee.reset();
    emit changed();
    auto reload = load();
    co_await Lifetime::whileAlive(this, std::move(reload));
}

void AttendanceLogsModel::calculateSalary()
{
    if (editorOpen() || !salaryOffered())
        return;
    Lifetime::deliver(salaryTask(), this, [] {});
}

QCoro::Task<> AttendanceLogsModel::salaryTask()
{
    auto request = showLoadingWithRequest([this]() { return salaryCall(); });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(request));
    if (!reply)
        co_return;
    auto reload = load();
    co_await Lifetime::whileAlive(this, std::move(reload));
}

// ---- one day ----

TimeRegistrationModel::TimeRegistrationModel(QObject *parent)
    : AttendanceLogsModel(parent)
    , m_date(Clock::now())
{
}

void TimeRegistrationModel::setDate(const QDateTime &day)
{
    if (m_date == day)
        return;
    m_date = day;
    emit dateChanged();
}

void TimeRegistrationModel::pickDate(const QDateTime &day)
{
    setDate(QDateTime(day.date(), QTime(0, 0)));
    Lifetime::deliver(load(), this, [] {});
}

QCoro::Task<> TimeRegistrationModel::load()
{
    setRefreshing(true);
    const QDateTime day = m_date;
    QString error;
    auto sheetsCall = Attendance::request(day, day);
    const auto sheetsReply = co_await Lifetime::whileAlive(this, std::move(sheetsCall));
    if (!sheetsReply)
        co_return;
    const auto fail = [this](const QString &message) {
        m_sheets.clear();
        applyFailure(message);
        setRefreshing(false);
    };
    if (!sheetsReply->status) {
        fail(sheetsReply->messageWS());
        co_return;
    }
    const auto sheets = dataToAttendances(*sheetsReply, &error);
    if (!sheets) {
        fail(unreadable(error));
        co_return;
    }
    auto balanceCall = Timebalance::request(day);
    const auto balanceReply = co_await Lifetime::whileAlive(this, std::move(balanceCall));
    if (!balanceReply)
        co_return;
    if (!balanceReply->status) {
        fail(balanceReply->messageWS());
        co_return;
    }
    // A day without a stored norm has no balance; its shifts still show.
    std::optional<Timebalance> balance;
    if (balanceReply->hasData()) {
        if (!balanceReply->data.isObject()) {
            fail(unreadable(QStringLiteral("time/balance")));
            co_return;
        }
        balance = Timebalance::fromJson(balanceReply->data.toObject(), &error);
        if (!balance) {
            fail(unreadable(error));
            co_return;
        }
    }
    auto staffCall = loadStaff();
    const auto staffFailure = co_await Lifetime::whileAlive(this, std::move(staffCall));
    if (!staffFailure)
        co_return;
    if (*staffFailure) {
        fail((*staffFailure)->messageWS());
        co_return;
    }
    // Every sheet of the day counts: its shifts show and add to the salary total.
    QList<AttendanceItem> logs;
    AttendanceItemMap byEmployee;
    for (const Attendance &sheet : *sheets) {
        for (const AttendanceItem &item : sheet.items) {
            logs.append(item);
            byEmployee.append(item.employeeId, item);
        }
    }
    m_sheets = *sheets;
    applyLoad(logs, byEmployee, balance);
    setRefreshing(false);
}

StaffTime::Placed TimeRegistrationModel::placeTimes() const
{
    return StaffTime::placeOnDay(m_date.date(), m_arrival, m_departure);
}

QCoro::Task<MyResult> TimeRegistrationModel::salaryCall()
{
    // Every sheet of the day is computed, one after another; the first refusal stops.
    const QList<Attendance> sheets = m_sheets;
    const QString balanceBranch = m_balance ? m_balance->branchId : QString();
    MyResult last = MyResult::success();
    for (const Attendance &sheet : sheets) {
        const QString branchId = sheet.branchId.isEmpty() ? balanceBranch : sheet.branchId;
        auto call = AttendanceItem::requestSalary(branchId, sheet.oid);
        last = co_await std::move(call);
        if (!last.status)
            co_return last;
    }
    co_return last;
}

// ---- one sheet ----

AttendanceSheetModel::AttendanceSheetModel(QObject *parent)
    : AttendanceLogsModel(parent)
{
    m_salaryAlways = true;
}

void AttendanceSheetModel::setSheet(const Attendance &sheet)
{
    m_sheet = sheet;
    // Before the first load the sheet shows the shifts it came with.
    m_logs = sheet.items;
    m_byEmployee = AttendanceItemMap();
    for (const AttendanceItem &item : sheet.items)
        m_byEmployee.append(item.employeeId, item);
    emit sheetChanged();
    emit changed();
}

void AttendanceSheetModel::setSheetValue(const QVariant &value)
{
    if (value.canConvert<Attendance>())
        setSheet(value.value<Attendance>());
}

QString AttendanceSheetModel::subtitle() const
{
    return ExtendedDateTime::toyyyyMMddHHmmE(m_sheet.startDate) + QStringLiteral(" - ")
           + ExtendedDateTime::toyyyyMMddHHmmE(m_sheet.endDate);
}

bool AttendanceSheetModel::branchCalculatesBalance()
{
    const QVariant held = Utils::state().branch();
    return held.canConvert<Branch>() && held.value<Branch>().isCalcBalance;
}

bool AttendanceSheetModel::noBalanceShown() const
{
    return editorOpen() && branchCalculatesBalance();
}

QCoro::Task<> AttendanceSheetModel::load()
{
    setRefreshing(true);
    QString error;
    const auto fail = [this](const QString &message) {
        applyFailure(message);
        setRefreshing(false);
    };
    auto itemsCall = AttendanceItem::request(m_sheet.oid);
    const auto itemsReply = co_await Lifetime::whileAlive(this, std::move(itemsCall));
    if (!itemsReply)
        co_return;
    if (!itemsReply->status) {
        fail(itemsReply->messageWS());
        co_return;
    }
    const auto items = dataToAttendanceItems(*itemsReply, &error);
    if (!items) {
        fail(unreadable(error));
        co_return;
    }
    std::optional<Timebalance> balance;
    if (branchCalculatesBalance()) {
        auto balanceCall = Timebalance::request(m_sheet.startDate);
        const auto balanceReply = co_await Lifetime::whileAlive(this, std::move(balanceCall));
        if (!balanceReply)
            co_return;
        if (!balanceReply->status) {
            fail(balanceReply->messageWS());
            co_return;
        }
        if (balanceReply->hasData()) {
            if (balanceReply->data.isObject())
                balance = Timebalance::fromJson(balanceReply->data.toObject(), &error);
            if (!balance) {
                fail(unreadable(error.isEmpty() ? QStringLiteral("time/balance") : error));
                co_return;
            }
        }
    }
    auto staffCall = loadStaff();
    const auto staffFailure = co_await Lifetime::whileAlive(this, std::move(staffCall));
    if (!staffFailure)
        co_return;
    if (*staffFailure) {
        fail((*staffFailure)->messageWS());
        co_return;
    }
    AttendanceItemMap byEmployee;
    for (const AttendanceItem &item : *items)
        byEmployee.append(item.employeeId, item);
    applyLoad(*items, byEmployee, balance);
    setRefreshing(false);
}

StaffTime::Placed AttendanceSheetModel::placeTimes() const
{
    return StaffTime::placeOnSheet(m_sheet.startDate, m_sheet.endDate, m_arrival, m_departure);
}

QCoro::Task<MyResult> AttendanceSheetModel::salaryCall()
{
    auto call = AttendanceItem::requestSalary(m_sheet.branchId, m_sheet.oid);
    co_return co_await std::move(call);
}
