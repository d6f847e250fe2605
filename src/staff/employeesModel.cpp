/*
 * Keeps the employees and positions last read and turns them into rows, while a separate record,
 * m_temp, backs the sheet. refresh() passes read() to load() and stores what came back before
 * showRows() combines both lists. add() and edit() fill m_temp and then ask for the sheet;
 * saveCall() packs that record for the base class to send. Deletion takes its own path: a
 * question, a request, then another refresh().
 */
#include "employeesModel.h"

#include "converters.h"
#include "dialogs.h"
#include "lang.h"
#include "loadingOverlay.h"


EmployeesModel::EmployeesModel(QObject *parent)
    : StaffRecordsModel(parent)
{
}

void EmployeesModel::showRows()
{
    QList<StaffRow> rows;
    for (const Employee &e : std::as_const(m_employees)) {
        rows.append({e.id, e.fullName(), e.firstName,
                     isIntern(e, m_positions) ? Lang::get(QStringLiteral("accompaniment")) : QString()});
    }
    setRows(rows);
}

bool EmployeesModel::isIntern(const Employee &employee, const QList<Position> &positions)
{
    for (const Position &p : positions) {
        // The first match decides. An employee whose position is not in the list, for instance
        // because the positions were never read, counts as no intern.
        if (p.id == employee.positionId)
            return p.isIntern;
    }
    return false;
}

QString EmployeesModel::phoneMask(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (out.size() >= 8)
            break;
        // Only ASCII digits pass, so digits of other scripts are dropped too. "+976 9911-2233"
        // gives "97699112": the prefix uses up three of the eight places.
        if (c.unicode() >= '0' && c.unicode() <= '9')
            out += c;
    }
    return out;
}

void EmployeesModel::setFirstName(const QString &text)
{
    if (m_temp.firstName == text)
        return;
    m_temp.firstName = text;
    emit tempChanged();
}

void EmployeesModel::setLastName(const QString &text)
{
    if (m_temp.lastName == text)
        return;
    m_temp.lastName = text;
    emit tempChanged();
}

void EmployeesModel::setPhone(const QString &text)
{
    const QString kept = phoneMask(text);
    if (m_temp.phone == kept) {
        emit tempChanged(); // the field shows what was kept
        return;
    }
    m_temp.phone = kept;
    emit tempChanged();
}

void EmployeesModel::setRegNo(const QString &text)
{
    if (m_temp.regNo == text)
        return;
    m_temp.regNo = text;
    emit tempChanged();
}

bool EmployeesModel::isActive() const
{
    return !m_temp.firstName.isEmpty() && !m_temp.lastName.isEmpty() && !m_temp.phone.isEmpty();
}

void EmployeesModel::refresh()
{
    load([] { return read(); },
         [this](const Result<Loaded> &result) {
             if (!result)
                 return;
             if (result->positions)
                 m_positions = *result->positions;
             if (result->employees)
                 m_employees = *result->employees;
             showRows();
             clearTemp();
         });
}

QCoro::Task<Result<EmployeesModel::Loaded>> EmployeesModel::read()
{
    // Being static, this touches no member. A failed request just leaves its optional empty, and
    // the employees are asked for even when the positions failed.
    Loaded loaded;
    auto positionsCall = Position::request();
    const MyResult positions = co_await std::move(positionsCall);
    if (positions.status)
        loaded.positions = dataToPositions(positions);
    auto employeesCall = Employee::request();
    const MyResult employees = co_await std::move(employeesCall);
    if (employees.status)
        loaded.employees = dataToEmployees(employees);
    co_return loaded;
}

void EmployeesModel::clearTemp()
{
    m_temp = Employee();
    emit tempChanged();
}

void EmployeesModel::add()
{
    clearTemp();
    emit sheetRequested();
}

void EmployeesModel::edit(int index)
{
    if (index < 0 || index >= m_employees.size())
        return;
    // A copy, so typing in the sheet leaves m_employees alone. The row number serves as the index
    // because showRows() keeps the list's order.
    m_temp = m_employees.at(index);
    emit tempChanged();
    emit sheetRequested();
}

RequestCall EmployeesModel::saveCall() const
{
    // The lambda holds its own copy of the record, so a later clearTemp() or edit() cannot change
    // what is sent.
    return [employee = m_temp]() -> QCoro::Task<MyResult> {
        if (employee.id.isEmpty())
            return employee.requestPost();
        return employee.requestPut();
    };
}

void EmployeesModel::deleteEmployee(const QString &id)
{
    Lifetime::deliver(deleteTask(id), this, [] {});
}

QCoro::Task<> EmployeesModel::deleteTask(QString id)
{
    YesNoDialogOptions question;
    question.note = Lang::get(QStringLiteral("be_sure_to_remove"));
    question.yesBtnTitleColor = QColor(0xE5, 0x39, 0x35);
    auto asked = Dialogs::instance().showYesNo(question);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    // An empty answer means the model went away while the dialog was open, so the coroutine must
    // end before it uses any member.
    if (!answer || *answer != DialogAnswer::yes)
        co_return;
    auto call = Employee::requestDelete(id);
    const auto reply = co_await Lifetime::whileAlive(this, std::move(call));
    if (!reply)
        co_return;
    if (!reply->status) {
        auto shown = Dialogs::instance().showInfoDialog(reply->messageWS());
        co_await std::move(shown);
        co_return;
    }
    refresh();
}
