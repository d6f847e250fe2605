/*
 * Talks to the card processor's service: picks the host, builds the headers, obtains a token and
 * sends requests through DtbLinkHttp. request() asks buildAuthHeader(), which goes through
 * defaultHeader() to validToken(); that reuses the stored token or has refreshToken() decipher the
 * terminal's credentials and newToken() fetch another. The environment, terminal data and token
 * are shared through DtbLinkStorage and read again at each use. The environment must be stored
 * before the first request, or nothing is sent.
 */
#include "dtbLinkNet.h"

#include "cardlinkLogging.h"
#include "dtbLinkCrypto.h"
#include "dtbLinkSettings.h"
#include "dtbLinkStorage.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>
#include <QSysInfo>

namespace {
// Codes made on this side for cases where no readable answer from the processor supplies one.
const QString noReplyCode = QStringLiteral("396");
const QString noReplyBody = QStringLiteral("Сервер хариу өгсөнгүй");
const QString noConnectionCode = QStringLiteral("300");
const QString noConnectionBody = QStringLiteral("No Internet connection");
const QString exceptionCode = QStringLiteral("005");
const QString errorCode = QStringLiteral("error");

Msg msgOf(const QString &code, const QString &body)
{
    return Msg{code, body, std::nullopt, std::nullopt};
}

// Meant for a reply that failed, and both callers test for that first. Only "other" keeps the
// transport's own description; a time-out and a broken connection get fixed texts.
Msg transportFailure(const DtbLinkHttp::Reply &reply)
{
    switch (reply.failure) {
    case DtbLinkHttp::Reply::Failure::timeout: return msgOf(noReplyCode, noReplyBody);
    case DtbLinkHttp::Reply::Failure::connection: return msgOf(noConnectionCode, noConnectionBody);
    case DtbLinkHttp::Reply::Failure::other:
    case DtbLinkHttp::Reply::Failure::none: break;
    }
    return msgOf(exceptionCode, reply.error);
}

// HTTP header names ignore case, so a caller's "Content-Type" must keep "content-type" from being
// added a second time.
bool hasHeader(const DtbHeaders &headers, const QString &name)
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The reply body as a JSON object; a failure message when it is not one.
std::optional<QJsonObject> replyObject(const QByteArray &body, Msg *failure)
{
    // Checks the encoding before parsing, so bad bytes get their own message. Decoding also drops
    // a leading byte order mark, and the parser is given the text encoded again without it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError()) {
        *failure = msgOf(exceptionCode, QStringLiteral("the reply is not UTF-8"));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *failure = msgOf(exceptionCode, QStringLiteral("the reply is not JSON: ") + parseError.errorString());
        return std::nullopt;
    }
    // An array is valid JSON too, but the callers read named members, so only an object passes.
    if (!doc.isObject()) {
        *failure = msgOf(errorCode, QStringLiteral("the reply is not a JSON object"));
        return std::nullopt;
    }
    return doc.object();
}

// "&"-joined "name=value" pairs, each part percent-encoded.
QByteArray formBody(const QList<QPair<QString, QString>> &fields)
{
    QByteArray out;
    for (const auto &[name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        // Encoding each part keeps "&" and "=" inside a value from splitting the form: the value
        // "a&b" under "username" becomes "username=a%26b".
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}
} // namespace

DtbLinkNet &DtbLinkNet::instance()
{
    static DtbLinkNet net;
    return net;
}

// Asked at every call and not kept, so a change of the stored environment takes effect with the
// next address built.
QString DtbLinkNet::backendHost() const
{
    const DtbLinkSettings &settings = DtbLinkSettings::instance();
    return DtbLinkStorage::instance().dtbInitType() ? settings.productionHost : settings.stagingHost;
}

QUrl DtbLinkNet::url(const QString &path) const
{
    // Paths with and without a leading slash give the same address: "/a/b" and "a/b" both end in
    // host + "/a/b".
    QString tail = path;
    if (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    return QUrl(DtbLinkSettings::instance().scheme + QStringLiteral("://") + backendHost() + QLatin1Char('/') + tail,
                QUrl::StrictMode);
}

// Continues a text in which the caller has already opened a bracket, which the second ")" closes.
// With product "windows", version "11", kernel "10.0" and host "till", the result starts
// "windows(11)/10.0)/till/", followed by the product name with underscores for spaces.
QString DtbLinkNet::deviceSuffix()
{
    QString marketing = QSysInfo::prettyProductName();
    marketing.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QSysInfo::productType() + QLatin1Char('(') + QSysInfo::productVersion() + QStringLiteral(")/")
        + QSysInfo::kernelVersion() + QStringLiteral(")/") + QSysInfo::machineHostName() + QLatin1Char('/') + marketing;
}

// request() falls back on this when the caller's own headers have no user agent; buildHeader()
// brings one along.
QString DtbLinkNet::requestUserAgent()
{
    const DtbLinkSettings &settings = DtbLinkSettings::instance();
    return QStringLiteral("DtbLink/") + settings.appVersion + QLatin1Char('.') + settings.buildNumber + QLatin1Char('(')
        + deviceSuffix();
}

// Built anew for each request, as the reader, the environment and the time can change in between.
// With no reader stored, ReaderId carries the word "null".
DtbHeaders DtbLinkNet::buildHeader() const
{
    const DtbLinkSettings &settings = DtbLinkSettings::instance();
    const QString version = settings.appVersion + QLatin1Char('.') + settings.buildNumber;
    return {
        {QStringLiteral("user-agent"), QStringLiteral("DtbLink/0.1.23+44(") + deviceSuffix()},
        {QStringLiteral("AppName"), QStringLiteral("DtbLink")},
        {QStringLiteral("Model"), QStringLiteral("DtbLink")},
        {QStringLiteral("Operating-System"), QStringLiteral("windows")},
        {QStringLiteral("Term-App-Name"), QStringLiteral("DtbLink")},
        {QStringLiteral("App-Version"), version},
        {QStringLiteral("DTBVersion"), QStringLiteral("DtbLink/") + version + QStringLiteral("(windows)")},
        {QStringLiteral("Backend-Address"), backendHost()},
        {QStringLiteral("Version"), settings.buildNumber},
        {QStringLiteral("ReaderId"), DtbLinkStorage::instance().readerId().value_or(QStringLiteral("null"))},
        {QStringLiteral("Terminal-Datetime"), now().toString(tranDateFormat)},
    };
}

QCoro::Task<DtbHeaders> DtbLinkNet::buildAuthHeader(std::optional<Msg> *failure)
{
    co_return co_await defaultHeader(buildHeader(), failure);
}

// Adds the content type, the token and the terminal id to the given headers, leaving those already
// present alone. On a failure it still returns the headers collected so far, so the caller has to
// look at *failure before using them.
QCoro::Task<DtbHeaders> DtbLinkNet::defaultHeader(DtbHeaders headers, std::optional<Msg> *failure)
{
    if (!hasHeader(headers, QStringLiteral("content-type")))
        headers.append({QStringLiteral("content-type"), QStringLiteral("application/json; charset=utf-8")});
    const TokenOutcome outcome = co_await validToken();
    if (outcome.failure) {
        if (failure)
            *failure = outcome.failure;
        co_return headers;
    }
    QString why;
    const std::optional<DataInitRet> init = DtbLinkStorage::instance().initData(&why);
    // An empty reason with no data means that nothing is stored, which is no failure; a reason
    // means that stored data could not be read.
    if (!why.isEmpty()) {
        if (failure)
            *failure = msgOf(exceptionCode, why);
        co_return headers;
    }
    // When the processor refused the grant or no terminal data is stored, there is neither token
    // nor failure, and the request goes out without these two headers.
    if (outcome.token && init) {
        if (!hasHeader(headers, QStringLiteral("authorization")))
            headers.append({QStringLiteral("authorization"),
                            QStringLiteral("Bearer ") + outcome.token->accessToken.value_or(QStringLiteral("null"))});
        if (!hasHeader(headers, QStringLiteral("Terminal-Id")))
            headers.append({QStringLiteral("Terminal-Id"), init->terminalId.value_or(QStringLiteral("null"))});
    }
    co_return headers;
}

QCoro::Task<DtbLinkNet::TokenOutcome> DtbLinkNet::validToken()
{
    QString why;
    const std::optional<AuthResp> stored = DtbLinkStorage::instance().authResp(&why);
    // A stored token that cannot be read is only logged: it counts as absent, and a new one is
    // fetched below.
    if (!why.isEmpty())
        qCDebug(lcCardLinkNet) << "the stored processor token does not read:" << why;
    if (stored && stored->accessToken && stored->tokenTime) {
        const QDateTime received = QDateTime::fromString(*stored->tokenTime, dateFormat);
        if (received.isValid()) {
            const qint64 ageMs = received.msecsTo(now());
            const qint64 lifetimeMs = stored->expiresIn.value_or(defaultExpiresIn) * 1000;
            // With expiresIn 300 the lifetime is 300000 ms: a token received 299 s ago is used
            // again, one received exactly 300 s ago is replaced.
            if (ageMs < lifetimeMs)
                co_return TokenOutcome{stored, std::nullopt};
        }
    }
    co_return co_await refreshToken();
}

// Gets a new token with the credentials in the terminal data. Without that data the outcome is
// empty: no token, but no failure either.
QCoro::Task<DtbLinkNet::TokenOutcome> DtbLinkNet::refreshToken()
{
    QString why;
    const std::optional<DataInitRet> init = DtbLinkStorage::instance().initData(&why);
    if (!why.isEmpty())
        co_return TokenOutcome{std::nullopt, msgOf(exceptionCode, why)};
    if (!init)
        co_return TokenOutcome{};
    // A missing password becomes the word "null", which decodes to 3 bytes, fewer than an IV, so
    // decrypt() fails and the outcome carries code "005". The user name below is treated alike.
    const auto password = DtbLinkCrypto::decrypt(init->authPass.value_or(QStringLiteral("null")), &why);
    if (!password)
        co_return TokenOutcome{std::nullopt, msgOf(exceptionCode, why)};
    const auto username = DtbLinkCrypto::decrypt(init->authUser.value_or(QStringLiteral("null")), &why);
    if (!username)
        co_return TokenOutcome{std::nullopt, msgOf(exceptionCode, why)};
    co_return co_await newToken(*password, *username);
}

QCoro::Task<DtbLinkNet::TokenOutcome> DtbLinkNet::newToken(QString password, QString username)
{
    const DtbLinkSettings &settings = DtbLinkSettings::instance();
    // Tested before url() is called, because the host is chosen from the stored environment.
    if (!DtbLinkStorage::instance().hasEnvironment()) {
        qCInfo(lcCardLinkNet) << "no processor environment is stored; the token grant is not sent";
        co_return TokenOutcome{std::nullopt, msgOf(noEnvironmentCode, noEnvironmentMessage)};
    }
    const QByteArray body = formBody({{QStringLiteral("username"), username},
                                      {QStringLiteral("password"), password},
                                      {QStringLiteral("client_id"), settings.clientId},
                                      {QStringLiteral("client_secret"), settings.clientSecret},
                                      {QStringLiteral("grant_type"), QStringLiteral("password")}});
    const DtbHeaders headers{{QStringLiteral("content-type"), QStringLiteral("application/x-www-form-urlencoded")}};
    const DtbLinkHttp::Reply reply =
        co_await DtbLinkHttp::post(url(tokenPath), headers, body, settings.tokenTimeoutMs, settings.maxReplyBytes);
    if (reply.failure != DtbLinkHttp::Reply::Failure::none) {
        qCDebug(lcCardLinkNet) << "the token grant failed:" << reply.error;
        co_return TokenOutcome{std::nullopt, transportFailure(reply)};
    }
    Msg failure;
    const std::optional<QJsonObject> json = replyObject(reply.body, &failure);
    if (!json) {
        // Its text is not logged: a grant's reply may carry a token.
        qCDebug(lcCardLinkNet) << "the token grant's reply does not read; status" << reply.status;
        co_return TokenOutcome{std::nullopt, failure};
    }
    // A readable refusal gives an empty outcome, not a failure, so defaultHeader() carries on
    // without authorization. A missing "status_code" counts as a refusal as well.
    if (reply.status != 200 || json->value(QStringLiteral("status_code")) != QJsonValue(QStringLiteral("ok"))) {
        qCInfo(lcCardLinkNet) << "the processor refused the token grant with status" << reply.status;
        co_return TokenOutcome{};
    }
    const QJsonValue ret = json->value(QStringLiteral("ret"));
    // Set beforehand for the case where "ret" is no object and fromJson() is not called.
    QString why = QStringLiteral("\"ret\" is not an object");
    std::optional<AuthResp> token = ret.isObject() ? AuthResp::fromJson(ret.toObject(), &why) : std::nullopt;
    if (!token)
        co_return TokenOutcome{std::nullopt, msgOf(errorCode, why)};
    // The time of arrival by this machine's clock. It must be set before saving and in dateFormat:
    // validToken() measures the age from it and passes over a stored token that has none.
    token->tokenTime = now().toString(dateFormat);
    DtbLinkStorage::instance().saveAuthResp(*token);
    co_return TokenOutcome{token, std::nullopt};
}

// Sends one request and reads the envelope that comes back. What the caller learns is twofold: the
// Response says how it ended, and options.delivered says whether the processor may have acted on
// it. That callback can run several times in one call, and the last value counts.
QCoro::Task<DtbLinkNet::Response> DtbLinkNet::request(QString body, QString path, QString title, Options options)
{
    const DtbLinkSettings &settings = DtbLinkSettings::instance();
    const std::function<void(Delivery)> delivered = options.delivered;
    const auto ended = [&delivered](Delivery how) {
        if (delivered)
            delivered(how);
    };
    // Reported first, so that each early return before the sending leaves "not sent" as the last
    // word.
    ended(Delivery::notSent);
    if (!DtbLinkStorage::instance().hasEnvironment()) {
        qCInfo(lcCardLinkNet) << title << "not sent: no processor environment is stored";
        co_return Response::failure(noEnvironmentCode, noEnvironmentMessage);
    }
    const QUrl address = url(path);

    DtbHeaders headers;
    // With headers from the caller no token is looked up or fetched; they go out as given, apart
    // from a user agent if they lack one.
    if (options.headers) {
        headers = *options.headers;
    } else {
        std::optional<Msg> failure;
        headers = co_await buildAuthHeader(&failure);
        if (failure) {
            qCInfo(lcCardLinkNet) << title << "failed before sending:" << failure->code.value_or(QString());
            co_return Response::failure(failure->code.value_or(errorCode), failure->body.value_or(QString()));
        }
    }
    if (!hasHeader(headers, QStringLiteral("user-agent")))
        headers.append({QStringLiteral("user-agent"), requestUserAgent()});

    const DtbLinkHttp::Reply reply =
        co_await DtbLinkHttp::post(address, headers, body.toUtf8(), settings.requestTimeoutMs, settings.maxReplyBytes);
    // From here on the processor may have the request; only its readable envelope says what it did.
    ended(Delivery::unknown);
    if (reply.failure != DtbLinkHttp::Reply::Failure::none) {
        // Takes "unknown" back when the connection was refused or the host name not found. After a
        // time-out "unknown" stands, since the request may have got through.
        if (!reply.mayHaveArrived)
            ended(Delivery::notSent);
        const Msg failure = transportFailure(reply);
        qCInfo(lcCardLinkNet) << title << "failed:" << reply.error;
        // The code can be read without a test because msgOf() sets it in each message that
        // transportFailure() makes.
        co_return Response::failure(*failure.code, failure.body.value_or(QString()));
    }

    Msg failure;
    const std::optional<QJsonObject> json = replyObject(reply.body, &failure);
    if (!json) {
        qCInfo(lcCardLinkNet) << title << "status" << reply.status << "unreadable reply";
        co_return Response::failure(*failure.code, failure.body.value_or(QString()));
    }
    const QJsonValue statusCode = json->value(QStringLiteral("status_code"));
    if (!statusCode.isString())
        co_return Response::failure(errorCode, QStringLiteral("\"status_code\" is not text"));
    qCDebug(lcCardLinkNet) << title << "status" << reply.status << statusCode.toString();

    QString why;
    const QJsonValue msgValue = json->value(QStringLiteral("msg"));
    // "msg" is required even in a successful reply; without it the call fails and the delivery
    // stays unknown.
    if (!msgValue.isObject())
        co_return Response::failure(errorCode, QStringLiteral("the reply has no \"msg\""));
    const std::optional<Msg> msg = Msg::fromJson(msgValue.toObject(), &why);
    if (!msg)
        co_return Response::failure(errorCode, why);

    // Both signs are needed. An "ok" that arrives with status 500 falls through to the end and is
    // returned as "ng".
    if (reply.status == 200 && statusCode.toString() == QStringLiteral("ok")) {
        if (options.onRespHeader)
            options.onRespHeader(reply.headers);
        // Without a reader for "ret" the caller gets only the status and the message, and whatever
        // "ret" holds is passed over.
        if (!options.fromJson) {
            ended(Delivery::answered);
            Response out;
            out.statusCode = QStringLiteral("ok");
            out.msg = msg;
            co_return out;
        }
        // If the result does not read, the delivery stays "unknown": the processor said "ok", but
        // the caller cannot be given what it did.
        std::optional<Response> read = Response::fromJson(*json, options.fromJson, &why);
        if (!read)
            co_return Response::failure(errorCode, why);
        ended(Delivery::answered);
        co_return *read;
    }
    // A readable "ng" is a definite answer whatever the HTTP status. An "ok" with another status
    // than 200 is not, so its delivery remains unknown.
    if (statusCode.toString() == QStringLiteral("ng"))
        ended(Delivery::answered);
    Response out;
    out.statusCode = QStringLiteral("ng");
    out.msg = msg;
    co_return out;
}
