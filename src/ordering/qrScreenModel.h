#pragma once

#include "enums.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// What the pairing screen needs of the parts of the program above it: the window's growth, the
// device hub's start, the modes that this device's roles select, and the home shell. The root
// installs one (over DeviceHub); tests install a fake.
class PairingHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Grows the window to at least 700 x 700 (animated); a larger window keeps its size.
    virtual QCoro::Task<> growWindow() = 0;
    // Connects the device hub when it is disconnected and joins it with this device's code.
    virtual QCoro::Task<> startHub() = 0;
    // The mode each role of this device selects (chef, manager, kiosk, waiter; none: user).
    virtual QList<AppMode> roleModes() const = 0;
    // Pushes the home shell as a new page.
    virtual void openHome() = 0;
    // Asks the service for this device's roles again; rolesChanged tells of any that arrive.
    virtual QCoro::Task<> reloadRoles() { co_return; }

    // The installed host (not owned); none until the root installs one.
    static PairingHost *instance();
    static void install(PairingHost *host);

signals:
    // The device's roles changed.
    void rolesChanged();
};

// The pairing screen: this device's code as a QR code (its Base64 text) and the six-character
// pairing code that the service issues for it, read when the screen opens and on every pull to
// refresh. It leaves for the home shell once a role of the current mode arrives.
class QrScreenModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceCode READ deviceCode NOTIFY changed)
    // The QR code's text: the standard Base64 of the device code's UTF-8 bytes.
    Q_PROPERTY(QString qrText READ qrText NOTIFY changed)
    Q_PROPERTY(QString pairingCode READ pairingCode NOTIFY changed)
    // The six code cells' characters ("" for an empty cell).
    Q_PROPERTY(QStringList codeCells READ codeCells NOTIFY changed)
    Q_PROPERTY(bool left READ left NOTIFY changed)

public:
    // After a pairing request that could not reach the service (no connection, no answer in
    // time, an error status) the screen refreshes by itself after these pauses (the last
    // repeats), until the service answers: a device that started while the service was away
    // finds its roles once it is back.
    static inline const QList<int> retryDelaysMs = {3000, 5000, 10000, 20000, 30000};

    explicit QrScreenModel(QObject *parent = nullptr);

    QString deviceCode() const { return m_deviceCode; }
    QString qrText() const { return qrOf(m_deviceCode); }
    QString pairingCode() const { return m_pairingCode; }
    QStringList codeCells() const;
    bool left() const { return m_left; }

    static QString qrOf(const QString &deviceCode);
    // GET "device?qr=<the QR text, percent-encoded>".
    static QUrl pairingUrl(const QString &qrText);
    // The pairing code of a pairing reply's data: its "auth" text; "" when the data is not a
    // device or has no text there.
    static QString pairingCodeOf(const QJsonValue &data);
    // Whether a role selects the mode.
    static bool selectsMode(const QList<AppMode> &roleModes, AppMode mode);

    // The screen has drawn its first frame: grow the window, start the device hub, refresh.
    Q_INVOKABLE void open();
    // Reads this computer's code and asks the service for its pairing code; asks for this
    // device's roles again too (a role the service could not hand over before arrives so).
    Q_INVOKABLE void refresh();
    // Opens the companion app's page in Google Play ("google") or the App Store ("apple").
    Q_INVOKABLE void openStore(const QString &store);

signals:
    void changed();
    // The home shell was asked for (once).
    void homeRequested();

private:
    QCoro::Task<> opening(PairingHost *host);
    void refreshCode();
    // The pairing code's reply: the cells, and a retry when the service was out of reach.
    void tookPairingCode(const MyResult &reply);
    void checkRoles();

    QString m_deviceCode;
    QString m_pairingCode;
    bool m_left = false;
    // The refresh after a request that could not reach the service, and how many failed in a row.
    QTimer m_retry;
    int m_unreachable = 0;
};
