/*
 * Converts orders with PrintData::fromSale and compares the resulting receipt record, either
 * through its fields, its JSON map or its JSON text. The helpers build one known order of 10000,
 * and each test changes its own copy to reach one rule: tax per line, the customer's details, the
 * order type or a missing value. Where key order or number format matters the raw text is
 * searched, because a parsed JSON object no longer shows them.
 */
#include "paymentCodes.h"
#include "printData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// The line total is given separately and is not qty times price: the first line of paidOrder() has
// 2.7 at 3500 but a total of 7000.
MemberSaleItem line(const QString &name, double qty, double discounted, double total)
{
    MemberSaleItem item;
    item.itemName = name;
    item.qty = qty;
    item.discountedPrice = discounted;
    item.priceTotal = total;
    return item;
}

MemberSalePayment pay(int type, double price)
{
    MemberSalePayment p;
    p.paymentType = type;
    p.price = price;
    return p;
}

// Amounts are texts, which fromSale() has to parse. An empty customer number stands for a private
// buyer, and the name is then left empty too.
MemberSalePosApi receipt(const QString &vat, const QString &cityTax, const QString &customerNo = QString())
{
    MemberSalePosApi r;
    r.success = true;
    r.billId = QStringLiteral("BILL-1");
    r.lottery = QStringLiteral("LT 123");
    r.amount = QStringLiteral("10000");
    r.qrData = QStringLiteral("QRDATA");
    r.merchantId = QStringLiteral("MERCH-9");
    r.vat = vat;
    r.cityTax = cityTax;
    r.customerNo = customerNo;
    r.customerName = customerNo.isEmpty() ? QString() : QStringLiteral("Номин ХХК");
    return r;
}

// The sums agree on purpose: lines of 7000 and 3000, payments of 8000 and 2000, and a paid price
// of 10000. There is no e-receipt result; tests that need one set posapis.
MemberSale paidOrder()
{
    MemberSale o;
    o.id = QStringLiteral("sale-1");
    o.no = 1042;
    o.tableNo = QStringLiteral("7");
    // One-digit month, minute and second, so that the zero padding of the written date is covered.
    o.date = QDateTime(QDate(2026, 3, 14), QTime(10, 5, 9));
    o.orderStatus = OrderStatus::paid;
    o.orderType = OrderType::restaurant;
    o.pricePaid = 10000;
    o.printCount = 2;
    // A quantity of 2.7 tells cutting off from rounding: the record must show 2, not 3.
    o.items = {line(QStringLiteral("Цуйван"), 2.7, 3500, 7000), line(QStringLiteral("Цай"), 1, 3000, 3000)};
    o.payments = {pay(PaymentType::cash, 8000), pay(PaymentType::employeeCode, 2000)};
    return o;
}

QJsonObject map(const PrintData &data)
{
    return data.toMap();
}
} // namespace

class TestPrintData : public QObject
{
    Q_OBJECT

private slots:
    // The order of keys is looked up in the text because QJsonObject keeps its keys sorted.
    void keysInOrder()
    {
        const auto data = PrintData::fromSale(paidOrder());
        QVERIFY(data);
        const QByteArray text = data->toJsonText();
        QVERIFY(!QJsonDocument::fromJson(text).isNull());
        const QStringList keys = PrintData::mapKeys();
        QCOMPARE(keys.size(), 27);
        QCOMPARE(keys.first(), QStringLiteral("Code"));
        QCOMPARE(keys.last(), QStringLiteral("SalePosAPIs"));
        // indexOf() gives -1 for a missing key, which is never greater than last, so a missing key
        // fails in the same check as a misplaced one.
        qsizetype last = -1;
        for (const QString &key : keys) {
            // Quotes and colon are part of the search; without them "Name" would already be found
            // inside "CustomerName".
            const qsizetype at = text.indexOf("\"" + key.toUtf8() + "\":");
            QVERIFY2(at > last, qPrintable(key));
            last = at;
        }
        // Keys of the nested block and of its items aren't in mapKeys(), so one pair of each is
        // compared here.
        QVERIFY(text.indexOf("\"BillNumber\"") < text.indexOf("\"SalePosAPIItems\""));
        QVERIFY(text.indexOf("\"ItemName\"") < text.indexOf("\"TaxPrice\""));
    }

    void typesOnTheWire()
    {
        const auto data = PrintData::fromSale(paidOrder());
        QVERIFY(data);
        const QByteArray text = data->toJsonText();
        // Amounts are written with a fraction, counts as integers, the bank block as null.
        QVERIFY2(text.contains("\"TotalPrice\":10000.0"), text.constData());
        QVERIFY(text.contains("\"TotalDiscountCard\":0.0"));
        // The comma after the number matters: without it the search would also accept 2.0 or, for
        // the quantity, an uncut 2.7.
        QVERIFY(text.contains("\"PrintCount\":2,"));
        QVERIFY(text.contains("\"Qty\":2,"));
        QVERIFY(text.contains("\"BankTransaction\":null"));
        QVERIFY(text.contains("\"IsHasLottery\":false"));
        QVERIFY(text.contains("\"Date\":\"2026-03-14 10:05:09\""));
        // An order without a date must give null, not an empty string.
        MemberSale undated = paidOrder();
        undated.date = QDateTime();
        QVERIFY(PrintData::fromSale(undated)->toJsonText().contains("\"Date\":null"));
    }

    void orderWithoutEReceipt()
    {
        const auto data = PrintData::fromSale(paidOrder());
        QVERIFY(data);
        const QJsonObject m = map(*data);
        QCOMPARE(m.value("Code").toString(), QString());
        QCOMPARE(m.value("CustomerCode").toString(), QString());
        QCOMPARE(m.value("CustomerName").toString(), QString());
        QCOMPARE(m.value("BillCustomerType").toString(), QString());
        QCOMPARE(m.value("Name").toString(), QString());
        QCOMPARE(m.value("DayNo").toString(), QString());
        QCOMPARE(m.value("Address").toString(), QString());
        QCOMPARE(m.value("Number").toString(), QStringLiteral("1042"));
        QCOMPARE(m.value("CashierName").toString(), QStringLiteral("Киоск"));
        QCOMPARE(m.value("TableNumber").toString(), QStringLiteral("7"));
        QCOMPARE(m.value("TotalTax").toDouble(), 0.0);
        QCOMPARE(m.value("TotalCityTax").toDouble(), 0.0);
        // Net is the total less both taxes, and without an e-receipt both are zero.
        QCOMPARE(m.value("TotalNetPrice").toDouble(), m.value("TotalPrice").toDouble());
        QCOMPARE(m.value("TotalPaidAmount").toDouble(), 10000.0);
        // 8000 in cash and 2000 by employee code.
        QCOMPARE(m.value("TotalCashAmount").toDouble(), 8000.0);
        QCOMPARE(m.value("TotalNonCashAmount").toDouble(), 2000.0);
        QCOMPARE(m.value("TotalTaxPrice").toDouble(), 8000.0);
        // Fits the paid price less the 8000 above, 10000 - 8000 = 2000.
        // vipUnderPaymentPrintsTheLinesTotal expects the same difference with another paid price.
        QCOMPARE(m.value("TotalDiscount").toDouble(), 2000.0);
        const QJsonArray blocks = m.value("SalePosAPIs").toArray();
        // One block is written even without an e-receipt, since the order's lines are stored
        // inside it.
        QCOMPARE(blocks.size(), 1);
        const QJsonObject block = blocks.first().toObject();
        QCOMPARE(block.value("BillNumber").toString(), QString());
        QCOMPARE(block.value("LotteryPrice").toDouble(), 0.0);
        const QJsonArray items = block.value("SalePosAPIItems").toArray();
        QCOMPARE(items.size(), 2);
        const QJsonObject first = items.first().toObject();
        QCOMPARE(first.value("ItemName").toString(), QStringLiteral("Цуйван"));
        // toInteger() gives 0 for a number with a fraction, so an uncut 2.7 would fail here as
        // well.
        QCOMPARE(first.value("Qty").toInteger(), 2);
        QCOMPARE(first.value("Price").toDouble(), 3500.0);
        QCOMPARE(first.value("Tax").toDouble(), 0.0);
        QCOMPARE(first.value("TaxPrice").toDouble(), 7000.0);
    }

    // The divisor takes the taxes out of the line total, and a tenth of the rest is the line's
    // tax. A line of 7000 gives 7000 / 1.12 / 10 = 625 with both taxes and about 636.36 with VAT
    // alone. A divisor of 0 marks rows without line tax, which includes city tax without VAT.
    void vatPerLine_data()
    {
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("cityTax");
        QTest::addColumn<double>("divisor");
        QTest::newRow("vat and city tax") << "1000" << "200" << 1.12;
        QTest::newRow("vat alone") << "1000" << "0" << 1.1;
        QTest::newRow("neither") << "0" << "0" << 0.0;
        QTest::newRow("city tax alone") << "0" << "200" << 0.0;
    }

    void vatPerLine()
    {
        QFETCH(QString, vat);
        QFETCH(QString, cityTax);
        QFETCH(double, divisor);
        MemberSale o = paidOrder();
        o.posapis = {receipt(vat, cityTax)};
        const auto data = PrintData::fromSale(o);
        QVERIFY(data);
        const auto &items = data->salePosAPIs.first().items;
        QCOMPARE(items.size(), 2);
        for (const SalePosAPIItems &item : items)
            QCOMPARE(item.tax, divisor == 0 ? 0.0 : item.taxPrice / divisor / 10);
        // The totals are the receipt's own figures, not the sum of the line taxes: in the first
        // row 10000 - 1000 - 200 = 8800.
        QCOMPARE(data->totalNetPrice, data->totalPrice - data->totalTax - data->totalCityTax);
        // receipt() was called without a customer number, which selects the wording for a private
        // person.
        QCOMPARE(data->billCustomerType, QStringLiteral("ИРГЭНД ОЧИХ БАРИМТ"));
        QCOMPARE(data->code, QStringLiteral("MERCH-9"));
        QCOMPARE(data->salePosAPIs.first().billNumber, QStringLiteral("BILL-1"));
        QCOMPARE(data->salePosAPIs.first().lotteryNumber, QStringLiteral("LT 123"));
        QCOMPARE(data->salePosAPIs.first().lotteryPrice, 10000.0);
        QCOMPARE(data->salePosAPIs.first().qrData, QStringLiteral("QRDATA"));
    }

    void receiptToAnOrganisation()
    {
        MemberSale o = paidOrder();
        // The failed result has figures and a customer number of its own, so a value taken from
        // the wrong result can't pass unnoticed.
        MemberSalePosApi failed = receipt("1", "1", "999");
        failed.success = false;
        failed.merchantId = QStringLiteral("FIRST");
        o.posapis = {failed, receipt("1000", "200", "5317878")};
        const auto data = PrintData::fromSale(o);
        QVERIFY(data);
        // "Code" is the first result's merchant; the rest comes from the first successful one.
        QCOMPARE(data->code, QStringLiteral("FIRST"));
        QCOMPARE(data->customerCode, QStringLiteral("5317878"));
        QCOMPARE(data->customerName, QStringLiteral("Номин ХХК"));
        QCOMPARE(data->billCustomerType, QStringLiteral("БАЙГУУЛЛАГАД ОЧИХ БАРИМТ"));
        QCOMPARE(data->totalTax, 1000.0);
        QCOMPARE(data->totalCityTax, 200.0);
    }

    // The credit payment comes third, behind cash and employee code, and still decides the name.
    // Without it the name is empty, as in orderWithoutEReceipt.
    void creditPaymentNamesTheReceipt()
    {
        MemberSale o = paidOrder();
        o.payments.append(pay(PaymentType::credit, 1));
        QCOMPARE(PrintData::fromSale(o)->name, QStringLiteral("CREDIT"));
    }

    void vipUnderPaymentPrintsTheLinesTotal()
    {
        MemberSale o = paidOrder();
        o.orderType = OrderType::vip;
        o.orderStatus = OrderStatus::under_payment;
        // Set apart from the line total of 10000 to show which of the two is printed. The discount
        // still uses the paid price and becomes negative, 4000 - 8000 = -4000.
        o.pricePaid = 4000;
        const auto data = PrintData::fromSale(o);
        QVERIFY(data);
        QCOMPARE(data->totalPrice, 10000.0);
        QCOMPARE(data->totalPaidAmount, 10000.0);
        QCOMPARE(data->totalDiscount, 4000.0 - 8000.0);
    }

    void unprintableOrders_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("vat not a number") << "vat";
        QTest::newRow("city tax not a number") << "cityTax";
        QTest::newRow("amount not a number") << "amount";
    }

    // One unreadable amount is enough to refuse the whole order: no record comes back and the
    // error text is filled.
    void unprintableOrders()
    {
        QFETCH(QString, field);
        MemberSale o = paidOrder();
        MemberSalePosApi r = receipt("1000", "200");
        if (field == "vat")
            r.vat = QStringLiteral("n/a");
        else if (field == "cityTax")
            r.cityTax = QString();
        else
            r.amount = QStringLiteral("ten");
        o.posapis = {r};
        QString error;
        QCOMPARE(PrintData::fromSale(o, &error).has_value(), false);
        QVERIFY(!error.isEmpty());
    }

    void orderWithoutTableNumberPrintsAnEmptyField()
    {
        MemberSale o = paidOrder();
        o.tableNo.reset();
        QString error;
        const auto data = PrintData::fromSale(o, &error);
        QVERIFY2(data, qPrintable(error));
        QCOMPARE(data->tableNumber, QString());
        QCOMPARE(data->toMap().value("TableNumber").toString(), QString());
        // The key must hold a string: null or an absent key would also have passed the comparison
        // above.
        QVERIFY(data->toMap().value("TableNumber").isString());
    }

    void newRecordIsEmpty()
    {
        const PrintData blank;
        const QJsonObject m = blank.toMap();
        // A blank record writes the same number of keys as a converted order, so a reader finds
        // each key in either case.
        QCOMPARE(m.size(), 27);
        QCOMPARE(m.value("TotalPrice").toDouble(), 0.0);
        QVERIFY(m.value("Date").isNull());
        QVERIFY(!m.value("IsHasLottery").toBool());
        // Unlike a converted order, which has at least one block, a blank record has none.
        QVERIFY(m.value("SalePosAPIs").toArray().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPrintData)
#include "tst_printData.moc"
