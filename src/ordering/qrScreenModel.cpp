#include "qrScreenModel.h"

#include "appSettings.h"
#include "deviceInfo.h"
#include "links.h"
#include "recordCall.h"
#include "request.h"
#include "utils.h"

#include <QJsonObject>

namespace {
PairingHost *installedHost = nullptr;
}

PairingHost *PairingHost::instance()
{
    return installedHost;
}

void PairingHost::install(PairingHost *host)
{
    installedHost = host;
}

QrScreenModel::QrScreenModel(QObject *parent)
    : ViewModel(parent)
{
    if (PairingHost *host = PairingHost::instance())
        connect(host, &PairingHost::rolesChanged, this, &QrScreenModel::checkRoles);
}

QString QrScreenModel::qrOf(const QString &deviceCode)
{
    return QString::fromLatin1(deviceCode.toUtf8().toBase64());
}

QUrl QrScreenModel::pairingUrl(const QString &qrText)
{
    return myUrl(QStringLiteral("device"), queryOf({{QStringLiteral("qr"), qrText}}));
}

QString QrScreenModel::pairingCodeOf(const QJsonValue &data)
{
    return data.toObject().value(QStringLiteral("auth")).toString();
}

bool QrScreenModel::selectsMode(const QList<AppMode> &roleModes, AppMode mode)
{
    return roleModes.contains(mode);
}

namespace {
// The opening steps before the first refresh, each awaiting the one before.
QCoro::Task<> startPairing(PairingHost *host)
{
    co_await host->growWindow();
    co_await host->startHub();
}
} // namespace

void QrScreenModel::open()
{
    checkRoles();
    PairingHost *host = PairingHost::instance();
    if (!host) {
        refresh();
        return;
    }
    Lifetime::deliver(startPairing(host), this, [this] { refresh(); });
}

void QrScreenModel::refresh()
{
    m_deviceCode = DeviceInfo::instance().deviceCode();
    emit changed();
    run(Utils::request(pairingUrl(qrText())), [this](const MyResult &result) {
        m_pairingCode = result.status ? pairingCodeOf(result.data) : QString();
        emit changed();
    });
}

void QrScreenModel::openStore(const QString &store)
{
    const AppSettings &settings = AppSettings::instance();
    const QString address = store == QLatin1String("apple") ? settings.appStoreUrl : settings.googlePlayUrl;
    Utils::launchURL(address);
}

void QrScreenModel::checkRoles()
{
    PairingHost *host = PairingHost::instance();
    if (m_left || !host || !selectsMode(host->roleModes(), Utils::state().appMode()))
        return;
    m_left = true;
    emit changed();
    host->openHome();
    emit homeRequested();
}
