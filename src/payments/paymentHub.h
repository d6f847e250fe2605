#pragma once

#include "hubConnection.h"
#include "memberSale.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// An order whose receipt was sent to the printer: waiting for the local service program's
// answer or failed (printed false), or confirmed by it (printed true). Either way it is not sent
// again in this run.
struct MemberSalePrintLog
{
    QString id;
    bool printed = false;
};

// The payment hub: the live connection on which the program joins one room per order, so that
// the service can say when a payment of that order changed. The program then reloads the order
// into DataProvider (one reload at a time, however many pushes arrive, and once more after the
// connection came back, since pushes sent meanwhile are lost), closes the invoice's QR dialog after a partial QR payment, and has the
// receipt of a paid kiosk order printed once per run. One shared, change-notifying object lives
// for the whole process; it is built without starting its connection.
//
// News for the layers above goes out as signals, which the application root wires: the receipt
// to print (through the local service program, on the printer of the device's kiosk role; the
// printer answers through printFinished), the QR dialog to close, and the haptic pulse of a push.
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

    // The hub at the hub server of the settings.
    explicit PaymentHub(QObject *parent = nullptr);
    // The hub at the given address ("http://host/paymentHub").
    explicit PaymentHub(const QUrl &hubUrl, QObject *parent = nullptr);

    // The process-wide object, created at the first use.
    static PaymentHub *instance();
    static PaymentHub *create(QQmlEngine *, QJSEngine *);

    HubConnection *connection() const { return m_hub; }
    State state() const { return m_hub->state(); }
    QString stateName() const;
    // The order whose room was last joined or tried; none when it was left.
    std::optional<QString> saleId() const { return m_saleId; }
    QString saleIdText() const { return m_saleId.value_or(QString()); }
    // The orders whose receipt was sent (waiting for the printer) or confirmed printed.
    const QList<MemberSalePrintLog> &printLogs() const { return m_printLogs; }
    // Orders printed before (a record kept between runs): never printed again.
    void setPrinted(const QStringList &ids);
    // The printer's answer to printReceipt: a confirmed receipt is never sent again; a failed one
    // is reported (printFailed) once and not sent again by later reloads in this run (the paid
    // view's print icon prints it by hand; a later run sends it again, as it was never confirmed).
    void printFinished(const QString &saleId, bool ok, const QString &message = QString());

    // The QR dialog of an invoice was opened: its handle, which closeQrDialog names. One dialog
    // at a time; a new one replaces the old handle.
    int qrDialogOpened();
    // The dialog with this handle closed (by whatever means); a stale handle changes nothing.
    void qrDialogClosed(int handle);

    // Starts the connection when it is Disconnected and moves into the order's room, leaving
    // the room of another order first. A failed start still remembers the order.
    QCoro::Task<> startAndJoinPayment(QString saleId);
    // Reloads the joined order into DataProvider (under the loading overlay when showLoading):
    // payments newest first, the QR dialog closed after a partial QPay or SocialPay payment of
    // a non-vip order, the receipt of a printable order sent once. A failed reload changes
    // nothing and notifies nobody; a reply without an order returns home.
    QCoro::Task<> reqGetSale(bool showLoading = true);
    // The same reload, telling why the reply's order did not read (empty when it read, or when
    // the request itself failed: its overlay has shown that).
    QCoro::Task<QString> reloadSale(bool showLoading = true);
    // When the connection is connected, stops it and waits for it; in every case forgets the
    // joined order and notifies. No "LeavePayment" is sent.
    QCoro::Task<> leaveAndStop();
    // True while a reload asked by a push or a rejoin runs. One runs at a time; pushes that
    // arrive meanwhile ask for one more, which reads the latest state once it ends.
    bool reloading() const { return m_reloading; }

signals:
    void changed();
    // A printable order that is neither printed nor being printed: print its receipt, then
    // answer with printFinished.
    void printReceipt(const MemberSale &order);
    // The receipt of the order could not be printed.
    void printFailed(const QString &saleId, const QString &message);
    // A partial QR payment arrived: the one who opened the QR dialog with this handle closes it.
    // Asked once per dialog; nothing else is closed.
    void closeQrDialog(int handle);
    // The order is gone from the service: the program returns home.
    void homeRequested();
    // A push arrived: a heavy haptic pulse.
    void heavyImpact();

private:
    QCoro::Task<> joinRoom(QString id);
    void paymentChanged();
    void onReconnected();
    QCoro::Task<> rejoin(QString id);
    // A reload of the joined order that waits for one already running, then runs once for all
    // who asked meanwhile.
    QCoro::Task<> reloadLatest();

    HubConnection *m_hub = nullptr;
    std::optional<QString> m_saleId;
    QList<MemberSalePrintLog> m_printLogs;
    int m_lastQrHandle = 0;
    int m_qrDialog = 0;         // the open QR dialog's handle; 0: none
    bool m_qrCloseAsked = false;
    bool m_reloading = false;
    bool m_reloadAgain = false;
};
