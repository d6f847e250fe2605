/*
 * Holds the positions last read, the error of a failed read, and one record being edited in
 * m_temp. refresh() either replaces the list, rows and record together or sets only the error
 * state. The sheet's text setters turn typed text into numbers in m_temp, and isActive() judges
 * those numbers, so the base class saves only a record that passes it.
 */
#include "positionsModel.h"

#include "converters.h"
#include "extensions.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "staffNumbers.h"


PositionsModel::PositionsModel(QObject *parent)
    : StaffRecordsModel(parent)
{
}

QString PositionsModel::payText(const Position &position)
{
    if (position.isIntern)
        return Lang::get(QStringLiteral("hour_salary")) + QStringLiteral(" : ")
               + ExtendedDouble::toMoneyWithCurrency(position.internSalary);
    return Lang::get(QStringLiteral("coefficient")) + QStringLiteral(" : ") + StaffNumbers::plainDecimal(position.rate);
}

void PositionsModel::setName(const QString &text)
{
    if (m_temp.name == text)
        return;
    m_temp.name = text;
    emit tempChanged();
}

void PositionsModel::setIsIntern(bool value)
{
    if (m_temp.isIntern == value)
        return;
    m_temp.isIntern = value;
    emit tempChanged();
}

QString PositionsModel::rateText() const
{
    return m_temp.rate > 0 ? StaffNumbers::plainDecimal(m_temp.rate) : QString();
}

QString PositionsModel::internSalaryText() const
{
    return m_temp.internSalary > 0 ? StaffNumbers::plainDecimal(m_temp.internSalary) : QString();
}

void PositionsModel::setCoefficientText(const QString &text)
{
    const auto value = StaffNumbers::readDecimal(text);
    // "1,5" stores 1.5 and "abc" stores 0 with the mark set. Empty text also stores 0 but without
    // the mark, since it reads as a number.
    m_coefficientRefused = !value.has_value();
    m_temp.rate = value.value_or(0);
    emit tempChanged();
}

void PositionsModel::setInternSalaryText(const QString &text)
{
    // The intern flag is consulted at this moment, so it has to be set before the pay text; with
    // the flag off, "4,000" stores 0.
    m_temp.internSalary = m_temp.isIntern ? ExtendedString::toDouble(text) : 0;
    emit tempChanged();
}

bool PositionsModel::isActive() const
{
    if (m_temp.name.isEmpty())
        return false;
    // Only the value for the current kind counts: an intern position with pay 4000 and rate 0 can
    // be saved, and a leftover value of the other kind does not matter.
    return m_temp.isIntern ? m_temp.internSalary > 0 : m_temp.rate > 0;
}

Position PositionsModel::toPostion(const Position &position)
{
    Position copy = position;
    copy.type = 0;
    return copy;
}

void PositionsModel::refresh()
{
    load([] { return Position::request(); },
         [this](const MyResult &reply) {
             QString error;
             const auto positions = reply.status ? dataToPositions(reply, &error) : std::nullopt;
             if (!positions) {
                 // A reply with a good status can still fail to convert; that case gets the
                 // generic text, with the converter's detail in brackets if there is one. A
                 // refused request shows the service's own message.
                 m_errorText = reply.status ? Lang::get(QStringLiteral("server_reply_unreadable")) : reply.messageWS();
                 if (!error.isEmpty())
                     m_errorText += QStringLiteral(" (") + error + QLatin1Char(')');
                 m_hasError = true;
                 emit failureChanged();
                 return;
             }
             // Reached only after a successful read, so a failed reload leaves the sheet's record
             // as it was.
             clearTemp();
             m_positions = *positions;
             QList<StaffRow> rows;
             for (const Position &p : std::as_const(m_positions))
                 rows.append({p.id, p.name, payText(p), p.isIntern ? Lang::get(QStringLiteral("test")) : QString()});
             setRows(rows);
             m_hasError = false;
             m_errorText.clear();
             emit failureChanged();
         });
}

void PositionsModel::clearTemp()
{
    m_temp = Position();
    m_coefficientRefused = false;
    emit tempChanged();
}

void PositionsModel::add()
{
    clearTemp();
    emit sheetRequested();
}

void PositionsModel::edit(int index)
{
    if (index < 0 || index >= m_positions.size())
        return;
    m_temp = toPostion(m_positions.at(index));
    // Clears a mark left by text typed for the record edited before.
    m_coefficientRefused = false;
    emit tempChanged();
    emit sheetRequested();
}

RequestCall PositionsModel::saveCall() const
{
    return [position = m_temp]() -> QCoro::Task<MyResult> {
        if (position.id.isEmpty())
            return position.requestPost();
        return position.requestPut();
    };
}
