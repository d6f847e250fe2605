/*
 * Backs the payment screen: it keeps a copy of the order held by DataProvider, turns it into rows
 * and labels, and runs the user's taps as coroutines. News of a changed order goes through
 * rebuild, which replaces the copy, handles the kiosk's return timer and emits changed. On start
 * an order without a number is created and joined on the hub, while an existing one is joined and
 * reloaded; taps then go to PaymentRoads, the prompts or the hub. The model can be destroyed
 * during any wait, so a coroutine must check what its Lifetime wrapper or whileBusy returned
 * before it touches a member again.
 */
#include "paymentWidgetModel.h"

#include "appState.h"
#include "choiceSheets.h"
#include "dataProvider.h"
#include "ebarimtApproval.h"
#include "ebarimtSheet.h"
#include "overlayBridge.h"
#include "extensions.h"
#include "lang.h"
#include "lifetime.h"
#include "menu.h"
#include "paymentHub.h"
#include "paymentsLogging.h"
#include "utils.h"

namespace {
// Shared by the whole process; while it is empty, make() builds a QtReturnTimer.
std::function<PaymentReturnTimer *()> timerFactory;

class QtReturnTimer final : public PaymentReturnTimer
{
public:
    QtReturnTimer() { m_timer.setSingleShot(true); }
    void start(int ms, std::function<void()> fire) override
    {
        // A second start must drop the earlier callback first, or one timeout would run both of
        // them.
        QObject::disconnect(&m_timer, nullptr, nullptr, nullptr);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [fire] { fire(); });
        m_timer.start(ms);
    }
    void stop() override { m_timer.stop(); }
    bool active() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// Indexed by the numeric value of EbarimtType in ebarimtTypeName, so the order of the keys must
// follow the enum.
const QStringList ebarimtTypeKeys{QStringLiteral("none"), QStringLiteral("citizen"), QStringLiteral("company"),
                                  QStringLiteral("individual"), QStringLiteral("foreign")};

// One summary line with a left and a right pair. An empty string leaves a cell blank; red is used
// for the balance and underline for the last payment.
QVariantMap row(const QString &leftLabel, const QString &leftValue, const QString &rightLabel, const QString &rightValue,
                bool red = false, bool underline = false)
{
    return {{QStringLiteral("leftLabel"), leftLabel}, {QStringLiteral("leftValue"), leftValue},
            {QStringLiteral("rightLabel"), rightLabel}, {QStringLiteral("rightValue"), rightValue},
            {QStringLiteral("red"), red}, {QStringLiteral("underline"), underline}};
}
} // namespace

// The caller owns the returned timer; the model deletes it in its destructor.
PaymentReturnTimer *PaymentReturnTimer::make() { return timerFactory ? timerFactory() : new QtReturnTimer; }

void PaymentReturnTimer::setFactory(std::function<PaymentReturnTimer *()> factory) { timerFactory = std::move(factory); }

PaymentWidgetModel::PaymentWidgetModel(QObject *parent)
    : ViewModel(parent)
{
    connect(DataProvider::instance(), &DataProvider::memberSaleChanged, this, &PaymentWidgetModel::rebuild);
    connect(PaymentHub::instance(), &PaymentHub::changed, this, &PaymentWidgetModel::changed);
    // A kiosk receipt that did not print is told to the staff on the screen, not only logged.
    connect(PaymentHub::instance(), &PaymentHub::printFailed, this, &PaymentWidgetModel::tellPrintFailed);
    // The signals only tell of later changes, so an order that is already held has to be read
    // here.
    rebuild();
}

PaymentWidgetModel::~PaymentWidgetModel() { delete m_timer; }

void PaymentWidgetModel::setBranchValue(const QVariant &value)
{
    // A value of another type leaves the earlier branch in place.
    if (value.canConvert<Branch>())
        m_branch = value.value<Branch>();
    emit changed();
}

// An order that has moved on to ready or completed still counts as paid. Otherwise that step would
// look like a return to unpaid, and rebuild would stop the kiosk's countdown.
bool PaymentWidgetModel::isPaid(const MemberSale &order)
{
    return order.orderStatus == OrderStatus::paid || order.orderStatus == OrderStatus::ready
           || order.orderStatus == OrderStatus::completed;
}

AppMode PaymentWidgetModel::mode() const { return Utils::state().appMode(); }

QString PaymentWidgetModel::title() const
{
    return Lang::get(paid() ? QStringLiteral("payment_successful") : QStringLiteral("payment")).toUpper();
}

QString PaymentWidgetModel::subtitle() const
{
    if (paid())
        return QString();
    // The hub's state name in lower case serves as the translation key, so a new state needs a
    // text under that key.
    return Lang::get(QStringLiteral("auto_payment_checker")) + QStringLiteral(" | ")
           + Lang::get(PaymentHub::instance()->stateName().toLower());
}

bool PaymentWidgetModel::hasMethod(int type) const
{
    for (const MemberSalePaymentMethod &method : m_order.paymentMethods) {
        if (method.paymentType == type)
            return true;
    }
    return false;
}

bool PaymentWidgetModel::readerButton() const { return hasMethod(PaymentTypes::reader); }

bool PaymentWidgetModel::readerConnected() const { return PaymentDevice::instance().readerConnected(); }

QString PaymentWidgetModel::pagerLabel() const
{
    return mode() == AppMode::kiosk ? Lang::get(QStringLiteral("pager")) : QStringLiteral("Ширээний №");
}

QString PaymentWidgetModel::tableNo() const { return Utils::state().orderTableNo(); }

QString PaymentWidgetModel::ebarimtSubtitle() const
{
    // Only these two types carry a customer on the receipt. Number 1234567 with the name Abc gives
    // "1234567 (Abc)"; a missing name leaves the brackets empty.
    if (m_order.posApiBillType != EbarimtType::company && m_order.posApiBillType != EbarimtType::vatPerson)
        return QString();
    return m_order.posApiCustomerNo.value_or(QString()) + QStringLiteral(" (") + m_order.posApiCustomerName.value_or(QString())
           + QStringLiteral(")");
}

QString PaymentWidgetModel::ebarimtTypeName() const
{
    const int index = static_cast<int>(m_order.posApiBillType);
    // A type beyond the table gives an empty name instead of reading past its end.
    return index >= 0 && index < ebarimtTypeKeys.size() ? Lang::get(ebarimtTypeKeys.at(index)) : QString();
}

// Builds the lines from top to bottom. With price 10000, priceService 1000, pricePay 11000 and one
// payment of 4000 that is also pricePaid, they are: order number with service charge 1000, order
// amount 10000 with total 11000, the payment of 4000 underlined, balance 7000 in red, paid 4000.
QVariantList PaymentWidgetModel::summaryRows() const
{
    using ExtendedDouble::toMoneyWithCurrency;
    QVariantList rows;
    // When both figures are equal there is no charge to explain: the first line shows the total to
    // pay and the second is left out.
    const bool charged = m_order.price != m_order.pricePay;
    rows << row(Lang::get(QStringLiteral("order_no")), QStringLiteral("#") + QString::number(m_order.no),
                Lang::get(charged ? QStringLiteral("service_charge") : QStringLiteral("total_pay")),
                toMoneyWithCurrency(charged ? m_order.priceService : m_order.pricePay));
    if (charged)
        rows << row(Lang::get(QStringLiteral("total_order_amount")), toMoneyWithCurrency(m_order.price),
                    Lang::get(QStringLiteral("total_pay")), toMoneyWithCurrency(m_order.pricePay));
    for (int i = 0; i < m_order.payments.size(); ++i) {
        const MemberSalePayment &payment = m_order.payments.at(i);
        rows << row(payment.paymentTypeName, QString(), QString(), toMoneyWithCurrency(payment.price), false,
                    i == m_order.payments.size() - 1);
    }
    // Shown as soon as something has been paid, and kept with a zero figure once the order is
    // settled. Unlike PaymentContext::due, the difference is not held at zero.
    if (m_order.pricePaid != 0)
        rows << row(Lang::get(QStringLiteral("balance")), QString(), QString(),
                    toMoneyWithCurrency(m_order.pricePay - m_order.pricePaid), true);
    rows << row(Lang::get(QStringLiteral("paid")), QString(), QString(), toMoneyWithCurrency(m_order.pricePaid));
    return rows;
}

// The entries must keep the order of m_order.paymentMethods, because tapMethod takes an index into
// that list.
QVariantList PaymentWidgetModel::methods() const
{
    QVariantList list;
    for (const MemberSalePaymentMethod &method : m_order.paymentMethods)
        list << QVariantMap{{QStringLiteral("paymentType"), method.paymentType},
                            {QStringLiteral("name"), method.name},
                            {QStringLiteral("imgUrl"), method.imgUrlText()}};
    return list;
}

// The table number comes first; without one the order's number of the day is called, so dayNo 27
// gives "27".
QString PaymentWidgetModel::callNumber() const
{
    const QString table = m_order.tableNoText();
    return table.isEmpty() ? QString::number(m_order.dayNo) : table;
}

// Empty means the order has no receipt yet. Only bill type "1" is a citizen's receipt, and
// receiptText splits its cases the same way.
QString PaymentWidgetModel::receiptKind() const
{
    const auto posApi = m_order.firstPosApi();
    if (!posApi)
        return QString();
    return posApi->billType == QStringLiteral("1") ? QStringLiteral("citizen") : QStringLiteral("other");
}

QString PaymentWidgetModel::receiptQr() const
{
    const auto posApi = m_order.firstPosApi();
    return posApi ? posApi->qrData : QString();
}

// Without a receipt this is a thank-you line, for a citizen the lottery text, and otherwise a
// sentence with the customer's number and name and the amount registered on the first receipt.
QString PaymentWidgetModel::receiptText() const
{
    const auto posApi = m_order.firstPosApi();
    if (!posApi)
        return Lang::get(QStringLiteral("tnks_using_kabrel_platform")).toUpper();
    if (posApi->billType == QStringLiteral("1"))
        return ebarimtLotteryText(*posApi);
    return m_order.posApiCustomerNo.value_or(QString()) + QStringLiteral(" дугаартай ") + m_order.posApiCustomerName.value_or(QString())
           + QStringLiteral("-д\n") + ExtendedString::toMoney(posApi->amount) + QStringLiteral("₮ и-баримт бүртгэгдлээ");
}

void PaymentWidgetModel::rebuild()
{
    const auto &held = DataProvider::instance()->memberSale();
    // With no order held, a default one takes its place, so the getters can read m_order without a
    // check.
    m_order = held.value_or(MemberSale());
    const bool nowPaid = isPaid(m_order);
    if (mode() == AppMode::kiosk) {
        // Only the step from unpaid to paid starts the countdown. Later changes to a paid order,
        // such as new receipt details, must not start it again and hold the kiosk on this screen.
        if (nowPaid && !m_paidAtLastBuild && !returnTimerActive()) {
            if (!m_timer)
                m_timer = PaymentReturnTimer::make();
            m_timer->start(returnDelayMs, Lifetime::bound(this, [this] {
                if (m_isVip)
                    emit closeRequested(QStringLiteral("refresh"));
                else
                    leaveHome();
                stopTimer();
            }));
        } else if (!nowPaid && m_paidAtLastBuild) {
            // The order is unpaid again, or another one has taken its place, so the countdown of
            // the paid one must not send the customer away.
            stopTimer();
        }
    } else {
        // Only a kiosk returns by itself; this also ends a countdown begun before the mode
        // changed.
        stopTimer();
    }
    // Stored after the comparison above, which needs the old value, and before the signal, so that
    // a rebuild entered from a slot already compares with this state.
    m_paidAtLastBuild = nowPaid;
    emit changed();
}

void PaymentWidgetModel::stopTimer()
{
    if (m_timer)
        m_timer->stop();
}

void PaymentWidgetModel::leaveHome()
{
    // The root returns home on the hub's news; on its way it clears the order and leaves the hub.
    emit PaymentHub::instance()->homeRequested();
}

PaymentContext PaymentWidgetModel::context() const
{
    PaymentContext context;
    context.order = m_order;
    context.branch = m_branch;
    context.mode = mode();
    // Asked afresh for every road, while the order and branch are copies of what the screen holds
    // now.
    context.role = PaymentDevice::instance().role();
    return context;
}

// Loads once per model: further calls do nothing, even when the first load failed.
void PaymentWidgetModel::start()
{
    if (m_started)
        return;
    m_started = true;
    // The task is dropped on purpose: a QCoro coroutine starts at once and runs on without its
    // task object. The other tap methods start their tasks the same way.
    initialLoad();
}

QCoro::Task<> PaymentWidgetModel::initialLoad()
{
    DataProvider *provider = DataProvider::instance();
    if (!provider->memberSale())
        co_return;
    MemberSale order = *provider->memberSale();
    // A number of zero or less marks an order that has not been created on the service yet. It is
    // filled from the menu and the app state in a local copy.
    if (order.no <= 0) {
        AppState &state = Utils::state();
        m_creationMode = state.appMode();
        // Installed before the order exists: the reader road needs the reader's listener.
        order.branchId = m_branch.id;
        order.branchName = m_branch.name;
        order.items = provider->menu().itemsToSaleItems();
        order.orderType = state.orderType();
        order.tableNo = state.orderTableNo();
        order.arrivalTime = state.arrivalTime();
        order.posApiBillType = state.ebarimtBillType();
        order.posApiCustomerNo = state.posApiCustomerNo();
        order.posApiCustomerName = state.posApiCustomerName();
        // Sent once: a screen that closes meanwhile leaves the created order to the provider.
        auto creating = whileBusy(provider->reqCreateMemberSale(order));
        const std::optional<MyResult> created = co_await std::move(creating);
        if (!created)
            co_return;
        // Success alone is not enough, since the id is read from the provider's order below. After
        // a failure the message is shown and the screen closes, as there is no order to pay.
        if (!created->status || !provider->memberSale()) {
            auto shown = Lifetime::whileAlive(this, PaymentPrompts::instance().info(QString(), created->messageWS()));
            const auto answer = co_await std::move(shown);
            if (answer)
                emit closeRequested(QString());
            co_return;
        }
        // The id comes from the provider because the local copy was taken before the order was
        // created.
        const QString id = provider->memberSale()->id;
        auto joining = Lifetime::whileAlive(this, PaymentHub::instance()->startAndJoinPayment(id));
        const bool alive = co_await std::move(joining);
        if (!alive)
            co_return;
    } else {
        // refreshTask answers with an error text, empty when all went well. The separate alive
        // flag keeps a closed screen apart from an empty text.
        auto refreshing = Lifetime::awaitFor(this, refreshTask());
        const Lifetime::Awaited<QString> refreshed = co_await std::move(refreshing);
        if (!refreshed.alive)
            co_return;
        if (!refreshed.value.isEmpty()) {
            // The order on the service does not read: say so and stay on the screen.
            qCWarning(lcPayments).noquote() << QStringLiteral("Error during initial load: ") + refreshed.value;
            auto shown = Lifetime::whileAlive(this, PaymentPrompts::instance().info(QString(), QStringLiteral("Error loading payment data.")));
            co_await std::move(shown);
            co_return;
        }
    }
    // Must follow the creation or reload above: readerButton looks through the payment methods of
    // the current order, and without type 8 the reader is not started.
    if (readerButton())
        PaymentDevice::instance().startReader();
    rebuild();
}

// Drops the error text that refreshTask returns; only initialLoad shows it.
void PaymentWidgetModel::refresh() { refreshTask(); }

QCoro::Task<QString> PaymentWidgetModel::refreshTask()
{
    // The order on the screen comes first; the provider's is used only while the screen's has no
    // id. Without either there is nothing to load, and the empty answer counts as no error.
    const QString id = m_order.id.isEmpty() && DataProvider::instance()->memberSale() ? DataProvider::instance()->memberSale()->id
                                                                                      : m_order.id;
    if (id.isEmpty())
        co_return QString();
    // A screen closed while the hub was joining reloads nothing: its late answer would land on
    // whatever order the next screen shows.
    auto joining = Lifetime::whileAlive(this, PaymentHub::instance()->startAndJoinPayment(id));
    const bool alive = co_await std::move(joining);
    if (!alive)
        co_return QString();
    // This wait needs no lifetime guard, because no member is read after it.
    auto reloading = PaymentHub::instance()->reloadSale(false);
    co_return co_await std::move(reloading);
}

void PaymentWidgetModel::check() { PaymentHub::instance()->reqGetSale(true); }

void PaymentWidgetModel::choosePaymentMode(int mode) { choosePaymentModeTask(mode); }

// The mode is 0 for the whole sum or 1 for instalments, where tapMethodTask asks for an amount
// first. On a kiosk whose role needs a PIN, the switch waits for a matching one, in both
// directions.
QCoro::Task<> PaymentWidgetModel::choosePaymentModeTask(int chosen)
{
    if (chosen == m_paymentMode || chosen < 0 || chosen > 1)
        co_return;
    // On a kiosk the customer stands at the screen: switching to instalments is for staff.
    const std::optional<PaymentRole> role = PaymentDevice::instance().role();
    if (mode() == AppMode::kiosk && role && role->needsPin()) {
        if (role->keyUnreadable) {
            // The mode has not changed, but the signal makes the view read it again and drop the
            // choice the user just tapped. The same holds after a wrong PIN.
            emit changed();
            co_return;
        }
        auto asked = Lifetime::whileAlive(this, PaymentPrompts::instance().pin(role->pin));
        const std::optional<bool> matched = co_await std::move(asked);
        if (!matched)
            co_return;
        if (!*matched) {
            emit changed();
            co_return;
        }
    }
    m_paymentMode = chosen;
    emit changed();
}

void PaymentWidgetModel::tapMethod(int index) { tapMethodTask(index); }

QCoro::Task<> PaymentWidgetModel::tapMethodTask(int index)
{
    // One road runs at a time: taps are ignored until m_handling is cleared. The index is checked
    // because a rebuild may have shortened the list since the view drew it.
    if (m_handling || index < 0 || index >= m_order.paymentMethods.size())
        co_return;
    m_handling = true;
    emit changed();
    // Copied, not referenced: a rebuild during the waits below replaces m_order and with it the
    // list. The context is taken before the amount dialog for the same reason.
    const MemberSalePaymentMethod method = m_order.paymentMethods.at(index);
    const PaymentContext taken = context();
    std::optional<double> price;
    bool go = true;
    if (m_paymentMode == 1 && !PaymentTypes::asksNoAmount(method.paymentType)) {
        auto asked = Lifetime::whileAlive(this, PaymentPrompts::instance().number(Lang::get(QStringLiteral("pay_amount")), 10,
                                                                                  QStringLiteral("₮"), false));
        // Two layers of optional: the outer one is empty when the screen is gone, the inner one
        // when the dialog was closed without an answer. Returning on the outer leaves m_handling
        // alone, as the model no longer exists.
        const std::optional<std::optional<QString>> answer = co_await std::move(asked);
        if (!answer)
            co_return;
        go = false;
        if (*answer && !(*answer)->isEmpty() && **answer != QStringLiteral("cancel")) {
            bool ok = false;
            const double amount = (*answer)->toDouble(&ok);
            // "5000" goes on with a price of 5000. Zero, text that is not a number, "cancel" or an
            // empty answer leave go false, so the tap ends without a payment.
            if (ok && amount > 0) {
                price = amount;
                go = true;
            }
        }
    }
    if (go) {
        auto road = Lifetime::whileAlive(this, PaymentRoads::run(method.paymentType, method.name, price, taken));
        const std::optional<RoadFollowUp> followUp = co_await std::move(road);
        if (!followUp)
            co_return;
        // Not awaited, so the buttons are free again while the order is still reloading.
        if (*followUp == RoadFollowUp::refresh)
            refresh();
    }
    m_handling = false;
    emit changed();
}

void PaymentWidgetModel::tapBack() { tapBackTask(); }

// An unpaid order with an id and lines is either left open (VIP) or cancelled after a question. In
// all other cases the hub is left first, then the screen closes or goes home.
QCoro::Task<> PaymentWidgetModel::tapBackTask()
{
    if (!m_order.id.isEmpty() && hasLines() && !paid()) {
        if (m_isVip) {
            emit closeRequested(QString());
            co_return;
        }
        auto asked = Lifetime::whileAlive(this, Dialogs::instance().showYesNoDialog(Lang::get(QStringLiteral("cancel_order"))));
        const std::optional<DialogAnswer> answer = co_await std::move(asked);
        if (!answer || *answer != DialogAnswer::yes)
            co_return;
        const QString id = m_order.id;
        // The id is captured by value, since the request outlives this statement and m_order may
        // be replaced meanwhile.
        RequestCall call = [id]() { return MemberSale::requestCancel(id); };
        auto cancelling = Lifetime::whileAlive(this, PaymentPrompts::instance().request(std::move(call), LoadingRequestOptions()));
        const std::optional<std::optional<MyResult>> cancelled = co_await std::move(cancelling);
        // When the request failed the screen stays, so the order is not cleared here while the
        // service still has it open.
        if (!cancelled || !*cancelled)
            co_return;
        auto clearing = Lifetime::whileAlive(this, MemberSale::clear(true));
        const bool alive = co_await std::move(clearing);
        if (alive)
            emit closeRequested(QString());
        co_return;
    }
    auto leaving = Lifetime::whileAlive(this, PaymentHub::instance()->leaveAndStop());
    const bool alive = co_await std::move(leaving);
    if (!alive)
        co_return;
    if (m_isVip)
        emit closeRequested(QStringLiteral("refresh"));
    else
        leaveHome();
}

void PaymentWidgetModel::newOrder()
{
    // Stopped first, so that the countdown cannot leave the screen a second time.
    stopTimer();
    if (m_isVip)
        emit closeRequested(QStringLiteral("refresh"));
    else
        leaveHome();
}

void PaymentWidgetModel::tapPager()
{
    if (pagerTappable())
        tapPagerTask();
}

QCoro::Task<> PaymentWidgetModel::tapPagerTask()
{
    AppState &state = Utils::state();
    // Kept because the dialog stores the new number in the app state before the service has
    // accepted it.
    const QString before = state.orderTableNo();
    // A cash desk's staff enter the number; a customer's kiosk shows the pager picture.
    const bool cashDesk = PaymentDevice::instance().role().value_or(PaymentRole()).isCashDesk;
    // A branch without its own range offers the numbers 1 to 99.
    auto asked = Lifetime::whileAlive(this, showConusNumberDialog(static_cast<int>(m_branch.conusStartNo.value_or(1)),
                                                                  static_cast<int>(m_branch.conusEndNo.value_or(99)), cashDesk));
    const std::optional<bool> stored = co_await std::move(asked);
    if (!stored || !*stored)
        co_return;
    const QString id = m_order.id;
    // The service gets a number, not the text: "012" is sent as 12.
    const qint64 number = state.orderTableNo().toLongLong();
    RequestCall call = [id, number]() { return MemberSale::requestUpdateTableNo(id, number); };
    auto updating = Lifetime::whileAlive(this, PaymentPrompts::instance().request(std::move(call), LoadingRequestOptions{true, true, QString()}));
    const std::optional<std::optional<MyResult>> updated = co_await std::move(updating);
    if (!updated)
        co_return;
    // The service did not take the number, so the old one returns and the screen agrees with the
    // order again.
    if (!*updated)
        state.setOrderTableNo(before);
    emit changed();
}

void PaymentWidgetModel::tapEbarimt() { tapEbarimtTask(false); }

void PaymentWidgetModel::reissueEbarimt() { tapEbarimtTask(true); }

QCoro::Task<> PaymentWidgetModel::tapEbarimtTask(bool takeAgain)
{
    // A copy from before the sheet opens, so that the comparison below does not depend on a
    // rebuild in the meantime.
    const MemberSale order = m_order;
    auto sheet = Lifetime::whileAlive(this, ebarimtModal(order.posApiBillType, order.posApiCustomerNo));
    const bool alive = co_await std::move(sheet);
    if (!alive)
        co_return;
    AppState &state = Utils::state();
    // The sheet hands its choice over through the app state; the wait only tells that it closed.
    // Type and number decide whether something changed, a different name alone does not, and this
    // holds for a reissue too.
    const EbarimtType type = state.ebarimtBillType();
    const QString name = state.posApiCustomerName();
    const QString no = state.posApiCustomerNo();
    // The sheet closed without a change: nothing is sent.
    if (type == order.posApiBillType && no == order.posApiCustomerNo.value_or(QString()))
        co_return;
    const QString id = order.id;
    PaymentPrompts &prompts = PaymentPrompts::instance();
    RequestCall update = [id, type, name, no]() { return MemberSale::requestUpdateEbarimtInfo(id, type, name, no); };
    auto updating = Lifetime::whileAlive(this, prompts.request(std::move(update), LoadingRequestOptions{true, true, QString()}));
    const std::optional<std::optional<MyResult>> updated = co_await std::move(updating);
    // Stopping here also keeps a reissue from going out with the old customer on it.
    if (!updated || !*updated)
        co_return;
    if (takeAgain) {
        RequestCall again = [id]() { return MemberSale::requestEbarimtTakeAgain(id); };
        auto issuing = Lifetime::whileAlive(this, prompts.request(std::move(again), LoadingRequestOptions{true, true, QString()}));
        const std::optional<std::optional<MyResult>> issued = co_await std::move(issuing);
        if (!issued || !*issued)
            co_return;
        // The newly issued receipt is on the service, so the order is fetched before the held copy
        // is edited below.
        auto reloading = Lifetime::whileAlive(this, PaymentHub::instance()->reqGetSale(true));
        const bool stillAlive = co_await std::move(reloading);
        if (!stillAlive)
            co_return;
    }
    DataProvider *provider = DataProvider::instance();
    // Another order may have taken its place during the requests; the customer must not be written
    // onto that one.
    if (provider->memberSale() && provider->memberSale()->id == id) {
        MemberSale changedOrder = *provider->memberSale();
        changedOrder.posApiBillType = type;
        changedOrder.posApiCustomerName = name;
        changedOrder.posApiCustomerNo = no;
        provider->setMemberSale(changedOrder);
    }
}

namespace {
// The receipt through the local service program; a failure carries the text the screen shows:
// without the program there is nothing to print with, any other failure says the receipt was
// not printed (its reason goes to the log).
QCoro::Task<MyResult> printReceipt(MemberSale order, QString printerName)
{
    auto printing = PaymentDevice::instance().print(order, printerName);
    const MyResult result = co_await std::move(printing);
    if (result.status)
        co_return result;
    qCWarning(lcPayments) << "the receipt of order" << order.id << "was not printed:" << result.messageWS();
    const QString said = result.kind() == FailureKind::noConnection ? Lang::get(QStringLiteral("print_no_service"))
                                                                     : Lang::get(QStringLiteral("print_failed"));
    // The failure keeps its kind, and only the text is replaced by one meant for the screen.
    co_return MyResult::failed({result.kind(), said});
}
} // namespace

void PaymentWidgetModel::print() { printTask(); }

QCoro::Task<> PaymentWidgetModel::printTask()
{
    if (!paid())
        co_return;
    const std::optional<PaymentRole> role = PaymentDevice::instance().role();
    const MemberSale order = m_order;
    // Without a role the printer name is empty.
    const QString printerName = role ? role->printerName : QString();
    // In the loading overlay; a failure says so there, in the screen's language.
    RequestCall call = [order, printerName]() { return printReceipt(order, printerName); };
    auto printing = Lifetime::whileAlive(this, PaymentPrompts::instance().request(std::move(call), LoadingRequestOptions()));
    // The result is not read, because the overlay has already shown any failure.
    co_await std::move(printing);
}

void PaymentWidgetModel::tellPrintFailed(const QString &saleId, const QString &message)
{
    qCWarning(lcPayments) << "the receipt of order" << saleId << "was not printed; told on the payment screen";
    const QString text = Lang::getDynamic(QStringLiteral("receipt_not_printed"), message);
    setError(text);
    // Nobody waits for this dialog: its task is dropped, while the text also stays as the model's
    // error.
    PaymentPrompts::instance().info(QString(), text);
}

void PaymentWidgetModel::cancelCardRead() { PaymentDevice::instance().cancelCardRead(); }

void PaymentWidgetModel::openApproval()
{
    const auto posApi = m_order.firstPosApi();
    if (!posApi)
        return;
    // The parent removes the model with the payment screen if its dialogs never report that they
    // closed.
    auto *approval = new EbarimtApprovalModel(this);
    approval->setQrData(posApi->qrData);
    OverlayBridge *bridge = OverlayBridge::instance();
    const QVariantMap properties{{QStringLiteral("model"), QVariant::fromValue<QObject *>(approval)}};
    const int keypad = bridge->open(QStringLiteral("qrc:/Vurn/Payments/qml/EbarimtApprovalDialog.qml"), properties, true);
    // Shared with the slots below, which run after this method has returned. Zero means the second
    // dialog has not been opened.
    auto validation = std::make_shared<int>(0);
    auto found = std::make_shared<bool>(false);
    // The flag is set before the keypad closes, because that closing may be reported through
    // answered, and the slot below would then delete the model the second dialog still needs.
    connect(approval, &EbarimtApprovalModel::profileFound, approval, [bridge, keypad, properties, validation, found] {
        *found = true;
        bridge->close(keypad);
        *validation = bridge->open(QStringLiteral("qrc:/Vurn/Payments/qml/EbarimtValidationDialog.qml"), properties, true);
    });
    connect(approval, &EbarimtApprovalModel::approved, approval, [bridge, validation] { bridge->close(*validation); });
    // The model goes once the last of its dialogs closed.
    connect(bridge, &OverlayBridge::answered, approval, [approval, keypad, validation, found](int id, const QString &) {
        // If the keypad has id 5 and the user closes it, the model goes. After a found profile, 5
        // is passed over and the closing of the second dialog, say 6, removes it. Deletion is
        // deferred, since a signal of the model may still be running.
        if ((id == keypad && !*found) || (*validation != 0 && id == *validation))
            approval->deleteLater();
    });
}
