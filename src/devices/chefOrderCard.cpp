/*
 * Backs one card of the kitchen grid: it turns the held order into texts and colours and carries
 * out the taps on it. The void entry points start the coroutine of the same name ending in Task
 * and drop its result, which C++ callers can await instead. A move copies the order before its
 * question is asked, because the card can be given another order, or be destroyed, while a dialog
 * is open. Steps after a wait therefore work on copies, or check first that the card is still
 * alive. The one-second ticker refreshes nothing but the waiting time.
 */
#include "chefOrderCard.h"

#include "appState.h"
#include "clock.h"
#include "deviceHub.h"
#include "devicesLogging.h"
#include "dialogs.h"
#include "extensions.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "soundPlayer.h"

#include <QRegularExpression>
#include <QVariantMap>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <qcoro/qcorotimer.h>

namespace {
// Translates first and changes the case after, so the lookup gets the key as it is written.
QString upper(const QString &key)
{
    return Lang::get(key).toUpper();
}

QString lower(const QString &key)
{
    return Lang::get(key).toLower();
}

// At least one digit and nothing else: "12" passes, while empty text, "A12" and "-3" fail. The
// expression is static, so it is built once and shared by all calls.
bool isPlainNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// The length is read anew at each pause, so a change counts from the next one on. Zero or less
// skips the timer and finishes at once.
QCoro::Task<> callOutPause()
{
    if (ChefOrderCard::callOutPauseMs() > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(ChefOrderCard::callOutPauseMs()));
}
} // namespace

// Gives a reference to one value shared by all cards, so an assignment through it changes the
// pause for each of them.
int &ChefOrderCard::callOutPauseMs()
{
    static int ms = 1000;
    return ms;
}

ChefOrderCard::ChefOrderCard(QObject *parent)
    : ViewModel(parent)
    , m_player(SoundPlayer::make())
{
    // One tick a second matches the seconds that waitText() shows. The timer is a member and stops
    // with the card.
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &ChefOrderCard::waitChanged);
    m_ticker.start();
}

ChefOrderCard::~ChefOrderCard() = default;

// Sends both signals because the waiting time has a signal of its own; without it the previous
// order's time would stand until the next tick.
void ChefOrderCard::setOrder(const ChefOrder &order)
{
    m_order = order;
    emit orderChanged();
    emit waitChanged();
}

// An index that stands for no state leaves the status as it was and signals nothing.
void ChefOrderCard::setStatusIndex(int index)
{
    if (const auto status = enumFromIndex<OrderStatus>(index))
        setStatus(*status);
}

// orderChanged also covers the status, and headerTappable, which depends on it, is read again
// through the same signal.
void ChefOrderCard::setStatus(OrderStatus status)
{
    m_status = status;
    emit orderChanged();
}

QString ChefOrderCard::typeColor() const
{
    switch (m_order.orderType) {
    case OrderType::restaurant: return QString();
    case OrderType::pickup: return pickupBarColor;
    case OrderType::vip: return vipColor;
    case OrderType::delivery:
    case OrderType::none: return deliveryColor;
    }
    // Reached by a type value that has no case above.
    return deliveryColor;
}

// Pickup is orange here but blue in typeColor(), and vip has no colour of its own here; the two
// must not be merged.
QString ChefOrderCard::placeColor() const
{
    switch (m_order.orderType) {
    case OrderType::pickup: return pickupColor;
    case OrderType::delivery: return deliveryColor;
    default: return QString();
    }
}

QString ChefOrderCard::pickupLabel() const
{
    return m_order.orderType == OrderType::pickup ? Lang::get(QStringLiteral("pickupTime")) : QString();
}

// A pickup order whose time is missing still shows a time, the zero duration; other types show
// nothing.
QString ChefOrderCard::pickupTime() const
{
    return m_order.orderType == OrderType::pickup ? ExtendedDuration::toHHmm(m_order.arrivalTime) : QString();
}

QString ChefOrderCard::deliveryLabel() const
{
    return m_order.orderType == OrderType::delivery ? Lang::get(QStringLiteral("delivery")) : QString();
}

// The order's date is turned into the machine's own time zone before its hours and minutes are
// taken. An invalid date gives empty text.
QString ChefOrderCard::timeText() const
{
    return m_order.date.isValid() ? ExtendedDateTime::toHHmm(m_order.date.toLocalTime()) : QString();
}

// Worked example: 93784 seconds give 93784 / 3600 = 26 hours, 1563 % 60 = 3 minutes and 4 seconds,
// so "26:03:04". A date later than now counts as zero, which keeps a clock running slightly behind
// from showing negative parts. Each part is padded to two digits, and hours from 100 up take
// three.
QString ChefOrderCard::waitingText(const QDateTime &date, const QDateTime &now)
{
    if (!date.isValid() || !now.isValid())
        return QStringLiteral("00:00:00");
    const qint64 seconds = std::max<qint64>(0, date.secsTo(now));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ChefOrderCard::waitText() const
{
    return waitingText(m_order.date, Clock::now());
}

bool ChefOrderCard::headerTappable() const
{
    return Utils::state().appMode() == AppMode::chef && m_status == OrderStatus::paid;
}

// Looks at the line's own state, not at the state of the list the card stands in. An index outside
// the lines is simply not tappable.
bool ChefOrderCard::lineTappable(int index) const
{
    if (index < 0 || index >= m_order.items.size())
        return false;
    const OrderStatus s = m_order.items.at(index).orderStatus;
    return s == OrderStatus::under_payment || s == OrderStatus::paid || s == OrderStatus::ready;
}

// lineTappable() has to come first: it checks the range, and only then may at(index) be read.
bool ChefOrderCard::lineActs(int index) const
{
    return lineTappable(index)
        && (m_order.items.at(index).orderStatus != OrderStatus::paid || Utils::state().appMode() == AppMode::chef);
}

QVariantList ChefOrderCard::lines() const
{
    QVariantList out;
    for (int i = 0; i < m_order.items.size(); ++i) {
        const ChefOrderItem &item = m_order.items.at(i);
        // A line to take away keeps the pickup colour even in a delivery order, since toTake is
        // tested first.
        QString badge = plainBadgeColor;
        if (item.toTake)
            badge = pickupColor;
        else if (m_order.orderType == OrderType::delivery)
            badge = deliveryColor;
        // "tappable" comes from lineTappable(), not lineActs(), so outside chef mode a paid line
        // is marked tappable although tapLineTask() ignores the tap.
        out.append(QVariantMap{{QStringLiteral("name"), item.name},
                               {QStringLiteral("qtyText"), ExtendedDouble::toMoney(item.qty)},
                               {QStringLiteral("badgeColor"), badge},
                               {QStringLiteral("imageUrl"), item.imageUrl},
                               {QStringLiteral("tappable"), lineTappable(i)}});
    }
    return out;
}

// The vip text has no slash at its end, so "table" becomes part of the file name: vip 12 gives
// "audios/numbers/table12.wav", vip 31 gives "audios/numbers/31.wav", and a restaurant order at
// table 12 gives "audios/numbers/12.wav". An order without a table number is called by its day
// number.
std::optional<QString> ChefOrderCard::numberSoundPath(const ChefOrder &order)
{
    const QString number = order.calledNumber();
    if (number.size() == 8 || !isPlainNumber(number))
        return std::nullopt;
    const bool tableFolder = order.orderType == OrderType::vip && ExtendedString::toInt(number) <= 30;
    return QStringLiteral("audios") + (tableFolder ? QStringLiteral("/numbers/table") : QStringLiteral("/numbers/"))
        + number + QStringLiteral(".wav");
}

QString ChefOrderCard::deliveryNote(const ChefOrder &order)
{
    QString note = QStringLiteral("Хаяг: ") + order.address + QLatin1Char(' ');
    for (const ChefOrderItem &item : order.items) {
        // Quantities are cut, not rounded: 2.7 is written as 2. Infinity and NaN become 0 first,
        // because converting them to an integer is undefined.
        const double whole = std::isfinite(item.qty) ? std::trunc(item.qty) : 0;
        note += QStringLiteral("\n ") + item.name + QStringLiteral(" - ") + QString::number(qint64(whole));
    }
    return note;
}

void ChefOrderCard::tapHeader()
{
    tapHeaderTask();
}

namespace {
// The question and the move of a whole order: neither needs the card, so a card that goes
// while its question is open (its grid changed) still sends the move its "yes" confirmed.
// Nothing when the answer was not "yes"; the overlay shows a failure.
QCoro::Task<std::optional<MyResult>> confirmOrderMove(ChefOrder order, YesNoDialogOptions options)
{
    const DialogAnswer answer = co_await Dialogs::instance().showYesNo(options);
    if (answer != DialogAnswer::yes)
        co_return std::nullopt;
    // The kitchen hub pushes the changed list.
    auto task = showLoadingWithRequest([order]() { return ChefOrder::requestMenuUpdateStatus(order); });
    const std::optional<MyResult> done = co_await std::move(task);
    // An overlay that ends without an envelope is reported as a lost connection, which leaves an
    // empty result with one meaning: the move was not confirmed.
    co_return done.value_or(MyResult::failed(Failure{FailureKind::noConnection, QString()}));
}

// The question and the move of one line, likewise independent of the card.
QCoro::Task<std::optional<MyResult>> confirmLineMove(ChefOrder order, QString itemId, OrderStatus next,
                                                     YesNoDialogOptions options)
{
    const DialogAnswer answer = co_await Dialogs::instance().showYesNo(options);
    if (answer != DialogAnswer::yes)
        co_return std::nullopt;
    // Sent without the loading overlay, unlike the move of a whole order, so tapLineTask() has to
    // show a failure itself.
    const MyResult moved = co_await ChefOrder::requestItemUpdateStatus(order, itemId, next);
    co_return moved;
}
} // namespace

QCoro::Task<bool> ChefOrderCard::tapHeaderTask()
{
    if (!headerTappable())
        co_return false;
    YesNoDialogOptions options;
    options.title = Lang::get(QStringLiteral("order")) + QStringLiteral(": #") + m_order.no;
    options.note = upper(QStringLiteral("ready")) + QLatin1Char(' ') + lower(QStringLiteral("transfer_to_status"));
    // The order goes in by value and no member is read after this wait, so no check of the card's
    // life is needed. The result is false both for a declined question and for a failed move.
    const std::optional<MyResult> moved = co_await confirmOrderMove(m_order, options);
    co_return moved && moved->status;
}

void ChefOrderCard::longPressHeader()
{
    longPressHeaderTask();
}

QCoro::Task<bool> ChefOrderCard::longPressHeaderTask()
{
    // The number is called again only from the ready list, and only where the device has its
    // speaker on.
    if (!m_speaker || m_status != OrderStatus::ready)
        co_return false;
    YesNoDialogOptions options;
    options.note = Lang::get(QStringLiteral("order")) + QStringLiteral(": #") + m_order.calledNumber() + againQuestion;
    QCoro::Task<Lifetime::Awaited<DialogAnswer>> asking = Lifetime::awaitFor(this, Dialogs::instance().showYesNo(options));
    const Lifetime::Awaited<DialogAnswer> answer = co_await std::move(asking);
    // The life check stands first because callToMemberTask() reads the card's order and player.
    if (!answer.alive || answer.value != DialogAnswer::yes)
        co_return false;
    co_await callToMemberTask();
    // True says that the call-out was run, not that it succeeded; its envelope is dropped here.
    co_return true;
}

void ChefOrderCard::tapLine(int index)
{
    tapLineTask(index);
}

QCoro::Task<bool> ChefOrderCard::tapLineTask(int index)
{
    if (!lineActs(index))
        co_return false;
    // The order, the line and the next state are fixed before the question. While it is open a
    // push can replace m_order, and the same index could then mean another line.
    const ChefOrder order = m_order;
    const ChefOrderItem item = order.items.at(index);
    const OrderStatus next = nextLineStatus();
    YesNoDialogOptions options;
    options.title = QStringLiteral("#") + order.no + QStringLiteral(" - ") + item.name;
    options.note = next == OrderStatus::ready
        ? Lang::get(QStringLiteral("transfer_the_order_to_ready_status"))
        : upper(QStringLiteral("completed")) + QLatin1Char(' ') + lower(QStringLiteral("transfer_to_status"));
    QCoro::Task<Lifetime::Awaited<std::optional<MyResult>>> asking =
        Lifetime::awaitFor(this, confirmLineMove(order, item.memberSaleItemId, next, options));
    const Lifetime::Awaited<std::optional<MyResult>> moved = co_await std::move(asking);
    // Without a result the question was not answered with yes, so nothing was sent.
    if (!moved.value)
        co_return false;
    // A card that went meanwhile has nothing more to show.
    if (!moved.alive)
        co_return moved.value->status;
    if (!moved.value->status) {
        // Reached only with a living card, since setError() changes it. The message reuses the
        // question's title, so it names the same line.
        setError(moved.value->messageWS());
        InfoDialogOptions info;
        info.title = options.title;
        info.note = moved.value->messageWS();
        co_await Dialogs::instance().showInfo(info);
        co_return false;
    }
    // The next state is completed just when the card stood in the ready list at the tap. That list
    // is loaded on request rather than pushed, so it has to be asked for again.
    if (next == OrderStatus::completed)
        emit refreshRequested();
    co_return true;
}

void ChefOrderCard::longPressLine(int index)
{
    // The index is only checked here; the question names the order, not the line.
    if (index < 0 || index >= m_order.items.size())
        return;
    YesNoDialogOptions options;
    options.title = QStringLiteral("#") + m_order.no;
    options.note = printQuestion;
    // No receipt is printed from the kitchen: the answer changes nothing.
    Lifetime::deliver(Dialogs::instance().showYesNo(options), this, [](DialogAnswer) {});
}

void ChefOrderCard::openAddress()
{
    openAddressTask();
}

QCoro::Task<> ChefOrderCard::openAddressTask()
{
    InfoDialogOptions info;
    info.title = m_order.calledNumber();
    info.note = deliveryNote(m_order);
    co_await Dialogs::instance().showInfo(info);
}

void ChefOrderCard::callToMember()
{
    callToMemberTask();
}

QCoro::Task<std::optional<MyResult>> ChefOrderCard::callToMemberTask()
{
    // The copies let the call-out run to its end without the card, and the shared pointer keeps
    // the player alive while a word is sounding.
    const ChefOrder order = m_order;
    std::shared_ptr<SoundPlayer> player = m_player;
    bool notify = false;
    // One notified chef role on the device is enough for the waiters to be called.
    for (const BranchMember &role : DeviceHub::instance()->branchMembers())
        notify = notify || (role.memberType == BranchMemberType::chef && role.isNotified);
    auto task = showLoadingWithRequest([order, player, notify]() -> QCoro::Task<MyResult> {
        // A number without a sound skips both words and both pauses, but the waiters are still
        // called.
        if (const std::optional<QString> path = numberSoundPath(order)) {
            // A word that fails to play is only logged, so the second word and the waiters' call
            // still follow.
            const QString first = co_await player->play(SoundPlayer::audioUrl(*path), true);
            if (!first.isEmpty())
                qCWarning(lcChefHub).noquote() << QStringLiteral("Error playing audio: ") + first;
            co_await callOutPause();
            const QString second = co_await player->play(SoundPlayer::audioUrl(secondWord), true);
            if (!second.isEmpty())
                qCWarning(lcChefHub).noquote() << QStringLiteral("Error playing audio: ") + second;
            co_await callOutPause();
        }
        if (notify) {
            const MyResult called = co_await ChefOrder::requestCallToWaiters(order.memberSaleId);
            if (!called.status)
                co_return called;
        }
        co_return MyResult::success();
    });
    const std::optional<MyResult> done = co_await std::move(task);
    co_return done;
}
