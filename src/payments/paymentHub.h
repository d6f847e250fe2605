#pragma once

#include "hubConnection.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The payment hub: the live connection on which the program joins one room per order, so that
// the service can say when a payment of that order changed. One shared, change-notifying object
// lives for the whole process; it is built without starting its connection.
class PaymentHub : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString stateName READ stateName NOTIFY changed)
    Q_PROPERTY(QString saleId READ saleIdText NOTIFY changed)

public:
    // The hub's address under the hub server, its reconnect delays and the server's calls it handles.
    static inline const QString path = QStringLiteral("/paymentHub");
    static inline const QList<int> reconnectDelaysMs = {2000, 5000, 10000, 20000};
    static inline const QString onPaymentChanged = QStringLiteral("OnPaymentChanged");
    static QStringList handlers() { return {onPaymentChanged}; }

    using State = HubConnection::State;

    explicit PaymentHub(QObject *parent = nullptr);

    // The process-wide object, created at the first use.
    static PaymentHub *instance();
    static PaymentHub *create(QQmlEngine *, QJSEngine *);

    State state() const { return m_state; }
    QString stateName() const;
    // The order whose room was last joined or tried; none when it was left.
    std::optional<QString> saleId() const { return m_saleId; }
    QString saleIdText() const { return m_saleId.value_or(QString()); }

    // When the connection is connected, stops it and waits for it; in every case forgets the
    // joined order and notifies.
    QCoro::Task<> leaveAndStop();

signals:
    void changed();

protected:
    // The SignalR connection to `path` (with reconnectDelaysMs and the handler of
    // onPaymentChanged) is attached here once the hub client exists; until then the hub stays
    // Disconnected and these only track the state it would report.
    void setState(State state);
    void setSaleId(std::optional<QString> id);
    virtual QCoro::Task<> stopConnection();

private:
    State m_state = State::Disconnected;
    std::optional<QString> m_saleId;
};
