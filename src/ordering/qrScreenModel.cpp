/*
 * Drives the pairing screen from its first frame until it leaves for the home shell. open() grows
 * the window, starts the hub and then asks for the pairing code; a reply that shows the service
 * out of reach starts a one-shot timer, which refreshes again. Separately, a change of roles runs
 * checkRoles(), and m_left makes the departure happen once and keeps the timer from starting
 * afterwards.
 */
#include "qrScreenModel.h"

#include "appSettings.h"
#include "deviceInfo.h"
#include "links.h"
#include "recordCall.h"
#include "request.h"
#include "utils.h"

#include <QJsonObject>
#include <algorithm>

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
    m_retry.setSingleShot(true);
    // The timer runs refresh() and not refreshCode(), so each retry asks for the roles as well as
    // the code.
    connect(&m_retry, &QTimer::timeout, this, &QrScreenModel::refresh);
    // The connection is made only here, so the host must be installed before a model is
    // constructed.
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

QStringList QrScreenModel::codeCells() const
{
    QStringList cells;
    // The list has six entries whatever the code's length: "AB12" gives four characters and two
    // empty texts, and a seventh character is left out.
    for (int i = 0; i < 6; ++i)
        cells.append(i < m_pairingCode.size() ? QString(m_pairingCode.at(i)) : QString());
    return cells;
}

bool QrScreenModel::selectsMode(const QList<AppMode> &roleModes, AppMode mode)
{
    return roleModes.contains(mode);
}

void QrScreenModel::open()
{
    // rolesChanged tells only of later changes, so roles that are already known are tested here.
    checkRoles();
    PairingHost *host = PairingHost::instance();
    if (!host) {
        refreshCode();
        return;
    }
    opening(host);
}

QCoro::Task<> QrScreenModel::opening(PairingHost *host)
{
    // Each step awaits the one before; nothing goes on once the screen has gone.
    auto grow = host->growWindow();
    auto growing = Lifetime::whileAlive(this, std::move(grow));
    const bool grown = co_await std::move(growing);
    if (!grown)
        co_return;
    auto start = host->startHub();
    auto starting = Lifetime::whileAlive(this, std::move(start));
    const bool started = co_await std::move(starting);
    if (!started)
        co_return;
    // The roles were just asked on the way here: the first refresh asks only for the code.
    refreshCode();
}

void QrScreenModel::refresh()
{
    refreshCode();
    // The returned task is not awaited: a QCoro task starts at once and runs on without its
    // handle, and its outcome arrives through rolesChanged.
    if (PairingHost *host = PairingHost::instance())
        host->reloadRoles();
}

void QrScreenModel::refreshCode()
{
    // A refresh now replaces one that was waiting.
    m_retry.stop();
    m_deviceCode = DeviceInfo::instance().deviceCode();
    // Emitted before the request, so the QR code shows while the service is still being asked.
    emit changed();
    // A refresh during a request is asked after it, and only its answer shows.
    const QUrl url = pairingUrl(qrText());
    load([url]() { return Utils::request(url); }, [this](const MyResult &reply) { tookPairingCode(reply); });
}

void QrScreenModel::tookPairingCode(const MyResult &reply)
{
    const FailureKind kind = reply.kind();
    const bool unreachable = !reply.status
        && (kind == FailureKind::noConnection || kind == FailureKind::timeout || kind == FailureKind::serverStatus);
    // Counts failures in a row; a reply of another kind, even a refusal, sets it back to 0 and
    // starts no retry.
    m_unreachable = unreachable ? m_unreachable + 1 : 0;
    // The count is at least 1 here, so the index cannot be negative. The first failure gives index
    // 0 (3000 ms), the fifth index 4 (30000 ms), and the ninth is capped to index 4 too.
    if (unreachable && !m_left)
        m_retry.start(retryDelaysMs.at(std::min<qsizetype>(m_unreachable, retryDelaysMs.size()) - 1));
    // A failed or unreadable reply leaves the cells empty; the QR code still pairs.
    m_pairingCode = reply.status ? pairingCodeOf(reply.data) : QString();
    emit changed();
}

void QrScreenModel::openStore(const QString &store)
{
    const AppSettings &settings = AppSettings::instance();
    // A text other than "apple" leads to Google Play.
    const QString address = store == QLatin1String("apple") ? settings.appStoreUrl : settings.googlePlayUrl;
    Utils::launchURL(address);
}

void QrScreenModel::checkRoles()
{
    PairingHost *host = PairingHost::instance();
    if (m_left || !host || !selectsMode(host->roleModes(), Utils::state().appMode()))
        return;
    // Set before openHome(), so a rolesChanged that arrives during that call returns at the test
    // above and does not open a second home shell.
    m_left = true;
    m_retry.stop();
    emit changed();
    host->openHome();
    emit homeRequested();
}
