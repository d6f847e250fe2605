/*
 * Keeps one order in step with the service: a push or a regained connection leads through
 * reloadLatest to reloadSale, which fetches the order, stores it in DataProvider and then signals
 * what follows from it, such as printing or closing a QR dialog. m_saleId names the order that
 * reloads and rejoins work on, so startAndJoinPayment comes first; while it is unset or empty, a
 * reload does nothing. The coroutines may be suspended when the object dies or the order changes,
 * so they hold a QPointer and copies of the id across each wait.
 */
#include "paymentHub.h"

#include "appSettings.h"
#include "dataProvider.h"
#include "loadingOverlay.h"
#include "paymentType.h"
#include "paymentsLogging.h"
#include "requestLog.h"

#include <QJsonArray>
#include <QPointer>
#include <QQmlEngine>
#include <algorithm>

namespace {

// Sends the remote log record without waiting for it.
void remoteLog(const QString &username, const QString &note)
{
    RequestLog{username, note, QStringLiteral("paymentSocket")}.requestLogCreate();
}
} // namespace

PaymentHub::PaymentHub(QObject *parent)
    : PaymentHub(HubConnection::addressUnder(AppSettings::instance().hubUrl, PaymentHub::path), parent)
{
}

PaymentHub::PaymentHub(const QUrl &hubUrl, QObject *parent)
    : QObject(parent)
    , m_hub(new HubConnection(hubUrl, reconnectDelaysMs, this))
{
    // The push's arguments are ignored: it only says that something changed, and the order itself
    // is fetched anew.
    m_hub->on(onPaymentChanged, [this](const QJsonArray &) { paymentChanged(); });
    // m_saleId is left as it is when the connection closes, so saleId still tells which order was
    // being followed.
    connect(m_hub, &HubConnection::closed, this, [this](const QString &error) {
        qCInfo(lcPaymentHub).noquote() << QStringLiteral("PaymentHub connection closed: ") + error;
        emit changed();
    });
    connect(m_hub, &HubConnection::reconnecting, this, [this](const QString &) {
        qCInfo(lcPaymentHub) << "PaymentHub reconnecting...";
        emit changed();
    });
    connect(m_hub, &HubConnection::reconnected, this, [this](const QString &) { onReconnected(); });
}

PaymentHub *PaymentHub::instance()
{
    static PaymentHub *hub = new PaymentHub;
    return hub;
}

PaymentHub *PaymentHub::create(QQmlEngine *, QJSEngine *)
{
    PaymentHub *hub = instance();
    // Without this the QML engine would own the singleton and delete it at its own end, while
    // instance would still hand out the pointer.
    QQmlEngine::setObjectOwnership(hub, QQmlEngine::CppOwnership);
    return hub;
}

QString PaymentHub::stateName() const
{
    return m_hub->stateName();
}

QCoro::Task<> PaymentHub::startAndJoinPayment(QString id)
{
    QPointer<PaymentHub> self(this);
    // Both tests are needed: a failed start also stores the id, so an equal id alone does not mean
    // that the room was joined.
    if (m_saleId == id && state() == State::Connected) {
        qCInfo(lcPaymentHub).noquote() << QStringLiteral("Already connected to payment room for sale ") + id + ".";
        co_return;
    }
    if (state() == State::Disconnected) {
        const HubResult started = co_await m_hub->start();
        if (!self)
            co_return;
        if (started.ok) {
            remoteLog(QStringLiteral("PaymentHub: ") + id, QStringLiteral("success"));
            qCInfo(lcPaymentHub) << "PaymentHub started successfully.";
        } else {
            m_saleId = id;
            remoteLog(QStringLiteral("PaymentHub Failed: ") + id, started.error);
            qCInfo(lcPaymentHub).noquote() << QStringLiteral("Error starting PaymentHub connection: ") + started.error;
            co_return;
        }
    }
    // Moving from order "A" to "B" sends LeavePayment for "A", then JoinPayment for "B". The old
    // id is copied first because m_saleId may change during the wait. A failed leave is only
    // logged and the join still goes ahead.
    if (m_saleId && *m_saleId != id && !m_saleId->isEmpty()) {
        const QString old = *m_saleId;
        qCInfo(lcPaymentHub).noquote() << QStringLiteral("Leaving payment room for sale: ") + old;
        const HubResult left = co_await m_hub->invoke(QStringLiteral("LeavePayment"), HubConnection::oneArgument(old));
        if (!self)
            co_return;
        if (!left.ok)
            qCInfo(lcPaymentHub).noquote() << QStringLiteral("Error invoking 'LeavePayment': ") + left.error;
    }
    co_await joinRoom(id);
}

QCoro::Task<> PaymentHub::joinRoom(QString id)
{
    QPointer<PaymentHub> self(this);
    // An empty id has no room on the service: it is only remembered, which makes later reloads and
    // rejoins do nothing.
    if (id.isEmpty()) {
        m_saleId = id;
        emit changed();
        co_return;
    }
    qCInfo(lcPaymentHub).noquote() << QStringLiteral("Joining payment room for sale: ") + id;
    const HubResult joined = co_await m_hub->invoke(QStringLiteral("JoinPayment"), HubConnection::oneArgument(id));
    if (!self)
        co_return;
    // Set only after the answer, so a reload during the join still reads the previous order. It is
    // set after a failed join too, which lets a later reconnect try this room again.
    m_saleId = id;
    if (joined.ok)
        emit changed();
    else
        qCInfo(lcPaymentHub).noquote() << QStringLiteral("Error invoking 'JoinPayment': ") + joined.error;
}

QCoro::Task<> PaymentHub::reqGetSale(bool showLoading)
{
    auto reloading = reloadSale(showLoading);
    co_await std::move(reloading);
}

QCoro::Task<QString> PaymentHub::reloadSale(bool showLoading)
{
    if (!m_saleId || m_saleId->isEmpty())
        co_return QString();
    QPointer<PaymentHub> self(this);
    // The request works on a copy, since m_saleId may name another order before the reply arrives.
    const QString id = *m_saleId;
    LoadingRequestOptions options;
    options.showLoading = showLoading;
    // Started before the co_await: GCC 12 destroys a temporary std::function built inside a
    // co_await expression twice.
    QCoro::Task<std::optional<MyResult>> loading =
        showLoadingWithRequest([id]() { return MemberSale::requestGet(id); }, options);
    const std::optional<MyResult> reply = co_await std::move(loading);
    if (!self || !reply)
        co_return QString();

    if (!reply->hasData()) {
        emit homeRequested();
        // A handler of homeRequested may have destroyed this object, hence the second test of
        // self.
        if (self)
            emit changed();
        co_return QString();
    }
    QString why;
    std::optional<MemberSale> order =
        reply->data.isObject() ? MemberSale::fromJson(reply->data.toObject(), &why) : std::nullopt;
    if (!order) {
        const QString reason = why.isEmpty() ? QStringLiteral("not an object") : why;
        qCWarning(lcPaymentHub) << "the reloaded order does not read:" << reason;
        // Leaving here keeps the order already in DataProvider and sends no signal.
        co_return reason;
    }
    // The comparison below dereferences the dates, so a single undated payment leaves the list in
    // the service's order. When sorted, 10:00 and 12:00 become 12:00 and 10:00, and the first
    // payment is the newest; equal dates keep their order.
    const bool allDated = std::all_of(order->payments.cbegin(), order->payments.cend(),
                                      [](const MemberSalePayment &p) { return p.date.has_value(); });
    if (!order->payments.isEmpty() && allDated) {
        std::stable_sort(order->payments.begin(), order->payments.end(),
                         [](const MemberSalePayment &a, const MemberSalePayment &b) { return *a.date > *b.date; });
    }
    // Stored before the signals below, so their handlers already find the new order in
    // DataProvider.
    DataProvider::instance()->setMemberSale(*order);

    if (order->orderType != OrderType::vip && order->orderStatus == OrderStatus::under_payment
        && !order->payments.isEmpty()
        && (order->payments.first().paymentType == PaymentType::qpay
            || order->payments.first().paymentType == PaymentType::socialPay)) {
        if (m_qrDialog != 0 && !m_qrCloseAsked) {
            // Marked before the signal, so a reload before the dialog reports its closing does not
            // ask again. The handle itself stays until qrDialogClosed.
            m_qrCloseAsked = true;
            emit closeQrDialog(m_qrDialog);
        }
    }
    if (order->isCanPrint()) {
        const bool sent = std::any_of(m_printLogs.cbegin(), m_printLogs.cend(),
                                      [&](const MemberSalePrintLog &log) { return log.id == order->id; });
        if (!sent) {
            // Logged before the signal: a handler that answers at once through printFinished then
            // finds this entry instead of adding a second one.
            m_printLogs.append(MemberSalePrintLog{order->id, false});
            emit printReceipt(*order);
        }
    }
    emit changed();
    co_return QString();
}

void PaymentHub::setPrinted(const QStringList &ids)
{
    for (const QString &id : ids) {
        const bool known = std::any_of(m_printLogs.cbegin(), m_printLogs.cend(),
                                       [&](const MemberSalePrintLog &log) { return log.id == id; });
        // An id already in the log keeps its printed value, and an id repeated in the list is
        // added once.
        if (!known)
            m_printLogs.append(MemberSalePrintLog{id, true});
    }
}

void PaymentHub::printFinished(const QString &saleId, bool ok, const QString &message)
{
    const auto it = std::find_if(m_printLogs.begin(), m_printLogs.end(),
                                 [&](const MemberSalePrintLog &log) { return log.id == saleId; });
    if (ok) {
        if (it != m_printLogs.end())
            it->printed = true;
        else
            m_printLogs.append(MemberSalePrintLog{saleId, true});
        return;
    }
    // The order stays in the log as sent: the reloads that follow (the paying road's own and the
    // service's news of the same payment) do not send it again. A failure may come after the
    // printer took the receipt, and each failure would be told once more; the paid view's print
    // icon prints it again by hand.
    if (it == m_printLogs.end())
        m_printLogs.append(MemberSalePrintLog{saleId, false});
    qCWarning(lcPaymentHub) << "the receipt of order" << saleId << "was not printed:" << message;
    emit printFailed(saleId, message);
}

int PaymentHub::qrDialogOpened()
{
    // Handles count up from 1, so 0 can stand for no dialog and an old handle is not confused with
    // a newer dialog.
    m_qrDialog = ++m_lastQrHandle;
    m_qrCloseAsked = false;
    return m_qrDialog;
}

void PaymentHub::qrDialogClosed(int handle)
{
    // If dialog 2 replaced dialog 1, a late close of 1 does not match and dialog 2 stays
    // registered.
    if (handle != 0 && handle == m_qrDialog) {
        m_qrDialog = 0;
        m_qrCloseAsked = false;
    }
}

QCoro::Task<> PaymentHub::leaveAndStop()
{
    QPointer<PaymentHub> self(this);
    if (state() == State::Connected) {
        co_await m_hub->stop();
        if (!self)
            co_return;
        qCInfo(lcPaymentHub) << "PaymentHub stopped.";
    }
    m_saleId.reset();
    emit changed();
}

void PaymentHub::paymentChanged()
{
    qCInfo(lcPaymentHub) << "_onPaymentChanged worked";
    emit heavyImpact();
    // Not awaited: the reload runs on by itself, and the signal below may go out before the new
    // order is in.
    reloadLatest();
    emit changed();
}

QCoro::Task<> PaymentHub::reloadLatest()
{
    if (m_reloading) {
        // The running reload may have read the order before this news: one more follows it.
        m_reloadAgain = true;
        co_return;
    }
    QPointer<PaymentHub> self(this);
    m_reloading = true;
    do {
        // Cleared before the reload, so news arriving during it sets the flag again. Three pushes
        // during one reload therefore cause one further reload, not three.
        m_reloadAgain = false;
        auto reloading = reloadSale(true);
        co_await std::move(reloading);
        if (!self)
            co_return;
    } while (m_reloadAgain);
    m_reloading = false;
}

void PaymentHub::onReconnected()
{
    qCInfo(lcPaymentHub) << "PaymentHub reconnected!";
    if (m_saleId && !m_saleId->isEmpty())
        rejoin(*m_saleId);
    emit changed();
}

QCoro::Task<> PaymentHub::rejoin(QString id)
{
    QPointer<PaymentHub> self(this);
    auto joining = joinRoom(id);
    co_await std::move(joining);
    // The order may have been changed or forgotten while the join was under way; a reload would
    // then not be for this id.
    if (!self || m_saleId != id)
        co_return;
    // Whatever was pushed while the connection was down is lost: the order is read again.
    auto reloading = reloadLatest();
    co_await std::move(reloading);
}
