#pragma once

// The one check of an amount that a payment asks a peer for (the card reader, the card processor,
// the payment terminals, the main service's paying calls, the wallet). An amount is payable when it
// is finite, above zero and no more than the installation's maximum.
namespace PaymentAmount {

enum class Fault {
    none,         // payable
    notFinite,    // NaN or infinity
    notAboveZero, // zero or less (nothing is due)
    aboveMaximum, // more than maximum()
};

// The largest amount one payment may ask for, in tugriks: VURN_MAX_PAYMENT_AMOUNT from the
// environment (a number), else 100,000,000. Read once.
double maximum();
// Replaces the maximum for the rest of the run (tests); a value that is not finite or not above
// zero goes back to the environment's or the default.
void setMaximum(double value);

Fault check(double amount);
inline bool payable(double amount) { return check(amount) == Fault::none; }

} // namespace PaymentAmount
