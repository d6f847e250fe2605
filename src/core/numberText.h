#pragma once

#include <QString>

// Numbers as request text.
namespace NumberText {
// The shortest decimal text that reads back to the same value, always with a fraction and
// never with an exponent: 8 gives "8.0", 7.5 gives "7.5", 0.1 gives "0.1". NaN gives "NaN",
// the infinities "Infinity" and "-Infinity".
QString decimal(double value);
} // namespace NumberText
