#include "demoMembers.h"

#include "fakeMainService.h"

#include <QJsonValue>
#include <QUuid>

namespace DemoMembers {
namespace {
QString s(const char *text) { return QString::fromUtf8(text); }
} // namespace

Account owner()
{
    return {s("demo-member"), s("99119911"), s("Demo1234"), s("Demo"), 0, true};
}

Account staff(int memberType)
{
    switch (memberType) {
    case 0: return {s("demo-chef"), s("99119912"), s("Chef1234"), s("Тогооч Бат"), 1, false};
    case 1: return {s("demo-manager"), s("99119913"), s("Manager1234"), s("Менежер Сараа"), 2, false};
    case 2: return {s("demo-kiosk"), s("99119914"), s("Kiosk1234"), s("Киоск 1"), 3, false};
    case 3: return {s("demo-waiter"), s("99119915"), s("Waiter1234"), s("Зөөгч Дулмаа"), 4, false};
    default: break;
    }
    return {s("demo-staff"), s("99119916"), s("Staff1234"), s("Ажилтан"), 0, false};
}

QList<Account> all()
{
    QList<Account> out{owner()};
    for (int type = 0; type <= 4; ++type)
        out.append(staff(type));
    return out;
}

QJsonObject record(const Account &account)
{
    return QJsonObject{{s("id"), account.memberId},
                       {s("code"), account.phone},
                       {s("name"), account.name},
                       {s("phone"), account.phone},
                       {s("mail"), account.memberId + s("@vurn.mn")},
                       {s("birthdate"), QJsonValue::Null},
                       {s("imageUrl"), QString()},
                       {s("phoneConfirmed"), true},
                       {s("ebarimtCode"), QString()},
                       {s("hasMaster"), account.hasMaster},
                       {s("role"), account.role},
                       {s("gender"), 1},
                       {s("topic"), QString()},
                       {s("created"), s("2026-01-01T00:00:00Z")}};
}

void install(FakeMainService &service)
{
    for (const Account &account : all())
        service.addAccount(account.phone, account.password);
    service.setTokenPrefix(s("demo-") + QUuid::createUuid().toString(QUuid::Id128).left(12) + s("-"));
    FakeMainService *svc = &service;
    service.on("GET", s("member"), [svc](const RecordedRequest &request) {
        const QByteArray authorization = request.header("authorization");
        const QByteArray bearer("Bearer ");
        const QString user = authorization.startsWith(bearer)
            ? svc->accountOfToken(QString::fromUtf8(authorization.mid(bearer.size())))
            : QString();
        for (const Account &account : all()) {
            if (!user.isEmpty() && account.phone == user)
                return FakeReply::envelope(record(account));
        }
        FakeReply refused = FakeReply::envelope(QJsonValue::Null, false, s("Нэвтрэх эрхгүй байна."));
        refused.status = 401;
        return refused;
    });
}

} // namespace DemoMembers
