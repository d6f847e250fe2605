#pragma once

#include "enums.h"
#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace MemberEnums {
Q_NAMESPACE

// What a signed-in account is; travels and is stored as its zero-based index.
enum class MemberRole { user, chef, manager, kiosk, waiter };
Q_ENUM_NS(MemberRole)
} // namespace MemberEnums

using MemberEnums::MemberRole;

// The body of an e-receipt QR approval.
struct Ebarimt
{
    Q_GADGET
    Q_PROPERTY(QString customerNo MEMBER customerNo)
    Q_PROPERTY(QString qrData MEMBER qrData)

public:
    QString customerNo; // the customer's e-receipt login name
    QString qrData;     // the scanned QR text

    // {"customerNo", "qrData"}
    QJsonObject toMap() const;
};

// The signed-in person: an owner, a staff account a device role runs as, or a customer. The
// default value is the empty member (nobody signed in).
struct Member
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString mail MEMBER mail)
    Q_PROPERTY(QString birthdate MEMBER birthdate)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString phone MEMBER phone)
    Q_PROPERTY(bool phoneConfirmed MEMBER phoneConfirmed)
    Q_PROPERTY(QString ebarimtCode MEMBER ebarimtCode)
    Q_PROPERTY(bool hasMaster MEMBER hasMaster)
    Q_PROPERTY(MemberEnums::MemberRole role MEMBER role)
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn)

public:
    QString id;
    QString code;
    QString name;
    QString mail;
    // Empty, or the date-time in the standard text "yyyy-MM-dd HH:mm:ss.zzz" ("Z" for UTC).
    QString birthdate;
    QString imageUrl;
    QString phone;
    // Never read from the service: the typed password when the person asked to be remembered.
    QString password;
    bool phoneConfirmed = false;
    QString ebarimtCode;
    // True when the member owns restaurants.
    bool hasMaster = false;
    MemberRole role = MemberRole::user;

    // The preferences of the remembered sign-in.
    static inline const QString tokenKey = QStringLiteral("token");
    static inline const QString phoneKey = QStringLiteral("phone");
    static inline const QString passwordKey = QStringLiteral("password");

    // Reads the service's member record; a required key missing or of another type, or a role
    // outside the five, fails the read (nothing, and the reason in *error). "hasMaster" may be
    // missing or null: not an owner.
    static std::optional<Member> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The text kept in the member file: {"member": [id, name, code, mail, imageUrl, role index,
    // birthdate, ebarimtCode, "1"/"0" for phoneConfirmed]}, in this order.
    QString toStoredText() const;

    // Signed in: a token is held. Looks only at the token.
    bool isLoggedIn() const;

    // The password grant: POST "token" through a plain client (no bearer) with a form body.
    // Status 200: the "access_token" is stored (setToken) and returned as the data of a success
    // envelope (code 200). Another status: a failed envelope with code 200 and the reply's
    // "error_description" as message (none when absent). A failed connection or a reply that is
    // not a JSON object gives a failed envelope with code 0: the grant was not answered, which
    // callers must not take as a refusal of the password.
    static QCoro::Task<MyResult> requestToken(QString username, QString password);

    // Sets Utils::state().userToken() and stores the token enciphered under "token". A failure opens the
    // info dialog with its reason.
    static void setToken(const QString &token);
    // Reads "token" back into Utils::state().userToken() and returns it; empty when missing or when the
    // stored text does not decipher.
    static QString getToken();
    // The preference "phone", empty when missing.
    static QString getSavedPhone();
    // The preference "password" deciphered; empty when missing. A text that does not decipher
    // opens the info dialog with the reason and gives the empty text.
    static QString getSavedPassword();

    // ---- the remembered member ----
    // The member the shared state holds (DataProvider).
    static Member getMember();
    // That member's id while a token is held, else "".
    static QString getId();
    // Saves the sign-in: the member file gets toStoredText, "phone" the member's phone and
    // "password" its enciphered password ("" for an empty one); then the shared state gets the
    // member. A failure opens the info dialog with its reason and skips the later steps.
    static void set(const Member &member);
    // Restores the sign-in from the member file into the shared state. A record of fewer than
    // nine texts (none stored included) clears the remembered sign-in (remove) and gives
    // nothing; a file that cannot be read gives nothing. The member has no phone, no password
    // and hasMaster false; a role index outside the five reads as user; a birthdate that parses
    // becomes "yyyy-MM-dd".
    static std::optional<Member> get();
    // Clears the remembered sign-in: first every other sign-in of the run (DataProvider::signedOut), then the member file's entry, "phone" and "password" (only in
    // the modes of a shared screen: chef, manager, kiosk and waiter), the token; the shared state
    // gets the empty member. A failure opens the info dialog with its reason and skips the later
    // steps.
    static void remove();
    // Whether sign-out in the mode forgets the remembered phone and password.
    static bool forgetsCredentialsOnSignOut(AppMode mode);
    // Removes the remembered phone and password; false (after the info dialog) when the
    // preferences cannot be written.
    static bool forgetCredentials();
    // Deletes the signed-in member's account (requestDelete); when the service has deleted it,
    // the remembered phone and password are forgotten in every mode and the member signs out.
    // Gives the reply.
    static QCoro::Task<MyResult> deleteAccount(QString password);
    // Signs out: remove, no token, the kiosk mode (set in the application state, and asked of
    // the root through DataProvider::appModeChangeRequested, which stores it on the device hub),
    // the whole shared state cleared (DataProvider::clear) and the home tab 0.
    static QCoro::Task<> logout();

    // Request bodies.
    static QJsonObject toMapSignup(const QString &phone, const QString &password, const QString &passwordAgain);
    static QJsonObject toMapPhoneApprove(const QString &phone, const QString &approveCode);
    static QJsonObject toMapCreatePassword(const QString &phone, const QString &approveCode, const QString &password,
                                           const QString &passwordAgain);
    static QJsonObject toMapUpdatePassword(const QString &oldPassword, const QString &password);

    // The account calls; each returns the reply envelope unchanged.
    // GET "member": the data is the member record.
    static QCoro::Task<MyResult> request(bool returnError = false);
    static QCoro::Task<MyResult> requestSignup(QString phone, QString password, QString passwordAgain);
    static QCoro::Task<MyResult> requestPhoneApprove(QString phone, QString approveCode);
    static QCoro::Task<MyResult> requestForgot(QString phone);
    static QCoro::Task<MyResult> requestPassword(QString phone, QString approveCode, QString password,
                                                 QString passwordAgain);
    static QCoro::Task<MyResult> requestUpdatePassword(QString oldPassword, QString password);
    static QCoro::Task<MyResult> requestUpdateMail(QString mail);
    static QCoro::Task<MyResult> requestUpdateName(QString name);
    static QCoro::Task<MyResult> requestImageChange(QString imageBase64);
    static QCoro::Task<MyResult> requestDelete(QString password);
    static QCoro::Task<MyResult> requestWalletBalance(QString masterId);
    static QCoro::Task<MyResult> ebarimtGetProfile(QString customerNo, QString phoneNum);
    static QCoro::Task<MyResult> ebarimtApproveQr(Ebarimt ebarimt);
};
