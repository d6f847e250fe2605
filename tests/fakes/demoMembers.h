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

// Adds every account to the password grant, gives the grant's tokens a prefix of this run (so a
// token kept from an earlier run is not taken for one of this run), and answers GET "member" with
// the record of the account the request's bearer token was granted to; a request without a token
// of this service gets 401.
void install(FakeMainService &service);

} // namespace DemoMembers
