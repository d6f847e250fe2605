#pragma once

#include "myResult.h"
#include "request.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

// The repair of an expired token: a request of the main service refused with 401 while a
// member is signed in asks for a new token with the remembered phone and password and is sent
// once more with it.
//
// - Without a token or without a remembered member (reading it clears the remembered sign-in
//   when none is stored), the request fails with the reply's description.
// - A grant the service refused signs the member out; the request fails with the grant's
//   message (none when it had none).
// - A grant that was not answered (no connection, a time-out, an unreadable reply: any failure
//   kind but a refused sign-in) signs nobody out: a dropped network is not a refused password.
//   The request fails with that message.
// - After a new token the request is repeated once, with the repeat forbidden; a repeat refused
//   with 401 again asks for one more token and then fails. So one call leads to at most two
//   grants and one repeated request.
// Callers that pass returnError never reach it. The application root installs one into the
// application state (AppState::setTokenRepairer).
class MemberTokenRepair final : public TokenRepairer
{
public:
    // The repair itself, for a request refused with 401; failure is the refusal's description.
    QCoro::Task<MyResult> repair(QUrl url, RequestOptions options, QString failure) override;
};
