/*
 * Adds banks to the service's shared "banks" collection and answers the taxpayer look-up from
 * three fixed register numbers. The banks are written once, when install runs, whereas the look-up
 * is a handler that compares the "regno" of each request.
 */
#include "demoRestaurantSettings.h"

#include "fakeMainService.h"

#include <QJsonArray>
#include <QJsonObject>

namespace DemoRestaurantSettings {
namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QJsonObject taxpayer(bool found, bool vat, bool city, const QString &name)
{
    return {{s("found"), found}, {s("vatpayer"), vat}, {s("citypayer"), city}, {s("name"), name}};
}
} // namespace

void install(FakeMainService &service)
{
    QJsonArray &banks = service.collection(s("banks"));
    const QList<QPair<const char *, const char *>> more{{"Хаан банк", "050000"},     {"Худалдаа хөгжлийн банк", "040000"},
                                                        {"Голомт банк", "150000"},   {"Төрийн банк", "340000"},
                                                        {"Хас банк", "320000"},      {"Капитрон банк", "300000"},
                                                        {"Богд банк", "380000"}};
    for (const auto &[name, code] : more) {
        // Matched by code rather than name, so a bank the collection already holds keeps its own
        // id and name, and installing twice on one service adds no duplicate.
        bool held = false;
        for (const QJsonValue &b : std::as_const(banks))
            held = held || b.toObject().value(s("code")).toString() == s(code);
        if (!held)
            banks.append(QJsonObject{{s("id"), s("BK-") + s(code)}, {s("name"), s(name)}, {s("code"), s(code)}, {s("bankType"), 0}});
    }

    service.on("GET", s("merchant/info"), [](const RecordedRequest &r) {
        const QString regno = r.queryValue(s("regno"));
        if (regno == companyRegister)
            return FakeReply::envelope(taxpayer(true, true, true, companyName));
        if (regno == s("5317878"))
            return FakeReply::envelope(taxpayer(true, true, false, s("Демо ХХК")));
        if (regno == individualRegister)
            return FakeReply::envelope(taxpayer(true, false, false, individualName));
        // An unknown number gets an ordinary envelope, not a failure: the caller has to look at
        // "found", since the name is empty and both payer flags are false.
        return FakeReply::envelope(taxpayer(false, false, false, QString()));
    });
}

} // namespace DemoRestaurantSettings
