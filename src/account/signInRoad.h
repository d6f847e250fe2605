#pragma once

#include "member.h"

#include <QString>
#include <qcoro/qcorotask.h>

// The road every body of the account screen signs in by: the password grant inside the loading
// overlay, then the member read. Storing the member, the home tab and what the screen does next
// are the caller's.
namespace SignInRoad {

struct Outcome
{
    enum class Kind {
        // The grant was refused or not answered: the overlay shows its text with a close button;
        // nothing was stored.
        refused,
        // The token was granted but the member could not be read: the granted token was dropped
        // (the token held before the grant, if any, is back), nothing else was stored, and the
        // overlay showed the read's message for readErrorMs without a close button.
        readFailed,
        // The token is stored and the member was read (with an id).
        signedIn,
    };
    Kind kind = Kind::refused;
    Member member;
    // The read's message (readFailed).
    QString message;
};

// How long the overlay shows a failed member read before it closes.
inline constexpr int readErrorMs = 3000;

// POST "token" with the phone and password inside the overlay, then GET "member" with the new
// token (a 401 there is a plain failure: the remembered sign-in of someone else is never used to
// repair it). A reply whose data is not a member with an id is a failed read.
QCoro::Task<Outcome> grantAndRead(QString phone, QString password);

} // namespace SignInRoad
