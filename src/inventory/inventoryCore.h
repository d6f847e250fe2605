#pragma once

#include "enums.h"
#include "httpPeer.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "myResult.h"
#include "orderedJson.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QLoggingCategory>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The client of the inventory service, a REST service of its own with its own sign-in and token
// pair. Every call of the inventory records goes through Inventory::Core::request with an
// address from inventoryUrl; screens run calls through noReturnRequest (or the loading overlay)
// and confirm deletions with askYesNo.

// The address of an inventory call: the inventory base address (the setting inventoryUrl), the
// path, "?" and the query text, joined as they stand. Most queries begin with "&"; values are
// inserted with inventoryQueryValue.
QUrl inventoryUrl(const QString &path, const QString &other = QString());

// A value inserted into an inventory query, percent-encoded as a URL query component (typed text
// such as a search or a colour cannot break the query).
QString inventoryQueryValue(const QString &value);
// An id that may be missing, as a query value: the encoded id, or the four letters null when it
// is missing (an empty id is written empty).
QString inventoryQueryId(const std::optional<QString> &id);

namespace Inventory {

struct RequestOptions
{
    // The body, with its keys in their order; GET sends none, and none is sent without one.
    std::optional<OrderedJson> data;
    // True allows one renewal of the token pair and one repeat when the service answers 401.
    bool isTokenRefreshAgainRequestCall = true;
    HttpRequestType requestType = HttpRequestType::get;
};

// The one HTTP client of the inventory service. It sends through the main service's connection
// (its time-outs, reply limit and no redirects), with the inventory's own headers: the content
// type "application/json" and, only while an access token is held, "Authorization" with the
// token type, a blank and the token read as the call leaves. No "lang" header.
class InventoryConnection
{
public:
    // The one client; every call sets Core's token type to "Bearer".
    static InventoryConnection &instance();

    QCoro::Task<HttpReply> send(QUrl url, HttpRequestType type, QByteArray body);
    // The headers a call leaving now carries (besides the content type).
    static QList<QPair<QByteArray, QByteArray>> headers();

private:
    InventoryConnection() = default;
};

// The inventory token pair and the request routine. The pair lives in memory for the run; the
// renewal token is also stored enciphered (Login::setToken). Signing out of the inventory
// (InventoryProvider::reset) and signing out of the main program (DataProvider::signedOut)
// forget both.
class Core : public QObject
{
    Q_OBJECT

public:
    static Core &instance();

    static QString token() { return instance().m_token; }
    static QString refreshToken() { return instance().m_refreshToken; }
    static QString tokenType() { return instance().m_tokenType; }
    static void setTokenType(const QString &type) { instance().m_tokenType = type; }
    // Sets the pair in memory (after a sign-in; a renewal sets it itself).
    static void setPair(const QString &token, const QString &refreshToken);
    static bool holdsToken() { return !instance().m_token.isEmpty(); }
    // Forgets both tokens, in memory and stored. A renewal under way when this happens stores
    // nothing and fails.
    static void forget();

    // Sends the call and reads the reply into the envelope:
    // - any 2xx: a JSON object body is read as the envelope (MyResult::fromJson); an empty body
    //   (204 or another 2xx without a body but 200) is a success with no data; any other body
    //   is a failed envelope saying the reply is unreadable;
    // - 401 with renewal allowed while a token was sent: the pair is renewed once through
    //   "refresh-token" and the call sent once more without renewal; calls refused at the same
    //   time wait for that one renewal instead of spending the rotating renewal token again, and
    //   a call refused with a token that has been renewed since it left is only sent again. A
    //   failed renewal gives the failed envelope "inventory_session_expired" (translated); when
    //   the service refused it (rather than being out of reach), the sign-in is dead: both
    //   tokens are forgotten and sessionEnded() is emitted (the inventory signs out);
    // - a refusal (403) whose body is an envelope with a message: that message (the service
    //   says why, for instance to someone who is not an administrator);
    // - any other failure: a failed envelope with the translated failure text of its kind
    //   (a failed name lookup asks to check the connection).
    static QCoro::Task<MyResult> request(QUrl address, RequestOptions options = {});

signals:
    // The renewal under way ended; true when a new pair is held.
    void renewalFinished(bool renewed);
    // The service refused to renew the sign-in: the pair is forgotten, the inventory must sign
    // in again.
    void sessionEnded();

private:
    Core() = default;
    QCoro::Task<bool> renew(QString usedToken);

    QString m_token;
    QString m_refreshToken;
    QString m_tokenType = QStringLiteral("Bearer");
    bool m_renewing = false;
    // Counts the pairs forgotten, so that a renewal that outlives a sign-out stores nothing.
    quint64 m_generation = 0;
};

namespace Login {
// The preference under which the renewal token is stored, enciphered.
inline const QString refreshTokenKey = QStringLiteral("refreshToken");
// A token is a few hundred characters; one far longer is not a token to keep (it would go out
// with every call and into every save of the preferences).
constexpr qsizetype maxTokenLength = 8 * 1024;

// POST "authenticate" {"phone", "password"}, as typed, without renewal (a refused password never
// spends a renewal token). On success the data holds "token" and "refreshToken", which are
// stored (setToken); the caller sets the pair in memory (Core::setPair). A success without a
// pair to keep (tokenPairOf) is a failed envelope saying the reply is unreadable.
QCoro::Task<MyResult> authenticate(QString phone, QString password);
// POST "refresh-token" {"token": refreshToken}, without renewal; on success ("token" and
// "refreshToken" in the data) the new renewal token is stored. A success without a pair to
// keep is a failed envelope saying the reply is unreadable.
QCoro::Task<MyResult> refreshToken(QString refreshToken);
// Stores the renewal token enciphered under "refreshToken"; the access token stays in memory.
// A failure of the store only goes to the log.
void setToken(const QString &token, const QString &refreshToken);
// Removes the stored renewal token.
void forgetStoredToken();
// The text pair of a sign-in or renewal reply's data, nothing when either is missing, empty or
// longer than maxTokenLength.
std::optional<QPair<QString, QString>> tokenPairOf(const MyResult &result);
} // namespace Login

} // namespace Inventory

// Runs a call under the loading overlay when showLoading is true (otherwise with no overlay at
// all): a succeeded envelope goes to onSuccess; a failure to onError with the translated
// "error_occurred" (the service's own message shows only in the overlay).
QCoro::Task<> noReturnRequest(RequestCall request, std::function<void(const MyResult &)> onSuccess,
                              std::function<void(const QString &)> onError, bool showLoading = false);

// A read of a screen's list through ViewModel::load: the call, under the loading overlay (which
// tells the service's message) when showLoading. A failure comes back as a failed envelope
// saying "error_occurred", the text the inventory's screens show in place of their list.
QCoro::Task<MyResult> listRequest(RequestCall call, bool showLoading);

// The translated "server_reply_unreadable".
QString unreadableReplyText();

// One step of a screen's load that goes on after a failed step: the list read from a succeeded
// reply, none otherwise. The first failure's text is kept in *failure: "error_occurred" for a
// refused call, "server_reply_unreadable" for a reply read cannot take (the detail, with what,
// goes to the log).
template <typename T, typename Read>
QCoro::Task<std::optional<T>> readStep(RequestCall call, Read read, const char *what, QString *failure)
{
    QCoro::Task<MyResult> asking = listRequest(std::move(call), false);
    const MyResult reply = co_await std::move(asking);
    if (!reply.status) {
        if (failure->isEmpty())
            *failure = reply.messageWS();
        co_return std::nullopt;
    }
    QString why;
    std::optional<T> list = read(reply, &why);
    if (!list) {
        qWarning().noquote() << "the" << what << "cannot be read:" << why;
        if (failure->isEmpty())
            *failure = unreadableReplyText();
    }
    co_return list;
}

namespace InventoryLoads {
template <typename T>
QCoro::Task<MyResult> keep(std::function<QCoro::Task<T>()> read, std::shared_ptr<std::optional<T>> into)
{
    QCoro::Task<T> reading = read();
    into->emplace(co_await std::move(reading));
    co_return MyResult::success();
}
} // namespace InventoryLoads

// A screen's whole load under the loading overlay (a refresh): the lists stay on screen under it
// and it closes when the load ends, whatever the load read.
template <typename T>
QCoro::Task<T> underLoading(std::function<QCoro::Task<T>()> read, T whenLost)
{
    auto into = std::make_shared<std::optional<T>>();
    auto running = showLoadingWithRequest([read = std::move(read), into] { return InventoryLoads::keep<T>(read, into); });
    co_await std::move(running);
    co_return *into ? std::move(**into) : std::move(whenLost);
}

// A screen's load read at once, or under the loading overlay when the user asked for the refresh
// (a read the overlay lost becomes "error_occurred").
template <typename T>
QCoro::Task<T> readShowingLoading(bool showLoading, std::function<QCoro::Task<T>()> read)
{
    if (!showLoading)
        return read();
    T lost = Failure{FailureKind::refusedByService, Lang::get(QStringLiteral("error_occurred"))};
    return underLoading<T>(std::move(read), std::move(lost));
}

// A call under the loading overlay as a view model sends it (ViewModel::run): the envelope, failed
// or not. The overlay tells a failure; the failed envelope (or, when the overlay kept it,
// "error_occurred") becomes the view model's error.
QCoro::Task<MyResult> sendUnderOverlay(RequestCall call);
// The same through another overlay (the materials screens' installed prompts).
QCoro::Task<MyResult> sendUnderOverlay(RequestCall call,
                                       std::function<QCoro::Task<std::optional<MyResult>>(RequestCall)> overlay);

// A change under the loading overlay (which tells a failure); done runs only when it succeeded
// (a screen hands a Lifetime::bound callback, so nothing runs after it closed).
QCoro::Task<> sendThen(RequestCall call, std::function<void()> done);

// Asks the yes/no question (by default "inventory_sure_to_delete", translated) and runs the
// action only on "yes"; "no" or a dismissed question does nothing.
QCoro::Task<> askYesNo(std::function<QCoro::Task<>()> action, QString title = QString());
