/*
 * Shows the attendance sheets of a day range as rows and runs the dialogs that pick the range,
 * create a sheet or delete one. refresh() requests the sheets between m_start and m_end; a
 * readable reply replaces m_sheets, and the rows are then rebuilt from it in the same order, so a
 * row's index is also its index in m_sheets. Creating and deleting leave the list alone: they wait
 * for the service's reply and then call refresh(). After a wait through Lifetime::whileAlive an
 * empty result ends the task before the model's members are used again.
 */
#include "attendanceSheetsModel.h"

#include "clock.h"
#include "converters.h"
#include "dialogs.h"
#include "extensions.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "staffTime.h"


namespace {
QString dayText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3").arg(value.date().year()).arg(value.date().month()).arg(value.date().day());
}

// Up to 15 significant digits without trailing zeros, so 1500 first gives "1500" and then
// "1500.0", while 1500.25 stays as it is. An exponent form such as "1e+15" gets no suffix, which
// would make it unreadable as a number.
QString amountText(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}
} // namespace

// The first range runs from the current moment, time of day included, to the start of tomorrow;
// setRange() is what moves both ends to the start of a day.
AttendanceSheetsModel::AttendanceSheetsModel(QObject *parent)
    : ViewModel(parent)
    , m_start(Clock::now())
    , m_end(Clock::now().date().addDays(1).startOfDay())
    , m_rows(GadgetListModel::of<SheetRow>(this))
{
}

QString AttendanceSheetsModel::startText() const
{
    return dayText(m_start);
}

QString AttendanceSheetsModel::endText() const
{
    return dayText(m_end);
}

QString AttendanceSheetsModel::salaryText(double total)
{
    if (total == 0)
        return QString::fromUtf8("Цалин бодогдоогүй байна");
    return amountText(total) + QString::fromUtf8("₮");
}

QList<SheetRow> AttendanceSheetsModel::rows() const
{
    QList<SheetRow> rows;
    for (const Attendance &sheet : m_sheets) {
        // Whole minutes, the rest cut off: 08:00:00 to 09:30:59 is 5459 seconds and gives 90. A
        // sheet that lacks either date counts as 0.
        const qint64 minutes = sheet.startDate.isValid() && sheet.endDate.isValid()
                                   ? sheet.startDate.secsTo(sheet.endDate) / 60
                                   : 0;
        rows.append({sheet.oid, sheet.branchName,
                     sheet.startDate.isValid() ? ExtendedDateTime::toMMddHHmmSlash(sheet.startDate) : QString(),
                     sheet.endDate.isValid() ? ExtendedDateTime::toMMddHHmmSlash(sheet.endDate) : QString(),
                     StaffTime::lengthText(minutes), salaryText(StaffTime::salaryTotal(sheet.items))});
    }
    return rows;
}

void AttendanceSheetsModel::setRange(const std::optional<DayRange> &range)
{
    if (!range)
        return;
    QDate start = range->start;
    QDate end = range->end.isValid() ? range->end : start;
    // Swapped before the comparison below, so that the day added there always extends the later
    // end. 10 May without an end becomes 10 May to 11 May; 12 and 10 May become 10 to 12 May.
    if (start > end)
        std::swap(start, end);
    if (start == end)
        end = start.addDays(1);
    m_start = start.startOfDay();
    m_end = end.startOfDay();
    emit rangeChanged();
}

void AttendanceSheetsModel::refresh()
{
    if (!m_start.isValid() || !m_end.isValid())
        return;
    // Copies for the request, so that a setRange() during the load cannot change the ends it was
    // started with.
    const QDateTime start = m_start;
    const QDateTime end = m_end;
    load([start, end] { return Attendance::request(start, end); },
         [this](const MyResult &reply) {
             QString error;
             const auto sheets = reply.status && reply.hasData() ? dataToAttendances(reply, &error) : std::nullopt;
             if (!sheets) {
                 // The list keeps its sheets; the reason is told.
                 QString message = reply.status ? Lang::get(QStringLiteral("server_reply_unreadable")) : reply.messageWS();
                 // The error text is filled in only when the reply was parsed, so a refused
                 // request shows the service's message without brackets.
                 if (!error.isEmpty())
                     message += QStringLiteral(" (") + error + QLatin1Char(')');
                 setError(message);
                 Lifetime::deliver(Dialogs::instance().showInfoDialog(message), this, [](DialogAnswer) {});
                 return;
             }
             // Assigned before rows() is called, because rows() builds its records from m_sheets.
             m_sheets = *sheets;
             m_rows->setRecords(rows());
             emit rowsChanged();
         });
}

void AttendanceSheetsModel::pickRange()
{
    Lifetime::deliver(pickRangeTask(), this, [] {});
}

QCoro::Task<> AttendanceSheetsModel::pickRangeTask()
{
    auto asked = monthDialogBetween(m_start.date(), m_end.date());
    // Two layers of optional: the outer one ends the task, the inner one is the dialog's own
    // answer. An empty inner one goes on to setRange(), which ignores it.
    const auto range = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!range)
        co_return;
    setRange(*range);
    refresh();
}

void AttendanceSheetsModel::create()
{
    Lifetime::deliver(createTask(), this, [] {});
}

QCoro::Task<> AttendanceSheetsModel::createTask()
{
    auto asked = startAndEndDatePickerModal();
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    auto created = createFrom(**answer);
    co_await Lifetime::whileAlive(this, std::move(created));
}

// The answer is taken by value: a coroutine keeps its parameters across a wait, but a reference
// could outlive what it refers to.
QCoro::Task<> AttendanceSheetsModel::createFrom(TextRange answer)
{
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    Attendance sheet;
    sheet.startDate = QDateTime::fromString(answer.start, format);
    sheet.endDate = QDateTime::fromString(answer.end, format);
    if (!sheet.startDate.isValid() || !sheet.endDate.isValid()) {
        // Nothing of the model is used after this dialog, so it is awaited directly.
        auto shown = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("field_incorrect_value")));
        co_await std::move(shown);
        co_return;
    }
    auto request = showLoadingWithRequest([sheet] { return sheet.requestPost(); });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(request));
    if (!reply)
        co_return;
    refresh();
}

void AttendanceSheetsModel::deleteSheet(const QString &oid)
{
    Lifetime::deliver(deleteTask(oid), this, [] {});
}

QCoro::Task<> AttendanceSheetsModel::deleteTask(QString oid)
{
    auto asked = Dialogs::instance().showYesNoDialog(Lang::get(QStringLiteral("be_sure_to_delete")));
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    // Anything but an explicit yes, a missing answer included, deletes nothing.
    if (!answer || *answer != DialogAnswer::yes)
        co_return;
    auto call = Attendance::requestDelete(oid);
    const auto reply = co_await Lifetime::whileAlive(this, std::move(call));
    if (!reply)
        co_return;
    // A refused deletion shows the service's message and leaves the list without a reload.
    if (!reply->status) {
        auto shown = Dialogs::instance().showInfoDialog(reply->messageWS());
        co_await std::move(shown);
        co_return;
    }
    refresh();
}

void AttendanceSheetsModel::open(int index)
{
    // The index comes from the view, so it is checked against the sheets held now.
    if (index < 0 || index >= m_sheets.size())
        return;
    emit sheetRequested(QVariant::fromValue(m_sheets.at(index)));
}

void AttendanceSheetsModel::detailClosed(const QString &answer)
{
    if (answer == QLatin1String("refresh"))
        refresh();
}
