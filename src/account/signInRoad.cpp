#include "signInRoad.h"

#include "converters.h"
#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "utils.h"

#include <QLoggingCategory>
#include <QTimer>
#include <qcoro/qcorotimer.h>

Q_LOGGING_CATEGORY(lcSignIn, "vurn.account.signin")

namespace SignInRoad {
namespace {
// The member of a read reply, or the message of its failure.
std::optional<Member> memberOf(const MyResult &reply, QString *message)
{
    if (!reply.status) {
        *message = reply.messageWS();
        return std::nullopt;
    }
    QString why;
    std::optional<Member> member = dataToMember(reply, &why);
    if (!member || member->id.isEmpty()) {
        qCWarning(lcSignIn).noquote() << "the member reply does not read:" << (why.isEmpty() ? QStringLiteral("no id") : why);
        *message = Lang::get(QStringLiteral("server_reply_unreadable"));
        return std::nullopt;
    }
    return member;
}

QCoro::Task<> showReadError(QString message)
{
    Loading::instance()->setCloseButton();
    // Tasks are made before they are awaited: a temporary in an awaited expression is destroyed
    // twice by GCC 12.
    QCoro::Task<int> opening = showLoadingDialog(false, message, LoadingType::error);
    const int id = co_await std::move(opening);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(readErrorMs);
    co_await timer;
    QCoro::Task<> closing = closeLoadingDialog(id);
    co_await std::move(closing);
}
} // namespace

QCoro::Task<Outcome> grantAndRead(QString phone, QString password)
{
    Outcome out;
    const QString before = Utils::state().userToken();
    QCoro::Task<std::optional<MyResult>> granting
        = showLoadingWithRequest([phone, password] { return Member::requestToken(phone, password); });
    const std::optional<MyResult> grant = co_await std::move(granting);
    if (!grant) {
        out.kind = Outcome::Kind::refused;
        co_return out;
    }

    QCoro::Task<MyResult> reading = Member::request(true);
    const MyResult reply = co_await std::move(reading);
    if (std::optional<Member> member = memberOf(reply, &out.message)) {
        out.kind = Outcome::Kind::signedIn;
        out.member = std::move(*member);
        co_return out;
    }

    // Half signed in is no state to leave: the new token goes, the one before comes back.
    qCInfo(lcSignIn) << "the member read failed after the grant; the granted token is dropped";
    Member::setToken(before);
    out.kind = Outcome::Kind::readFailed;
    QCoro::Task<> showing = showReadError(out.message);
    co_await std::move(showing);
    co_return out;
}

} // namespace SignInRoad
