/*
 * Reads an account's IBAN and name from JSON, giving no record when the reader reports a failure.
 */
#include "bankIban.h"

#include "jsonReader.h"

std::optional<BankIban> BankIban::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("BankIban"));
    BankIban b;
    b.iban = r.text(QStringLiteral("iban"));
    b.name = r.text(QStringLiteral("name"));
    if (!r.report(error))
        return std::nullopt;
    return b;
}
