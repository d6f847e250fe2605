/*
 * Checks amounts against a maximum that is taken from the environment on first use and then held
 * until setMaximum replaces it.
 */
#include "paymentAmount.h"

#include <QByteArray>
#include <QtGlobal>
#include <cmath>

namespace {
constexpr double defaultMaximum = 100000000.0;

double fromEnvironment()
{
    bool ok = false;
    const double value = qEnvironmentVariable("VURN_MAX_PAYMENT_AMOUNT").toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 ? value : defaultMaximum;
}

double &current()
{
    static double value = fromEnvironment();
    return value;
}
} // namespace

namespace PaymentAmount {

double maximum()
{
    return current();
}

void setMaximum(double value)
{
    // A value such as 0, -5 or NaN reads the environment again.
    current() = std::isfinite(value) && value > 0 ? value : fromEnvironment();
}

Fault check(double amount)
{
    if (!std::isfinite(amount))
        return Fault::notFinite;
    if (!(amount > 0))
        return Fault::notAboveZero;
    // An amount equal to the maximum is still payable.
    if (amount > maximum())
        return Fault::aboveMaximum;
    return Fault::none;
}

} // namespace PaymentAmount
