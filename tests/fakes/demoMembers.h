#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class FakeMainService;

// The demo's accounts, as a real installation has them: the owner, who owns the demo
// restaurant, and one staff member for each kind of device role, with a login and a member
// record of its own. A device role signs in with its staff member's login (in the role's "key"),
// so a kitchen, manager, waiter or kiosk role never runs as the owner.
namespace DemoMembers {

struct Account
{
    QString memberId;
    QString phone;     // the login's user name, and the member record's "phone"
    QString password;
    QString name;
    int role = 0;      // the member record's "role": user 0, chef 1, manager 2, kiosk 3, waiter 4
    bool hasMaster = false;
};

// The owner's account: phone 99119911, password Demo1234; the only one with "hasMaster".
Account owner();

// The staff account that device roles of this type ("memberType": chef 0, manager 1, kiosk 2,
// waiter 3, none 4) sign in with. A type outside these gets the account of "none".
Account staff(int memberType);

// Every account: the owner first, then the staff accounts in the order of the role types.
QList<Account> all();

// The member record the service sends for the account (GET "member").
QJsonObject record(const Account &account);

// The four-digit code the service "sends" for a sign-up or a recovery.
inline constexpr const char *approveCode = "1234";

// The messages of the account calls' refusals.
namespace Refusals {
inline constexpr const char *passwordsDiffer = "Нууц үг таарахгүй байна.";
inline constexpr const char *badPhone = "Утасны дугаар буруу байна.";
inline constexpr const char *phoneTaken = "Энэ утасны дугаар бүртгэлтэй байна.";
inline constexpr const char *unknownPhone = "Энэ утасны дугаар бүртгэлгүй байна.";
inline constexpr const char *wrongCode = "Баталгаажуулах код буруу байна.";
inline constexpr const char *notApproved = "Баталгаажуулах код баталгаажаагүй байна.";
inline constexpr const char *emptyName = "Нэр хоосон байна.";
inline constexpr const char *badMail = "И-мэйл хаяг буруу байна.";
inline constexpr const char *notAPicture = "Зөвхөн jpg эсвэл png зураг илгээнэ үү.";
inline constexpr const char *wrongPassword = "Одоогийн нууц үг буруу байна.";
inline constexpr const char *weakPassword = "Нууц үг хэт богино байна.";
} // namespace Refusals

// Adds every account to the password grant, gives the grant's tokens a prefix of this run (so a
// token kept from an earlier run is not taken for one of this run), and answers GET "member" with
// the record of the account the request's bearer token was granted to; a request without a token
// of this service gets 401.
//
// It also keeps the account calls, as the service has them (every request is recorded by the
// fake, bodies included):
// - POST "member/signup" {"phone", "password", "passwordAgain"}: a phone of eight digits that no
//   account has, and two equal passwords, make a new member whose phone is not yet confirmed; the
//   reply's data is its record (phoneConfirmed false), and the code approveCode is "sent".
// - POST "member/phone/approve" {"phone", "approveCode"}: the code of a sign-up confirms its phone
//   (the account can then sign in); the code of a recovery is approved for "member/password".
// - GET "member/forgot" with "phone=": a phone of an account gets the code approveCode.
// - POST "member/password" {"phone", "approveCode", "password", "passwordAgain"}: with an
//   approved recovery code and two equal passwords, the account's password becomes the new one.
// And the profile's calls, for the token's account (401 without one), whose changes GET "member"
// answers from then on:
// - GET "member/name/update" with "name=" (not empty) and "member/mail/update" with "mail=" (with
//   an "@").
// - POST "member/image" {"imageBase64"}: a PNG or JPEG picture is kept and served under
//   "demo/members/"; the reply's data is {"name", "url"} and the record's "imageUrl" the url.
// - POST "member/password/update" {"oldPassword", "password"}: the current password and a new one
//   of at least 8 characters; the account signs in with the new one from then on.
// A refusal is a failed envelope with one of Refusals' texts.
void install(FakeMainService &service);

} // namespace DemoMembers
