#pragma once

#include "chefOrder.h"
#include "gadgetListModel.h"
#include "hubConnection.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The kitchen's live list of paid orders. One shared, change-notifying object lives for the whole
// process; it is built without starting its hub connection.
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
    static QStringList handlers() { return {QStringLiteral("OnOrderChanged")}; }

    explicit ChefHub(QObject *parent = nullptr);

    static ChefHub *instance();
    static ChefHub *create(QQmlEngine *, QJSEngine *);

    QList<ChefOrder> orders() const { return m_orders; }
    GadgetListModel *orderModel() const { return m_orderModel; }
    QString stateName() const { return HubConnection::stateName(m_state); }

signals:
    void changed();

private:
    QList<ChefOrder> m_orders;
    GadgetListModel *m_orderModel;
    // The SignalR connection to `path` (reconnect delays and handler above) is attached here
    // once the hub client exists; until then the hub stays Disconnected.
    HubConnection::State m_state = HubConnection::State::Disconnected;
};
