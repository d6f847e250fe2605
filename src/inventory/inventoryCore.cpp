/*
 * Sends calls to the inventory service with a bearer token, turns the HTTP replies into MyResult
 * envelopes and keeps the sign-in alive. Core::request sends through InventoryConnection; on a 401
 * it goes to Core::renew, which calls Login::refreshToken, which comes back into Core::request
 * with renewal switched off. The token pair, the renewing flag and the generation counter live in
 * the single Core object and are shared by the calls in flight, so they can change during any
 * wait. The functions after the namespace run a call with or without the loading overlay and
 * settle what the screen receives when it fails.
 */
#include "inventoryCore.h"

#include "appSettings.h"
#include "cipher.h"
#include "dialogs.h"
#include "lang.h"
#include "preferences.h"
#include "request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <memory>
#include <qcoro/qcorosignal.h>

Q_LOGGING_CATEGORY(lcInventory, "vurn.inventory")

QUrl inventoryUrl(const QString &path, const QString &other)
{
    // The question mark is written even when other is empty. TolerantMode lets QUrl correct stray
    // characters such as a blank, but an & inside a value would still begin a new parameter, so
    // values need inventoryQueryValue first.
    return QUrl(AppSettings::instance().inventoryUrl + path + QLatin1Char('?') + other, QUrl::TolerantMode);
}

QString inventoryQueryValue(const QString &value)
{
    // The encoded form is pure ASCII, so fromLatin1 loses nothing: "a&b" becomes "a%26b".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString inventoryQueryId(const std::optional<QString> &id)
{
    return id ? inventoryQueryValue(*id) : QStringLiteral("null");
}

namespace {
QByteArray verbOf(HttpRequestType type)
{
    switch (type) {
    case HttpRequestType::get: return QByteArrayLiteral("GET");
    case HttpRequestType::post: return QByteArrayLiteral("POST");
    case HttpRequestType::put: return QByteArrayLiteral("PUT");
    case HttpRequestType::delete_: return QByteArrayLiteral("DELETE");
    }
    return QByteArrayLiteral("GET");
}

// The envelope of a reply with a success status.
MyResult resultOf(const HttpReply &reply, const QUrl &address)
{
    // A blank body is a success with any success status but 200: an empty 204 ends here, while an
    // empty 200 goes on to the parser, which rejects it, and comes back as unreadable.
    if (reply.body.trimmed().isEmpty() && reply.status != 200)
        return MyResult::success();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        // Only the path is logged, which keeps the query's values out of the log.
        qCWarning(lcInventory).noquote() << "unreadable reply from" << address.path() << "with status" << reply.status;
        return MyResult::failed({FailureKind::unreadableReply, Lang::get(QStringLiteral("server_reply_unreadable"))});
    }
    MyResult result = MyResult::fromJson(doc.object());
    return result;
}
// A call the service refused (403, for instance a branch or employee call of someone who is not
// an administrator): the message of the envelope it answered with, when it sent one.
std::optional<Failure> refusalOf(const HttpReply &reply)
{
    if (!reply.replied() || reply.status != 403)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
    const QJsonValue message = doc.isObject() ? doc.object().value(QStringLiteral("message")) : QJsonValue();
    // Without a message text that is more than blanks there is nothing to show, and request falls
    // back to the general text for the failure.
    if (!message.isString() || message.toString().trimmed().isEmpty())
        return std::nullopt;
    return Failure{FailureKind::refusedByService, message.toString()};
}
} // namespace

namespace Inventory {

InventoryConnection &InventoryConnection::instance()
{
    static InventoryConnection connection;
    Core::setTokenType(QStringLiteral("Bearer"));
    return connection;
}

QList<QPair<QByteArray, QByteArray>> InventoryConnection::headers()
{
    if (!Core::holdsToken())
        return {};
    return {{QByteArrayLiteral("Authorization"), (Core::tokenType() + QLatin1Char(' ') + Core::token()).toUtf8()}};
}

QCoro::Task<HttpReply> InventoryConnection::send(QUrl url, HttpRequestType type, QByteArray body)
{
    HttpCall call;
    call.url = url;
    call.verb = verbOf(type);
    call.headers = headers();
    call.contentType = QByteArrayLiteral("application/json");
    // A refusal (403) carries the service's own message, which the screens show.
    call.readErrorBody = true;
    if (type != HttpRequestType::get)
        call.body = body;
    // The main service's reply limit, not the smaller one of its grant.
    call.maxReplyBytes = AppSettings::instance().maxReplyBytes;
    return Connection::instance().sendPlain(std::move(call));
}

Core &Core::instance()
{
    // Allocated once and never deleted, so it can still be used while static objects are destroyed
    // at exit.
    static Core *core = new Core;
    return *core;
}

void Core::setPair(const QString &token, const QString &refreshToken)
{
    Core &core = instance();
    core.m_token = token;
    core.m_refreshToken = refreshToken;
}

void Core::forget()
{
    Core &core = instance();
    core.m_token.clear();
    core.m_refreshToken.clear();
    // A renewal that began at generation 4 finds 5 when its reply arrives, and so drops the pair
    // it was given.
    ++core.m_generation;
    Login::forgetStoredToken();
}

// Tells request whether repeating the refused call makes sense. Say two calls leave with token A
// and both get a 401. The first renews A to B; the second waits if it arrives during the renewal,
// and if it arrives later it sees that B differs from A and returns true at once. The empty check
// must come first, or a forgotten token would pass for a renewed one.
QCoro::Task<bool> Core::renew(QString usedToken)
{
    if (m_token.isEmpty())
        co_return false;   // forgotten since the call left
    if (m_token != usedToken)
        co_return true;    // renewed since the call left: only the repeat is needed
    if (m_renewing) {
        // One renewal at a time: the renewal token rotates, so a second renewal with the same
        // one would be refused (or spend the new pair).
        QCoro::Task<bool> waiting = qCoro(this, &Core::renewalFinished);
        const bool renewed = co_await std::move(waiting);
        co_return renewed;
    }
    // Set before the first wait, so that another 401 arriving meanwhile takes the waiting branch
    // above.
    m_renewing = true;
    const quint64 generation = m_generation;
    QCoro::Task<MyResult> renewing = Login::refreshToken(m_refreshToken);
    const MyResult reply = co_await std::move(renewing);
    const auto pair = Login::tokenPairOf(reply);
    bool renewed = reply.status && pair;
    bool refused = false;
    // Login::refreshToken has stored the new renewal token by the time its reply gets here, so a
    // sign-out during the wait means the store must be emptied again.
    if (generation != m_generation) {
        // Signed out while the renewal ran: the new pair is not kept anywhere.
        if (renewed)
            Login::forgetStoredToken();
        renewed = false;
    } else if (renewed) {
        m_token = pair->first;
        m_refreshToken = pair->second;
    } else {
        // Out of reach, the renewal token may still be good; refused, it never will be again.
        const FailureKind kind = reply.kind();
        // Any kind but these two counts as a refusal, an unreadable reply included.
        refused = kind != FailureKind::noConnection && kind != FailureKind::timeout;
    }
    // The flag is cleared, and refused tokens are forgotten, before renewalFinished goes out,
    // because waiting calls resume on that signal and must find the final state. sessionEnded
    // follows last.
    m_renewing = false;
    if (refused) {
        qCWarning(lcInventory) << "the inventory refused to renew the sign-in; signing out of the inventory";
        forget();
    }
    emit renewalFinished(renewed);
    if (refused)
        emit sessionEnded();
    co_return renewed;
}

QCoro::Task<MyResult> Core::request(QUrl address, RequestOptions options)
{
    // Taken just before the send, which reads the headers without suspending, so this is the token
    // the call carries. renew compares it with the current one to learn whether another call has
    // renewed it since.
    const QString sentWith = token();
    QCoro::Task<HttpReply> sending = InventoryConnection::instance().send(
        address, options.requestType, options.data ? options.data->toJson() : QByteArray());
    const HttpReply reply = co_await std::move(sending);
    if (reply.success())
        co_return resultOf(reply, address);

    // A 401 to a call that carried no token has no session to renew and ends as an ordinary
    // failure below.
    if (reply.replied() && reply.status == 401 && options.isTokenRefreshAgainRequestCall && !sentWith.isEmpty()) {
        QCoro::Task<bool> renewing = instance().renew(sentWith);
        const bool renewed = co_await std::move(renewing);
        if (!renewed) {
            co_return MyResult::failed({FailureKind::unauthorised, Lang::get(QStringLiteral("inventory_session_expired"))});
        }
        // With the flag off, a second 401 cannot enter this branch, so a call goes out at most
        // twice. The repeat builds its headers anew and thus carries the renewed token.
        options.isTokenRefreshAgainRequestCall = false;
        QCoro::Task<MyResult> repeating = request(address, options);
        MyResult repeated = co_await std::move(repeating);
        co_return repeated;
    }
    if (const auto refusal = refusalOf(reply))
        co_return MyResult::failed(*refusal);
    co_return MyResult::failed(Connection::failureOf(reply).value_or(Failure{}));
}

namespace Login {
std::optional<QPair<QString, QString>> tokenPairOf(const MyResult &result)
{
    if (!result.data.isObject())
        return std::nullopt;
    const QJsonObject data = result.data.toObject();
    const QJsonValue token = data.value(QStringLiteral("token"));
    const QJsonValue refresh = data.value(QStringLiteral("refreshToken"));
    if (!token.isString() || !refresh.isString() || token.toString().isEmpty() || refresh.toString().isEmpty())
        return std::nullopt;
    // The limit itself is still accepted: 8192 characters pass, 8193 do not. The warning gives the
    // limit, not the token.
    if (token.toString().size() > maxTokenLength || refresh.toString().size() > maxTokenLength) {
        qCWarning(lcInventory).noquote()
            << QStringLiteral("An inventory token is longer than %1 characters and was not kept.").arg(maxTokenLength);
        return std::nullopt;
    }
    return QPair<QString, QString>(token.toString(), refresh.toString());
}

namespace {
// A sign-in or renewal reply: a success stores its pair, and one without a pair to keep is no
// success at all.
MyResult keptPair(MyResult result)
{
    // A failure passes through unchanged, since renew needs its kind to tell a time-out from a
    // refusal.
    if (!result.status)
        return result;
    const auto pair = tokenPairOf(result);
    if (!pair)
        return MyResult::failed({FailureKind::unreadableReply, Lang::get(QStringLiteral("server_reply_unreadable"))});
    // Writes the store only. The pair in memory is left to the caller, as renew must first check
    // that no sign-out came in between.
    setToken(pair->first, pair->second);
    return result;
}
} // namespace

QCoro::Task<MyResult> authenticate(QString phone, QString password)
{
    RequestOptions options;
    options.requestType = HttpRequestType::post;
    options.data = OrderedJson::object().add(QStringLiteral("phone"), phone).add(QStringLiteral("password"), password);
    // If renewal were allowed, a 401 received while an older token is held would renew that older
    // session and send the password a second time.
    options.isTokenRefreshAgainRequestCall = false;
    QCoro::Task<MyResult> sending = Core::request(inventoryUrl(QStringLiteral("authenticate")), options);
    MyResult result = co_await std::move(sending);
    co_return keptPair(std::move(result));
}

// The token is taken by value because renew passes Core's own member, which forget may clear while
// this call is under way.
QCoro::Task<MyResult> refreshToken(QString refreshToken)
{
    RequestOptions options;
    options.requestType = HttpRequestType::post;
    options.data = OrderedJson::object().add(QStringLiteral("token"), refreshToken);
    // Renewal must stay off here: a 401 would otherwise lead back into renew, which would wait for
    // renewalFinished, a signal that is emitted only after this very call returns.
    options.isTokenRefreshAgainRequestCall = false;
    QCoro::Task<MyResult> sending = Core::request(inventoryUrl(QStringLiteral("refresh-token")), options);
    MyResult result = co_await std::move(sending);
    co_return keptPair(std::move(result));
}

void setToken(const QString &, const QString &refreshToken)
{
    QString why;
    const auto sealed = Utils::encrypt(refreshToken, &why);
    // The preference then stays as it was, and keptPair still reports success, so the session goes
    // on with the tokens in memory.
    if (!sealed) {
        qCWarning(lcInventory).noquote() << "the inventory renewal token cannot be enciphered:" << why;
        return;
    }
    if (!Preferences::instance().setString(refreshTokenKey, *sealed))
        qCWarning(lcInventory) << "the inventory renewal token cannot be stored";
}

void forgetStoredToken()
{
    // The contains test keeps an absent key from being logged as a failed removal, so calling this
    // twice does no harm.
    if (Preferences::instance().contains(refreshTokenKey) && !Preferences::instance().remove(refreshTokenKey))
        qCWarning(lcInventory) << "the stored inventory renewal token cannot be removed";
}
} // namespace Login

} // namespace Inventory

QCoro::Task<> noReturnRequest(RequestCall request, std::function<void(const MyResult &)> onSuccess,
                              std::function<void(const QString &)> onError, bool showLoading)
{
    LoadingRequestOptions options;
    options.showLoading = showLoading;
    QCoro::Task<std::optional<MyResult>> running = showLoadingWithRequest(std::move(request), options);
    const std::optional<MyResult> result = co_await std::move(running);
    if (result && result->status) {
        if (onSuccess)
            onSuccess(*result);
        co_return;
    }
    if (onError) {
        // An overlay that hands back nothing and an envelope without text both give the general
        // error; an envelope with its own text passes that on.
        const QString message = result && result->message && !result->message->isEmpty()
            ? *result->message
            : Lang::get(QStringLiteral("error_occurred"));
        onError(message);
    }
}

namespace {
// The call's envelope, kept on its way to the overlay (which hands back nothing for a failure).
QCoro::Task<MyResult> keepingReply(RequestCall call, std::shared_ptr<std::optional<MyResult>> reply)
{
    // call is a by-value parameter, so the coroutine frame keeps the callable and its captures
    // alive until the task it started has ended.
    QCoro::Task<MyResult> asking = call();
    MyResult result = co_await std::move(asking);
    *reply = result;
    co_return result;
}
} // namespace

QCoro::Task<MyResult> sendUnderOverlay(RequestCall call,
                                       std::function<QCoro::Task<std::optional<MyResult>>(RequestCall)> overlay)
{
    // Shared ownership keeps this slot valid for keepingReply even if the overlay ends before the
    // call does.
    auto reply = std::make_shared<std::optional<MyResult>>();
    QCoro::Task<std::optional<MyResult>> running =
        overlay([call = std::move(call), reply] { return keepingReply(call, reply); });
    const std::optional<MyResult> sent = co_await std::move(running);
    if (sent)
        co_return *sent;
    // The overlay gave nothing back. If the call failed, its own envelope is returned with its
    // kind and message. If no reply was written, or a successful one was dropped by the overlay,
    // the general error below is returned instead.
    if (*reply && !(*reply)->status)
        co_return **reply;
    co_return MyResult::error(Lang::get(QStringLiteral("error_occurred")));
}

QCoro::Task<MyResult> sendUnderOverlay(RequestCall call)
{
    QCoro::Task<MyResult> sending =
        sendUnderOverlay(std::move(call), [](RequestCall c) { return showLoadingWithRequest(std::move(c)); });
    co_return co_await std::move(sending);
}

QCoro::Task<> sendThen(RequestCall call, std::function<void()> done)
{
    auto sending = showLoadingWithRequest(std::move(call));
    const auto sent = co_await std::move(sending);
    // Testing for presence is enough, because the overlay hands back nothing for a failed call.
    if (sent && done)
        done();
}

QString unreadableReplyText()
{
    return Lang::get(QStringLiteral("server_reply_unreadable"));
}

QCoro::Task<MyResult> listRequest(RequestCall call, bool showLoading)
{
    // Replaces a failure of whatever kind, so the original kind and message are lost to the
    // caller: a time-out comes out as refusedByService too.
    const auto failed = [] {
        return MyResult::failed({FailureKind::refusedByService, Lang::get(QStringLiteral("error_occurred"))});
    };
    if (showLoading) {
        LoadingRequestOptions options;
        options.showLoading = true;
        QCoro::Task<std::optional<MyResult>> running = showLoadingWithRequest(std::move(call), options);
        const std::optional<MyResult> result = co_await std::move(running);
        co_return result && result->status ? *result : failed();
    }
    QCoro::Task<MyResult> running = call();
    const MyResult result = co_await std::move(running);
    co_return result.status ? result : failed();
}

QCoro::Task<> askYesNo(std::function<QCoro::Task<>()> action, QString title)
{
    if (title.isEmpty())
        title = Lang::get(QStringLiteral("inventory_sure_to_delete"));
    QCoro::Task<DialogAnswer> asking = Dialogs::instance().showYesNoDialog(title);
    const DialogAnswer answer = co_await std::move(asking);
    // A missing action is treated like a "no", since calling an empty std::function throws.
    if (answer != DialogAnswer::yes || !action)
        co_return;
    QCoro::Task<> acting = action();
    // Awaited, so the caller's task ends only once the action has finished.
    co_await std::move(acting);
}
