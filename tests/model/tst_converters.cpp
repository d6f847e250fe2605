/*
 * Runs the payload converters through one table-driven test and then checks some finer points by
 * themselves. Small wrappers hide the different return types behind a function that gives plain
 * text, so a single test body can compare a list, a record, a page or a map with an expected
 * string. A table row carries the wrapped converter, a good payload, the texts expected for it and
 * for a missing payload, and a broken record; the test body builds further bad payloads from
 * these. The later tests cover the wording of errors, empty arrays, the key order of the
 * attendance map and the reader of app versions.
 */
#include "converters.h"
#include "demoOrders.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <functional>

// What a converter gave, as one comparable text; nothing when it failed.
using Conv = std::function<std::optional<QString>(const MyResult &, QString *)>;
// Qt Test keeps table cells by meta-type, so addColumn<Conv> and QFETCH need this declaration. It
// specialises a Qt template and so has to stay at global scope, outside the unnamed namespace, and
// ahead of the first use.
Q_DECLARE_METATYPE(Conv)

namespace {
// Decodes the literal as UTF-8, which the Cyrillic names in the payloads and expected texts depend
// on.
QString s(const char *text) { return QString::fromUtf8(text); }
// QString::number writes a double with six significant digits: 12000 gives "12000" and 1.2 gives
// "1.2", but 1000000 would give "1e+06". Keep numbers in new rows within six digits, or the
// expected text has to follow the exponent form. Integers and sizes widen to double on the way in.
QString n(double value) { return QString::number(value); }

// Starts from a successful result and swaps in the payload, so a failure seen by a test comes from
// the data and not from the state of the result. An Undefined value stands for no data at all,
// which the tests keep apart from JSON null.
MyResult withData(const QJsonValue &data)
{
    MyResult r = MyResult::success();
    r.data = data;
    return r;
}

// "<count>:" and each record's text, comma separated.
template <typename T, typename F>
Conv listConv(std::optional<QList<T>> (*convert)(const MyResult &, QString *), F describe)
{
    // Both captures are by value because the wrapper is stored in the test table and called long
    // after the row was built. The caller's error pointer goes straight through to the converter.
    return [convert, describe](const MyResult &r, QString *error) -> std::optional<QString> {
        const auto out = convert(r, error);
        // Failure stays an empty optional and never becomes text, so it can't be mistaken for an
        // empty list, which reads "0:".
        if (!out)
            return std::nullopt;
        QStringList parts;
        for (const T &item : *out)
            parts << describe(item);
        // The count comes from the converter's list itself, so a lost or doubled record changes
        // the text at its start as well as in the parts.
        return QString::number(out->size()) + QLatin1Char(':') + parts.join(QLatin1Char(','));
    };
}

// For converters that give one record. The text is just what describe returns, with no count
// before it, so a default record shows up as its bare separators, such as "//" for three empty
// fields.
template <typename T, typename F>
Conv oneConv(std::optional<T> (*convert)(const MyResult &, QString *), F describe)
{
    return [convert, describe](const MyResult &r, QString *error) -> std::optional<QString> {
        const auto out = convert(r, error);
        if (!out)
            return std::nullopt;
        return describe(*out);
    };
}

// "<totalItems>/<pageSize>/<currentPage>/<totalPages>:" and the items' texts.
template <typename T, typename F>
Conv pageConv(std::optional<T> (*convert)(const MyResult &, QString *), F describe)
{
    // Here T is the page type, not the type of its elements: it needs an items range and a paging
    // member. The describe function is given one element of items at a time.
    return [convert, describe](const MyResult &r, QString *error) -> std::optional<QString> {
        const auto out = convert(r, error);
        if (!out)
            return std::nullopt;
        QStringList parts;
        for (const auto &item : out->items)
            parts << describe(item);
        const Paging &p = out->paging;
        // Each arg() call fills the lowest-numbered marker still left, so the order of the calls
        // must match the order in the text. The payload part paging(2, 20) comes out as
        // "2/20/1/1:".
        return QStringLiteral("%1/%2/%3/%4:").arg(p.totalItems).arg(p.pageSize).arg(p.currentPage).arg(p.totalPages)
               + parts.join(QLatin1Char(','));
    };
}

// "<employee>:<oid>+<oid>,..." in the map's order.
Conv mapConv(std::optional<AttendanceItemMap> (*convert)(const MyResult &, QString *))
{
    return [convert](const MyResult &r, QString *error) -> std::optional<QString> {
        const auto out = convert(r, error);
        if (!out)
            return std::nullopt;
        QStringList parts;
        // Walking keys() makes the order of the employees part of the compared text, so a map that
        // reorders them fails the row. Shifts I1 of E1, I2 of E2 and I3 of E1 give
        // "E1:I1+I3,E2:I2". An empty map gives an empty text.
        for (const QString &key : out->keys()) {
            QStringList oids;
            for (const AttendanceItem &item : out->value(key))
                oids << item.oid;
            parts << key + QLatin1Char(':') + oids.join(QLatin1Char('+'));
        }
        return parts.join(QLatin1Char(','));
    };
}

// Gives back a changed copy, so one good record can serve many rows. The rows pass
// QJsonValue::Undefined to mean that the key is missing and a plain QJsonValue() to mean that it
// is null; the readers may treat these two differently.
QJsonObject with(const QJsonObject &object, const QString &key, const QJsonValue &value)
{
    return TestSupport::withKey(object, key, value);
}

// A full master record with one branch, whose masterId repeats the id given. That branch is the 1
// in "M1/1/mn". The record has no "lang" key, so the "mn" in that text is a default and not read
// from here.
QJsonObject master(const QString &id)
{
    return {{s("id"), id},           {s("code"), s("DEMO")},      {s("name"), s("Демо")},
            {s("currency"), 0},      {s("giveVat"), true},        {s("status"), 4},
            {s("entityType"), 1},    {s("isVatPayer"), false},    {s("isCityPayer"), true},
            {s("isDefault"), false}, {s("defaultColor"), s("#f4841a")}, {s("backgroundColor"), s("#ffffff")},
            {s("textColor"), s("#00394d")}, {s("productModel"), 12}, {s("productPadding"), 8},
            {s("productRadius"), 4.5}, {s("groupModel"), 2},      {s("kioskGroupModel"), 1},
            {s("groupPadding"), 6},  {s("groupRadius"), 3},       {s("groupIconColor"), s("#00394d")},
            {s("branches"), QJsonArray{QJsonObject{{s("id"), s("B1")}, {s("name"), s("Төв")}, {s("masterId"), id}}}}};
}

// The code is derived from the id, while the price is fixed at 12000, which the expected texts
// rely on. Rows break a copy by giving the price as text or the model as 99.
QJsonObject product(const QString &id)
{
    return {{s("id"), id},           {s("code"), s("C-") + id}, {s("name"), s("Цуйван")}, {s("subTitle"), QString()},
            {s("price"), 12000},     {s("note"), QString()},    {s("isActive"), true},    {s("packageQty"), 0},
            {s("packageInQty"), 0},  {s("model"), 0},           {s("calories"), 450},     {s("portion"), s("1")}};
}

QJsonObject member()
{
    return {{s("id"), s("U1")},       {s("code"), s("C1")},        {s("name"), s("Бат")},
            {s("mail"), s("bat@example.mn")}, {s("imageUrl"), QString()}, {s("phone"), s("99119911")},
            {s("phoneConfirmed"), true}, {s("ebarimtCode"), QString()}, {s("hasMaster"), true},
            {s("role"), 2},           {s("gender"), 0},             {s("topic"), s("t")},
            {s("created"), s("2024-03-01T10:00:00")}};
}

// The current page and the page count are fixed at 1, so the texts of good pages differ only in
// the total and the page size. The size should differ from 5, the size of a missing page, wherever
// a row is to tell the two apart.
QJsonObject paging(int total, int size)
{
    return {{s("totalItems"), total}, {s("pageSize"), size}, {s("currentPage"), 1}, {s("totalPages"), 1}};
}

// Holds just two keys, so the rows that use it also show that a shift reads without its other
// fields. The capital O in "Oid" matters, since JSON keys are case-sensitive.
QJsonObject item(const char *oid, const char *employeeId)
{
    return {{s("Oid"), s(oid)}, {s("employeeId"), s(employeeId)}};
}

QString flag(bool b) { return b ? s("1") : s("0"); }
// Keeps an absent number apart from a real one, zero included. The dataToBranch row needs this to
// tell "none-none" from "1-99".
QString opt(const std::optional<qint64> &v) { return v ? QString::number(*v) : s("none"); }
} // namespace

// Qt Test calls the private slots as tests in the order they are declared. A slot ending in _data
// fills the table for the slot of the same name without that ending, so both must be renamed
// together. The table is built once, and the test then runs once for each row with init() before
// it.
class TestConverters : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Runs once, ahead of the first init() and of the tables, so the isolation is in place before
    // any state is reset or any payload is built.
    void initTestCase() { TestSupport::isolate(); }

    // ---- every converter: a good payload, the missing payload's default, wrong shapes ----

    void converters_data()
    {
        // The columns fix the order and the types of the values streamed into each row below, and
        // QFETCH looks them up by these names. A new column therefore means a new value in the
        // same place in every row.
        QTest::addColumn<Conv>("convert");
        // The test body only asks whether this is "list" or "map", which take an array; "one" and
        // "page" both count as taking an object.
        QTest::addColumn<QString>("shape"); // list, one, page, map
        // Streaming into a row checks the exact type of the value, which is why the rows wrap
        // their arrays and objects in QJsonValue instead of passing them bare.
        QTest::addColumn<QJsonValue>("good");
        QTest::addColumn<QString>("goodText");
        // What the converter must give when there is no payload: "0:" for a list, an empty text
        // for a map, and the fields of a default record or page for the others.
        QTest::addColumn<QString>("missingText");
        // A record that its reader refuses (a required key missing or of the wrong type).
        QTest::addColumn<QJsonObject>("broken");

        const QString list = s("list"), one = s("one"), page = s("page"), map = s("map");

        // ---- list ----
        QTest::newRow("dataToAppVersions")
            << listConv(&dataToAppVersions, [](const AppVersion &v) { return v.platform + '/' + v.version + '/' + flag(v.force); })
            << list
            << QJsonValue(QJsonArray{
                   QJsonObject{{s("platform"), s("windows")}, {s("version"), s("1.3.21")}, {s("trackViewUrl"), QJsonValue()}, {s("force"), true}},
                   QJsonObject{{s("platform"), s("android")}, {s("version"), s("2.0.0")}, {s("trackViewUrl"), s("https://x")}, {s("force"), false}}})
            << s("2:windows/1.3.21/1,android/2.0.0/0") << s("0:")
            << QJsonObject{{s("platform"), s("windows")}, {s("version"), s("1")}, {s("force"), s("yes")}};
        // The second banner has no "items" and still reads, as "B/0". The broken record also lacks
        // "imgUrl", and that is the key that makes it fail.
        QTest::newRow("dataToAppBanners")
            << listConv(&dataToAppBanners, [](const AppBanner &b) { return b.title + '/' + n(b.items.size()); })
            << list
            << QJsonValue(QJsonArray{
                   QJsonObject{{s("title"), s("A")}, {s("imgUrl"), s("a.png")},
                               {s("items"), QJsonArray{QJsonObject{{s("title"), s("P")}, {s("price"), 1000}, {s("discountedPrice"), 900}}}}},
                   QJsonObject{{s("title"), s("B")}, {s("imgUrl"), s("b.png")}}})
            << s("2:A/1,B/0") << s("0:") << QJsonObject{{s("title"), s("A")}};
        QTest::newRow("dataToAttendanceItems")
            << listConv(&dataToAttendanceItems, [](const AttendanceItem &i) { return i.oid + '/' + i.employeeId; })
            << list << QJsonValue(QJsonArray{item("I1", "E1"), item("I2", "E2")}) << s("2:I1/E1,I2/E2") << s("0:")
            << QJsonObject{{s("employeeId"), 5}};
        // The broken attendance is wrong one level down, in the worked time of a shift, so the row
        // also checks that a failure in a nested item reaches the top. An attendance without
        // "items" reads as having none.
        QTest::newRow("dataToAttendances")
            << listConv(&dataToAttendances, [](const Attendance &a) { return a.oid + '/' + n(a.items.size()); })
            << list
            << QJsonValue(QJsonArray{QJsonObject{{s("Oid"), s("A1")}, {s("items"), QJsonArray{item("I1", "E1")}}},
                                     QJsonObject{{s("Oid"), s("A2")}}})
            << s("2:A1/1,A2/0") << s("0:") << QJsonObject{{s("items"), QJsonArray{QJsonObject{{s("workedTime"), s("x")}}}}};
        const QJsonObject bank{{s("id"), s("BK1")}, {s("name"), s("Хаан банк")}, {s("code"), s("050000")}, {s("bankType"), 0}};
        QTest::newRow("dataToBanks")
            << listConv(&dataToBanks, [](const Bank &b) { return b.id + '/' + b.code; })
            << list << QJsonValue(QJsonArray{bank, with(bank, s("id"), s("BK2"))}) << s("2:BK1/050000,BK2/050000") << s("0:")
            << with(bank, s("bankType"), QJsonValue(QJsonValue::Undefined)); // read and dropped, still required
        const QJsonObject branch{{s("id"), s("B1")}, {s("name"), s("Төв")}, {s("masterId"), s("M1")}};
        QTest::newRow("dataToBranches")
            << listConv(&dataToBranches, [](const Branch &b) { return b.id + '/' + b.masterId; })
            << list << QJsonValue(QJsonArray{branch, with(branch, s("id"), s("B2"))}) << s("2:B1/M1,B2/M1") << s("0:")
            << with(branch, s("masterId"), QJsonValue(QJsonValue::Undefined));
        const QJsonObject branchProduct{{s("branchId"), s("B1")}, {s("branchName"), s("Төв")}, {s("productId"), s("P1")},
                                        {s("matched"), true},     {s("price"), 1000},          {s("isActive"), true}};
        QTest::newRow("dataToBranchProducts")
            << listConv(&dataToBranchProducts, [](const BranchProduct &b) { return b.branchId + '/' + flag(b.matched); })
            << list << QJsonValue(QJsonArray{branchProduct, with(branchProduct, s("matched"), false)})
            << s("2:B1/1,B1/0") << s("0:") << with(branchProduct, s("matched"), s("yes"));
        // Shared by three rows: dataToCategorys, dataToProductGroups and dataToProductGroup all
        // give this same type. An empty "svgUrl" is accepted, while a missing one is refused, so
        // changing this record affects all three.
        const QJsonObject group{{s("id"), s("G1")}, {s("name"), s("Хоол")}, {s("svgUrl"), QString()}, {s("order"), 1}};
        QTest::newRow("dataToCategorys")
            << listConv(&dataToCategorys, [](const ProductGroup &g) { return g.id + '/' + n(g.order); })
            << list << QJsonValue(QJsonArray{group, with(group, s("id"), s("G2"))}) << s("2:G1/1,G2/1") << s("0:")
            << with(group, s("svgUrl"), QJsonValue(QJsonValue::Undefined));
        const QJsonObject defaultTime{
            {s("id"), s("D1")}, {s("branchId"), s("B1")}, {s("weeks"), 1}, {s("totalTime"), 8}, {s("weekName"), s("Ням")},
            {s("items"), QJsonArray{QJsonObject{{s("id"), s("T1")}, {s("positionId"), s("P1")}, {s("positionName"), s("Тогооч")},
                                                {s("time"), 8}, {s("timeId"), s("X")}}}}};
        QTest::newRow("dataToDefaultTimes") // the service's Sunday (1) reads as 7
            << listConv(&dataToDefaultTimes, [](const DefaultTime &d) { return d.id + '/' + n(d.weeks) + '/' + n(d.items.size()); })
            << list << QJsonValue(QJsonArray{defaultTime}) << s("1:D1/7/1") << s("0:") << with(defaultTime, s("weeks"), s("1"));
        const QJsonObject discount{{s("id"), s("DC1")}, {s("masterId"), s("M1")}, {s("productId"), s("P1")},
                                   {s("productPrice"), 1000}, {s("requirment"), s("Өглөө")}, {s("percent"), 10},
                                   {s("isActive"), true}, {s("startHours"), s("8:00:00")}, {s("endHours"), s("12:00:00")},
                                   {s("startDate"), s("2024-03-01T00:00:00")}, {s("endDate"), s("2024-03-31T00:00:00")},
                                   {s("productName"), s("Цуйван")}};
        // A null id is allowed and shows as "none", so the second record reads as "none/10". The
        // percent has to be a number: the text "10" is refused, not converted.
        QTest::newRow("dataToDiscounts")
            << listConv(&dataToDiscounts, [](const Discount &d) { return d.id.value_or(s("none")) + '/' + n(d.percent); })
            << list << QJsonValue(QJsonArray{discount, with(discount, s("id"), QJsonValue())}) << s("2:DC1/10,none/10")
            << s("0:") << with(discount, s("percent"), s("10"));
        const QJsonObject employee{{s("id"), s("E1")}, {s("firstName"), s("Бат")}, {s("lastName"), s("Дорж")},
                                   {s("phone"), s("99119911")}, {s("regNo"), s("УБ90010101")}};
        // The full name puts the last name first: Бат with the last name Дорж reads "Дорж Бат".
        QTest::newRow("dataToEmployees")
            << listConv(&dataToEmployees, [](const Employee &e) { return e.id + '/' + e.fullName(); })
            << list << QJsonValue(QJsonArray{employee}) << s("1:E1/Дорж Бат") << s("0:") << with(employee, s("phone"), 99119911);
        const QJsonObject card{{s("id"), s("GC1")}, {s("promoCode"), s("ABC")}, {s("amount"), 10000}, {s("status"), 0},
                               {s("masterId"), s("M1")}, {s("date"), s("2024-03-01T00:00:00")},
                               {s("endDate"), s("2024-04-01T00:00:00")}};
        QTest::newRow("dataToGiftCards")
            << listConv(&dataToGiftCards, [](const Giftcard &g) { return g.promoCode + '/' + n(g.status); })
            << list << QJsonValue(QJsonArray{card, with(card, s("status"), 2)}) << s("2:ABC/0,ABC/2") << s("0:")
            << with(card, s("status"), s("0"));
        const QJsonObject cardGroup{{s("id"), s("GG1")}, {s("masterId"), s("M1")}, {s("date"), s("2024-03-01T00:00:00")},
                                    {s("endDate"), s("2024-04-01T00:00:00")}, {s("amount"), 10000}, {s("qty"), 5},
                                    {s("imageUrl"), QString()}};
        QTest::newRow("dataToGiftcardGroup")
            << listConv(&dataToGiftcardGroup, [](const GiftCardGroup &g) { return g.id + '/' + n(g.qty); })
            << list << QJsonValue(QJsonArray{cardGroup}) << s("1:GG1/5") << s("0:")
            << with(cardGroup, s("qty"), QJsonValue(QJsonValue::Undefined));
        QTest::newRow("dataToHelps") // a topic without "items" has none
            << listConv(&dataToHelps, [](const Help &h) { return h.name + '/' + n(h.items.size()); })
            << list
            << QJsonValue(QJsonArray{QJsonObject{{s("name"), s("Захиалга")},
                                                 {s("items"), QJsonArray{QJsonObject{{s("note"), s("a")}, {s("imgUrl"), QJsonValue()}}}}},
                                     QJsonObject{{s("name"), s("Төлбөр")}}})
            << s("2:Захиалга/1,Төлбөр/0") << s("0:") << QJsonObject{{s("name"), s("x")}, {s("items"), s("a")}};
        QTest::newRow("dataToMasters")
            << listConv(&dataToMasters, [](const Master &m) { return m.id + '/' + n(m.branches.size()); })
            << list << QJsonValue(QJsonArray{master(s("M1")), master(s("M2"))}) << s("2:M1/1,M2/1") << s("0:")
            << with(master(s("M3")), s("currency"), QJsonValue(QJsonValue::Undefined));
        const QJsonObject image{{s("name"), s("a.svg")}, {s("url"), s("http://127.0.0.1/a.svg")}};
        // The payload has no "id", so the id stays empty and the text begins with the separator:
        // "/a.svg".
        QTest::newRow("dataToMyImages")
            << listConv(&dataToMyImages, [](const MyImage &i) { return i.id + '/' + i.name; })
            << list << QJsonValue(QJsonArray{image}) << s("1:/a.svg") << s("0:") << with(image, s("url"), QJsonValue());
        const QJsonObject position{{s("id"), s("PS1")}, {s("name"), s("Тогооч")}, {s("rate"), 1.2}, {s("isIntern"), false},
                                   {s("internSalary"), 0}};
        QTest::newRow("dataToPositions")
            << listConv(&dataToPositions, [](const Position &p) { return p.id + '/' + n(p.rate); })
            << list << QJsonValue(QJsonArray{position}) << s("1:PS1/1.2") << s("0:")
            << with(position, s("rate"), QJsonValue(QJsonValue::Undefined));
        QTest::newRow("dataToProducts")
            << listConv(&dataToProducts, [](const Product &p) { return p.id + '/' + n(p.price); })
            << list << QJsonValue(QJsonArray{product(s("P1")), product(s("P2"))}) << s("2:P1/12000,P2/12000") << s("0:")
            << with(product(s("P3")), s("price"), s("1000"));
        const QJsonObject category{{s("id"), s("C1")}, {s("groupId"), s("G1")}, {s("name"), s("Шөл")}, {s("order"), 2}};
        QTest::newRow("dataToProductCategories")
            << listConv(&dataToProductCategories,
                        [](const ProductCategory &c) { return c.id + '/' + c.groupId + '/' + n(c.order) + '/' + flag(c.selected); })
            << list << QJsonValue(QJsonArray{category}) << s("1:C1/G1/2/0") << s("0:") << with(category, s("order"), s("2"));
        // The broken order is a number, but 1.5 isn't whole; the reader has to refuse it, not
        // round it.
        QTest::newRow("dataToProductGroups")
            << listConv(&dataToProductGroups, [](const ProductGroup &g) { return g.id + '/' + g.name; })
            << list << QJsonValue(QJsonArray{group}) << s("1:G1/Хоол") << s("0:") << with(group, s("order"), 1.5);
        const QJsonObject ingredGroup{{s("name"), s("spice")}, {s("selection"), 2},
                                      {s("files"), QJsonArray{QJsonObject{{s("name"), s("salt")}, {s("url"), s("u")}, {s("size"), s("s")}}}}};
        QTest::newRow("dataToProductIngredGroups")
            << listConv(&dataToProductIngredGroups,
                        [](const ProductIngredGroup &g) { return g.name + '/' + n(g.selection) + '/' + n(g.files.size()); })
            << list << QJsonValue(QJsonArray{ingredGroup}) << s("1:spice/2/1") << s("0:") << with(ingredGroup, s("selection"), s("2"));
        QTest::newRow("dataToSalaries")
            << listConv(&dataToSalaries, [](const EmployeeSalary &e) { return e.id + '/' + n(e.items.size()); })
            << list
            << QJsonValue(QJsonArray{QJsonObject{{s("id"), s("S1")}, {s("items"), QJsonArray{QJsonObject{{s("id"), s("S1a")}}}}}})
            << s("1:S1/1") << s("0:") << QJsonObject{{s("salary"), s("x")}};
        const QJsonObject wallet{{s("id"), s("W1")}, {s("masterId"), s("M1")}, {s("masterName"), s("Демо")}, {s("amount"), 5000},
                                 {s("att"), 1}, {s("type"), 0}, {s("date"), s("2024-03-05T10:00:00")}};
        // The sign of "att" decides the sign of value(): an amount of 5000 with 1 gives 5000 and
        // with -1 gives -5000. Both records keep a positive amount in the payload. A type of 9 is
        // refused even though it is a number.
        QTest::newRow("dataToWallets")
            << listConv(&dataToWallets, [](const WalletModel &w) { return w.id + '/' + n(w.value()); })
            << list << QJsonValue(QJsonArray{wallet, with(with(wallet, s("id"), s("W2")), s("att"), -1)})
            << s("2:W1/5000,W2/-5000") << s("0:") << with(wallet, s("type"), 9);

        // ---- one ----
        QTest::newRow("dataToBankIban")
            << oneConv(&dataToBankIban, [](const BankIban &b) { return b.iban + '/' + b.name; })
            << one << QJsonValue(QJsonObject{{s("iban"), s("MN12")}, {s("name"), s("Бат")}}) << s("MN12/Бат") << s("/")
            << QJsonObject{{s("iban"), s("MN12")}};
        // A branch read from a payload and a default branch differ on purpose in these texts. The
        // payload has neither floors nor the two numbers, and reads as "none-none" with an empty
        // floor list, shown as 0. With no payload at all the numbers are 1 and 99 and there is no
        // floor list, shown as "none". Pickup is on and delivery off in both.
        QTest::newRow("dataToBranch")
            << oneConv(&dataToBranch, [](const Branch &b) {
                   return b.id + '/' + b.masterId + '/' + flag(b.isPickup) + flag(b.isDelivery) + '/'
                          + opt(b.conusStartNo) + '-' + opt(b.conusEndNo) + '/'
                          + (b.floors ? n(b.floors->size()) : s("none"));
               })
            << one << QJsonValue(branch) << s("B1/M1/10/none-none/0") << s("//10/1-99/none")
            << with(branch, s("name"), 3);
        QTest::newRow("dataToBranchFloor")
            << oneConv(&dataToBranchFloor, [](const BranchFloor &f) {
                   return f.id + '/' + f.branchId + '/' + n(f.floorNo) + '/' + n(f.startTableNo) + '-' + n(f.endTableNo);
               })
            << one
            << QJsonValue(QJsonObject{{s("id"), s("F1")}, {s("branchId"), s("B1")}, {s("floorNo"), 2}, {s("startTableNo"), 1},
                                      {s("endTableNo"), 20}})
            << s("F1/B1/2/1-20") << s("//1/1-99")
            << QJsonObject{{s("id"), s("F1")}, {s("branchId"), s("B1")}, {s("floorNo"), s("2")}, {s("startTableNo"), 1},
                           {s("endTableNo"), 20}};
        // In the text for a missing payload the product id is present but empty. Were it absent,
        // the text would read "//none/0/0/0" instead of "///0/0/0".
        QTest::newRow("dataToBranchProduct")
            << oneConv(&dataToBranchProduct, [](const BranchProduct &b) {
                   return b.branchId + '/' + b.branchName + '/' + b.productId.value_or(s("none")) + '/' + flag(b.matched) + '/'
                          + n(b.price) + '/' + flag(b.isActive);
               })
            << one << QJsonValue(branchProduct) << s("B1/Төв/P1/1/1000/1") << s("///0/0/0") << with(branchProduct, s("price"), s("1"));
        QTest::newRow("dataToMaster")
            << oneConv(&dataToMaster, [](const Master &m) { return m.id + '/' + n(m.branches.size()) + '/' + m.lang; })
            << one << QJsonValue(master(s("M1"))) << s("M1/1/mn") << s("/0/mn") << with(master(s("M1")), s("status"), 99);
        QTest::newRow("dataToMember")
            << oneConv(&dataToMember, [](const Member &m) {
                   return m.id + '/' + m.name + '/' + m.phone + '/' + m.mail + '/' + flag(m.phoneConfirmed) + flag(m.hasMaster)
                          + '/' + n(int(m.role));
               })
            << one << QJsonValue(member()) << s("U1/Бат/99119911/bat@example.mn/11/2") << s("////00/0")
            << with(member(), s("role"), 5);
        // The result has two levels, so the wrapper is written out here. An empty outer value is a
        // failure; a filled outer value with nothing inside is the success expected for a missing
        // payload, shown as "none". The lambda has to be wrapped in Conv because the column takes
        // that exact type.
        QTest::newRow("dataToMemberSale")
            << Conv([](const MyResult &r, QString *error) -> std::optional<QString> {
                   const auto out = dataToMemberSale(r, error);
                   if (!out)
                       return std::nullopt;
                   return *out ? (*out)->id + '/' + n((*out)->no) : s("none");
               })
            << one << QJsonValue(DemoOrders::demoOrder(s("S1"), 7, 0, 0, s("B1"))) << s("S1/7") << s("none")
            << with(DemoOrders::demoOrder(s("S1"), 7, 0, 0, s("B1")), s("no"), s("7"));
        QTest::newRow("dataToMyImage")
            << oneConv(&dataToMyImage, [](const MyImage &i) { return i.id + '/' + i.name + '/' + i.url; })
            << one << QJsonValue(image) << s("/a.svg/http://127.0.0.1/a.svg") << s("//") << with(image, s("name"), 1);
        // With no payload the product is active but has price 0, hence "/0/1". The model 0 in the
        // good record is accepted and 99 is refused, so the number's value is checked as well as
        // its type.
        QTest::newRow("dataToProduct")
            << oneConv(&dataToProduct, [](const Product &p) { return p.id + '/' + n(p.price) + '/' + flag(p.isActive); })
            << one << QJsonValue(product(s("P1"))) << s("P1/12000/1") << s("/0/1") << with(product(s("P1")), s("model"), 99);
        QTest::newRow("dataToProductCategory")
            << oneConv(&dataToProductCategory,
                       [](const ProductCategory &c) { return c.id + '/' + c.groupId + '/' + c.name + '/' + n(c.order) + '/' + flag(c.selected); })
            << one << QJsonValue(category) << s("C1/G1/Шөл/2/0") << s("///0/0") << with(category, s("groupId"), QJsonValue());
        QTest::newRow("dataToProductGroup")
            << oneConv(&dataToProductGroup, [](const ProductGroup &g) { return g.id + '/' + g.name + '/' + n(g.order); })
            << one << QJsonValue(group) << s("G1/Хоол/1") << s("//0") << with(group, s("name"), QJsonArray());

        // ---- page ----
        QTest::newRow("dataToCustomNotificationPaging")
            << pageConv(&dataToCustomNotificationPaging, [](const CustomNotification &c) { return c.id; })
            << page
            << QJsonValue(QJsonObject{{s("paging"), paging(2, 20)},
                                      {s("items"), QJsonArray{QJsonObject{{s("id"), s("N1")}}, QJsonObject{{s("id"), s("N2")}}}}})
            << s("2/20/1/1:N1,N2") << s("0/5/1/1:") << QJsonObject{{s("items"), QJsonArray()}};
        // An id alone is enough for an element here. The broken page fails in its paging block,
        // where the page size is text.
        QTest::newRow("dataToMasterPublicPaging")
            << pageConv(&dataToMasterPublicPaging, [](const MasterPublic &m) { return m.idText(); })
            << page
            << QJsonValue(QJsonObject{{s("paging"), paging(1, 20)}, {s("items"), QJsonArray{QJsonObject{{s("id"), s("M1")}}}}})
            << s("1/20/1/1:M1") << s("0/5/1/1:") << QJsonObject{{s("paging"), with(paging(1, 20), s("pageSize"), s("20"))}};
        // The paging block of the broken page is good; it fails because its one sale has nothing
        // but an id. One unreadable element is enough to refuse the whole page.
        QTest::newRow("dataToMemberSalesPaging")
            << pageConv(&dataToMemberSalesPaging, [](const MemberSale &m) { return m.id; })
            << page
            << QJsonValue(QJsonObject{{s("paging"), paging(1, 5)},
                                      {s("items"), QJsonArray{DemoOrders::demoOrder(s("S1"), 7, 0, 0, s("B1"))}}})
            << s("1/5/1/1:S1") << s("0/5/1/1:")
            << QJsonObject{{s("paging"), paging(1, 5)}, {s("items"), QJsonArray{QJsonObject{{s("id"), s("S1")}}}}};

        // ---- map ----
        QTest::newRow("dataToSubAttendanceItems")
            << mapConv(&dataToSubAttendanceItems) << map
            << QJsonValue(QJsonArray{item("I1", "E1"), item("I2", "E2"), item("I3", "E1")}) << s("E1:I1+I3,E2:I2") << QString()
            << QJsonObject{{s("employeeId"), 5}};
        // The shifts of several attendances end up in one map keyed by employee. A1 brings I1 for
        // E2 and I2 for E1, A2 brings nothing, and A3 adds I3 to E2, which gives "E2:I1+I3,E1:I2".
        // E2 comes first because it was seen first.
        QTest::newRow("dataToSubAttendanceItemss")
            << mapConv(&dataToSubAttendanceItemss) << map
            << QJsonValue(QJsonArray{QJsonObject{{s("Oid"), s("A1")}, {s("items"), QJsonArray{item("I1", "E2"), item("I2", "E1")}}},
                                     QJsonObject{{s("Oid"), s("A2")}},
                                     QJsonObject{{s("Oid"), s("A3")}, {s("items"), QJsonArray{item("I3", "E2")}}}})
            << s("E2:I1+I3,E1:I2") << QString()
            << QJsonObject{{s("items"), QJsonArray{QJsonObject{{s("employeeId"), 5}}}}};
    }

    // Takes one row through three stages: the good payload, the missing payload and the wrong
    // shapes. A failed check leaves the function at once, which is why the optional is checked
    // before it is read.
    void converters()
    {
        QFETCH(Conv, convert);
        QFETCH(QString, shape);
        QFETCH(QJsonValue, good);
        QFETCH(QString, goodText);
        QFETCH(QString, missingText);
        QFETCH(QJsonObject, broken);

        QString error;
        auto out = convert(withData(good), &error);
        QVERIFY2(out, qPrintable(error));
        QCOMPARE(*out, goodText);

        // A missing payload: no data, or null. Never fails.
        for (const QJsonValue &none : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null)}) {
            // The same string serves all the calls, so it is emptied before each one. Otherwise an
            // old message could pass for a new one in the checks below.
            error.clear();
            out = convert(withData(none), &error);
            QVERIFY2(out, qPrintable(error));
            QCOMPARE(*out, missingText);
            QVERIFY(error.isEmpty());
        }

        // Wrong shapes fail with a reason; nothing partial comes back.
        QList<QPair<const char *, QJsonValue>> wrong{{"text", QJsonValue(s("x"))}, {"number", QJsonValue(3)},
                                                     {"boolean", QJsonValue(true)}};
        // Arrays are the right shape here, so the wrong ones are an object, a bare record and
        // arrays with a bad element. The good payload must hold at least one record, since its
        // first element is reused.
        if (shape == s("list") || shape == s("map")) {
            const QJsonArray rows = good.toArray();
            wrong << qMakePair("object instead of array", QJsonValue(QJsonObject{}))
                  << qMakePair("a record instead of an array", rows.isEmpty() ? QJsonValue() : rows.first())
                  << qMakePair("element not an object", QJsonValue(QJsonArray{rows.first(), 1}))
                  << qMakePair("element an array", QJsonValue(QJsonArray{QJsonArray{}}))
                  << qMakePair("element that does not read", QJsonValue(QJsonArray{rows.first(), broken}));
        } else {
            // For a single record or a page, an array is wrong even when it is empty or holds
            // exactly the good payload; the converter must not unwrap it.
            wrong << qMakePair("array instead of object", QJsonValue(QJsonArray{}))
                  << qMakePair("array of the record", QJsonValue(QJsonArray{good}))
                  << qMakePair("record that does not read", QJsonValue(broken));
        }
        for (const auto &[what, data] : std::as_const(wrong)) {
            error.clear();
            out = convert(withData(data), &error);
            // The row name only tells which converter failed, so the label is passed along to tell
            // which payload it was.
            QVERIFY2(!out, what);
            QVERIFY2(!error.isEmpty(), what);
        }
    }

    // Checks what the message says, where converters() only checks that there is one. The first
    // record reads and the second has a number as its Oid, so the message must hold the zero-based
    // index "[1]" and the key. An object in place of the list must be named as not being an array.
    void failureNamesTheElement()
    {
        QString error;
        const QJsonArray rows{QJsonObject{{s("Oid"), s("I1")}}, QJsonObject{{s("Oid"), 7}}};
        QVERIFY(!dataToAttendanceItems(withData(rows), &error));
        QVERIFY2(error.contains(s("[1]")) && error.contains(s("Oid")), qPrintable(error));
        QVERIFY(!dataToMasters(withData(QJsonObject{}), &error));
        QVERIFY2(error.contains(s("not an array")), qPrintable(error));
    }

    void emptyArrayIsAnEmptyList()
    {
        // An empty array is a success with nothing in it, so the optional must be filled before
        // the list is looked at. The call also shows that the error pointer may be left out.
        const auto masters = dataToMasters(withData(QJsonArray{}));
        QVERIFY(masters && masters->isEmpty());
        const auto map = dataToSubAttendanceItems(withData(QJsonArray{}));
        QVERIFY(map && map->isEmpty());
    }

    // ---- the attendance maps ----

    void attendanceMapKeepsFirstInsertionOrder()
    {
        // Keys that a hash would reorder: the map keeps them as first seen.
        QJsonArray rows;
        // Seven shifts for five employees, in neither sorted nor reverse order. E1 and E9 come
        // twice, and the second time must not move them: the keys stay E9, E1, E5, E3, E0.
        const QStringList employees{s("E9"), s("E1"), s("E5"), s("E1"), s("E3"), s("E9"), s("E0")};
        // The index goes into both the Oid and the worked time, so a shift can be traced back to
        // its row. E1 stands at 1 and 3, and must therefore hold I1 and then I3 with 3 hours
        // worked.
        for (int i = 0; i < employees.size(); ++i)
            rows.append(QJsonObject{{s("Oid"), s("I%1").arg(i)}, {s("employeeId"), employees.at(i)}, {s("workedTime"), i}});
        const auto map = dataToSubAttendanceItems(withData(rows));
        QVERIFY(map);
        QCOMPARE(map->keys(), (QStringList{s("E9"), s("E1"), s("E5"), s("E3"), s("E0")}));
        QCOMPARE(map->size(), 5);
        const QList<AttendanceItem> e1 = map->value(s("E1"));
        QCOMPARE(e1.size(), 2);
        QCOMPARE(e1.at(0).oid, s("I1"));
        QCOMPARE(e1.at(1).oid, s("I3"));
        QCOMPARE(e1.at(1).workedTime, 3.0);
        QVERIFY(map->contains(s("E0")));
        QVERIFY(!map->contains(s("E2")));
        // Asking for an employee who isn't in the map gives an empty list, so callers can loop
        // over the result without checking contains() first.
        QVERIFY(map->value(s("E2")).isEmpty());

        // A shift without an employee id goes under "".
        const auto blank = dataToSubAttendanceItems(withData(QJsonArray{QJsonObject{{s("Oid"), s("X")}}}));
        QVERIFY(blank);
        QCOMPARE(blank->keys(), QStringList{QString()});
    }

    // ---- AppVersion ----

    void appVersionReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("reads");
        const QJsonObject full{{s("platform"), s("windows")}, {s("version"), s("1.3.21")}, {s("trackViewUrl"), s("https://x")},
                               {s("force"), true}};
        // Marks a key to be taken out, as against QJsonValue(), which leaves it there as null.
        const QJsonValue gone(QJsonValue::Undefined);
        QTest::newRow("full") << full << true;
        // The link is the one key that may be null or missing, but if it has a value it must be
        // text. The other three keys have to be there with the right type, and the text "true"
        // doesn't count as a boolean.
        QTest::newRow("trackViewUrl null") << with(full, s("trackViewUrl"), QJsonValue()) << true;
        QTest::newRow("trackViewUrl missing") << with(full, s("trackViewUrl"), gone) << true;
        QTest::newRow("trackViewUrl not text") << with(full, s("trackViewUrl"), 1) << false;
        QTest::newRow("platform missing") << with(full, s("platform"), gone) << false;
        QTest::newRow("version a number") << with(full, s("version"), 1.3) << false;
        QTest::newRow("force missing") << with(full, s("force"), gone) << false;
        QTest::newRow("force as text") << with(full, s("force"), s("true")) << false;
    }

    void appVersionReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, reads);
        QString error;
        const auto v = AppVersion::fromJson(json, &error);
        // The value and the message must agree in both directions: a record that reads leaves the
        // error empty, and one that doesn't must give a reason.
        QCOMPARE(bool(v), reads);
        QCOMPARE(error.isEmpty(), reads);
        // The three rows that read differ only in "trackViewUrl", and all are compared with the
        // same three fields, so the link must not affect the result.
        if (v)
            QCOMPARE(*v, (AppVersion{s("windows"), json.value(s("version")).toString(), true}));
    }
};

// Supplies a main() with a core application only, so the test needs no display. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConverters)
#include "tst_converters.moc"
