/*
 * Checks the number rules of the sale model at three points: where JSON is read, where the cart is
 * counted and where an amount becomes text. Each reader row pairs a record kind and its JSON with
 * the key that must be refused, and one shared check calls the matching fromJson and inspects the
 * error. Refused rows start from a complete record and change one field, so the refusal can be
 * traced to that field. The cart test goes round the readers and fills the structs directly,
 * because values set in code have passed no range check.
 */
#include "jsonReader.h"
#include "memberSaleItem.h"
#include "menu.h"
#include "product.h"
#include "productPackage.h"
#include "testSupport.h"
#include "textFormat.h"

#include <QJsonObject>
#include <QtTest>
#include <limits>

// Prices, quantities and package counts are range-checked where they are read, the cart's
// counts cannot overflow, and the money text never shows what is no amount.
namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

QJsonObject product()
{
    return {{s("id"), s("P1")},        {s("code"), s("C-1")},   {s("name"), s("Бууз")},
            {s("subTitle"), s("6 ш")},  {s("price"), 12000.5},   {s("note"), s("")},
            {s("isActive"), true},      {s("packageQty"), 1},    {s("packageInQty"), 2},
            {s("model"), 3},            {s("calories"), 450},    {s("portion"), s("300 г")}};
}

QJsonObject container()
{
    return {{s("id"), s("box")}, {s("code"), s("B")}, {s("name"), s("Сав")}, {s("price"), 500}};
}

QJsonObject line()
{
    return {{s("id"), s("L1")},          {s("memberSaleId"), s("S1")}, {s("branchId"), s("B1")},
            {s("memberSaleNo"), 1001},   {s("productId"), s("P1")},    {s("itemName"), s("Цуйван")},
            {s("price"), 12000},         {s("discountPercent"), 10},   {s("discountedPrice"), 10800},
            {s("qty"), 2},               {s("priceTotal"), 21600},     {s("orderStatus"), 5},
            {s("toTake"), true},         {s("returnedQty"), 0},        {s("isSendNotification"), false},
            {s("floorNo"), 1}};
}

// The object is taken by value, so the caller's record is left alone. An existing key is replaced
// and a new one is added: discountedPrice is not in product(), so that row adds it.
QJsonObject with(QJsonObject object, const char *key, const QJsonValue &value)
{
    object.insert(s(key), value);
    return object;
}

// The three readers are static functions of unrelated types; this value lets one table column
// choose between them.
enum class Record { product, container, line };

// An empty optional means the record was read. A refusal returns the reader's text even if that
// text is empty, so a silent refusal still counts as an error. The parsed record itself is
// dropped.
std::optional<QString> readError(Record record, const QJsonObject &json)
{
    QString why;
    bool ok = false;
    switch (record) {
    case Record::product: ok = Product::fromJson(json, &why).has_value(); break;
    case Record::container: ok = ProductPackage::fromJson(json, &why).has_value(); break;
    case Record::line: ok = MemberSaleItem::fromJson(json, &why).has_value(); break;
    }
    if (ok)
        return std::nullopt;
    return why;
}
} // namespace

// QTest keeps column values in QVariant, which needs the enum registered as a metatype. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Record)

class TestMoneyRanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void readersCheckTheRange_data()
    {
        QTest::addColumn<Record>("record");
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("badKey");   // empty: the record reads
        const double inf = std::numeric_limits<double>::infinity();

        QTest::newRow("product as sent") << Record::product << product() << QString();
        QTest::newRow("product of the till's largest price") << Record::product << with(product(), "price", 1e12) << QString();
        QTest::newRow("free product") << Record::product << with(product(), "price", 0) << QString();
        QTest::newRow("product price 1e308") << Record::product << with(product(), "price", 1e308) << s("price");
        // Together with the 1e12 row this pins the limit as inclusive. A double holds both 1e12
        // and 1e12 + 1 exactly, so the two rows really differ.
        QTest::newRow("product price past the limit") << Record::product << with(product(), "price", 1e12 + 1) << s("price");
        QTest::newRow("negative product price") << Record::product << with(product(), "price", -1) << s("price");
        // JSON text cannot write infinity, so the row puts it into the object directly.
        QTest::newRow("infinite product price") << Record::product << with(product(), "price", inf) << s("price");
        QTest::newRow("negative discounted price") << Record::product << with(product(), "discountedPrice", -0.5) << s("discountedPrice");
        QTest::newRow("package count 1e10") << Record::product << with(product(), "packageQty", 1e10) << s("packageQty");
        QTest::newRow("package count a million") << Record::product << with(product(), "packageQty", 1e6) << QString();
        QTest::newRow("negative package count") << Record::product << with(product(), "packageInQty", -2) << s("packageInQty");
        // 1.5 lies within the range and is refused for its fraction, yet the message must still
        // name the key and the range like the other refusals. A line's qty differs: 0.5 is read.
        QTest::newRow("package count with a fraction") << Record::product << with(product(), "packageInQty", 1.5) << s("packageInQty");

        QTest::newRow("container as sent") << Record::container << container() << QString();
        QTest::newRow("negative container price") << Record::container << with(container(), "price", -5) << s("price");
        QTest::newRow("container price 1e308") << Record::container << with(container(), "price", 1e308) << s("price");

        QTest::newRow("line as sent") << Record::line << line() << QString();
        QTest::newRow("line of half a portion") << Record::line << with(line(), "qty", 0.5) << QString();
        QTest::newRow("line quantity past a million") << Record::line << with(line(), "qty", 1e6 + 1) << s("qty");
        // A returned line comes back with a negative quantity; beyond the limit it does not read.
        QTest::newRow("returned line quantity") << Record::line << with(line(), "qty", -1) << QString();
        QTest::newRow("line quantity below minus a million") << Record::line << with(line(), "qty", -1e6 - 1) << s("qty");
        QTest::newRow("negative line price") << Record::line << with(line(), "price", -100) << s("price");
        QTest::newRow("line discounted price 1e13") << Record::line << with(line(), "discountedPrice", 1e13) << s("discountedPrice");
    }

    // Rows with an empty badKey must read and stop early; the others must fail with a message
    // naming that key.
    void readersCheckTheRange()
    {
        QFETCH(Record, record);
        QFETCH(QJsonObject, json);
        QFETCH(QString, badKey);
        const std::optional<QString> error = readError(record, json);
        if (badKey.isEmpty()) {
            QVERIFY2(!error, qPrintable(error.value_or(QString())));
            return;
        }
        // QVERIFY leaves the function on failure, so the optional is known to hold a text before
        // it is dereferenced below.
        QVERIFY(error);
        // A clear reason: the key and the range it left.
        QVERIFY2(error->contains(QLatin1Char('"') + badKey + QLatin1Char('"')), qPrintable(*error));
        // Two wordings are accepted because prices and package counts start at 0, while a line's
        // quantity range starts below zero.
        QVERIFY2(error->contains(QLatin1String(" from 0 to ")) || error->contains(QLatin1String(" from -")),
                 qPrintable(*error));
    }

    void cartCountsCannotOverflow()
    {
        // Records made in code may hold anything; the counts stay defined and within range.
        Product p;
        p.id = s("P1");
        p.groupId = s("g1");
        p.toTake = true;
        p.packageId = s("box");
        p.packageQty = 10000000000LL;
        p.packageInQty = 1;
        QCOMPARE(p.containersFor(3), int(JsonReader::maxCount));
        // 2,147,483,647 times 10,000,000,000 is about 2.1e19, past the signed 64-bit maximum of
        // about 9.2e18. The row above gives only 3e10, which overflows 32 bits but not 64.
        QCOMPARE(p.containersFor(std::numeric_limits<int>::max()), int(JsonReader::maxCount));
        QCOMPARE(p.containersFor(-3), 0);
        p.packageInQty = -1;
        QCOMPARE(p.containersFor(3), 0);
        // Restored because p goes into the menu below, where a negative packageInQty would give no
        // containers.
        p.packageInQty = 1;

        MemberSaleItem huge;
        huge.productId = s("P1");
        huge.groupId = s("g1");
        // Converting 1e300 or NaN straight to int is undefined in C++. The huge value has to end
        // at maxCount and NaN at 0.
        huge.qty = 1e300;
        QCOMPARE(p.qty({huge}), int(JsonReader::maxCount));
        huge.qty = std::numeric_limits<double>::quiet_NaN();
        QCOMPARE(p.qty({huge}), 0);

        Menu menu;
        ProductPackage box;
        box.id = s("box");
        box.price = 500;
        menu.products = {p};
        menu.packages = {box};
        huge.qty = 1e10;
        // The box is tied to the product by p.packageId, "box". setPackages leaves its result in
        // the menu's own packages, so the count is read from there, as a double.
        menu.setPackages({huge});
        QCOMPARE(menu.packages.first().count, double(JsonReader::maxCount));
        QCOMPARE(menu.totalQty({huge}), int(JsonReader::maxCount));
    }

    void moneyTextNeverShowsWhatIsNoAmount_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << TextFormat::notAnAmount;
        QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << TextFormat::notAnAmount;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << TextFormat::notAnAmount;
        // Ordinary formatting can print a minus sign here: negative zero keeps its sign, and so
        // does -0.004 once rounded to zero. The expected text is a plain 0.
        QTest::newRow("negative zero") << -0.0 << s("0");
        QTest::newRow("a tiny negative") << -0.004 << s("0");
        QTest::newRow("the till's largest amount") << 1e12 << s("1,000,000,000,000");
    }

    void moneyTextNeverShowsWhatIsNoAmount()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(TextFormat::money(value), text);
        // The currency sign follows whatever money() returns, including the text for a value that
        // is no amount.
        QCOMPARE(TextFormat::moneyWithCurrency(value), text + s("₮"));
    }
};

QTEST_GUILESS_MAIN(TestMoneyRanges)
#include "tst_moneyRanges.moc"
