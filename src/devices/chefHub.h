#pragma once

#include "chefOrder.h"
#include "gadgetListModel.h"
#include "hubConnection.h"
#include "myResult.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The kitchen's live list of paid orders. The kitchen display loads it once (reqOrders) and the
// service then pushes every change of it on the "/chefHub" connection ("OnOrderChanged"), where
// this kitchen's member joined its group ("Join" with the signed-in member's id). One shared,
// change-notifying object lives for the whole process; it is built without starting its hub
// connection.
//
// A push replaces the list only when its payload reads: a payload that cannot be decoded keeps
// what is held; a push with an empty list clears it; a push without arguments changes nothing.
// Every change of the list notifies (ordersChanged and changed). After a lost connection comes
// back the hub joins again and reloads the paid list, so no push missed meanwhile is lost.
// A kitchen runs unattended: the connection never gives up (after the last reconnect delay it
// keeps trying at that delay), and a failed start is tried again after that delay as well.
class ChefHub : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The orders as a list model (GadgetListModel of ChefOrder: one role per field).
    Q_PROPERTY(GadgetListModel *orders READ orderModel CONSTANT)
    Q_PROPERTY(QString stateName READ stateName NOTIFY changed)

public:
    // The hub's address under the hub server, its reconnect delays and the server's call it handles.
    static inline const QString path = QStringLiteral("/chefHub");
    static inline const QList<int> reconnectDelaysMs = {2000, 5000, 10000, 20000, 30000};
    static inline const QString onOrderChanged = QStringLiteral("OnOrderChanged");
    static QStringList handlers() { return {onOrderChanged}; }

    using State = HubConnection::State;

    // The hub at the hub server of the settings.
    explicit ChefHub(QObject *parent = nullptr);
    // The hub at the given address ("http://host/chefHub").
    explicit ChefHub(const QUrl &hubUrl, QObject *parent = nullptr);

    static ChefHub *instance();
    static ChefHub *create(QQmlEngine *, QJSEngine *);

    HubConnection *connection() const { return m_hub; }
    State state() const { return m_hub->state(); }
    QString stateName() const { return m_hub->stateName(); }
    QString connectionId() const { return m_connectionId; }

    QList<ChefOrder> orders() const { return m_orders; }
    GadgetListModel *orderModel() const { return m_orderModel; }

    // Only while Disconnected: starts the connection, keeps its id, joins and notifies (a failed
    // start is printed and notifies). In any other state it prints the "already" line and does
    // nothing else.
    QCoro::Task<> start();
    // While Connected: "Join" with the signed-in member's id ("" when nobody is signed in),
    // awaited; otherwise printed and skipped.
    QCoro::Task<> join();
    // Loads the kitchen's orders of the state (ChefOrder::requestOrders, "isAll" false); on
    // success they replace the list. Notifies in every case; a failure keeps the list. The
    // reply's envelope.
    QCoro::Task<MyResult> reqOrders(OrderStatus status);

    // Replaces the list and notifies.
    void setOrders(const QList<ChefOrder> &orders);
    // A server push of "OnOrderChanged" with these arguments.
    void orderChanged(const QJsonArray &arguments);
    // The orders a push payload holds: the first argument as Base64 of UTF-8 JSON rows, grouped
    // by order number. Nothing (and the reason) when it does not read.
    static std::optional<QList<ChefOrder>> ordersOfPush(const QJsonArray &arguments, QString *error = nullptr);

signals:
    void changed();
    // The list changed (replaced by a load or a push).
    void ordersChanged();

private:
    QCoro::Task<> onReconnected(QString connectionId);
    // The next try of a failed start; on success the list loaded last is loaded again.
    QCoro::Task<> retryStart();

    HubConnection *m_hub = nullptr;
    QString m_connectionId;
    QList<ChefOrder> m_orders;
    GadgetListModel *m_orderModel;
    // The state the display reloaded last; reloaded again after a reconnect.
    std::optional<OrderStatus> m_loaded;
    // A failed start's next try is scheduled on the connection.
    bool m_startRetryScheduled = false;
};
