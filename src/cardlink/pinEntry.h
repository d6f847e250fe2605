#pragma once

#include <QByteArray>
#include <qcoro/qcorotask.h>

// Where a card sale asks the customer for the PIN: the screen that opened the sale hands one to
// it and keeps it until the sale has ended. ask shows the PIN pad for the amount (main currency
// unit) and ends when the pad closes: true when the customer confirmed, the PIN's digits (UTF-8;
// empty for a PIN confirmed without digits) then in pin(); false when the pad was left any other
// way (or gave up waiting), pin() then empty.
//
// The plain PIN lives in this one buffer: the sale reads it from there into the sale build's
// command and overwrites it with zeros at once, before the command goes out, so whatever way the
// sale then ends (approved, refused, failed or in doubt) the PIN's bytes are zeros. The entry
// overwrites them again before it lets the buffer go.
class CardPinEntry
{
public:
    virtual ~CardPinEntry() { wipePin(); }
    virtual QCoro::Task<bool> ask(double amount) = 0;

    // The PIN the customer confirmed last.
    QByteArray &pin() { return m_pin; }
    // Overwrites the PIN's bytes with zeros where they lie; their number stays.
    void wipePin() { m_pin.fill('\0'); }

protected:
    // The entry's own buffer (never shared with another QByteArray, so that overwriting it
    // reaches the bytes themselves).
    QByteArray m_pin;
};
