/*
 * Checks the gift card batch, gift card and discount records on their way in and out: fromJson
 * reads them, toMap and toMapItems write them, and the request functions send them. The JSON
 * builders give one complete object per record, and the reader tables change a single key of it,
 * so that a rejected row points to one rule. Tests of derived values follow: state text and
 * colour, durations, weekday masks and percentages. Finally calls() runs deferred requests against
 * a FakeMainService and compares method, path, query and body with the row.
 */
#include "discount.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "wireCheck.h"
#include "giftCardGroup.h"
#include "giftcard.h"
#include "lang.h"
#include "recordTime.h"
#include "smallUtils.h"
#include "request.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>

using TestSupport::await;
using namespace std::chrono_literals;

using Call = std::function<QCoro::Task<MyResult>()>;
using Query = QList<QPair<QString, QString>>;
using Days = QList<Qt::DayOfWeek>;
// Query and Days need no such line, because Qt handles lists and pairs of types it already knows.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Duration)

namespace {
// Storing an undefined value in a QJsonObject removes the key, which is a different case from a
// key that holds null. The reader tables use both.
const QJsonValue absent(QJsonValue::Undefined);

QJsonObject with(const QJsonObject &object, const QString &key, const QJsonValue &value)
{
    return TestSupport::withKey(object, key, value);
}

// The two dates use different notations, one with a T and no fraction, the other with a space and
// milliseconds. The reader has to take both.
QJsonObject groupJson()
{
    return QJsonObject{
        {QStringLiteral("id"), QStringLiteral("g-1")},
        {QStringLiteral("masterId"), QStringLiteral("m-1")},
        {QStringLiteral("date"), QStringLiteral("2025-03-01T00:00:00")},
        {QStringLiteral("endDate"), QStringLiteral("2025-12-31 23:59:59.000")},
        {QStringLiteral("amount"), 50000},
        {QStringLiteral("qty"), 20},
        {QStringLiteral("imageUrl"), QStringLiteral("https://img/g.png")},
        {QStringLiteral("branches"),
         QJsonArray{QJsonObject{{QStringLiteral("groupId"), QStringLiteral("g-1")},
                                {QStringLiteral("branchId"), QStringLiteral("b-1")},
                                {QStringLiteral("branchName"), QStringLiteral("Төв")}}}},
    };
}

// Here the dates carry a zone, Z in one and an offset of +08:00 in the other.
QJsonObject cardJson()
{
    return QJsonObject{
        {QStringLiteral("id"), QStringLiteral("c-1")},
        {QStringLiteral("promoCode"), QStringLiteral("GIFT-0001")},
        {QStringLiteral("amount"), 50000},
        {QStringLiteral("status"), 2},
        {QStringLiteral("masterId"), QStringLiteral("m-1")},
        {QStringLiteral("date"), QStringLiteral("2025-03-01T00:00:00Z")},
        {QStringLiteral("endDate"), QStringLiteral("2025-12-31T00:00:00+08:00")},
        {QStringLiteral("qr"), QStringLiteral("qr-text")},
    };
}

// The key is spelled requirment here and in the keys that discountWriter expects, so both
// directions depend on that spelling. The hours are durations since midnight with a one-digit hour
// allowed, such as 8:00:00.000000.
QJsonObject discountJson()
{
    return QJsonObject{
        {QStringLiteral("id"), QStringLiteral("d-1")},
        {QStringLiteral("masterId"), QStringLiteral("m-1")},
        {QStringLiteral("productId"), QStringLiteral("p-1")},
        {QStringLiteral("productName"), QStringLiteral("Цуйван")},
        {QStringLiteral("productPrice"), 5000},
        {QStringLiteral("requirment"), QStringLiteral("Өдрийн хөнгөлөлт")},
        {QStringLiteral("percent"), 10},
        {QStringLiteral("isActive"), true},
        {QStringLiteral("startHours"), QStringLiteral("8:00:00.000000")},
        {QStringLiteral("endHours"), QStringLiteral("17:30:00.000000")},
        {QStringLiteral("startDate"), QStringLiteral("2025-03-01T00:00:00")},
        {QStringLiteral("endDate"), QStringLiteral("2025-03-31T00:00:00")},
        {QStringLiteral("weekdaysMask"), 62},
        {QStringLiteral("branches"),
         QJsonArray{QJsonObject{{QStringLiteral("discountId"), QStringLiteral("d-1")},
                                {QStringLiteral("branchId"), QStringLiteral("b-1")},
                                {QStringLiteral("branchName"), QStringLiteral("Төв")}}}},
    };
}

// Comparing the complete key list catches a key too many as well as a missing one, and sorting
// makes the comparison independent of the order of insertion.
QStringList sortedKeys(const QJsonObject &o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}
} // namespace

class TestLoyalty : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // QtTest calls this once before the first init(), whatever the order of declaration.
    void initTestCase() { TestSupport::isolate(); }

    // ---- readers

    void groupReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("branches");
        QTest::newRow("full") << groupJson() << true << 1;
        // The list of branches may be absent or null, and both read as an empty list. The keys in
        // the rows further down are required.
        QTest::newRow("no branches") << with(groupJson(), QStringLiteral("branches"), absent) << true << 0;
        QTest::newRow("null branches") << with(groupJson(), QStringLiteral("branches"), QJsonValue::Null) << true << 0;
        QTest::newRow("no imageUrl") << with(groupJson(), QStringLiteral("imageUrl"), absent) << false << 0;
        QTest::newRow("no id") << with(groupJson(), QStringLiteral("id"), absent) << false << 0;
        QTest::newRow("date unparsable") << with(groupJson(), QStringLiteral("date"), QStringLiteral("01/03/2025")) << false << 0;
        // A count must be a whole number; 2.5 is refused and not rounded. In the same way the
        // amount given as text in the next row is not converted.
        QTest::newRow("qty with a fraction") << with(groupJson(), QStringLiteral("qty"), 2.5) << false << 0;
        QTest::newRow("amount as text") << with(groupJson(), QStringLiteral("amount"), QStringLiteral("50000")) << false << 0;
        // One incomplete branch rejects the whole batch; it is not skipped.
        QTest::newRow("branch without name")
            << with(groupJson(), QStringLiteral("branches"),
                    QJsonArray{QJsonObject{{QStringLiteral("groupId"), QStringLiteral("g")}, {QStringLiteral("branchId"), QStringLiteral("b")}}})
            << false << 0;
    }

    void groupReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        QFETCH(int, branches);
        QString error;
        const auto g = GiftCardGroup::fromJson(json, &error);
        QCOMPARE(bool(g), ok);
        // The error text is empty exactly when a record was read, so a caller can rely on finding
        // a reason for every refusal in this table.
        QCOMPARE(error.isEmpty(), ok);
        if (!g)
            return;
        QCOMPARE(g->id, QStringLiteral("g-1"));
        // The JSON has no zone, and this QDateTime constructor takes local time, so such dates are
        // read as local.
        QCOMPARE(g->date, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
        QCOMPARE(g->endDate, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
        QCOMPARE(g->amount, 50000.0);
        QCOMPARE(g->qty, 20);
        QCOMPARE(g->branches.size(), branches);
        // first() must not be called on an empty list, and two of the accepted rows have no
        // branches.
        if (branches)
            QCOMPARE(g->branches.first().branchName, QStringLiteral("Төв"));
    }

    void cardReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("full") << cardJson() << true;
        // The qr key may be missing, but if it is there it has to be text, as the row with a
        // number shows.
        QTest::newRow("no qr") << with(cardJson(), QStringLiteral("qr"), absent) << true;
        QTest::newRow("no date") << with(cardJson(), QStringLiteral("date"), absent) << false;
        // Giftcard does not keep this value, but input without it is still refused.
        QTest::newRow("no masterId (dropped, still required)") << with(cardJson(), QStringLiteral("masterId"), absent) << false;
        QTest::newRow("endDate unparsable") << with(cardJson(), QStringLiteral("endDate"), QStringLiteral("soon")) << false;
        QTest::newRow("qr a number") << with(cardJson(), QStringLiteral("qr"), 1) << false;
        QTest::newRow("status as text") << with(cardJson(), QStringLiteral("status"), QStringLiteral("2")) << false;
        QTest::newRow("no promoCode") << with(cardJson(), QStringLiteral("promoCode"), absent) << false;
    }

    void cardReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        const auto c = Giftcard::fromJson(json);
        QCOMPARE(bool(c), ok);
        if (!c)
            return;
        QCOMPARE(c->id, QStringLiteral("c-1"));
        QCOMPARE(c->promoCode, QStringLiteral("GIFT-0001"));
        QCOMPARE(c->amount, 50000.0);
        QCOMPARE(c->status, 2);
        // The JSON has no such key: a card that was just read starts out not selected.
        QCOMPARE(c->selected, false);
    }

    void discountReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("full") << discountJson() << true;
        QTest::newRow("no productName") << with(discountJson(), QStringLiteral("productName"), absent) << false;
        QTest::newRow("no productPrice") << with(discountJson(), QStringLiteral("productPrice"), absent) << false;
        QTest::newRow("isActive as number") << with(discountJson(), QStringLiteral("isActive"), 1) << false;
        QTest::newRow("startHours not a duration") << with(discountJson(), QStringLiteral("startHours"), QStringLiteral("8h")) << false;
        // A bare 8 is not taken as eight hours; the hours have to come as duration text.
        QTest::newRow("startHours a number") << with(discountJson(), QStringLiteral("startHours"), 8) << false;
        QTest::newRow("startDate unparsable") << with(discountJson(), QStringLiteral("startDate"), QString()) << false;
        QTest::newRow("weekdaysMask with a fraction") << with(discountJson(), QStringLiteral("weekdaysMask"), 1.5) << false;
    }

    void discountReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        QString error;
        const auto d = Discount::fromJson(json, &error);
        QCOMPARE(bool(d), ok);
        QCOMPARE(error.isEmpty(), ok);
        if (!d)
            return;
        // The id is optional in the record, so it is compared with a filled optional. The mask
        // below is handled likewise.
        QCOMPARE(d->id, std::optional<QString>(QStringLiteral("d-1")));
        QCOMPARE(d->productPrice, 5000.0);
        QCOMPARE(d->percent, 10.0);
        QVERIFY(d->isActive);
        QCOMPARE(d->startHours, Duration(8h));
        QCOMPARE(d->endHours, Duration(17h + 30min));
        QCOMPARE(d->weekdaysMask, std::optional<int>(62));
        QCOMPARE(d->branches.size(), 1);
        QCOMPARE(d->branches.first().discountId, QStringLiteral("d-1"));
    }

    void discountReaderDefaults()
    {
        QJsonObject json = discountJson();
        // These are the keys a discount can do without. Removing them together shows that none
        // depends on another.
        for (const char *key : {"id", "startHours", "endHours", "weekdaysMask", "branches"})
            json.remove(QLatin1String(key));
        // startHours stays absent while endHours comes back as null, so one pass covers both ways
        // of having no value. Either way the duration is zero.
        json.insert(QStringLiteral("endHours"), QJsonValue::Null);
        const auto d = Discount::fromJson(json);
        QVERIFY(d);
        QCOMPARE(d->id, std::nullopt);
        QCOMPARE(d->startHours, Duration{0});
        QCOMPARE(d->endHours, Duration{0});
        QCOMPARE(d->startHoursText(), QStringLiteral("0:00:00.000000"));
        QCOMPARE(d->weekdaysMask, std::nullopt);
        // A missing mask means no restriction on the day, not a discount that applies on no day.
        QVERIFY(d->isEveryDay());
        QVERIFY(d->branches.isEmpty());
    }

    // ---- card states

    void cardStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("colour");
        // fromRgba() keeps the alpha byte, which matters for the cancelled colour with its 0xDD;
        // building a QColor straight from the number would ignore it.
        const QColor outline = QColor::fromRgba(0xFF00394D);
        QTest::newRow("active") << 0 << QStringLiteral("active") << QColor::fromRgba(0xFFF4841A);
        QTest::newRow("locked") << 1 << QStringLiteral("locked") << QColor::fromRgba(0xFF9C27B0);
        QTest::newRow("used") << 2 << QStringLiteral("used") << QColor::fromRgba(0xFF4CAF50);
        // Only this state takes the colour that the caller passes in. The others have fixed
        // colours and must not follow the theme.
        QTest::newRow("invalid takes the outline") << 3 << QStringLiteral("invalid") << outline;
        QTest::newRow("cancelled") << 4 << QStringLiteral("cancelled") << QColor::fromRgba(0xDDD10606);
        // A status outside 0 to 4 has the key none but takes the colour of an active card, here
        // tried above the range and below it.
        QTest::newRow("7 is none, coloured active") << 7 << QStringLiteral("none") << QColor::fromRgba(0xFFF4841A);
        QTest::newRow("-1 is none") << -1 << QStringLiteral("none") << QColor::fromRgba(0xFFF4841A);
    }

    void cardStates()
    {
        QFETCH(int, status);
        QFETCH(QString, key);
        QFETCH(QColor, colour);
        Giftcard card;
        card.status = status;
        QCOMPARE(card.statusKey(), key);
        QCOMPARE(card.statusText(), Lang::get(key));
        QCOMPARE(card.statusColor(QColor::fromRgba(0xFF00394D)), colour);
        // In the dark theme the outline is white.
        if (status == Giftcard::invalid)
            QCOMPARE(card.statusColor(Qt::white), QColor(Qt::white));
    }

    // ---- writers

    void groupWriter()
    {
        GiftCardGroup g;
        // The id is filled in so that the key check below can prove that it is left out of the
        // map.
        g.id = QStringLiteral("never-sent");
        g.masterId = QStringLiteral("m-1");
        g.date = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
        // This time is in UTC and the one above is local. The written text shows the difference:
        // the UTC time ends in Z, the local one has no suffix. The 250 ms appear as .250.
        g.endDate = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 250), Qt::UTC);
        g.amount = 25000.5;
        g.qty = 3;
        // Of a branch only groupId and branchId are written. The second branch has a null groupId,
        // which must come out as an empty string and not as a JSON null.
        g.branches = {GiftCardGroupBranch{QStringLiteral("g-1"), QStringLiteral("b-1"), QStringLiteral("name not sent")},
                      GiftCardGroupBranch{QString(), QStringLiteral("b-2"), QString()}};
        const QJsonObject map = g.toMap();
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(sortedKeys(map), (QStringList{"amount", "branches", "date", "endDate", "masterId", "qty"}));
        QCOMPARE(map.value("masterId").toString(), QStringLiteral("m-1"));
        QCOMPARE(map.value("date").toString(), QStringLiteral("2025-03-01 00:00:00.000"));
        QCOMPARE(map.value("endDate").toString(), QStringLiteral("2025-12-31 23:59:59.250Z"));
        QCOMPARE(map.value("amount").toDouble(), 25000.5);
        QCOMPARE(map.value("qty").toInt(), 3);
        QCOMPARE(map.value("branches").toArray(),
                 (QJsonArray{QJsonObject{{"groupId", "g-1"}, {"branchId", "b-1"}},
                             QJsonObject{{"groupId", ""}, {"branchId", "b-2"}}}));
    }

    void cardItemsWriter()
    {
        // The status in the output comes from the second argument and not from the cards: the
        // first card is active, yet both entries carry 4. The order of the cards is kept, c-2
        // before c-1.
        Giftcard a;
        a.id = QStringLiteral("c-2");
        a.status = Giftcard::active;
        Giftcard b;
        b.id = QStringLiteral("c-1");
        QCOMPARE(Giftcard::toMapItems({a, b}, Giftcard::cancelled),
                 (QJsonArray{QJsonObject{{"id", "c-2"}, {"status", 4}}, QJsonObject{{"id", "c-1"}, {"status", 4}}}));
        QCOMPARE(Giftcard::toMapItems({}, 1), QJsonArray());
    }

    void discountWriter()
    {
        Discount d;
        d.masterId = QStringLiteral("m-1");
        d.productId = QStringLiteral("p-1");
        // The price is set here but does not appear among the expected keys, so it stays on this
        // side.
        d.productPrice = 5000;
        d.requirment = QStringLiteral("Lunch");
        d.percent = 12.5;
        d.isActive = true;
        d.startHours = 8h;
        d.endHours = 17h + 30min;
        d.startDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
        d.endDate = QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59));
        d.branches = {DiscountBranch{QString(), QStringLiteral("b-1"), QStringLiteral("Төв")}};

        QJsonObject map = d.toMap();
        QCOMPARE(sortedKeys(map), (QStringList{"branches", "endDate", "endHours", "id", "isActive", "masterId", "percent",
                                               "productId", "requirment", "startDate", "startHours", "weekdaysMask"}));
        // An unset id or mask is written as null and not left out, which is why both names are in
        // the key list above.
        QVERIFY(map.value("id").isNull());
        QVERIFY(map.value("weekdaysMask").isNull());
        QCOMPARE(map.value("startHours").toString(), QStringLiteral("8:00:00.000000"));
        QCOMPARE(map.value("endHours").toString(), QStringLiteral("17:30:00.000000"));
        QCOMPARE(map.value("startDate").toString(), QStringLiteral("2025-03-01 00:00:00.000"));
        QCOMPARE(map.value("endDate").toString(), QStringLiteral("2025-03-31 23:59:59.000"));
        QCOMPARE(map.value("percent").toDouble(), 12.5);
        QCOMPARE(map.value("isActive").toBool(), true);
        QCOMPARE(map.value("requirment").toString(), QStringLiteral("Lunch"));
        QCOMPARE(map.value("branches").toArray(), (QJsonArray{QJsonObject{{"discountId", ""}, {"branchId", "b-1"}}}));

        // Once the two optional fields are set, the same keys carry their values.
        d.id = QStringLiteral("d-9");
        d.weekdaysMask = 65;
        map = d.toMap();
        QCOMPARE(map.value("id").toString(), QStringLiteral("d-9"));
        QCOMPARE(map.value("weekdaysMask").toInt(), 65);
    }

    void discountRoundTrip()
    {
        const auto d = Discount::fromJson(discountJson());
        QVERIFY(d);
        QJsonObject back = d->toMap();
        // toMap() leaves out the price, the product name and the names of the branches, but the
        // reader requires them. They are put back so that the output can be read again.
        back.insert(QStringLiteral("productPrice"), d->productPrice);
        // The value x differs from the original name, and the two records must still compare
        // equal, so the product name takes no part in the comparison.
        back.insert(QStringLiteral("productName"), QStringLiteral("x"));
        back.insert(QStringLiteral("branches"), discountJson().value(QStringLiteral("branches"))); // names are not sent
        const auto again = Discount::fromJson(back);
        QVERIFY(again);
        QCOMPARE(*again, *d);
    }

    // ---- derived texts

    void durationTexts_data()
    {
        QTest::addColumn<Duration>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << Duration{0} << QStringLiteral("0:00:00.000000");
        QTest::newRow("8:30") << Duration(8h + 30min) << QStringLiteral("8:30:00.000000");
        QTest::newRow("17:30") << Duration(17h + 30min) << QStringLiteral("17:30:00.000000");
        // Hours are not split into days: 26 h 5 min 7.5 s stays 26:05:07.500000. Minutes and
        // seconds have two digits and the fraction always has six, while the hour is not padded.
        QTest::newRow("past a day, not wrapped") << Duration(26h + 5min + 7s + 500ms) << QStringLiteral("26:05:07.500000");
        QTest::newRow("microseconds") << Duration(123us) << QStringLiteral("0:00:00.000123");
        QTest::newRow("100 hours") << Duration(100h + 1s) << QStringLiteral("100:00:01.000000");
    }

    void durationTexts()
    {
        QFETCH(Duration, value);
        QFETCH(QString, text);
        QCOMPARE(RecordTime::durationText(value), text);
        // Parsing is the exact inverse of writing, so a duration survives the way out and back
        // down to the microsecond.
        QCOMPARE(Utils::parseDuration(text), std::optional<Duration>(value));
    }

    void weekdayMasks_data()
    {
        QTest::addColumn<int>("mask"); // -1: none
        QTest::addColumn<bool>("everyDay");
        QTest::addColumn<Days>("days");
        const Days all{Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday, Qt::Saturday, Qt::Sunday};
        QTest::newRow("none") << -1 << true << all;
        // A mask of 0 counts as no restriction, the same as no mask and as 127, which is 1 + 2 + 4
        // + 8 + 16 + 32 + 64.
        QTest::newRow("0") << 0 << true << all;
        QTest::newRow("127") << 127 << true << all;
        // Bit 0 is Sunday, bit 1 Monday and so on up to bit 6 for Saturday, so Monday to Friday is
        // 2 + 4 + 8 + 16 + 32 = 62. This differs from Qt::DayOfWeek, where Monday is 1 and Sunday
        // 7.
        QTest::newRow("62 Monday to Friday") << 62 << false << Days{Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday};
        // 65 is 64 + 1. The list runs from Monday to Sunday, so Saturday comes first although
        // Sunday has the lowest bit.
        QTest::newRow("65 Saturday and Sunday") << 65 << false << Days{Qt::Saturday, Qt::Sunday};
        QTest::newRow("1 Sunday") << 1 << false << Days{Qt::Sunday};
        QTest::newRow("2 Monday") << 2 << false << Days{Qt::Monday};
        QTest::newRow("64 Saturday") << 64 << false << Days{Qt::Saturday};
        QTest::newRow("10 Monday and Wednesday") << 10 << false << Days{Qt::Monday, Qt::Wednesday};
    }

    void weekdayMasks()
    {
        QFETCH(int, mask);
        QFETCH(bool, everyDay);
        QFETCH(Days, days);
        Discount d;
        // The -1 of the table leaves the optional unset; it is never stored as a mask.
        if (mask >= 0)
            d.weekdaysMask = mask;
        QCOMPARE(d.isEveryDay(), everyDay);
        QCOMPARE(d.weekdays(), days);
        // Each day is asked for on its own as well, so appliesOn() has to agree with the list from
        // weekdays().
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
            QCOMPARE(d.appliesOn(Qt::DayOfWeek(day)), days.contains(Qt::DayOfWeek(day)));
        // No mask, 0 and 127 all give the same seven days, so the mask cannot be recovered from
        // the list in those cases. For a partial list it can: Monday and Wednesday give 2 + 8 =
        // 10.
        if (!everyDay)
            QCOMPARE(Discount::maskOf(days), mask);
    }

    // ---- price and percent

    void discountedPrice_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("expected");
        QTest::newRow("10 % of 5000") << 5000.0 << 10.0 << 4500.0;
        QTest::newRow("0 %") << 5000.0 << 0.0 << 5000.0;
        QTest::newRow("price 0") << 0.0 << 10.0 << 0.0;
        QTest::newRow("100 %") << 5000.0 << 100.0 << 0.0;
        // 12.5 percent of 3000 is 375, which leaves 2625, so a fraction in the percentage counts.
        QTest::newRow("12.5 % of 3000") << 3000.0 << 12.5 << 2625.0;
        // Outside 0 to 100 the discount is ignored and not clamped: clamping 150 would give a
        // price of 0, and the row expects 5000.
        QTest::newRow("150 % keeps the price") << 5000.0 << 150.0 << 5000.0;
        QTest::newRow("-10 % keeps the price") << 5000.0 << -10.0 << 5000.0;
    }

    void discountedPrice()
    {
        QFETCH(double, price);
        QFETCH(double, percent);
        QFETCH(double, expected);
        // The values go through the reader, which accepts 150 and -10 too. The range therefore has
        // to be handled when the price is worked out, not only where a percentage is typed in.
        const auto read = Discount::fromJson(with(with(discountJson(), QStringLiteral("productPrice"), price),
                                                  QStringLiteral("percent"), percent));
        QVERIFY(read);
        Discount d = *read;
        const Discount before = d;
        QCOMPARE(d.discountedPrice(), expected);
        QCOMPARE(d.discountedPrice(), expected); // asking twice gives the same
        QCOMPARE(d, before);                     // and the record is untouched
        QCOMPARE(d.percent, percent);
    }

    void percentIsValidatedWhereEntered_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << 0.0 << true;
        QTest::newRow("55.5") << 55.5 << true;
        QTest::newRow("100") << 100.0 << true;
        // Both ends of the range are accepted, so this row sits just above the upper one.
        QTest::newRow("100.01") << 100.01 << false;
        QTest::newRow("150") << 150.0 << false;
        QTest::newRow("-1") << -1.0 << false;
        // Comparisons with NaN are false, so a test for below 0 or above 100 would not catch it.
        // The rule has to ask whether the value lies inside the range.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
    }

    void percentIsValidatedWhereEntered()
    {
        QFETCH(double, value);
        QFETCH(bool, accepted);
        Discount d;
        // 20 is not among the values of the table, so the last check can tell a kept percentage
        // from one that was overwritten.
        d.percent = 20;
        // An empty text means that the value was taken. Otherwise the text is the message for the
        // user and the old percentage stays.
        const QString error = d.setPercent(value);
        QCOMPARE(Discount::isValidPercent(value), accepted);
        QCOMPARE(error.isEmpty(), accepted);
        if (accepted) {
            QCOMPARE(d.percent, value);
        } else {
            QCOMPARE(error, Lang::get(QStringLiteral("discount_percent_range")));
            QCOMPARE(d.percent, 20.0);
        }
    }

    // ---- calls

    void calls_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Query>("query");
        QTest::addColumn<QJsonValue>("body");

        // The optionals are dereferenced without a check, so these rows depend on the complete
        // JSON being readable, which the rows named full establish in the reader tests.
        GiftCardGroup group = *GiftCardGroup::fromJson(groupJson());
        Discount discount = *Discount::fromJson(discountJson());
        // Without an id this copy stands for a discount that has not been created yet; it serves
        // the create row, and the original serves the update row.
        Discount fresh = discount;
        fresh.id.reset();
        Giftcard a = *Giftcard::fromJson(cardJson());
        Giftcard b = a;
        b.id = QStringLiteral("c-2");
        // A space, &, =, a non-ASCII letter, / and ? all have a meaning in a URL or need escaping.
        // The value must arrive as one parameter, unchanged after decoding.
        const QString odd = QStringLiteral("m 1&x=ö/?");

        // In this table the GET and DELETE rows have an undefined body, and the POST and PUT rows
        // give the JSON they expect.
        QTest::newRow("group list")
            << Call([odd] { return GiftCardGroup::request(odd); }) << QByteArray("GET") << QStringLiteral("giftcard/group")
            << Query{{"masterId", odd}} << QJsonValue(QJsonValue::Undefined);
        // The expected body comes from toMap() itself, so this row shows only that the map is sent
        // as it is; groupWriter checks what is in it.
        QTest::newRow("group create")
            << Call([group] { return group.requestCreate(); }) << QByteArray("POST") << QStringLiteral("giftcard/group")
            << Query{} << QJsonValue(group.toMap());
        QTest::newRow("group delete")
            << Call([] { return GiftCardGroup::requestDelete(QStringLiteral("g-1")); }) << QByteArray("DELETE")
            << QStringLiteral("giftcard/group") << Query{{"id", "g-1"}} << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("cards of a batch")
            << Call([] { return Giftcard::request(QStringLiteral("g-1")); }) << QByteArray("GET")
            << QStringLiteral("giftcard/group/item") << Query{{"id", "g-1"}} << QJsonValue(QJsonValue::Undefined);
        // Both cards were read with status 2, but the body holds 1 for each, the state that was
        // asked for.
        QTest::newRow("cards state")
            << Call([a, b] { return Giftcard::requestUpdate({a, b}, Giftcard::locked); }) << QByteArray("PUT")
            << QStringLiteral("giftcards") << Query{}
            << QJsonValue(QJsonArray{QJsonObject{{"id", "c-1"}, {"status", 1}}, QJsonObject{{"id", "c-2"}, {"status", 1}}});
        // The caller gives no qr, but the parameter is still sent with an empty value.
        QTest::newRow("card use")
            << Call([] { return Giftcard::requestUse(QStringLiteral("AB12CK"), QStringLiteral("sale-7")); })
            << QByteArray("GET") << QStringLiteral("member/sale/giftcard/use")
            << Query{{"promoCode", "AB12CK"}, {"memberSaleId", "sale-7"}, {"qr", ""}} << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("discount list")
            << Call([] { return Discount::request(QStringLiteral("m-1")); }) << QByteArray("GET")
            << QStringLiteral("product/discounts") << Query{{"masterId", "m-1"}} << QJsonValue(QJsonValue::Undefined);
        // A create request contains the id key with null, which the check below makes sure of
        // before the row is added. The update row uses the same path with PUT and carries the id
        // d-1.
        QJsonObject freshBody = fresh.toMap();
        QVERIFY(freshBody.value("id").isNull());
        QTest::newRow("discount create")
            << Call([fresh] { return fresh.requestCreate(); }) << QByteArray("POST") << QStringLiteral("product/discount")
            << Query{} << QJsonValue(freshBody);
        QTest::newRow("discount update")
            << Call([discount] { return discount.requestUpdate(); }) << QByteArray("PUT") << QStringLiteral("product/discount")
            << Query{} << QJsonValue(discount.toMap());
        QTest::newRow("discount delete")
            << Call([] { return Discount::requestDelete(QStringLiteral("d-1")); }) << QByteArray("DELETE")
            << QStringLiteral("product/discount") << Query{{"id", "d-1"}} << QJsonValue(QJsonValue::Undefined);
    }

    void calls()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(Query, query);
        QFETCH(QJsonValue, body);

        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        QVERIFY(TestSupport::verifyCall(service, call, method, path, query, body, FakeReply::envelope(QJsonArray{})));
        const RecordedRequest sent = service.last();
        // The query is also checked in its raw form, which shows that the empty parameter was
        // really sent and that it comes last.
        if (path == QLatin1String("member/sale/giftcard/use"))
            QVERIFY(sent.rawQuery.endsWith(QLatin1String("&qr=")));
        // No productPrice goes out with a discount.
        if (body.isObject())
            QVERIFY(!body.toObject().contains(QStringLiteral("productPrice")));
    }

    void failedCallIsAFailedEnvelope()
    {
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        // The service itself reports this failure, and its text must reach the caller unchanged.
        service.script("GET", QStringLiteral("product/discounts"), FakeReply::failure(QStringLiteral("no master")));
        auto r = await(Discount::request(QStringLiteral("m-1")));
        QVERIFY(r);
        QVERIFY(!r->status);
        QCOMPARE(r->messageWS(), QStringLiteral("no master"));

        // Here the failure is an HTTP 500 whose body is not JSON. It must also end in a failed
        // result, and the test does not tie it to a message.
        service.script("POST", QStringLiteral("giftcard/group"), FakeReply::raw(500, "down"));
        r = await(GiftCardGroup().requestCreate());
        QVERIFY(r);
        QVERIFY(!r->status);
    }
};

// This main creates a QCoreApplication, which is enough here because QColor is a plain value type
// that needs no GUI application object.
QTEST_GUILESS_MAIN(TestLoyalty)
#include "tst_loyalty.moc"
