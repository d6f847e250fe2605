#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The messages shown to the customer for the card processor's response codes.
namespace DtbLinkErrors {
// Every known response code with its message, in the table's order. Codes are three
// characters: digits, or digits and a capital letter.
const QList<std::pair<QString, QString>> &errorMap();
// The message of a response code; none for a code outside the table (codes compare exactly:
// "38b" is not "38B").
std::optional<QString> message(const QString &code);
} // namespace DtbLinkErrors
