/*
 * Keeps the kitchen's order list in step with the service over two routes: HTTP loads in reqOrders
 * and pushes in orderChanged. Both end in setOrders, the one place that changes the list and its
 * model. start opens the connection and joins; onReconnected and retryStart repeat the join and
 * then reload with the status kept in m_loaded. Coroutines that use members after a wait hold a
 * QPointer and check it first, because the hub may be destroyed while they are suspended.
 */
#include "chefHub.h"

#include "appSettings.h"
#include "devicesLogging.h"
#include "hubPayload.h"
#include "member.h"
#include "recordCall.h"

#include <QPointer>
#include <QQmlEngine>

// The settings' address is read once, here; a later change of the setting does not reach this
// object.
ChefHub::ChefHub(QObject *parent)
    : ChefHub(HubConnection::addressUnder(AppSettings::instance().hubUrl, ChefHub::path), parent)
{
}

ChefHub::ChefHub(const QUrl &hubUrl, QObject *parent)
    : QObject(parent)
    , m_hub(new HubConnection(hubUrl, reconnectDelaysMs, this))
    , m_orderModel(GadgetListModel::of<ChefOrder>(this))
{
    // Set, like the handlers below, before any start, so the first connection already runs with
    // them and no early push goes unhandled.
    m_hub->setKeepReconnecting(true);
    m_hub->on(onOrderChanged, [this](const QJsonArray &arguments) { orderChanged(arguments); });
    connect(m_hub, &HubConnection::closed, this, [this](const QString &error) {
        qCInfo(lcChefHub).noquote() << QStringLiteral("ChefHub connection closed: ") + error;
        emit changed();
    });
    connect(m_hub, &HubConnection::reconnecting, this, [this](const QString &) {
        qCInfo(lcChefHub) << "ChefHub reconnecting...";
        emit changed();
    });
    connect(m_hub, &HubConnection::reconnected, this, [this](const QString &id) { onReconnected(id); });
    // stateName has no stored copy here: it is read from the connection, so the connection's own
    // state signal must be passed on for QML bindings to update.
    connect(m_hub, &HubConnection::stateChanged, this, &ChefHub::changed);
}

ChefHub *ChefHub::instance()
{
    static ChefHub *hub = new ChefHub;
    return hub;
}

ChefHub *ChefHub::create(QQmlEngine *, QJSEngine *)
{
    ChefHub *hub = instance();
    // Without this the QML engine would own the singleton and delete it on teardown, leaving
    // instance() with a dangling pointer.
    QQmlEngine::setObjectOwnership(hub, QQmlEngine::CppOwnership);
    return hub;
}

QCoro::Task<> ChefHub::start()
{
    QPointer<ChefHub> self(this);
    if (state() != State::Disconnected) {
        qCInfo(lcChefHub).noquote() << QStringLiteral("ChefHub start() called but state is already ") + stateName()
                + QStringLiteral(". Ignoring.");
        co_return;
    }
    const HubResult started = co_await m_hub->start();
    if (!self)
        co_return;
    if (!started.ok) {
        qCInfo(lcChefHub).noquote() << QStringLiteral("Error starting ChefHub connection: ") + started.error;
        // One retry at most is pending: several failed starts within the delay share it. The flag
        // is cleared before retryStart runs, so that a new failure can schedule the next try,
        // 30000 ms later.
        if (!m_startRetryScheduled) {
            m_startRetryScheduled = true;
            m_hub->schedule(reconnectDelaysMs.last(), [this] {
                m_startRetryScheduled = false;
                retryStart();
            });
        }
        emit changed();
        co_return;
    }
    m_connectionId = m_hub->connectionId();
    co_await join();
    if (!self)
        co_return;
    qCInfo(lcChefHub).noquote() << QStringLiteral("ChefHub started successfully. Connection ID: ") + m_connectionId;
    emit changed();
}

// The outcome of the call is only logged; start and onReconnected carry on the same way after a
// refusal.
QCoro::Task<> ChefHub::join()
{
    if (state() != State::Connected) {
        qCInfo(lcChefHub) << "Cannot join, hub is not connected.";
        co_return;
    }
    qCInfo(lcChefHub) << "Attempting to join ChefHub...";
    const QJsonArray arguments = HubConnection::oneArgument(Member::getId());
    const HubResult joined = co_await m_hub->invoke(QStringLiteral("Join"), arguments);
    if (joined.ok)
        qCInfo(lcChefHub) << "Successfully joined ChefHub.";
    else
        qCInfo(lcChefHub).noquote() << QStringLiteral("Error invoking 'Join' on ChefHub: ") + joined.error;
}

QCoro::Task<MyResult> ChefHub::reqOrders(OrderStatus status)
{
    QPointer<ChefHub> self(this);
    // Remembered before the request, not after it succeeds, so a load that fails while the service
    // is away is still repeated after a reconnect.
    m_loaded = status;
    Result<QList<ChefOrder>> loaded = co_await ChefOrder::requestOrders(status);
    if (!self)
        co_return Utils::envelopeOf(loaded);
    if (loaded.ok()) {
        setOrders(loaded.value());
        co_return MyResult::success();
    }
    qCWarning(lcChefHub).noquote() << QStringLiteral("the kitchen's orders did not load: ") + loaded.failure().message;
    emit changed();
    co_return MyResult::failed(loaded.failure());
}

// The list and the model are both updated before either signal goes out, so a slot on
// ordersChanged or changed sees them agree.
void ChefHub::setOrders(const QList<ChefOrder> &orders)
{
    m_orders = orders;
    m_orderModel->setRecords(m_orders);
    emit ordersChanged();
    emit changed();
}

std::optional<QList<ChefOrder>> ChefHub::ordersOfPush(const QJsonArray &arguments, QString *error)
{
    // Guards first() below, which needs a non-empty list. orderChanged has already returned in
    // that case, so this serves other callers.
    if (arguments.isEmpty()) {
        if (error)
            *error = QStringLiteral("no arguments");
        return std::nullopt;
    }
    QString why;
    const std::optional<QJsonValue> rows = HubPayload::decode(arguments.first(), &why);
    if (!rows) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    if (!rows->isArray()) {
        if (error)
            *error = QStringLiteral("the payload is not a list of rows");
        return std::nullopt;
    }
    // The rows are dressed as a successful reply so that pushes and HTTP loads share one reader,
    // dataToChefOrders, and group their rows alike.
    MyResult envelope = MyResult::success();
    envelope.code = 200;
    envelope.data = *rows;
    return dataToChefOrders(envelope, error);
}

void ChefHub::orderChanged(const QJsonArray &arguments)
{
    qCInfo(lcChefHub) << "_onOrderChanged worked";
    // A push without arguments says nothing about the list: it stays.
    if (arguments.isEmpty())
        return;
    QString why;
    std::optional<QList<ChefOrder>> orders = ordersOfPush(arguments, &why);
    if (!orders) {
        qCWarning(lcChefHub).noquote() << QStringLiteral("a pushed order list does not read, the list is kept: ") + why;
        return;
    }
    setOrders(*orders);
}

QCoro::Task<> ChefHub::retryStart()
{
    // Someone may have started the connection during the delay. Leaving here also avoids a
    // needless reload, which would otherwise follow because the state is Connected.
    if (state() != State::Disconnected)
        co_return;
    QPointer<ChefHub> self(this);
    // A failure needs no handling here: start schedules the next try itself, and the state check
    // below then skips the reload.
    co_await start();
    // Pushes sent while it was down are lost: the list is loaded again.
    if (self && state() == State::Connected && m_loaded)
        co_await reqOrders(*m_loaded);
}

QCoro::Task<> ChefHub::onReconnected(QString connectionId)
{
    QPointer<ChefHub> self(this);
    qCInfo(lcChefHub) << "ChefHub reconnected!";
    m_connectionId = connectionId;
    co_await join();
    if (!self)
        co_return;
    emit changed();
    // Pushes sent while the connection was down are lost: the list is loaded again.
    if (m_loaded)
        co_await reqOrders(*m_loaded);
}
