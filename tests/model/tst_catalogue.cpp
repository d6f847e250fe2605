/*
 * Exercises the readers, writers and service calls of the catalogue records: products, groups,
 * categories, branch products and ingredient icons. Most checks start from a JSON object the
 * reader accepts, change one key and look at whether fromJson still gives a record, or fill a
 * record and compare what toMap writes. The call tests then run the request methods against a fake
 * main service and compare method, path, query and body, using toMap as the expected body where a
 * whole record is sent. App mode and order type are shared state that the product reader consults,
 * so they are reset around each test.
 */
#include "branchProduct.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "product.h"
#include "productCategory.h"
#include "productGroup.h"
#include "productIngred.h"
#include "request.h"
#include "testSupport.h"
#include "wireCheck.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <functional>

using TestSupport::await;
using Query = QList<QPair<QString, QString>>;
using Call = std::function<QCoro::Task<MyResult>()>;
// Lets a callable be stored in a QVariant, which the test table needs to carry a request as a
// column and to fetch it again for the row.
Q_DECLARE_METATYPE(Call)

namespace {
// Decodes as UTF-8 so that the Cyrillic literals in the test data compare correctly; a Latin-1
// conversion would turn each such letter into two wrong ones.
QString s(const char *text) { return QString::fromUtf8(text); }

// A product with exactly the keys that must be present.
QJsonObject requiredProduct()
{
    // The price has a fraction so that a reader that cut it to a whole number would be noticed.
    // The note is empty but present, because an absent note is refused. Tests that need another
    // key add it to their own copy.
    return {{s("id"), s("P1")},         {s("code"), s("C-1")},   {s("name"), s("Бууз")},
            {s("subTitle"), s("6 ш")},   {s("price"), 12000.5},   {s("note"), s("")},
            {s("isActive"), true},       {s("packageQty"), 1},    {s("packageInQty"), 2},
            {s("model"), 3},             {s("calories"), 450},    {s("portion"), s("300 г")}};
}

// Key lists are compared after sorting, because a QJsonObject does not keep the order in which
// keys were inserted.
QStringList sortedKeys(const QJsonObject &o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

// Takes the list by value, so the caller's list keeps its own order; the expected key order is
// still needed unsorted elsewhere.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Builds the url from the name, so "salt" gets one ending in "salt.svg". A size of nullopt stands
// for an icon that has not been given a size.
ProductIngred icon(const char *name, std::optional<QString> size)
{
    return {s(name), s("https://cdn.example/") + s(name) + s(".svg"), std::move(size)};
}
} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the slot of the same name, which then runs once per row and must fetch columns with the
// exact names and types declared there.
class TestCatalogue : public QObject
{
    Q_OBJECT

private:
    // One fixture serves the whole class, but it is started before and stopped after every test
    // function and every table row, so it must cope with being started again.
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Runs before every test function and before every row of a table. If the service does not
    // start, the check here fails and Qt Test skips the body that would have used it.
    void init()
    {
        TestSupport::freshState();
        // The mode decides how a product's model is read. In user mode the key is required and its
        // number is used, and the tests that expect a missing or out-of-range model to be refused
        // depend on that.
        Utils::state().setAppMode(AppMode::user);
        Utils::state().setOrderType(OrderType::none);
        QVERIFY(service.start());
    }

    // Runs after a failed test too, so a mode or order type set by one row cannot reach the next.
    // The selected order type is not reset here; the test that changes it restores it itself.
    void cleanup()
    {
        service.stop();
        Utils::state().setAppMode(AppMode::user);
        Utils::state().setOrderType(OrderType::none);
    }

    // ---- Product reader ----

    void productReadsDefaultsForAbsentKeys()
    {
        // The reader returns an empty optional on refusal and puts the reason in this string,
        // which is then shown as the failure message.
        QString error;
        const auto p = Product::fromJson(requiredProduct(), &error);
        QVERIFY2(p, qPrintable(error));
        QCOMPARE(p->id, s("P1"));
        QCOMPARE(p->name, s("Бууз"));
        QCOMPARE(p->price, 12000.5);
        QCOMPARE(p->packageQty, 1);
        QCOMPARE(p->packageInQty, 2);
        QCOMPARE(p->calories, 450);
        QCOMPARE(p->portion, s("300 г"));
        // absent: fixed defaults
        QCOMPARE(p->categoryId, QString());
        QCOMPARE(p->categoryName, QString());
        QCOMPARE(p->imageId, QString());
        // These keys may be left out, and the record then holds plain values, not empty optionals.
        // Callers can use them without checking whether the service sent them.
        QCOMPARE(p->isService, false);
        QCOMPARE(p->productType, ProductType::food);
        QCOMPARE(p->isPackage, false);
        QCOMPARE(p->order, 0);
        QCOMPARE(p->soldQty, 0);
        QCOMPARE(p->saleQty, 0);
        QCOMPARE(p->refundAmount, 0.0);
        QCOMPARE(p->discountPercent, 0.0);
        QVERIFY(!p->modified);
        QVERIFY(p->ingreds.isEmpty());
        // optional: none
        QVERIFY(!p->masterId);
        QVERIFY(!p->groupId);
        QVERIFY(!p->groupName);
        QVERIFY(!p->imageUrl);
        QVERIFY(!p->packageId);
        QVERIFY(!p->planItemId);
        QVERIFY(!p->imageBase64);
        QVERIFY(!p->imageFile);
    }

    void productReadsEveryKey()
    {
        // Starts from the required keys and adds the optional ones, with values that differ from
        // the defaults so that a key the reader ignored would show up in the comparisons.
        QJsonObject json = requiredProduct();
        json.insert(s("masterId"), s("M1"));
        json.insert(s("categoryId"), s("K1"));
        json.insert(s("categoryName"), s("Хоол"));
        json.insert(s("groupId"), s("G1"));
        json.insert(s("groupName"), s("Үндсэн"));
        json.insert(s("imageId"), s("I1"));
        json.insert(s("imageUrl"), s("https://cdn.example/p1.png"));
        json.insert(s("isService"), true);
        // The number is the position in the enum: 2 reads as ProductType::other, as checked below,
        // and 1 is drink in the writer test.
        json.insert(s("productType"), 2);
        json.insert(s("isPackage"), true);
        json.insert(s("packageId"), s("BOX"));
        json.insert(s("order"), 7);
        json.insert(s("planItemId"), s("PL1"));
        json.insert(s("soldQty"), 3);
        json.insert(s("saleQty"), 10);
        json.insert(s("modified"), s("2026-03-10T08:15:30.250Z"));
        json.insert(s("discountPercent"), 10);
        json.insert(s("discountedPrice"), 10800.45);
        json.insert(s("refundAmount"), 500);
        // The text form is sent next to the list and names one icon, while the list names two. The
        // result has two icons, so the list is what fills ingreds.
        json.insert(s("ingred"), s("s---salt,"));
        json.insert(s("ingreds"), QJsonArray{QJsonObject{{s("url"), s("u1")}, {s("name"), s("salt")}, {s("size"), s("s")}},
                                             QJsonObject{{s("url"), s("u2")}, {s("name"), s("egg")}}});
        QString error;
        const auto p = Product::fromJson(json, &error);
        QVERIFY2(p, qPrintable(error));
        QCOMPARE(p->masterId, std::optional(s("M1")));
        QCOMPARE(p->categoryName, s("Хоол"));
        QCOMPARE(p->groupName, std::optional(s("Үндсэн")));
        QCOMPARE(p->productType, ProductType::other);
        QCOMPARE(p->packageId, std::optional(s("BOX")));
        QCOMPARE(p->order, 7);
        QCOMPARE(p->saleQty, 10);
        QCOMPARE(p->discountedPrice, 10800.45);
        QCOMPARE(p->refundAmount, 500.0);
        QVERIFY(p->modified);
        // Compared in UTC, so the result does not depend on the time zone of the machine; the .250
        // fraction must survive as 250 milliseconds.
        QCOMPARE(p->modified->toUTC(), QDateTime(QDate(2026, 3, 10), QTime(8, 15, 30, 250), Qt::UTC));
        QCOMPARE(p->ingreds.size(), 2);
        QCOMPARE(p->ingreds.at(0), (ProductIngred{s("salt"), s("u1"), s("s")}));
        // The second icon was sent without a size, which reads as nullopt and does not make the
        // reader refuse the product.
        QCOMPARE(p->ingreds.at(1).size, std::nullopt);
    }

    void productRefusesBadKeys_data()
    {
        // Each row breaks one key of an otherwise complete product. The key column also names what
        // the error text has to mention.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        // Gives two rows for each of the twelve required keys, 24 in all: a null value is refused
        // just like an absent key. Adding a required key to the reader means adding it here and in
        // requiredProduct.
        for (const char *key : {"id", "code", "name", "subTitle", "price", "note", "isActive", "packageQty",
                                "packageInQty", "model", "calories", "portion"}) {
            QTest::addRow("%s missing", key) << s(key) << missing;
            QTest::addRow("%s null", key) << s(key) << null;
        }
        QTest::newRow("id number") << s("id") << QJsonValue(5);
        QTest::newRow("price text") << s("price") << QJsonValue(s("12000"));
        QTest::newRow("isActive text") << s("isActive") << QJsonValue(s("true"));
        // A whole-number field does not round or cut: 1.5 is refused, not read as 1.
        QTest::newRow("calories fraction") << s("calories") << QJsonValue(1.5);
        // Uses the enum's count in place of a fixed number, so the row stays just past the last
        // model when models are added.
        QTest::newRow("model out of range") << s("model") << QJsonValue(enumCount<MenuModel>());
        QTest::newRow("model negative") << s("model") << QJsonValue(-1);
        // Three product types exist, numbered from 0, so 3 is the first value out of range.
        QTest::newRow("productType out of range") << s("productType") << QJsonValue(3);
        QTest::newRow("productType text") << s("productType") << QJsonValue(s("food"));
        // From here on most keys are optional. Leaving them out is fine, but a value of the wrong
        // type still refuses the whole product and does not fall back to the default.
        QTest::newRow("masterId number") << s("masterId") << QJsonValue(1);
        QTest::newRow("categoryId number") << s("categoryId") << QJsonValue(1);
        QTest::newRow("order text") << s("order") << QJsonValue(s("1"));
        QTest::newRow("discountedPrice text") << s("discountedPrice") << QJsonValue(s("100"));
        QTest::newRow("modified not a date") << s("modified") << QJsonValue(s("yesterday"));
        // A bare number is not taken as a point in time; the date has to arrive as text.
        QTest::newRow("modified number") << s("modified") << QJsonValue(1700000000);
        QTest::newRow("ingred number") << s("ingred") << QJsonValue(1);
        QTest::newRow("ingreds not a list") << s("ingreds") << QJsonValue(QJsonObject{});
        // One bad element refuses the product as a whole; the reader does not drop the element and
        // keep the rest.
        QTest::newRow("ingreds element without url")
            << s("ingreds") << QJsonValue(QJsonArray{QJsonObject{{s("name"), s("salt")}}});
        QTest::newRow("ingreds element not an object") << s("ingreds") << QJsonValue(QJsonArray{s("salt")});
    }

    void productRefusesBadKeys()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject json = requiredProduct();
        // An undefined value stands for removal, while a null is inserted as a real JSON null.
        // This is what keeps the "missing" and "null" rows apart.
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        QString error;
        QVERIFY(!Product::fromJson(json, &error));
        // Checking that the message names the key shows that the product was refused for the
        // broken key and not for some other reason.
        QVERIFY2(error.contains(key), qPrintable(error));
    }

    // Kiosk, waiter and manager get the staggered model whatever number was sent, while user,
    // business and chef get the model at that number: 3 gives r1W7H2 and 13 gives list. The kiosk
    // rows also show that a missing key or 99 is no error there, although a missing key is one for
    // user.
    void productModelDependsOnMode_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<QJsonValue>("model");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<MenuModel>("expected");
        const QJsonValue missing(QJsonValue::Undefined);
        QTest::newRow("kiosk 3") << AppMode::kiosk << QJsonValue(3) << true << MenuModel::staggered;
        QTest::newRow("waiter 3") << AppMode::waiter << QJsonValue(3) << true << MenuModel::staggered;
        QTest::newRow("manager 0") << AppMode::manager << QJsonValue(0) << true << MenuModel::staggered;
        QTest::newRow("kiosk missing") << AppMode::kiosk << missing << true << MenuModel::staggered;
        QTest::newRow("kiosk out of range") << AppMode::kiosk << QJsonValue(99) << true << MenuModel::staggered;
        QTest::newRow("user 3") << AppMode::user << QJsonValue(3) << true << MenuModel::r1W7H2;
        QTest::newRow("business 13") << AppMode::business << QJsonValue(13) << true << MenuModel::list;
        QTest::newRow("chef 0") << AppMode::chef << QJsonValue(0) << true << MenuModel::r1W1H1;
        // The expected model is only a filler in this row, since it is compared only when the
        // product reads.
        QTest::newRow("user missing") << AppMode::user << missing << false << MenuModel::r1W1H1;
    }

    void productModelDependsOnMode()
    {
        QFETCH(AppMode, mode);
        QFETCH(QJsonValue, model);
        QFETCH(bool, reads);
        QFETCH(MenuModel, expected);
        // Must come before the read: the mode is looked up while fromJson runs, not when the model
        // is used later.
        Utils::state().setAppMode(mode);
        QJsonObject json = requiredProduct();
        if (model.isUndefined())
            json.remove(s("model"));
        else
            json.insert(s("model"), model);
        // Called without an error string, so the reader has to accept being given none, also for
        // the row in which it refuses the product.
        const auto p = Product::fromJson(json);
        QCOMPARE(bool(p), reads);
        if (p)
            QCOMPARE(p->model, expected);
    }

    // Only pickup makes a freshly read product one to take away; delivery does not.
    void productToTakeFollowsOrderTypeInEffect_data()
    {
        QTest::addColumn<OrderType>("orderType");
        QTest::addColumn<bool>("toTake");
        QTest::newRow("none") << OrderType::none << false;
        QTest::newRow("restaurant") << OrderType::restaurant << false;
        QTest::newRow("delivery") << OrderType::delivery << false;
        QTest::newRow("pickup") << OrderType::pickup << true;
        QTest::newRow("vip") << OrderType::vip << false;
    }

    void productToTakeFollowsOrderTypeInEffect()
    {
        QFETCH(OrderType, orderType);
        QFETCH(bool, toTake);
        // Set to pickup on purpose as a false trail. If the reader looked at the selected type,
        // the four rows expecting false would come out true.
        Utils::state().setSelectedOrderType(OrderType::pickup); // the chosen type does not count
        Utils::state().setOrderType(orderType);
        const auto p = Product::fromJson(requiredProduct());
        // Restored before the first check, because a failing check returns from the function at
        // once and would leave pickup selected for later tests.
        Utils::state().setSelectedOrderType(OrderType::none);
        QVERIFY(p);
        QCOMPARE(p->toTake, toTake);
    }

    // Absent and null both fall back to the price, 12000.5. A given zero is a real value and stays
    // 0, so the reader cannot use zero as its sign for "not sent".
    void productWithoutDiscountedPriceIsChargedItsPrice_data()
    {
        QTest::addColumn<QJsonValue>("discountedPrice");
        QTest::addColumn<double>("charged");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 12000.5;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 12000.5;
        QTest::newRow("discounted") << QJsonValue(9600.4) << 9600.4;
        QTest::newRow("given as zero") << QJsonValue(0) << 0.0;
    }

    void productWithoutDiscountedPriceIsChargedItsPrice()
    {
        QFETCH(QJsonValue, discountedPrice);
        QFETCH(double, charged);
        QJsonObject json = requiredProduct();
        // The base product has no discountedPrice, so the absent row only has to leave it alone.
        if (!discountedPrice.isUndefined())
            json.insert(s("discountedPrice"), discountedPrice);
        const auto p = Product::fromJson(json);
        QVERIFY(p);
        QCOMPARE(p->discountedPrice, charged);
    }

    // Text with a zone names a fixed instant: 16:15:30 at +08:00 is 08:15:30 UTC. Text without one
    // is taken as local time.
    void productModifiedForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("utc");
        QTest::newRow("utc") << s("2026-03-10T08:15:30Z") << QDateTime(QDate(2026, 3, 10), QTime(8, 15, 30), Qt::UTC);
        QTest::newRow("offset") << s("2026-03-10T16:15:30+08:00") << QDateTime(QDate(2026, 3, 10), QTime(8, 15, 30), Qt::UTC);
        QTest::newRow("milliseconds") << s("2026-03-10T08:15:30.125Z")
                                      << QDateTime(QDate(2026, 3, 10), QTime(8, 15, 30, 125), Qt::UTC);
        // Digits beyond the milliseconds are dropped, so .1234567 becomes 123 ms. The expected
        // value is built as local time and then converted, which makes the row hold in any time
        // zone.
        QTest::newRow("seven fraction digits, local") << s("2026-03-10T08:15:30.1234567")
                                                      << QDateTime(QDate(2026, 3, 10), QTime(8, 15, 30, 123)).toUTC();
        QTest::newRow("space separator, local") << s("2026-03-10 08:15:30")
                                                << QDateTime(QDate(2026, 3, 10), QTime(8, 15, 30)).toUTC();
    }

    void productModifiedForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, utc);
        QJsonObject json = requiredProduct();
        json.insert(s("modified"), text);
        QString error;
        const auto p = Product::fromJson(json, &error);
        QVERIFY2(p, qPrintable(error));
        QVERIFY(p->modified);
        QCOMPARE(p->modified->toUTC(), utc);
    }

    void productDerivedValues()
    {
        // Both a missing and an empty image url count as having no image, so callers need not tell
        // the two apart. The note wins over the subtitle only when it has text.
        Product p;
        p.imageUrl = std::nullopt;
        QVERIFY(p.isNoImage());
        p.imageUrl = QString();
        QVERIFY(p.isNoImage());
        p.imageUrl = s("https://cdn.example/p.png");
        QVERIFY(!p.isNoImage());

        p.subTitle = s("sub");
        p.note = QString();
        QCOMPARE(p.getNoteOrSubtitle(), s("sub"));
        p.note = s("note");
        QCOMPARE(p.getNoteOrSubtitle(), s("note"));
    }

    // Defaults of a record built in code differ from those of one read from JSON. Change one set
    // without the other only on purpose.
    void productNewRecord()
    {
        const Product p;
        // A new record holds an empty string here, not nullopt as after reading JSON without the
        // key. The writer therefore sends "" for a new product and not null.
        QCOMPARE(p.masterId, std::optional(QString()));
        QCOMPARE(p.isActive, true);
        QCOMPARE(p.model, MenuModel::r1W1H1);
        QCOMPARE(p.productType, ProductType::food);
        QCOMPARE(p.toTake, false);
        QVERIFY(!p.modified);
        QCOMPARE(enumText(ProductType::drink), s("ProductType.drink"));
    }

    // ---- Product writers ----

    void productIngredsText_data()
    {
        // Each icon is written as size, three dashes, name and a comma, with a comma after the
        // last one too. A small salt and a large pepper give "s---salt,l---pepper,", in list order
        // with no sorting.
        QTest::addColumn<QList<ProductIngred>>("icons");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QList<ProductIngred>{} << QString();
        QTest::newRow("one") << QList<ProductIngred>{icon("salt", s("s"))} << s("s---salt,");
        QTest::newRow("two in icon order") << QList<ProductIngred>{icon("salt", s("s")), icon("pepper", s("l"))}
                                           << s("s---salt,l---pepper,");
        QTest::newRow("reversed") << QList<ProductIngred>{icon("pepper", s("m")), icon("salt", s("s"))}
                                  << s("m---pepper,s---salt,");
    }

    void productIngredsText()
    {
        QFETCH(QList<ProductIngred>, icons);
        QFETCH(QString, text);
        Product p;
        p.ingreds = icons;
        QCOMPARE(p.ingredsToString(), text);
        // The map must carry the same text that ingredsToString gives, since the list itself is
        // not written.
        QCOMPARE(p.toMap().value(s("ingred")).toString(), text);
        // toString gives an empty string for null as well, so the comparison above cannot tell
        // them apart. This check makes sure that a product without icons writes "" and not null.
        QVERIFY(p.toMap().value(s("ingred")).isString());
    }

    void productToMapKeysOrderAndValues()
    {
        // The order matters only for mapKeys. The object from toMap is compared with a sorted
        // copy, as it has no insertion order to check.
        const QStringList order{s("id"), s("masterId"), s("code"), s("name"), s("subTitle"), s("categoryId"),
                                s("groupId"), s("price"), s("imageId"), s("imageBase64"), s("note"), s("isActive"),
                                s("productType"), s("isService"), s("isPackage"), s("packageId"), s("packageQty"),
                                s("packageInQty"), s("model"), s("calories"), s("order"), s("portion"),
                                s("discountPercent"), s("discountedPrice"), s("ingred")};
        QCOMPARE(Product::mapKeys(), order);

        Product p;
        p.id = s("P1");
        p.code = s("C");
        p.name = s("Бууз");
        p.groupId = std::nullopt;
        p.categoryId = s("K1");
        // Fields marked like this are part of the record but have no key in the map. The
        // comparison of the full key list fails if one of them starts to be written.
        p.categoryName = s("not sent");
        p.groupName = s("not sent");
        p.imageUrl = s("not sent");
        p.price = 1500.25;
        p.imageBase64 = s("AAAA");
        p.productType = ProductType::drink;
        p.model = MenuModel::r2W2H3h;
        p.packageQty = 2;
        p.order = 4;
        p.planItemId = s("not sent");
        p.saleQty = 9;
        p.refundAmount = 100;
        p.discountPercent = 12.5;
        p.discountedPrice = 1312.72;
        const QJsonObject m = p.toMap();
        // Compares the complete set of keys, so both an extra key and a forgotten one are caught.
        QCOMPARE(sortedKeys(m), sorted(order));
        QCOMPARE(m.value(s("id")), QJsonValue(s("P1")));
        // An empty string and an unset optional are written differently: masterId still has its
        // default "" and stays text, while the groupId cleared above becomes null.
        QCOMPARE(m.value(s("masterId")), QJsonValue(s("")));
        QCOMPARE(m.value(s("groupId")), QJsonValue(QJsonValue::Null));
        QCOMPARE(m.value(s("price")), QJsonValue(1500.25));
        QCOMPARE(m.value(s("imageBase64")), QJsonValue(s("AAAA")));
        QCOMPARE(m.value(s("isActive")), QJsonValue(true));
        // Enums go out as numbers, here 1 for drink and 6 for r2W2H3h. Reordering either enum
        // would change what is sent.
        QCOMPARE(m.value(s("productType")), QJsonValue(1));
        QCOMPARE(m.value(s("model")), QJsonValue(6));
        QCOMPARE(m.value(s("packageQty")), QJsonValue(2));
        QCOMPARE(m.value(s("order")), QJsonValue(4));
        QCOMPARE(m.value(s("discountPercent")), QJsonValue(12.5));
        QCOMPARE(m.value(s("discountedPrice")), QJsonValue(1312.72));
        QCOMPARE(m.value(s("ingred")), QJsonValue(s("")));

        // A separate record is needed because the one above has image data. Unset image data keeps
        // its key and is written as null.
        Product fresh;
        QCOMPARE(fresh.toMap().value(s("imageBase64")), QJsonValue(QJsonValue::Null));
    }

    void productRoundTripKeepsWrittenFields()
    {
        // Model 3 survives the round trip only in a mode that reads the number; in kiosk mode it
        // would come back as the staggered model.
        Utils::state().setAppMode(AppMode::user);
        QJsonObject json = requiredProduct();
        json.insert(s("productType"), 1);
        json.insert(s("ingreds"), QJsonArray{QJsonObject{{s("url"), s("u")}, {s("name"), s("salt")}, {s("size"), s("m")}}});
        const auto p = Product::fromJson(json);
        QVERIFY(p);
        const QJsonObject m = p->toMap();
        // Only keys with the same form in both directions are compared here. Icons are left out
        // because they come in as a list and go out as text.
        for (const char *key : {"id", "code", "name", "subTitle", "price", "note", "isActive", "packageQty",
                                "packageInQty", "model", "calories", "portion", "productType"})
            QCOMPARE(m.value(s(key)), json.value(s(key)));
        // The list under "ingreds" comes back under "ingred": size m and name salt give
        // "m---salt,".
        QCOMPARE(m.value(s("ingred")), QJsonValue(s("m---salt,")));
    }

    // ---- Icons ----

    void iconGroups()
    {
        // The first icon has no size and the second has "l", so exactly one counts as selected at
        // the start.
        const QJsonObject json{{s("name"), s("spicy")},
                               {s("selection"), 2},
                               {s("files"), QJsonArray{QJsonObject{{s("name"), s("chili")}, {s("url"), s("u1")}},
                                                      QJsonObject{{s("name"), s("pepper")}, {s("url"), s("u2")}, {s("size"), s("l")}}}}};
        auto g = ProductIngredGroup::fromJson(json);
        QVERIFY(g);
        QCOMPARE(g->name, s("spicy"));
        QCOMPARE(g->selection, 2);
        QCOMPARE(g->files.size(), 2);
        // An icon is selected through its size alone, with no separate flag. The result is worked
        // out from the current files, so the changes to the first icon below show at the next
        // call.
        QCOMPARE(g->selected().size(), 1);
        QCOMPARE(g->selected().first().name, s("pepper"));
        g->files[0].size = s("s");
        QCOMPARE(g->selected().size(), 2);
        // A size let go (empty) or one that is none of the three is no choice.
        g->files[0].size = QString();
        QCOMPARE(g->selected().size(), 1);
        g->files[0].size = s("xl");
        QCOMPARE(g->selected().size(), 1);

        // The copy is changed step by step. It first reads without files, so when it is refused
        // after losing selection too, selection must be the cause.
        QJsonObject noFiles = json;
        noFiles.remove(s("files"));
        QVERIFY(ProductIngredGroup::fromJson(noFiles));
        QVERIFY(ProductIngredGroup::fromJson(noFiles)->files.isEmpty());
        noFiles.remove(s("selection"));
        QVERIFY(!ProductIngredGroup::fromJson(noFiles));

        // Despite its name this turns JSON into a list of icons. Null and undefined give a present
        // but empty list, while an icon without a name or a value that is not a list gives
        // nullopt, so callers must tell empty from refused.
        QCOMPARE(ProductIngredGroup::filesMapToJson(QJsonValue(QJsonValue::Null)), std::optional(QList<ProductIngred>{}));
        QCOMPARE(ProductIngredGroup::filesMapToJson(QJsonValue(QJsonValue::Undefined)), std::optional(QList<ProductIngred>{}));
        QCOMPARE(ProductIngredGroup::filesMapToJson(json.value(s("files")))->size(), 2);
        QVERIFY(!ProductIngredGroup::filesMapToJson(QJsonArray{QJsonObject{{s("url"), s("u")}}}));
        QVERIFY(!ProductIngredGroup::filesMapToJson(QJsonValue(s("files"))));
    }

    // ---- Groups and categories ----

    void groupReader_data()
    {
        // Each row changes one key of a complete group and says whether it should still read. For
        // rows that read, the key also tells the test which field to expect at its default.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
        QTest::addColumn<bool>("reads");
        const QJsonValue missing(QJsonValue::Undefined);
        // The base object has no hasPin, so this row adds it and every other row that reads checks
        // its default, false.
        QTest::newRow("complete") << s("hasPin") << QJsonValue(true) << true;
        QTest::newRow("id missing") << s("id") << missing << false;
        QTest::newRow("name missing") << s("name") << missing << false;
        QTest::newRow("svgUrl missing") << s("svgUrl") << missing << false;
        // The url must be real text, whereas svgName may be missing and categories may be missing
        // or null.
        QTest::newRow("svgUrl null") << s("svgUrl") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("order missing") << s("order") << missing << false;
        QTest::newRow("order text") << s("order") << QJsonValue(s("1")) << false;
        QTest::newRow("svgName missing") << s("svgName") << missing << true;
        QTest::newRow("svgName number") << s("svgName") << QJsonValue(1) << false;
        QTest::newRow("masterName missing") << s("masterName") << missing << true;
        QTest::newRow("categories missing") << s("categories") << missing << true;
        QTest::newRow("categories null") << s("categories") << QJsonValue(QJsonValue::Null) << true;
        // A category inside the list is held to its own required keys, and one bad category
        // refuses the whole group.
        QTest::newRow("categories element without order")
            << s("categories")
            << QJsonValue(QJsonArray{QJsonObject{{s("id"), s("K")}, {s("groupId"), s("G")}, {s("name"), s("n")}}})
            << false;
        QTest::newRow("categories not a list") << s("categories") << QJsonValue(s("K")) << false;
    }

    void groupReader()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, reads);
        QJsonObject json{{s("id"), s("G1")},
                         {s("name"), s("Хоол")},
                         {s("masterName"), s("Mini")},
                         {s("svgUrl"), s("https://cdn.example/g.svg")},
                         {s("svgName"), s("g.svg")},
                         {s("order"), 2},
                         {s("categories"), QJsonArray{QJsonObject{{s("id"), s("K")}, {s("groupId"), s("G1")},
                                                                  {s("name"), s("n")}, {s("order"), 1}}}}};
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        QString error;
        const auto g = ProductGroup::fromJson(json, &error);
        QCOMPARE(bool(g), reads);
        if (!g) {
            // For the row with a bad category the key is "categories", so the error has to name
            // the outer key even though the fault lies in an element.
            QVERIFY2(error.contains(key), qPrintable(error));
            return;
        }
        QCOMPARE(g->id, s("G1"));
        QCOMPARE(g->order, 2);
        QCOMPARE(g->selected, false);
        // The expectations follow from the row's key: a field differs from the base object only in
        // the row that changed it. For "svgName missing", svgName is nullopt and svgIsEmpty is
        // true; for the others it is "g.svg".
        QCOMPARE(g->hasPin, key == s("hasPin"));
        QCOMPARE(g->masterName, key == s("masterName") ? QString() : s("Mini"));
        QCOMPARE(g->svgName, key == s("svgName") ? std::nullopt : std::optional(s("g.svg")));
        QCOMPARE(g->svgIsEmpty(), key == s("svgName"));
    }

    void groupAndCategoryWriters()
    {
        ProductGroup g;
        g.id = s("G1");
        g.name = s("Ундаа");
        g.masterName = s("not sent");
        g.svgUrl = s("not sent");
        g.svgName = s("cup.svg");
        g.order = 3;
        g.hasPin = true;
        // Comparing the whole object also proves what is left out: masterName, svgUrl and hasPin
        // are set above but not written.
        QCOMPARE(g.toMap(), (QJsonObject{{s("id"), s("G1")}, {s("name"), s("Ундаа")}, {s("svgName"), s("cup.svg")}, {s("order"), 3}}));
        g.svgName = std::nullopt;
        QVERIFY(g.svgIsEmpty());
        // An unset svgName keeps its key and is written as null. svgIsEmpty treats unset and empty
        // alike.
        QCOMPARE(g.toMap().value(s("svgName")), QJsonValue(QJsonValue::Null));
        g.svgName = QString();
        QVERIFY(g.svgIsEmpty());

        // The values are given by position: id, groupId, name, order, selected. The last is true
        // here to show that the selection is not written.
        ProductCategory c{s("K1"), s("G1"), s("Цай"), 5, true};
        QCOMPARE(c.toMap(), (QJsonObject{{s("id"), s("K1")}, {s("groupId"), s("G1")}, {s("name"), s("Цай")}, {s("order"), 5}}));
    }

    void categoryReader_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("reads");
        const QJsonValue missing(QJsonValue::Undefined);
        // An unknown key is ignored, so the service can send more than the reader knows.
        QTest::newRow("complete") << s("extra") << QJsonValue(1) << true;
        // All four keys are required and may not be null, which gives eight refused rows.
        for (const char *key : {"id", "groupId", "name", "order"}) {
            QTest::addRow("%s missing", key) << s(key) << missing << false;
            QTest::addRow("%s null", key) << s(key) << QJsonValue(QJsonValue::Null) << false;
        }
        QTest::newRow("order fraction") << s("order") << QJsonValue(1.5) << false;
        QTest::newRow("name number") << s("name") << QJsonValue(1) << false;
    }

    void categoryReader()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, reads);
        QJsonObject json{{s("id"), s("K1")}, {s("groupId"), s("G1")}, {s("name"), s("Цай")}, {s("order"), 5}};
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        const auto c = ProductCategory::fromJson(json);
        QCOMPARE(bool(c), reads);
        if (c) {
            QCOMPARE(c->order, 5);
            // The selection belongs to the program and not to the service, so a category just read
            // starts unselected.
            QCOMPARE(c->selected, false);
        }
    }

    void branchProductReaderAndWriter_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("reads");
        const QJsonValue missing(QJsonValue::Undefined);
        // The product id may be missing or null but not of another type; the other five keys must
        // be present.
        QTest::newRow("complete") << s("extra") << QJsonValue(1) << true;
        QTest::newRow("productId missing") << s("productId") << missing << true;
        QTest::newRow("productId null") << s("productId") << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("productId number") << s("productId") << QJsonValue(1) << false;
        for (const char *key : {"branchId", "branchName", "matched", "price", "isActive"})
            QTest::addRow("%s missing", key) << s(key) << missing << false;
        QTest::newRow("price text") << s("price") << QJsonValue(s("1")) << false;
    }

    void branchProductReaderAndWriter()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, reads);
        // Here isActive is false and matched is true, so a reader that mixed up the two flags
        // would be caught.
        QJsonObject json{{s("branchId"), s("B1")}, {s("branchName"), s("Төв")}, {s("productId"), s("P1")},
                         {s("matched"), true},     {s("price"), 9000.5},        {s("isActive"), false}};
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        const auto b = BranchProduct::fromJson(json);
        QCOMPARE(bool(b), reads);
        if (!b)
            return;
        QCOMPARE(b->matched, true);
        QCOMPARE(b->branchName, s("Төв"));
        const QJsonObject m = b->toMap();
        // The branch name and the matched flag are read but never sent back, so changing them on
        // the record has no effect on a request body.
        QCOMPARE(sortedKeys(m), sorted({s("branchId"), s("productId"), s("price"), s("isActive")}));
        QCOMPARE(m.value(s("branchId")), QJsonValue(s("B1")));
        QCOMPARE(m.value(s("price")), QJsonValue(9000.5));
        QCOMPARE(m.value(s("isActive")), QJsonValue(false));
        // Missing and null both end up as an unset id, which is written as null and not left out.
        QCOMPARE(m.value(s("productId")), key.startsWith(s("productId")) ? QJsonValue(QJsonValue::Null) : QJsonValue(s("P1")));
    }

    // ---- Calls ----

    void calls_data()
    {
        // One row per request. The raw query column holds the text as sent, with its escapes, and
        // the query column holds the same pairs decoded, so wrong escaping and wrong values are
        // both noticed.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("rawQuery");
        QTest::addColumn<Query>("query");
        QTest::addColumn<QJsonValue>("body"); // Undefined: no body

        Product p;
        // The id contains an ampersand on purpose. It has to travel as P%261; sent as it is, it
        // would end the parameter after "P" and start another one.
        p.id = s("P&1");
        p.name = s("Цуйван");
        p.imageId = s("IMG1");
        p.imageBase64 = s("iVBORw0KGgo=");
        p.imageUrl = s("https://cdn.example/p1.png");
        p.ingreds = {icon("salt", s("s"))};
        const QJsonValue none(QJsonValue::Undefined);

        // The callables copy the record because they run later, in calls(), when the locals of
        // this function are gone. Capturing by reference would leave them dangling.
        QTest::newRow("product create") << Call([p] { return p.requestCreate(); }) << QByteArray("POST") << s("product")
                                        << QString() << Query{} << QJsonValue(p.toMap());
        // Updating everything still sends the field parameter, with an empty value: the raw query
        // is "field=" and not empty.
        QTest::newRow("product update all") << Call([p] { return p.requestUpdate(Product::updateAll); }) << QByteArray("PUT")
                                            << s("product") << s("field=") << Query{{s("field"), s("")}} << QJsonValue(p.toMap());
        // The field parameter names what to update, but the body is still the complete record.
        QTest::newRow("product update isActive")
            << Call([p] { return p.requestUpdate(Product::updateIsActive); }) << QByteArray("PUT") << s("product")
            << s("field=isActive") << Query{{s("field"), s("isActive")}} << QJsonValue(p.toMap());
        QTest::newRow("product update order")
            << Call([p] { return p.requestUpdate(Product::updateOrder); }) << QByteArray("PUT") << s("product")
            << s("field=order") << Query{{s("field"), s("order")}} << QJsonValue(p.toMap());
        QTest::newRow("product delete") << Call([p] { return p.requestDelete(); }) << QByteArray("DELETE") << s("product")
                                        << s("id=P%261") << Query{{s("id"), s("P&1")}} << none;
        // The product goes into the query and the image into the body, where "id" is the image id
        // and not the product's.
        QTest::newRow("product image change")
            << Call([p] { return p.requestImageChange(); }) << QByteArray("PUT") << s("product/image/change")
            << s("productId=P%261") << Query{{s("productId"), s("P&1")}}
            << QJsonValue(QJsonObject{{s("id"), s("IMG1")}, {s("imageBase64"), s("iVBORw0KGgo=")}});
        // A DELETE that carries a body: the image is identified by its url, while deleting the
        // product itself sends only an id in the query.
        QTest::newRow("product image delete")
            << Call([p] { return p.requestImageDelete(); }) << QByteArray("DELETE") << s("product/image")
            << s("productId=P%261") << Query{{s("productId"), s("P&1")}}
            << QJsonValue(QJsonObject{{s("url"), s("https://cdn.example/p1.png")}});

        ProductGroup g;
        g.id = s("G1");
        g.name = s("Хоол");
        g.svgName = s("food.svg");
        g.order = 1;
        // A space must be sent as %20, not as a plus sign.
        QTest::newRow("groups") << Call([] { return ProductGroup::requestItems(s("M 1")); }) << QByteArray("GET")
                                << s("product/groups") << s("masterId=M%201") << Query{{s("masterId"), s("M 1")}} << none;
        // The master id is passed as an argument and goes into the query, because the group's map
        // has no key for it. The update takes none.
        QTest::newRow("group create") << Call([g] { return g.requestCreate(s("M1")); }) << QByteArray("POST")
                                      << s("product/group") << s("masterId=M1") << Query{{s("masterId"), s("M1")}}
                                      << QJsonValue(g.toMap());
        QTest::newRow("group update") << Call([g] { return g.requestUpdate(); }) << QByteArray("PUT") << s("product/group")
                                      << s("field=") << Query{{s("field"), s("")}} << QJsonValue(g.toMap());
        QTest::newRow("group delete") << Call([g] { return g.requestDelete(); }) << QByteArray("DELETE")
                                      << s("product/group") << s("id=G1") << Query{{s("id"), s("G1")}} << none;

        const ProductCategory c{s("K1"), s("G1"), s("Цай"), 2, false};
        // The raw query is compared as text, so the order of the two parameters counts as well.
        QTest::newRow("categories") << Call([] { return ProductCategory::requestItems(s("M1"), s("G1")); })
                                    << QByteArray("GET") << s("product/categories") << s("masterId=M1&groupId=G1")
                                    << Query{{s("masterId"), s("M1")}, {s("groupId"), s("G1")}} << none;
        QTest::newRow("category create") << Call([c] { return c.requestCreate(s("M1")); }) << QByteArray("POST")
                                         << s("product/category") << s("masterId=M1") << Query{{s("masterId"), s("M1")}}
                                         << QJsonValue(c.toMap());
        QTest::newRow("category update") << Call([c] { return c.requestUpdate(); }) << QByteArray("PUT")
                                         << s("product/category") << s("field=") << Query{{s("field"), s("")}}
                                         << QJsonValue(c.toMap());
        QTest::newRow("category delete") << Call([c] { return c.requestDelete(); }) << QByteArray("DELETE")
                                         << s("product/category") << s("id=K1") << Query{{s("id"), s("K1")}} << none;

        QTest::newRow("icon library") << Call([] { return ProductIngredGroup::requestSvgIngreds(); }) << QByteArray("GET")
                                      << s("svg/ingreds") << QString() << Query{} << none;

        // The price is given as a whole number and stored as the record's price; the expected body
        // comes from the same record, so both sides match.
        const BranchProduct bp{s("B1"), s("Төв"), s("P1"), true, 9500, true};
        QTest::newRow("product branches") << Call([] { return BranchProduct::requestProductBranches(s("P1")); })
                                          << QByteArray("GET") << s("product/branches") << s("productId=P1")
                                          << Query{{s("productId"), s("P1")}} << none;
        QTest::newRow("branch product create") << Call([bp] { return bp.requestCreate(); }) << QByteArray("POST")
                                               << s("branch/product") << QString() << Query{} << QJsonValue(bp.toMap());
        // A branch product has no id of its own in these records, so the branch and product ids
        // together name the one to delete.
        QTest::newRow("branch product delete")
            << Call([bp] { return bp.requestDelete(); }) << QByteArray("DELETE") << s("branch/product")
            << s("branchId=B1&productId=P1") << Query{{s("branchId"), s("B1")}, {s("productId"), s("P1")}} << none;
    }

    void calls()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, rawQuery);
        QFETCH(Query, query);
        QFETCH(QJsonValue, body);
        // Makes the call and checks it against the row. It must come first, because the next line
        // looks at the request that this call left as the last one.
        QVERIFY(TestSupport::verifyCall(*service, call, method, path, query, body));
        // The decoded pairs cannot show how special characters were escaped, so the text of the
        // query is compared on its own.
        QCOMPARE(service->last().rawQuery, rawQuery);
    }

    void failedCallIsAFailedEnvelope()
    {
        // The reply has to be set up before the call is made. A status of 500 with a body that is
        // not JSON must still give the caller a result with a false status, not an empty one.
        service->script("GET", s("product/groups"), FakeReply::raw(500, "boom"));
        const auto r = await(ProductGroup::requestItems(s("M1")));
        QVERIFY(r);
        QVERIFY(!r->status);
        // Here the service answers properly but reports failure itself. The outcome has the same
        // shape as above, and the service's message must reach the caller unchanged.
        service->script("POST", s("product"), FakeReply::envelope(QJsonValue::Null, false, s("Код давхцаж байна")));
        const auto c = await(Product().requestCreate());
        QVERIFY(c);
        QVERIFY(!c->status);
        QCOMPARE(c->messageWS(), s("Код давхцаж байна"));
    }

    void callOutlivesItsRecord()
    {
        // The request is built when the call is made: the record may go away before the reply.
        service->script("DELETE", s("product"), FakeReply::envelope());
        // The lambda runs at once and its record is destroyed when it returns, before anyone waits
        // for the task. A request method that read its fields only after being resumed would then
        // touch freed memory.
        QCoro::Task<MyResult> task = [] {
            auto p = std::make_unique<Product>();
            p->id = s("gone");
            return p->requestDelete();
        }();
        // The task has to be moved, since a QCoro task cannot be copied.
        const auto r = await(std::move(task));
        QVERIFY(r);
        QVERIFY(r->status);
        // Shows that the id was taken from the record while it still existed.
        QCOMPARE(service->last().queryValue(s("id")), s("gone"));
    }
};

// Runs the tests with a QCoreApplication and no GUI, which still gives the event handling that the
// asynchronous calls need. The moc output is included at the end because the class with Q_OBJECT
// is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
