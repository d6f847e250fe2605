#include "employeesModel.h"

#include "converters.h"
#include "dialogs.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "staffRecords.h"

#include <QVariantMap>

EmployeesModel::EmployeesModel(QObject *parent)
    : ViewModel(parent)
{
}

QVariantList EmployeesModel::rows() const
{
    QVariantList rows;
    for (const Employee &e : m_employees) {
        rows.append(QVariantMap{{QStringLiteral("id"), e.id},
                                {QStringLiteral("title"), e.fullName()},
                                {QStringLiteral("subTitle"), e.firstName},
                                {QStringLiteral("traling"),
                                 isIntern(e, m_positions) ? Lang::get(QStringLiteral("accompaniment")) : QString()}});
    }
    return rows;
}

bool EmployeesModel::isIntern(const Employee &employee, const QList<Position> &positions)
{
    for (const Position &p : positions) {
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

void EmployeesModel::setRefreshing(bool value)
{
    if (m_refreshing == value)
        return;
    m_refreshing = value;
    emit refreshingChanged();
}

void EmployeesModel::refresh()
{
    if (m_refreshing)
        return;
    Lifetime::deliver(load(), this, [] {});
}

QCoro::Task<> EmployeesModel::load()
{
    setRefreshing(true);
    auto positionsCall = Position::request();
    const auto positionsReply = co_await Lifetime::whileAlive(this, std::move(positionsCall));
    if (!positionsReply)
        co_return;
    if (positionsReply->status) {
        if (const auto positions = dataToPositions(*positionsReply))
            m_positions = *positions;
    }
    auto employeesCall = Employee::request();
    const auto employeesReply = co_await Lifetime::whileAlive(this, std::move(employeesCall));
    if (!employeesReply)
        co_return;
    if (employeesReply->status) {
        if (const auto employees = dataToEmployees(*employeesReply))
            m_employees = *employees;
    }
    emit rowsChanged();
    clearTemp();
    setRefreshing(false);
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
    m_temp = m_employees.at(index);
    emit tempChanged();
    emit sheetRequested();
}

void EmployeesModel::save()
{
    if (!isActive())
        return;
    Lifetime::deliver(saveTask(), this, [](bool) {});
}

QCoro::Task<bool> EmployeesModel::saveTask()
{
    if (!isActive())
        co_return false;
    auto sent = StaffRecords::saveThenReload(this, m_temp);
    if (!co_await std::move(sent))
        co_return false;
    emit saved();
    co_return true;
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
    auto reload = load();
    co_await Lifetime::whileAlive(this, std::move(reload));
}
