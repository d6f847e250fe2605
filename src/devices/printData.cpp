/*
 * Builds a receipt's data from a sale and writes it as JSON text with the keys in a fixed order.
 * fromSale fills the totals first, then one block of item lines whose tax depends on them. Each
 * toJsonText pairs its mapKeys with a list of values by position, and nested blocks are written
 * the same way. toMap goes through that text too, so both forms carry the same values.
 */
#include "printData.h"

#include "numberText.h"
#include "paymentCodes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>

namespace {
// One JSON value as text: a scalar is written through a one-element list, brackets stripped.
QByteArray scalar(const QJsonValue &value)
{
    // QJsonDocument takes only an array or object at its root, hence the wrapping. The text a"b is
    // written as ["a\"b"], and dropping the first and last byte leaves "a\"b" with its quotes and
    // escapes.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

QByteArray text(const QString &value)
{
    return scalar(value);
}

QByteArray number(double value)
{
    return NumberText::decimal(value).toUtf8();
}

QByteArray integer(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray boolean(bool value)
{
    return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

// {"key": value, ...} with the values already written, in the keys' order.
QByteArray object(const QStringList &keys, const QList<QByteArray> &values)
{
    // The check is gone in builds without assertions, where a missing value would be read past the
    // end of the list. The values go in as they are, so each must be valid JSON already.
    Q_ASSERT(keys.size() == values.size());
    QByteArray out("{");
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0)
            out += ',';
        out += text(keys.at(i)) + ':' + values.at(i);
    }
    return out + '}';
}

// Works for a type that has its own toJsonText; an empty list gives [].
template <typename T>
QByteArray list(const QList<T> &items)
{
    QByteArray out("[");
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ',';
        out += items.at(i).toJsonText();
    }
    return out + ']';
}

// A decimal number from an e-receipt text.
std::optional<double> parseNumber(const QString &value)
{
    bool ok = false;
    // The C locale reads 12.5 the same whatever the user's language. Empty text is not a number,
    // so it gives none rather than 0.
    const double d = QLocale::c().toDouble(value.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return d;
}
} // namespace

const QStringList &SalePosAPIItems::mapKeys()
{
    static const QStringList keys{"ItemName", "Qty", "Price", "Tax", "TaxPrice"};
    return keys;
}

QByteArray SalePosAPIItems::toJsonText() const
{
    return object(mapKeys(), {text(itemName), integer(qty), number(price), number(tax), number(taxPrice)});
}

const QStringList &SalePosAPIs::mapKeys()
{
    static const QStringList keys{"BillNumber", "LotteryNumber", "LotteryPrice", "QRData", "SalePosAPIItems"};
    return keys;
}

QByteArray SalePosAPIs::toJsonText() const
{
    return object(mapKeys(), {text(billNumber), text(lotteryNumber), number(lotteryPrice), text(qrData), list(items)});
}

// The order here is the order in the printed text and must match the values in toJsonText one for
// one: add, move or remove a key in both places together.
const QStringList &PrintData::mapKeys()
{
    static const QStringList keys{"Code", "Name", "DayNo", "Address", "Date", "Number", "CashierName", "TableNumber",
                                  "CustomerCode", "CustomerName", "BillCustomerType", "IsHasLottery", "TotalPrice",
                                  "TotalDiscount", "TotalDiscountCard", "TotalDiscountCardSave", "TotalNetPrice",
                                  "TotalCityTax", "TotalTax", "TotalPaidAmount", "TotalCashAmount",
                                  "TotalNonCashAmount", "TotalTaxPrice", "TotalChange", "PrintCount",
                                  "BankTransaction", "SalePosAPIs"};
    return keys;
}

QByteArray PrintData::toJsonText() const
{
    // The :: is needed because the member called number hides the helper function of that name. An
    // unset date is written as null, and BankTransaction is null on every receipt.
    return object(mapKeys(),
                  {text(code), text(name), text(dayNo), text(address), date ? text(*date) : QByteArrayLiteral("null"),
                   text(number), text(cashierName), text(tableNumber), text(customerCode), text(customerName),
                   text(billCustomerType), boolean(isHasLottery), ::number(totalPrice), ::number(totalDiscount),
                   ::number(totalDiscountCard), ::number(totalDiscountCardSave), ::number(totalNetPrice),
                   ::number(totalCityTax), ::number(totalTax), ::number(totalPaidAmount), ::number(totalCashAmount),
                   ::number(totalNonCashAmount), ::number(totalTaxPrice), ::number(totalChange), integer(printCount),
                   QByteArrayLiteral("null"), list(salePosAPIs)});
}

QJsonObject PrintData::toMap() const
{
    // QJsonObject sorts its keys, so the order of mapKeys is lost here; use toJsonText where it
    // matters.
    return QJsonDocument::fromJson(toJsonText()).object();
}

// A tenth of the line's price before tax, with the price taken to include the taxes. With both
// taxes on the receipt, 11200 / 1.12 / 10 gives 1000; with totalTax alone, 11000 / 1.1 / 10 gives
// 1000. Only whether the totals are above zero counts, not their size; without totalTax the line's
// tax is 0.
double PrintData::lineTax(double priceTotal, double totalCityTax, double totalTax)
{
    if (totalCityTax > 0 && totalTax > 0)
        return priceTotal / 1.12 / 10;
    if (totalCityTax == 0 && totalTax > 0)
        return priceTotal / 1.1 / 10;
    return 0;
}

// Gives no receipt when one of the e-receipt's amounts cannot be read. The reason goes to error,
// which may be null and is left untouched on success.
std::optional<PrintData> PrintData::fromSale(const MemberSale &order, QString *error)
{
    const auto fail = [error](const QString &why) -> std::optional<PrintData> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    PrintData out;
    const std::optional<MemberSalePosApi> posApi = order.firstPosApi();
    if (!order.posapis.isEmpty())
        out.code = order.posapis.first().merchantId;
    const bool credit = std::any_of(order.payments.cbegin(), order.payments.cend(),
                                    [](const MemberSalePayment &p) { return p.paymentType == PaymentType::credit; });
    // The local flag hides the class constant of the same name, hence the qualified
    // PrintData::credit.
    if (credit)
        out.name = PrintData::credit;
    // An invalid date leaves the field unset.
    if (order.date.isValid())
        out.date = order.date.toString(dateFormat);
    out.number = QString::number(order.no);
    out.cashierName = cashier;
    // A receipt without a table number (a kiosk order) prints with the field empty.
    out.tableNumber = order.tableNo.value_or(QString());

    SalePosAPIs block;
    if (posApi) {
        // A customer number is what makes this an organisation's receipt; without one it is a
        // citizen's, and customer code and name are not filled.
        if (!posApi->customerNo.isEmpty()) {
            out.customerCode = posApi->customerNo;
            out.customerName = posApi->customerName;
            out.billCustomerType = organisationReceipt;
        } else {
            out.billCustomerType = citizenReceipt;
        }
        const auto cityTax = parseNumber(posApi->cityTax);
        const auto vat = parseNumber(posApi->vat);
        const auto amount = parseNumber(posApi->amount);
        // One unreadable amount fails the whole receipt. They are checked in the order city tax,
        // VAT, amount, so only the first bad one is reported.
        if (!cityTax)
            return fail(QStringLiteral("the e-receipt's city tax \"%1\" is not a number").arg(posApi->cityTax));
        if (!vat)
            return fail(QStringLiteral("the e-receipt's VAT \"%1\" is not a number").arg(posApi->vat));
        if (!amount)
            return fail(QStringLiteral("the e-receipt's amount \"%1\" is not a number").arg(posApi->amount));
        out.totalCityTax = *cityTax;
        out.totalTax = *vat;
        block.billNumber = posApi->billId;
        block.lotteryNumber = posApi->lottery;
        block.lotteryPrice = *amount;
        block.qrData = posApi->qrData;
    }

    // A VIP order still under payment is totalled from its lines; any other order uses the price
    // paid.
    if (order.orderType == OrderType::vip && order.orderStatus == OrderStatus::under_payment) {
        double sum = 0;
        for (const MemberSaleItem &line : order.items)
            sum += line.priceTotal;
        out.totalPrice = sum;
    } else {
        out.totalPrice = order.pricePaid;
    }
    out.totalDiscount = order.pricePaid - order.getDiscountedPrice();
    // Taken from the totals set above, so it has to follow them: 11200 with VAT 1000 and city tax
    // 200 leaves 10000.
    out.totalNetPrice = out.totalPrice - out.totalTax - out.totalCityTax;
    out.totalPaidAmount = out.totalPrice;
    out.totalCashAmount = order.cashAmount();
    out.totalNonCashAmount = order.nonCashAmount();
    out.totalTaxPrice = order.getDiscountedPrice();
    out.printCount = order.printCount;

    for (const MemberSaleItem &line : order.items) {
        SalePosAPIItems item;
        item.itemName = line.itemName;
        item.qty = static_cast<qint64>(line.qty);
        item.price = line.discountedPrice;
        // Needs the receipt's tax totals, so this loop must stay after the e-receipt has been
        // read.
        item.tax = lineTax(line.priceTotal, out.totalCityTax, out.totalTax);
        item.taxPrice = line.priceTotal;
        block.items.append(item);
    }
    // Appended even when the sale has no e-receipt, since the block also carries the item lines.
    out.salePosAPIs.append(block);
    return out;
}
