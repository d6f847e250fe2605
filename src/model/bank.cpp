/*
 * Reads entries of the bank list and asks the service for the banks and for an account's holder.
 */
#include "bank.h"

#include "jsonReader.h"
#include "request.h"

std::optional<Bank> Bank::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Bank"));
    Bank b;
    b.id = r.text(QStringLiteral("id"));
    b.name = r.text(QStringLiteral("name"));
    b.code = r.text(QStringLiteral("code"));
    // The value is dropped, but the read still counts: without a proper integer here report()
    // fails and the entry is refused.
    r.integer(QStringLiteral("bankType"));
    if (!r.report(error))
        return std::nullopt;
    return b;
}

QCoro::Task<MyResult> Bank::requestItems()
{
    return Utils::request(myUrl(QStringLiteral("banks")));
}

QCoro::Task<MyResult> Bank::requestAccountName(const QString &account, const QString &bankCode)
{
    return Utils::request(myUrl(QStringLiteral("account/name"),
                                queryOf({{QStringLiteral("account"), account}, {QStringLiteral("bankCode"), bankCode}})));
}
