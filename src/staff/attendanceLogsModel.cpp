/*
 * Loads, shows and edits the work shifts of one day or of one attendance sheet. A refresh takes
 * the subclass's loadCall, which copies the screen's state, and hands the outcome to applyLoad or
 * applyFailure; these replace the shared members and emit changed. That signal rebuilds the
 * grouped rows and updates the bound properties, so a change of state has to end with it. The
 * editor is open exactly while m_employee holds a value, and m_temp is the record being edited: an
 * empty oid there means a new shift. Saving, deleting and the salary computation run as coroutines
 * that end in another refresh.
 */
#include "attendanceLogsModel.h"

#include "branch.h"
#include "clock.h"
#include "dialogs.h"
#include "extensions.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "recordCall.h"
#include "staffChooser.h"
#include "timeText.h"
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
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads "0.3". Text with an exponent,
    // "nan" and "inf" (both caught by the 'n') get no ".0", which would make them unreadable as
    // numbers.
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

// Whole hours with the unit right behind: 7.4 gives 7, 7.5 gives 8.
QString hoursOf(double hours)
{
    return QString::number(qRound64(hours)) + s("цаг");
}
} // namespace

// The changed signal is the only thing here that refreshes the row list. A method that alters the
// shifts, the selected position or the expanded flag without emitting it leaves old rows on
// screen.
AttendanceLogsModel::AttendanceLogsModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(GadgetListModel::of<AttendanceLogRow>(this))
{
    // Whatever changed, the rows that now read differently change in place.
    connect(this, &AttendanceLogsModel::changed, this, [this] { m_rows->setRecords(logRows()); });
}

// Flattens the map into one list, group after group. A view can find the start of a group by
// indexInGroup 0, and groupName comes from the group's first shift, so it is the same in all rows
// of the group even if a later shift spells the name differently.
QList<AttendanceLogRow> AttendanceLogsModel::logRows() const
{
    QList<AttendanceLogRow> rows;
    const QStringList keys = m_byEmployee.keys();
    for (int g = 0; g < keys.size(); ++g) {
        const QList<AttendanceItem> items = m_byEmployee.value(keys.at(g));
        for (int i = 0; i < items.size(); ++i) {
            const AttendanceItem &item = items.at(i);
            AttendanceLogRow row;
            row.oid = item.oid;
            row.employeeId = keys.at(g);
            row.groupName = items.first().fullName();
            row.groupIndex = g;
            row.indexInGroup = i;
            row.name = item.fullName();
            row.arrival = rowTime(item.startDate);
            row.departure = rowTime(item.endDate);
            row.hours = Lang::get(QStringLiteral("hours_worked")) + QStringLiteral(" : ")
                        + TimeConversion::toHourTime(item.workedTime) + QLatin1Char(' ');
            row.position = item.positionName;
            // The rate is tied to the screen's selected position, not to the shift's own: with one
            // set, a rate of 1 reads "(1.0)" after the name. Selecting or resetting m_position
            // therefore changes the text of all rows.
            if (m_position)
                row.position += QLatin1Char('(') + realText(item.rate) + QLatin1Char(')');
            row.salary = ExtendedDouble::toMoneyWithCurrency(item.salary);
            row.salaryShown = m_salaryAlways || m_expanded;
            rows.append(row);
        }
    }
    return rows;
}

QVariantList AttendanceLogsModel::balanceLines() const
{
    QVariantList lines;
    if (!m_balance)
        return lines;
    const auto &items = m_balance->items;
    // Steps by two, so the right item may not exist: three positions give two lines, the second
    // with an empty right side. The bound check must stay ahead of the access to i + 1.
    for (qsizetype i = 0; i < items.size(); i += 2) {
        const auto text = [](const TimebalanceItem &item) {
            return item.positionName + QStringLiteral(" : ") + hoursOf(item.time);
        };
        lines.append(QVariantMap{{QStringLiteral("left"), text(items.at(i))},
                                 {QStringLiteral("right"), i + 1 < items.size() ? text(items.at(i + 1)) : QString()}});
    }
    return lines;
}

// The base rule looks at the chosen position, so picking another one in the open editor can show
// or hide the switch. AttendanceSheetModel replaces it with a rule about the branch.
bool AttendanceLogsModel::noBalanceShown() const
{
    return editorOpen() && m_position && m_position->isIntern;
}

void AttendanceLogsModel::setNoBalance(bool value)
{
    if (m_temp.noBalance == value)
        return;
    // The flag lives in the edited record itself, so saveTask sends it along without further work,
    // and a load or a new registration resets it with the rest of m_temp.
    m_temp.noBalance = value;
    emit changed();
}

void AttendanceLogsModel::setArrivalText(const QString &text)
{
    // A refused edit leaves the field as it was.
    const std::optional<QString> masked = TimeText::mask(text);
    // Text equal to the present one ends here, so a field that writes back the value it was just
    // given causes no second signal.
    if (!masked || *masked == m_arrival)
        return;
    m_arrival = *masked;
    emit changed();
    // Five characters are a full "HH:mm"; the empty-time text is excluded by comparison, so
    // clearing the field does not move the focus. The signal follows changed, so listeners already
    // find the new arrival text.
    if (m_arrival.size() == 5 && m_arrival != StaffTime::noTime)
        emit departureFocusWanted();
}

void AttendanceLogsModel::setDepartureText(const QString &text)
{
    const std::optional<QString> masked = TimeText::mask(text);
    if (!masked || *masked == m_departure)
        return;
    m_departure = *masked;
    emit changed();
}

QString AttendanceLogsModel::footer() const
{
    // An open editor takes precedence: the salary button cannot appear until it is closed, and
    // calculateSalary checks the same conditions again.
    if (editorOpen())
        return QStringLiteral("save");
    return salaryOffered() ? QStringLiteral("salary_to_think") : QString();
}

void AttendanceLogsModel::refresh()
{
    // loadCall() runs now, before the load starts, so the day or sheet is fixed at this moment.
    // The handlers are virtual, which lets a subclass store its own part of the result.
    ViewModel::load(loadCall(), [this](const Result<AttendanceLoad> &result) {
        if (result)
            applyLoad(result.value());
        else
            applyFailure();
    });
}

// Takes over a load that already holds the shifts and adds the staff to it. A failure of either
// call gives up the whole load, shifts included, so a successful result carries both lists and
// applyLoad can take them together.
QCoro::Task<Result<AttendanceLoad>> AttendanceLogsModel::readStaff(AttendanceLoad load)
{
    auto employeesCall = Employee::request();
    const Result<QList<Employee>> employees =
        Utils::readRecord<QList<Employee>>(co_await std::move(employeesCall), [](const MyResult &r, QString *why) {
            return dataToEmployees(r, why);
        });
    if (!employees)
        co_return employees.failure();
    auto positionsCall = Position::request();
    const Result<QList<Position>> positions =
        Utils::readRecord<QList<Position>>(co_await std::move(positionsCall), [](const MyResult &r, QString *why) {
            return dataToPositions(r, why);
        });
    if (!positions)
        co_return positions.failure();
    load.employees = employees.value();
    load.positions = positions.value();
    co_return load;
}

QCoro::Task<Result<std::optional<Timebalance>>> AttendanceLogsModel::readBalance(QDateTime day)
{
    auto call = Timebalance::request(day);
    const MyResult reply = co_await std::move(call);
    if (!reply.status)
        co_return reply.failure();
    // A day without a stored norm has no balance; its shifts still show.
    if (!reply.hasData())
        co_return std::optional<Timebalance>();
    // Data of another shape is an error, not a missing norm: it fails the load instead of quietly
    // hiding the balance block.
    if (!reply.data.isObject())
        co_return Utils::unreadableData(QStringLiteral("time/balance"));
    QString why;
    std::optional<Timebalance> balance = Timebalance::fromJson(reply.data.toObject(), &why);
    if (!balance)
        co_return Utils::unreadableData(why);
    co_return balance;
}

void AttendanceLogsModel::applyLoad(const AttendanceLoad &loaded)
{
    m_logs = loaded.logs;
    m_byEmployee = loaded.byEmployee;
    m_balance = loaded.balance;
    // A load closes the editor and drops its record, because the shift being edited may no longer
    // exist in the new data.
    m_temp = AttendanceItem();
    m_employee.reset();
    // Staff come only with a load that asked for them. Otherwise the lists and the selected
    // position stay as they are; once read, m_init goes false and later refreshes skip both staff
    // calls.
    if (loaded.employees && loaded.positions) {
        m_employees = *loaded.employees;
        m_positions = *loaded.positions;
        m_init = false;
        if (m_positions.isEmpty())
            m_position.reset();
        else
            m_position = m_positions.first();
    }
    emit changed();
}

void AttendanceLogsModel::applyFailure()
{
    m_logs.clear();
    m_byEmployee = AttendanceItemMap();
    m_balance.reset();
    // Makes the next refresh ask for employees and positions again. The lists read earlier are not
    // cleared here, nor is the editor closed.
    m_init = true;
    emit changed();
}

void AttendanceLogsModel::toggleExpanded()
{
    m_expanded = !m_expanded;
    emit changed();
}

void AttendanceLogsModel::chooseEmployee()
{
    // With the editor open, a new choice would replace the shift being edited through
    // startRegistration.
    if (editorOpen())
        return;
    Lifetime::deliver(chooseEmployeeTask(), this, [] {});
}

// The answer is an index into the list as it was shown, but a refresh may replace m_employees
// while the chooser is open. The shown list is kept and the person found again by id: with A, B
// shown and B, A loaded meanwhile, index 1 still means B and starts registration at 0. Somebody no
// longer in the list opens nothing.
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
    // Setting the employee is what opens the editor, so it comes after the record, position and
    // times are reset; the one signal then shows a complete new shift.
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
    // Checked again although choosePosition did so: the chooser answers later, when a stored shift
    // may be in the editor, and the method can also be called directly.
    if (!positionChangeable() || positionIndex < 0 || positionIndex >= m_positions.size())
        return;
    m_position = m_positions.at(positionIndex);
    emit changed();
}

void AttendanceLogsModel::completeArrival()
{
    // Goes through the setter, so the completed text is masked, signalled only when it differs,
    // and may send the focus on to the departure.
    setArrivalText(TimeText::complete(m_arrival));
}

void AttendanceLogsModel::completeDeparture()
{
    setDepartureText(TimeText::complete(m_departure));
}

void AttendanceLogsModel::openLog(const QString &oid)
{
    // The list searched is a local copy that dies with each pass of the outer loop, so the pointer
    // must not aim into it. The match is copied to m_temp and the pointer set to that member.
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
    // This copy has to precede the reset, since log points at m_temp itself. The reset then
    // ensures that a refusal below leaves no stored shift's id in the editor's record.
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
    // Reached only with both employee and position found. The stored oid now in m_temp locks the
    // position and makes a later save an update instead of a new shift.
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

// The id is taken by value because the coroutine outlives the call that started it; a reference
// would dangle while the question is open. Any answer but yes, or a refused call, ends without a
// reload, so the row stays.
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
    refresh();
}

bool AttendanceLogsModel::back()
{
    if (!editorOpen())
        return false;
    // The employee alone decides whether the editor is open. The record and the times stay behind
    // until the next registration, opened shift or load overwrites them.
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
    // Texts under three characters, such as a lone "9", send nothing and leave the editor open.
    if (!m_employee || m_arrival.size() < 3 || m_departure.size() < 3)
        co_return;
    const StaffTime::Placed placed = placeTimes();
    // Starts from the edited record, so its id and the noBalance flag survive; only times,
    // employee, position and sheet are written over.
    AttendanceItem log = m_temp;
    log.startDate = placed.start;
    log.endDate = placed.end;
    log.employeeId = m_employee->id;
    log.positionId = m_position ? m_position->id : QString();
    log.attendanceId = attendanceIdOfSave();
    m_temp = log;
    // The request holds its own copy of the record, so later changes to m_temp cannot alter what
    // is sent.
    auto request = showLoadingWithRequest([log]() -> QCoro::Task<MyResult> {
        if (log.oid.isEmpty())
            return log.requestPostItem();
        return log.requestPutItem();
    });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(request));
    // Without a good reply the editor stays open with the typed times, ready for another save.
    if (!reply || !*reply)
        co_return;
    // Closes the editor before the reload starts, so the user does not wait for the new data to
    // see it go.
    m_employee.reset();
    emit changed();
    refresh();
}

void AttendanceLogsModel::calculateSalary()
{
    // While a load runs the shown sheets may be those of a choice made before.
    if (editorOpen() || !salaryOffered() || loading())
        return;
    Lifetime::deliver(salaryTask(), this, [] {});
}

QCoro::Task<> AttendanceLogsModel::salaryTask()
{
    auto request = showLoadingWithRequest([this]() { return salaryCall(); });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(request));
    // What the reply says is not looked at: even after a refusal the screen reloads, since with
    // several sheets the earlier ones may have been computed already.
    if (!reply)
        co_return;
    refresh();
}

// ---- one day ----

TimeRegistrationModel::TimeRegistrationModel(QObject *parent)
    : AttendanceLogsModel(parent)
    , m_date(Clock::now())
{
}

// Changes the date and signals it, but loads nothing; pickDate adds the clearing and the refresh.
// The comparison includes the time of day.
void TimeRegistrationModel::setDate(const QDateTime &day)
{
    if (m_date == day)
        return;
    m_date = day;
    emit dateChanged();
}

void TimeRegistrationModel::pickDate(const QDateTime &day)
{
    if (!day.isValid())
        return;
    // Normalised to the start of the day, so two picks within one day give the same date. The
    // clearing and reload below run even when the date did not change.
    setDate(day.date().startOfDay());
    // Nothing of the day shown before stays on screen (nor is offered to the salary button)
    // while the picked day loads.
    m_sheets.clear();
    m_logs.clear();
    m_byEmployee = AttendanceItemMap();
    m_balance.reset();
    setError(QString());
    emit changed();
    refresh();
}

AttendanceLogsModel::LoadCall TimeRegistrationModel::loadCall() const
{
    // Copies, not members, go into the lambda: a day picked while this load runs cannot change
    // which day it reads.
    const QDateTime day = m_date;
    const bool withStaff = m_init;
    return [day, withStaff] { return readDay(day, withStaff); };
}

QCoro::Task<Result<AttendanceLoad>> TimeRegistrationModel::readDay(QDateTime day, bool withStaff)
{
    // The same day as both bounds asks for that day only.
    auto sheetsCall = Attendance::request(day, day);
    const Result<QList<Attendance>> sheets =
        Utils::readRecord<QList<Attendance>>(co_await std::move(sheetsCall), [](const MyResult &r, QString *why) {
            return dataToAttendances(r, why);
        });
    if (!sheets)
        co_return sheets.failure();
    auto balanceCall = readBalance(day);
    const Result<std::optional<Timebalance>> balance = co_await std::move(balanceCall);
    if (!balance)
        co_return balance.failure();
    AttendanceLoad load;
    load.sheets = sheets.value();
    load.balance = balance.value();
    // Every sheet of the day counts: its shifts show and add to the salary total.
    for (const Attendance &sheet : sheets.value()) {
        for (const AttendanceItem &item : sheet.items) {
            load.logs.append(item);
            // Grouping goes by employee across sheets: someone with one shift in each of two
            // sheets gets one group of two rows, while logs simply holds both for the totals.
            load.byEmployee.append(item.employeeId, item);
        }
    }
    if (!withStaff)
        co_return load;
    auto staffCall = readStaff(std::move(load));
    co_return co_await std::move(staffCall);
}

void TimeRegistrationModel::applyLoad(const AttendanceLoad &loaded)
{
    // Stored first, because the base method emits changed and the footer then asks salaryOffered,
    // which looks at these sheets.
    m_sheets = loaded.sheets;
    AttendanceLogsModel::applyLoad(loaded);
}

void TimeRegistrationModel::applyFailure()
{
    // Cleared before the base method signals, so the salary button disappears together with the
    // shifts.
    m_sheets.clear();
    AttendanceLogsModel::applyFailure();
}

StaffTime::Placed TimeRegistrationModel::placeTimes() const
{
    return StaffTime::placeOnDay(m_date.date(), m_arrival, m_departure);
}

// Works on copies, as a reload may replace m_sheets and m_balance between two calls. A sheet
// without a branch id borrows the balance's. With three sheets and the second refused, the third
// is not asked and the refusal is returned; with no sheets the result is success.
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
    // Makes salaryShown true in each row here, whether or not the balance block is expanded.
    m_salaryAlways = true;
}

// Fills the rows from the sheet at hand without starting a load; refresh later replaces them with
// the service's list. Balance and staff are left untouched.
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
    // A value of another type is ignored and the present sheet stays.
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
    // When the state holds something other than a Branch, the answer is no, and the sheet loads
    // without a norm.
    return held.canConvert<Branch>() && held.value<Branch>().isCalcBalance;
}

bool AttendanceSheetModel::noBalanceShown() const
{
    return editorOpen() && branchCalculatesBalance();
}

AttendanceLogsModel::LoadCall AttendanceSheetModel::loadCall() const
{
    const Attendance sheet = m_sheet;
    const bool withBalance = branchCalculatesBalance();
    const bool withStaff = m_init;
    return [sheet, withBalance, withStaff] { return readSheet(sheet, withBalance, withStaff); };
}

// Reads shifts, then the norm if the branch keeps one, then the staff if wanted; the first failure
// ends the load. The sheets list stays empty, as the base applyLoad does not use it.
QCoro::Task<Result<AttendanceLoad>> AttendanceSheetModel::readSheet(Attendance sheet, bool withBalance, bool withStaff)
{
    auto itemsCall = AttendanceItem::request(sheet.oid);
    const Result<QList<AttendanceItem>> items =
        Utils::readRecord<QList<AttendanceItem>>(co_await std::move(itemsCall), [](const MyResult &r, QString *why) {
            return dataToAttendanceItems(r, why);
        });
    if (!items)
        co_return items.failure();
    AttendanceLoad load;
    load.logs = items.value();
    for (const AttendanceItem &item : items.value())
        load.byEmployee.append(item.employeeId, item);
    if (withBalance) {
        // The norm is that of the day the sheet starts: one running from the 1st in the evening to
        // the 2nd in the morning uses the 1st.
        auto balanceCall = readBalance(sheet.startDate);
        const Result<std::optional<Timebalance>> balance = co_await std::move(balanceCall);
        if (!balance)
            co_return balance.failure();
        load.balance = balance.value();
    }
    if (!withStaff)
        co_return load;
    auto staffCall = readStaff(std::move(load));
    co_return co_await std::move(staffCall);
}

StaffTime::Placed AttendanceSheetModel::placeTimes() const
{
    // Both ends of the sheet are passed, since a shift on it may fall on either day.
    return StaffTime::placeOnSheet(m_sheet.startDate, m_sheet.endDate, m_arrival, m_departure);
}

QCoro::Task<MyResult> AttendanceSheetModel::salaryCall()
{
    auto call = AttendanceItem::requestSalary(m_sheet.branchId, m_sheet.oid);
    co_return co_await std::move(call);
}
