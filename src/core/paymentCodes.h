#pragma once

// The codes of the ways to pay, as an order's payments carry them ("paymentType"). They live
// here, below the records and the payment services, so that both read the same table.
namespace PaymentType {
inline constexpr int hipay = 6;
inline constexpr int toki = 7;
inline constexpr int cardReader = 8;     // the Bluetooth card reader, reported to "databank/bt"
inline constexpr int cash = 10;
inline constexpr int qpay = 12;
inline constexpr int socialPay = 13;
inline constexpr int localTerminal = 16; // the bank card terminal behind the local service program
inline constexpr int employeeCode = 20;
inline constexpr int credit = 22;
inline constexpr int digipay = 23;
inline constexpr int androidTerminal = 24;
} // namespace PaymentType
