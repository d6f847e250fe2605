/*
 * Renews the token after a refused request and repeats that request once. The steps run strictly
 * in order: check the sign-in, ask for a grant, then sort its outcome into unanswered, refused or
 * granted. The arguments are taken by value, so they outlive each suspension.
 */
#include "tokenRepair.h"

#include "member.h"
#include "utils.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTokenRepair, "vurn.model.tokenrepair")

QCoro::Task<MyResult> MemberTokenRepair::repair(QUrl url, RequestOptions options, QString failure)
{
    const std::optional<Member> remembered = Member::get();
    if (Utils::state().tokenIsEmpty() || !remembered)
        co_return MyResult::failed({FailureKind::unauthorised, failure});

    const QString phone = Member::getSavedPhone();
    const QString password = Member::getSavedPassword();
    const MyResult grant = co_await Member::requestToken(phone, password);
    if (!grant.status) {
        // Only refusedSignIn may go on to the logout below.
        if (grant.kind() != FailureKind::refusedSignIn) {
            // Not answered (no connection, a time-out, an unreadable reply): the password was
            // not refused, the member stays signed in.
            qCInfo(lcTokenRepair) << "the token grant was not answered; the member stays signed in";
            MyResult unanswered = grant;
            co_return unanswered;
        }
        qCInfo(lcTokenRepair) << "the token grant was refused; signing out";
        co_await Member::logout();
        MyResult refused;
        refused.status = false;
        refused.failureKind = FailureKind::refusedSignIn;
        refused.message = grant.message.value_or(QString(QLatin1String("")));
        co_return refused;
    }

    // The flag is off in a repeated request, so a second refusal stops here instead of repeating
    // without end.
    if (!options.isTokenRefreshAgainRequestCall)
        co_return MyResult::failed({FailureKind::unauthorised, failure});

    RequestOptions again = options;
    again.isTokenRefreshAgainRequestCall = false;
    // Lets a 401 on the repeat come back to repair, where the cleared flag ends it.
    again.returnError = false;
    MyResult repeated = co_await Utils::request(url, again);
    co_return repeated;
}
