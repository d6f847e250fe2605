#pragma once

#include <QString>
#include <optional>

// The number fields of the staff sheets (a position's coefficient, a norm's hours).
namespace StaffNumbers {
// A non-negative decimal typed by a person. "1.5" and "1,5" both read 1.5: a lone comma is the
// decimal point, as many keyboards type it. A text with two separators ("1,5.0", "1,500,0"), a
// sign, letters or anything else that is not a number is refused (none). Empty text reads 0.
std::optional<double> readDecimal(const QString &text);
// The value as a plain decimal with at least one fraction digit: 1 gives "1.0", 1.25 "1.25".
QString plainDecimal(double value);
// The value with exactly one fraction digit: 8 gives "8.0", 7.25 "7.3".
QString oneDecimal(double value);
} // namespace StaffNumbers
