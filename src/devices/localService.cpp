#include "localService.h"

#include "appSettings.h"
#include "devicesLogging.h"
#include "localServiceProcess.h"
#include "myResult.h"
#include "utils.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>
#include <qcoro/qcoronetworkreply.h>

namespace {
LocalServiceProcess *&installed()
{
    static LocalServiceProcess *p = nullptr;
    return p;
}

QUrl serviceUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(AppSettings::instance().localServicePort);
    url.setPath(QStringLiteral("/"));
    return url;
}

QString textOf(const QJsonValue &data)
{
    switch (data.type()) {
    case QJsonValue::String: return data.toString();
    case QJsonValue::Double: return QString::number(data.toDouble(), 'g', 17);
    case QJsonValue::Bool: return data.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact));
    default: return {};
    }
}
} // namespace

QString LocalService::programPath()
{
    const QString configured = AppSettings::instance().localServiceProgram;
    if (!configured.isEmpty())
        return configured;
#if defined(Q_OS_WIN)
    return QDir::currentPath() + QStringLiteral("/service/Vurn.Local.Client.exe");
#else
    return QDir::currentPath() + QStringLiteral("/service/Vurn.Local.Client");
#endif
}

LocalServiceProcess &LocalService::process()
{
    if (auto *p = installed())
        return *p;
    static LocalServiceProcess *fromSettings = new LocalServiceProcess;
    fromSettings->setProgram(programPath());
    fromSettings->setArguments(startArguments);
    return *fromSettings;
}

void LocalService::setProcess(LocalServiceProcess *process)
{
    installed() = process;
}

QCoro::Task<> LocalService::restart()
{
    co_await process().restart();
}

QString LocalService::version()
{
    return Utils::state().localServiceVersion();
}

QCoro::Task<QString> LocalService::getVersion()
{
    static QNetworkAccessManager *nam = new QNetworkAccessManager;
    QNetworkRequest request(serviceUrl());
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("getVersion", "need");
    // A program that takes the connection but never answers counts as not answering.
    request.setTransferTimeout(AppSettings::instance().receiveTimeoutMs);

    std::unique_ptr<QNetworkReply> reply(nam->get(request));
    co_await qCoro(reply.get()).waitForFinished();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200 && reply->error() == QNetworkReply::NoError) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &parseError);
        QString why;
        const auto envelope = doc.isObject() ? MyResult::tryFromJson(doc.object(), &why) : std::nullopt;
        if (envelope) {
            if (!envelope->status)
                co_return QString();
            const QString version = textOf(envelope->data);
            Utils::state().setLocalServiceVersion(version);
            co_return version;
        }
        qCWarning(lcLocalService) << "the local service program's version answer could not be read"
                                  << (doc.isObject() ? why : parseError.errorString());
    } else {
        qCInfo(lcLocalService) << "the local service program did not answer:"
                               << (status ? QStringLiteral("status %1").arg(status) : reply->errorString());
    }
    restart();
    co_return QString();
}
