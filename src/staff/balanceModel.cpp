/*
 * Holds hours per position in two forms, one day's balance and the weekday defaults, with
 * m_isDayView deciding which of them the getters, the edited item and saving work on. refresh()
 * passes its choices to the static read(), which gathers the replies in a Loaded without touching
 * the model; apply() then stores them. Editing happens on a copy, m_tempBalanceItem or
 * m_tempDefItem, which manageBalance() checks and send() submits, reloading on success. While
 * m_isFirstLoad is set, a load asks for both forms; it is cleared only once the weekly part has
 * been read.
 */
#include "balanceModel.h"

#include "clock.h"
#include "converters.h"
#include "dialogs.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "staffChooser.h"
#include "staffNumbers.h"

#include <QVariantMap>
#include <algorithm>

BalanceModel::BalanceModel(QObject *parent)
    : ViewModel(parent)
    , m_date(Clock::now())
{
}

void BalanceModel::setSelectedWeekday(int weekday)
{
    if (weekday < 1 || weekday > 7 || weekday == m_selectedWeekday)
        return;
    m_selectedWeekday = weekday;
    emit viewChanged();
}

QString BalanceModel::customDayString(const QDate &day)
{
    // Monday first, to match dayOfWeek() - 1: a Wednesday is day 3 and takes index 2, "Лхагва",
    // which is then lowered.
    static const char *const names[] = {"Даваа", "Мягмар", "Лхагва", "Пүрэв", "Баасан", "Бямба", "Ням"};
    if (!day.isValid())
        return QString();
    return QString::number(day.month()) + QString::fromUtf8("-р сар ") + QString::number(day.day()) + QLatin1Char(' ')
           + QString::fromUtf8(names[day.dayOfWeek() - 1]).toLower();
}

QString BalanceModel::dayTitle() const
{
    return customDayString(m_date.date());
}

DefaultTime BalanceModel::currentDefTime() const
{
    for (const DefaultTime &d : m_defaultTimes) {
        if (d.weeks == m_selectedWeekday)
            return d;
    }
    // Weekday 0 matches none of 1 to 7. The record's empty id is what makes manageBalance() refuse
    // to add an item to it.
    DefaultTime none;
    none.weeks = 0;
    return none;
}

QVariantList BalanceModel::items() const
{
    QVariantList rows;
    const auto add = [&rows](const QString &name, double hours) {
        rows.append(QVariantMap{{QStringLiteral("positionName"), name},
                                {QStringLiteral("hours"), StaffNumbers::oneDecimal(hours)}});
    };
    if (m_isDayView) {
        if (m_dayBalance) {
            for (const TimebalanceItem &item : m_dayBalance->items)
                add(item.positionName, item.time);
        }
    } else {
        for (const DefaultTimeItem &item : currentDefTime().items)
            add(item.positionName, item.time);
    }
    return rows;
}

QString BalanceModel::totalText() const
{
    // The total is the one stored in the record, not a sum over the items; a day without a record
    // shows 0.
    if (m_isDayView)
        return StaffNumbers::oneDecimal(m_dayBalance ? m_dayBalance->balanceTotalTime : 0);
    return StaffNumbers::oneDecimal(currentDefTime().totalTime);
}

QString BalanceModel::positionName() const
{
    return m_isDayView ? m_tempBalanceItem.positionName : m_tempDefItem.positionName;
}

QString BalanceModel::timeText() const
{
    const double time = m_isDayView ? m_tempBalanceItem.time : m_tempDefItem.time;
    // Zero becomes an empty text, so input that setTimeText() could not read, stored as 0, does
    // not appear as a typed number.
    return time > 0 ? StaffNumbers::plainDecimal(time) : QString();
}

void BalanceModel::refresh()
{
    const QDateTime day = m_date;
    // The first load reads both parts; later ones read only the part on view. In the day view
    // after the first load, withDay is true and withWeekly false.
    const bool withDay = m_isFirstLoad || m_isDayView;
    const bool withWeekly = m_isFirstLoad || !m_isDayView;
    const bool firstLoad = m_isFirstLoad;
    // The values are captured instead of the model, so changing the view or the date meanwhile
    // does not affect a running read.
    load([day, withDay, withWeekly, firstLoad] { return read(day, withDay, withWeekly, firstLoad); },
         [this](const Result<Loaded> &result) {
             if (result)
                 apply(result.value());
         });
}

QCoro::Task<std::optional<Timebalance>> BalanceModel::readDay(QDateTime day)
{
    auto call = Timebalance::request(day);
    const auto reply = co_await std::move(call);
    // A refused request, a reply without data and data that is not an object all give an empty
    // result, which read() takes as no record for the day.
    if (!reply.status || !reply.hasData() || !reply.data.isObject())
        co_return std::nullopt;
    co_return Timebalance::fromJson(reply.data.toObject());
}

QCoro::Task<Result<BalanceModel::Loaded>> BalanceModel::read(QDateTime day, bool withDay, bool withWeekly,
                                                               bool firstLoad)
{
    Loaded loaded;
    if (withDay) {
        auto first = readDay(day);
        loaded.day = co_await std::move(first);
        if (!loaded.day) {
            // No record for the day: the service makes it, and it is read again.
            // Whatever the answer, the day is read again.
            auto create = Timebalance::requestPost(day);
            const MyResult created = co_await std::move(create);
            Q_UNUSED(created);
            auto again = readDay(day);
            loaded.day = co_await std::move(again);
        }
        // Set even when the second read found nothing, so that apply() clears the previous day's
        // balance instead of leaving it under the new date.
        loaded.dayRead = true;
    }
    if (!withWeekly)
        co_return loaded;
    // Set before the requests, so that apply() can tell a weekly part that failed from one that
    // was not asked for.
    loaded.weeklyAsked = true;
    auto defaultsCall = DefaultTime::request();
    const MyResult defaultsReply = co_await std::move(defaultsCall);
    auto defaults = defaultsReply.status ? dataToDefaultTimes(defaultsReply) : std::nullopt;
    if (firstLoad && !defaults) {
        // Without the list it is unknown which weekdays exist: nothing is created, and the next
        // load tries the whole first load again.
        co_return loaded;
    }
    auto positionsCall = Position::request();
    const MyResult positionsReply = co_await std::move(positionsCall);
    if (firstLoad) {
        bool created = false;
        // Weekdays are created one after another, each awaited before the next. With records for 1
        // to 5, only 6 and 7 are requested. The defaults are certain to be there, since a first
        // load without them has returned above.
        for (int weekday = 1; weekday <= 7; ++weekday) {
            const bool present = std::any_of(defaults->cbegin(), defaults->cend(),
                                             [weekday](const DefaultTime &d) { return d.weeks == weekday; });
            if (present)
                continue;
            DefaultTime missing;
            missing.weeks = weekday;
            auto create = missing.requestPost();
            const MyResult made = co_await std::move(create);
            Q_UNUSED(made);
            created = true;
        }
        if (created) {
            // The new records are read back, so that items can be added to them at once.
            auto againCall = DefaultTime::request();
            const MyResult again = co_await std::move(againCall);
            if (again.status) {
                // When the new list cannot be read, the earlier one stays, without the records
                // just created.
                if (auto read = dataToDefaultTimes(again))
                    defaults = read;
            }
        }
    }
    loaded.weeklyRead = true;
    loaded.defaults = defaults.value_or(QList<DefaultTime>());
    // Unreadable positions do not fail the weekly part: the list is left empty, and
    // choosePositionTask() then shows its note instead of the chooser.
    const auto positions = positionsReply.status ? dataToPositions(positionsReply) : std::nullopt;
    loaded.positions = positions.value_or(QList<Position>());
    co_return loaded;
}

void BalanceModel::apply(const Loaded &loaded)
{
    if (loaded.dayRead) {
        m_dayBalance = loaded.day;
        emit viewChanged();
    }
    // A first load whose weekly part did not get through stops here, and the next load tries
    // it all again.
    if (loaded.weeklyAsked && !loaded.weeklyRead)
        return;
    if (loaded.weeklyRead) {
        m_defaultTimes = loaded.defaults;
        m_positions = loaded.positions;
        m_isFirstLoad = false;
        emit viewChanged();
    }
    // A finished load also blanks the item being edited. The early return above skips this, so
    // after an incomplete first load the item stays.
    clearTemp();
}

void BalanceModel::pickDate(const QDateTime &day)
{
    if (!day.isValid())
        return;
    // Set before refresh(), which copies m_date for its request.
    m_date = day;
    emit viewChanged();
    refresh();
}

void BalanceModel::openWeekly()
{
    if (m_isFirstLoad || !m_isDayView)
        return;
    m_isDayView = false;
    emit viewChanged();
    clearTemp();
}

bool BalanceModel::back()
{
    if (m_isDayView)
        return false;
    // The view has to change before pickDate(), because the refresh() in it chooses what to read
    // by m_isDayView; otherwise the weekly defaults would be loaded instead of today.
    m_isDayView = true;
    emit viewChanged();
    emit todayChosen();
    pickDate(Clock::now());
    return true;
}

void BalanceModel::clearTemp()
{
    // Both items are blanked whatever the view, since isUpdate() looks at both ids: one left over
    // from the other view would make a new item count as stored and lock its position.
    m_tempDefItem = DefaultTimeItem();
    m_tempBalanceItem = TimebalanceItem();
    m_timeRefused = false;
    emit tempChanged();
}

void BalanceModel::addItem()
{
    clearTemp();
    emit sheetRequested();
}

void BalanceModel::editItem(int index)
{
    // Cleared before the index is checked, so a bad index leaves blank items and opens no sheet.
    clearTemp();
    if (m_isDayView) {
        if (!m_dayBalance || index < 0 || index >= m_dayBalance->items.size())
            return;
        m_tempBalanceItem = m_dayBalance->items.at(index);
    } else {
        const DefaultTime current = currentDefTime();
        if (index < 0 || index >= current.items.size())
            return;
        m_tempDefItem = current.items.at(index);
    }
    emit tempChanged();
    emit sheetRequested();
}

void BalanceModel::choosePosition()
{
    if (isUpdate())
        return;
    Lifetime::deliver(choosePositionTask(), this, [] {});
}

QCoro::Task<> BalanceModel::choosePositionTask()
{
    // Checked again because this task is public and can be started without choosePosition().
    if (isUpdate())
        co_return;
    if (m_positions.isEmpty()) {
        auto shown = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("the_position_is_currently_vacant")));
        co_await std::move(shown);
        co_return;
    }
    auto picked = StaffChooser::pickPosition(this, m_positions, Lang::get(QStringLiteral("choose_workplace")));
    const auto index = co_await std::move(picked);
    // selectPosition() checks the index once more, as a load may have replaced m_positions while
    // the chooser was open.
    if (index)
        selectPosition(*index);
}

void BalanceModel::selectPosition(int index)
{
    if (isUpdate() || index < 0 || index >= m_positions.size())
        return;
    // The name is copied along with the id, because positionName() reads it from the edited item.
    const Position &p = m_positions.at(index);
    if (m_isDayView) {
        m_tempBalanceItem.positionId = p.id;
        m_tempBalanceItem.positionName = p.name;
    } else {
        m_tempDefItem.positionId = p.id;
        m_tempDefItem.positionName = p.name;
    }
    emit tempChanged();
}

void BalanceModel::setTimeText(const QString &text)
{
    const auto value = StaffNumbers::readDecimal(text);
    // Unreadable text and a typed 0 both store 0 hours; this flag tells them apart, and
    // manageBalance() refuses only the first.
    m_timeRefused = !value.has_value();
    if (m_isDayView)
        m_tempBalanceItem.time = value.value_or(0);
    else
        m_tempDefItem.time = value.value_or(0);
    emit tempChanged();
}

void BalanceModel::save()
{
    // The result is dropped here; success reaches the view through saved(), which send() emits.
    Lifetime::deliver(manageBalance(), this, [](bool) {});
}

QCoro::Task<> BalanceModel::refusal(QString key)
{
    auto shown = Dialogs::instance().showInfoDialog(Lang::get(key));
    co_await std::move(shown);
}

QCoro::Task<bool> BalanceModel::send(std::function<QCoro::Task<MyResult>()> call)
{
    auto request = showLoadingWithRequest(std::move(call));
    const auto reply = co_await Lifetime::whileAlive(this, std::move(request));
    // Without a successful reply there is neither a reload nor saved(), and the edited item is
    // kept for another try.
    if (!reply || !*reply)
        co_return false;
    refresh();
    emit saved();
    co_return true;
}

// Checks run in a fixed order: the hours text, then the position, then, for a new item only, the
// parent record. The first that fails shows its note and gives false, with nothing sent.
QCoro::Task<bool> BalanceModel::manageBalance()
{
    if (m_timeRefused) {
        auto refused = refusal(QStringLiteral("field_incorrect_value"));
        co_await Lifetime::whileAlive(this, std::move(refused));
        co_return false;
    }
    if (m_isDayView) {
        // A copy, so that the request is unaffected when a reload or the closing sheet blanks the
        // edited item.
        const TimebalanceItem item = m_tempBalanceItem;
        if (item.positionId.isEmpty()) {
            auto refused = refusal(QStringLiteral("choose_workplace"));
            co_await Lifetime::whileAlive(this, std::move(refused));
            co_return false;
        }
        // An item with an id is already stored and is updated by itself; a new one has to be
        // posted under the id of its day.
        if (!item.id.isEmpty()) {
            auto sent = send([item] { return item.requestPut(); });
            auto awaited = Lifetime::whileAlive(this, std::move(sent));
            const auto done = co_await std::move(awaited);
            // A wait that ends without a value counts as not saved.
            co_return done.value_or(false);
        }
        if (!m_dayBalance || m_dayBalance->id.isEmpty()) {
            auto refused = refusal(QStringLiteral("time_balance_empty"));
            co_await Lifetime::whileAlive(this, std::move(refused));
            co_return false;
        }
        // The id is copied too, as apply() may replace m_dayBalance while the request runs.
        const QString timeId = m_dayBalance->id;
        auto sent = send([item, timeId] { return item.requestPost(timeId); });
        auto awaited = Lifetime::whileAlive(this, std::move(sent));
        const auto done = co_await std::move(awaited);
        co_return done.value_or(false);
    }
    const DefaultTimeItem item = m_tempDefItem;
    if (item.positionId.isEmpty()) {
        auto refused = refusal(QStringLiteral("choose_workplace"));
        co_await Lifetime::whileAlive(this, std::move(refused));
        co_return false;
    }
    if (!item.id.isEmpty()) {
        auto sent = send([item] { return item.requestPut(); });
        auto awaited = Lifetime::whileAlive(this, std::move(sent));
        const auto done = co_await std::move(awaited);
        co_return done.value_or(false);
    }
    // The parent is the default record of the weekday selected at the time of saving. A weekday
    // without one gives an empty id and is refused below.
    const QString timeId = currentDefTime().id;
    if (timeId.isEmpty()) {
        auto refused = refusal(QStringLiteral("time_balance_empty"));
        co_await Lifetime::whileAlive(this, std::move(refused));
        co_return false;
    }
    auto sent = send([item, timeId] { return item.requestPost(timeId); });
    auto awaited = Lifetime::whileAlive(this, std::move(sent));
    const auto done = co_await std::move(awaited);
    co_return done.value_or(false);
}
