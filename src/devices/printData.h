#pragma once

#include "memberSale.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The receipt record posted to the local service program for printing. The program reads its
// keys in a fixed order, so the record is written as JSON text with its keys in that order
// (toJsonText); numbers are written as floating-point ("8000.0") unless said otherwise.

// One receipt line.
struct SalePosAPIItems
{
    QString itemName;           // "ItemName"
    qint64 qty = 0;             // "Qty", an integer
    double price = 0;           // "Price"
    double tax = 0;             // "Tax"
    double taxPrice = 0;        // "TaxPrice"

    static const QStringList &mapKeys();
    QByteArray toJsonText() const;
};

// The e-receipt block.
struct SalePosAPIs
{
    QString billNumber;         // "BillNumber"
    QString lotteryNumber;      // "LotteryNumber"
    double lotteryPrice = 0;    // "LotteryPrice"
    QString qrData;             // "QRData"
    QList<SalePosAPIItems> items; // "SalePosAPIItems"

    static const QStringList &mapKeys();
    QByteArray toJsonText() const;
};

struct PrintData
{
    static inline const QString cashier = QStringLiteral("Киоск");
    static inline const QString credit = QStringLiteral("CREDIT");
    static inline const QString organisationReceipt = QStringLiteral("БАЙГУУЛЛАГАД ОЧИХ БАРИМТ");
    static inline const QString citizenReceipt = QStringLiteral("ИРГЭНД ОЧИХ БАРИМТ");
    static inline const QString dateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

    QString code;                       // "Code"
    QString name;                       // "Name"
    QString dayNo;                      // "DayNo"
    QString address;                    // "Address"
    std::optional<QString> date;        // "Date", text or null
    QString number;                     // "Number"
    QString cashierName;                // "CashierName"
    QString tableNumber;                // "TableNumber"
    QString customerCode;               // "CustomerCode"
    QString customerName;               // "CustomerName"
    QString billCustomerType;           // "BillCustomerType"
    bool isHasLottery = false;          // "IsHasLottery"
    double totalPrice = 0;              // "TotalPrice"
    double totalDiscount = 0;           // "TotalDiscount"
    double totalDiscountCard = 0;       // "TotalDiscountCard"
    double totalDiscountCardSave = 0;   // "TotalDiscountCardSave"
    double totalNetPrice = 0;           // "TotalNetPrice"
    double totalCityTax = 0;            // "TotalCityTax"
    double totalTax = 0;                // "TotalTax"
    double totalPaidAmount = 0;         // "TotalPaidAmount"
    double totalCashAmount = 0;         // "TotalCashAmount"
    double totalNonCashAmount = 0;      // "TotalNonCashAmount"
    double totalTaxPrice = 0;           // "TotalTaxPrice"
    double totalChange = 0;             // "TotalChange"
    qint64 printCount = 0;              // "PrintCount", an integer
    // "BankTransaction" is always null.
    QList<SalePosAPIs> salePosAPIs;     // "SalePosAPIs"

    // The keys in the order they are written.
    static const QStringList &mapKeys();
    // The record as JSON text, keys in order.
    QByteArray toJsonText() const;
    // The same content as a JSON object (whose keys Qt keeps sorted).
    QJsonObject toMap() const;

    // The receipt of an order, as the print request sends it; an order without a table number
    // prints with "TableNumber" empty. Fails (none, with the reason in *error) for an order
    // whose successful e-receipt result has an amount, city tax or VAT text that is not a number.
    static std::optional<PrintData> fromSale(const MemberSale &order, QString *error = nullptr);

    // The VAT inside a line's total: / 1.12 / 10 with city tax and VAT, / 1.1 / 10 with VAT
    // alone, 0 otherwise.
    static double lineTax(double priceTotal, double totalCityTax, double totalTax);
};
