#pragma once

#include "deviceEnums.h"
#include "kiosk.h"
#include "myResult.h"
#include "section.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One role of this installation in a branch: its type selects the program's mode, and it
// carries the login the device signs in with, the PIN settings and the kiosk or kitchen-section
// settings. The login and the PIN are never shown to QML as properties and never logged.
struct BranchMember
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(QString memberId MEMBER memberId)
    Q_PROPERTY(QString deviceId MEMBER deviceId)
    Q_PROPERTY(DeviceEnums::BranchMemberType memberType MEMBER memberType)
    Q_PROPERTY(QString lang MEMBER lang)
    Q_PROPERTY(bool hasPin MEMBER hasPin)
    Q_PROPERTY(Kiosk kiosk MEMBER kiosk)
    Q_PROPERTY(Section section MEMBER section)
    Q_PROPERTY(bool isSaved MEMBER isSaved)
    Q_PROPERTY(bool isNotified MEMBER isNotified)
    Q_PROPERTY(QString deviceTypeName READ deviceTypeName)
    Q_PROPERTY(bool isActive READ isActive)

public:
    // The PIN of a role the service has not given one yet (a new role, and a role read from a
    // "key" that carries none). The PIN given to new roles is the setting
    // AppSettings::newRolePin, whose default this is.
    static inline const QString defaultPin = QStringLiteral("3691");
    // The separator of the four parts of "key".
    static inline const QString keySeparator = QStringLiteral("|1|");

    QString id;
    QString branchId;
    QString memberId;                 // the member account the role signs in as
    QString deviceId;                 // empty: the role is detached from its device
    std::optional<QString> name;
    BranchMemberType memberType = BranchMemberType::none;
    QString lang;
    QString username;                 // login of the member account
    QString password;                 // its password
    QString pin = defaultPin;         // compared as text
    bool hasPin = false;              // ask the PIN before cash, account and terminal payments
    Kiosk kiosk;
    Section section;
    bool isSaved = false;             // "id" present and not empty
    bool isNotified = false;
    // The "key" was present but could not be read: the role fails closed. Its PIN gate stays
    // shut (pinOpens answers false to every entry) and it cannot sign in (canSignIn).
    bool keyUnreadable = false;

    // Required: "id", "branchId", "memberId", "deviceId", "memberType" (index), "lang"; "name"
    // may be null; "kiosk" and "section" missing or null give the empty settings; "isNotified"
    // missing gives false. With a "key" text the login, the PIN and its flag come from it (see
    // readKey); without one "pin" is a required text and "hasPin" an optional boolean.
    friend bool operator==(const BranchMember &, const BranchMember &) = default;

    static std::optional<BranchMember> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The empty role of a type: empty ids, names and login, the default PIN without PIN
    // requirement, language "mn", empty kiosk and section, not saved, not notified.
    static BranchMember onlyType(BranchMemberType type);

    // Reads a "key" text: Base64 of the UTF-8 text "<user name reversed>|1|<password
    // reversed>|1|<PIN>|1|<1 when the role has a PIN>". A key that is not Base64, not UTF-8 or
    // lacks the PIN part cannot be trusted: the login stays empty, no PIN is set and the role is
    // marked keyUnreadable (its PIN gate stays shut, it cannot sign in). Returns false then;
    // the caller logs the failure (never the key).
    bool readKey(const QString &key);

    // Whether the PIN must be entered before cash, account and terminal payments: when the role
    // asks for it, and always for a role whose key could not be read.
    bool needsPin() const { return hasPin || keyUnreadable; }
    // Whether a typed PIN opens the role's gate: never for a role whose key could not be read
    // or that has no PIN; otherwise when it equals the PIN.
    bool pinOpens(const QString &typed) const { return !keyUnreadable && !pin.isEmpty() && typed == pin; }
    // Whether the role's login may be used to sign in.
    bool canSignIn() const { return !keyUnreadable && !username.isEmpty(); }

    // {"id", "branchId", "deviceId", "memberType" (index), "lang", "pin", "hasPin", "isNotified"}.
    // The login never leaves the device.
    QJsonObject toMap() const;

    // POST "branch/member" with toMap().
    QCoro::Task<MyResult> requestCreate() const;
    // PUT "branch/member?field=<field>" with toMap(): the service applies the named field
    // ("hasPin", "pin", "isNotified", "deviceId").
    QCoro::Task<MyResult> requestUpdate(const QString &field) const;
    // DELETE "branch/member?id=<id>".
    QCoro::Task<MyResult> requestDelete() const;

    // Makes this role's member the signed-in member: kept when a held token already belongs to
    // it, else signed in with the role's login (password grant, then GET "member"). When the
    // service refuses the login (or the role has none) the role is given up
    // (DeviceHub::removeDeviceMember). When the service cannot be reached (no connection, no
    // answer in time, an error status) the role is kept, and the sign-in waits and tries again
    // (DeviceHub::waitBeforeSignInRetry) until one of those ends it, the role goes away or a
    // later sign-in takes over; DeviceHub::signInState tells where it stands. Done when it has
    // ended. Reports nothing.
    QCoro::Task<> setMember() const;

    // The role's app name in the current language.
    QString deviceTypeName() const;
    // True when the mode this role's type selects is the program's current mode.
    bool isActive() const;
    AppMode appMode() const { return appModeOf(memberType); }
};

// A reply's data as the list of a device's roles; without data an empty list.
std::optional<QList<BranchMember>> dataToBranchMembers(const MyResult &result, QString *error = nullptr);
