#pragma once

#include <QJsonObject>
#include <optional>
#include <qcoro/qcorotask.h>

// Where a card sale asks the customer for the PIN: the screen that opened the sale hands one to
// it. ask shows the PIN pad for the amount (main currency unit) and ends when the pad closes:
// {"result": true, "pin": the enciphered PIN} when the customer confirmed, none when the pad
// was left any other way (or gave up waiting).
class CardPinEntry
{
public:
    virtual ~CardPinEntry() = default;
    virtual QCoro::Task<std::optional<QJsonObject>> ask(double amount) = 0;
};
