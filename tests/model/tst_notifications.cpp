/*
 * Exercises notifications from JSON to screen text and service calls: lenient reading, the age
 * line, the icon colour, the jump to a sale, and the paging and mark-read requests. A fake service
 * is started before each test and stopped after it; call tests script a reply first, await the
 * request, then inspect what the service recorded. The clock, navigator and token counter are
 * local objects that act by being constructed, so each must exist before the call it should
 * affect. The current theme is shared state and is set again before each test.
 */
#include "countingTokenRepair.h"
#include "fixedClock.h"
#include "customNotificationPaging.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "lang.h"
#include "navigator.h"
#include "recordingNavigator.h"
#include "request.h"
#include "testSupport.h"
#include "themeColors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using TestSupport::await;
using Query = QList<QPair<QString, QString>>;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }
// An Undefined value marks a key that is left out, which is a different case from a key holding
// null.
const QJsonValue missing(QJsonValue::Undefined);

// No time zone is given, so the result is in local time, like a date text without an offset.
QDateTime at(int y, int mo, int d, int h, int mi, int sec)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, sec));
}

// Expected texts come from the same language table as the real ones. The tests therefore fix which
// key and number are chosen, not the wording.
QString ago(const char *key, int d)
{
    return Lang::getDynamic(s(key), QString::number(d));
}
} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Runs before every test function and every data row. The theme is reset because iconColors()
    // leaves a theme without an outline colour as the current one.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        ThemeColors::setCurrent(ThemeColors::light());
    }

    void cleanup()
    {
        service.stop();
    }

    // ---- Reader ----

    void emptyObjectReadsDefaults()
    {
        // No key is required: an empty object is a valid notification equal to a default-built
        // one. Without a date the age text is empty.
        const auto n = CustomNotification::fromJson({});
        QVERIFY(n);
        QCOMPARE(*n, CustomNotification());
        QCOMPARE(n->type, NotificationType::none);
        QVERIFY(!n->isRead);
        QVERIFY(!n->date);
        QCOMPARE(n->myDate(), QString());
        QCOMPARE(enumText(NotificationType::payment), s("NotificationType.payment"));
    }

    void fullRecordReads()
    {
        // allUser comes as text and isSend as a number, and the record must still be read. Their
        // values are not compared below.
        const QJsonObject json{{s("id"), s("N1")},        {s("name"), s("Төлбөр")},   {s("content"), s("#bold_S1 төлөгдлөө")},
                               {s("date"), s("2024-03-05T12:00:00")}, {s("isRead"), true}, {s("route"), s("S1")},
                               {s("type"), 2},            {s("imgUrl"), s("a.png")},  {s("typeImgUrl"), s("b.png")},
                               {s("allUser"), s("yes")},  {s("isSend"), 3}};
        QString error;
        const auto n = CustomNotification::fromJson(json, &error);
        QVERIFY2(n, qPrintable(error));
        QCOMPARE(n->id, s("N1"));
        // Reading keeps the #bold_ mark in the content as it came.
        QCOMPARE(n->content, s("#bold_S1 төлөгдлөө"));
        QCOMPARE(n->date, std::optional(at(2024, 3, 5, 12, 0, 0)));
        QVERIFY(n->isRead);
        QCOMPARE(n->route, s("S1"));
        QCOMPARE(n->type, NotificationType::payment);
        QCOMPARE(n->typeImgUrl, s("b.png"));
        QVERIFY(!n->showFullDate);
    }

    // In these rows only the boolean true and the text "true", in any letter case, give true.
    // Everything else gives false without refusing the record, even the number 1 and the text
    // "yes".
    void lenientFlags_data()
    {
        QTest::addColumn<QJsonValue>("isRead");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("text True") << QJsonValue(s("True")) << true;
        QTest::newRow("text TRUE") << QJsonValue(s("TRUE")) << true;
        QTest::newRow("text false") << QJsonValue(s("false")) << false;
        QTest::newRow("text yes") << QJsonValue(s("yes")) << false;
        QTest::newRow("number 1") << QJsonValue(1) << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("absent") << missing << false;
        QTest::newRow("object") << QJsonValue(QJsonObject{}) << false;
    }

    void lenientFlags()
    {
        QFETCH(QJsonValue, isRead);
        QFETCH(bool, expected);
        QJsonObject json;
        if (!isRead.isUndefined())
            json.insert(s("isRead"), isRead);
        const auto n = CustomNotification::fromJson(json);
        QVERIFY(n);
        QCOMPARE(n->isRead, expected);
    }

    // Two kinds of odd input are kept apart. A value that yields no whole number, such as "vat",
    // 2.5 or null, falls back to type 0, while a whole number outside the known types, such as 7
    // or -1, refuses the record.
    void lenientType_data()
    {
        QTest::addColumn<QJsonValue>("type");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("expected");
        QTest::newRow("number 2") << QJsonValue(2) << true << 2;
        QTest::newRow("number 3.0") << QJsonValue(3.0) << true << 3;
        QTest::newRow("text 2") << QJsonValue(s("2")) << true << 2;
        // The comma is ignored, so ",1" is read as 1 instead of falling back to 0.
        QTest::newRow("text with comma 1") << QJsonValue(s(",1")) << true << 1;
        QTest::newRow("text not a number") << QJsonValue(s("vat")) << true << 0;
        QTest::newRow("fraction") << QJsonValue(2.5) << true << 0;
        QTest::newRow("boolean") << QJsonValue(true) << true << 0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true << 0;
        QTest::newRow("absent") << missing << true << 0;
        QTest::newRow("number 7") << QJsonValue(7) << false << 0;
        QTest::newRow("number -1") << QJsonValue(-1) << false << 0;
        QTest::newRow("text 7") << QJsonValue(s("7")) << false << 0;
    }

    void lenientType()
    {
        QFETCH(QJsonValue, type);
        QFETCH(bool, readable);
        QFETCH(int, expected);
        QJsonObject json;
        if (!type.isUndefined())
            json.insert(s("type"), type);
        QString error;
        const auto n = CustomNotification::fromJson(json, &error);
        // Type 0 alone cannot tell a fallback from a refusal, so whether the record was read is
        // compared first. A refusal must also name the key.
        QCOMPARE(bool(n), readable);
        if (n)
            QCOMPARE(n->type, NotificationType(expected));
        else
            QVERIFY(error.contains(s("type")));
    }

    void refusedRecords()
    {
        // An unreadable date refuses the whole record, whereas a null date, tried below, counts as
        // no date. A number for id is refused too and is not turned into text.
        QVERIFY(!CustomNotification::fromJson({{s("date"), s("soon")}}));
        QVERIFY(!CustomNotification::fromJson({{s("id"), 5}}));
        QVERIFY(!CustomNotification::fromJson({{s("route"), QJsonArray{}}}));
        QVERIFY(CustomNotification::fromJson({{s("date"), QJsonValue::Null}}));

        const QJsonObject page{{s("totalItems"), 0}, {s("pageSize"), 20}, {s("currentPage"), 1}, {s("totalPages"), 1}};
        QVERIFY(CustomNotificationPaging::fromJson({{s("paging"), page}}));
        QVERIFY(!CustomNotificationPaging::fromJson({}));
        QVERIFY(!CustomNotificationPaging::fromJson({{s("paging"), s("1")}}));
        // One bad item refuses the whole page: type 9 is unknown, so no shortened list comes back.
        QVERIFY(!CustomNotificationPaging::fromJson({{s("paging"), page}, {s("items"), QJsonArray{QJsonObject{{s("type"), 9}}}}}));
        // The paging object says totalItems is 0, yet both items are kept; the total is not
        // checked against the list. The empty second item is read with defaults.
        const auto p = CustomNotificationPaging::fromJson(
            {{s("paging"), page}, {s("items"), QJsonArray{QJsonObject{{s("type"), s("1")}}, QJsonObject{}}}});
        QVERIFY(p);
        QCOMPARE(p->items.size(), 2);
        QCOMPARE(p->items.first().type, NotificationType::vat);
    }

    // ---- Age, colour and jump ----

    void age_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        const QDateTime noon = at(2024, 3, 5, 12, 0, 0);
        const QString now = Lang::get(s("now")).toLower();
        QTest::newRow("same second") << noon << noon << now;
        QTest::newRow("one second") << noon << at(2024, 3, 5, 12, 0, 1) << now;
        QTest::newRow("thirty seconds") << noon << at(2024, 3, 5, 12, 0, 30) << ago("any_seconds_ago", 30);
        QTest::newRow("one minute") << noon << at(2024, 3, 5, 12, 1, 0) << ago("any_minute_ago", 1);
        QTest::newRow("five minutes") << noon << at(2024, 3, 5, 12, 5, 0) << ago("any_minutes_ago", 5);
        QTest::newRow("one hour") << noon << at(2024, 3, 5, 13, 0, 0) << ago("any_hour_ago", 1);
        // Part hours are dropped: 3 h 30 min gives 3. A count of one uses its own singular key, as
        // in the one minute and one hour rows.
        QTest::newRow("three hours") << noon << at(2024, 3, 5, 15, 30, 0) << ago("any_hours_ago", 3);
        QTest::newRow("next day") << noon << at(2024, 3, 6, 12, 0, 0) << Lang::get(s("yesterday")) + s(" 12:00");
        // From 5 March 12:00 to 8 March 09:00 is 69 hours, less than three full days. The expected
        // 3 matches the difference between the dates.
        QTest::newRow("three days") << noon << at(2024, 3, 8, 9, 0, 0) << ago("any_days_ago", 3);
        // 32 days later the text is no longer relative, and the full date and time are shown.
        QTest::newRow("next month") << noon << at(2024, 4, 6, 12, 0, 0) << s("2024.03.05 12:00:00");
        QTest::newRow("last year") << noon << at(2025, 3, 5, 12, 0, 0) << s("2024.03.05 12:00:00");
        // Elapsed time, not calendar fields.
        QTest::newRow("across the hour, 1 s") << at(2024, 3, 5, 10, 59, 59) << at(2024, 3, 5, 11, 0, 0) << now;
        // The hour changes from 10 to 11 although only 30 seconds have passed, so comparing hour
        // fields would give a wrong age.
        QTest::newRow("across the hour, 30 s") << at(2024, 3, 5, 10, 59, 30) << at(2024, 3, 5, 11, 0, 0)
                                               << ago("any_seconds_ago", 30);
        QTest::newRow("across the minute") << at(2024, 3, 5, 10, 30, 50) << at(2024, 3, 5, 10, 31, 10)
                                           << ago("any_seconds_ago", 20);
        // The dates differ by one day, but 20 minutes must not become "yesterday"; short ages are
        // settled before dates are looked at.
        QTest::newRow("across midnight") << at(2024, 3, 5, 23, 50, 0) << at(2024, 3, 6, 0, 10, 0)
                                         << ago("any_minutes_ago", 20);
        QTest::newRow("across the month") << at(2024, 3, 31, 23, 0, 0) << at(2024, 4, 1, 1, 0, 0)
                                          << ago("any_hours_ago", 2);
        QTest::newRow("59 minutes") << at(2024, 3, 5, 10, 1, 0) << at(2024, 3, 5, 11, 0, 0) << ago("any_minutes_ago", 59);
        // A date after now.
        QTest::newRow("in the future") << at(2024, 3, 5, 12, 5, 0) << noon << now;
        // Even a full day ahead reads as now, so a sender's fast clock never yields a negative
        // age.
        QTest::newRow("tomorrow") << at(2024, 3, 6, 12, 0, 0) << noon << now;
    }

    // The clock is fixed before myDate() is called, so the age depends on the row alone and not on
    // when the test runs.
    void age()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        FixedClock clock(now);
        CustomNotification n;
        n.date = date;
        QCOMPARE(n.myDate(), expected);
        // A leftover #key_1 would mean the number was not put into the language text.
        QVERIFY(!n.myDate().contains(s("#key_1")));
    }

    void ageOfAUtcDateIsLocal()
    {
        const QDateTime local = at(2024, 3, 5, 12, 0, 0);
        // 90 seconds after the date gives one minute, as part minutes are dropped. The date is
        // sent as UTC text ending in Z; taking it for local time would shift the age by the zone's
        // offset.
        FixedClock clock(local.addSecs(90));
        const auto n = CustomNotification::fromJson({{s("date"), local.toUTC().toString(Qt::ISODate)}});
        QVERIFY(n);
        QCOMPARE(n->myDate(), ago("any_minute_ago", 1));
    }

    void iconColors_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<quint32>("argb"); // 0: the theme's foreground
        QTest::newRow("none") << 0 << 0u;
        QTest::newRow("vat") << 1 << 0xFF2C7BE5u;
        QTest::newRow("payment") << 2 << 0xFFF4841Au;
        QTest::newRow("order") << 3 << 0u;
    }

    // Each type is tried under three themes. Vat and payment keep their fixed colours in all of
    // them, while none and order follow the theme's foreground.
    void iconColors()
    {
        QFETCH(int, type);
        QFETCH(quint32, argb);
        CustomNotification n;
        n.type = NotificationType(type);
        ThemeColors noOutline = ThemeColors::dark();
        // A default QColor is invalid. With no outline to use, foreground() falls back to the
        // fixed colour compared at the end.
        noOutline.outline = QColor();
        for (const ThemeColors &theme : {ThemeColors::light(), ThemeColors::dark(), noOutline}) {
            ThemeColors::setCurrent(theme);
            QCOMPARE(n.iconColor(), argb ? QColor::fromRgba(argb) : theme.foreground());
        }
        QCOMPARE(noOutline.foreground(), QColor::fromRgba(0xFF00425A));
    }

    // A jump needs both a type other than none and a route; the last two rows each lack one of
    // them.
    void jump_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("opens");
        QTest::newRow("vat") << 1 << s("S1") << true;
        QTest::newRow("payment") << 2 << s("S1") << true;
        QTest::newRow("order") << 3 << s("S1") << true;
        QTest::newRow("none with a route") << 0 << s("S1") << false;
        QTest::newRow("order without a route") << 3 << QString() << false;
    }

    void jump()
    {
        QFETCH(int, type);
        QFETCH(QString, route);
        QFETCH(bool, opens);
        RecordingNavigator navigator;
        CustomNotification n;
        n.type = NotificationType(type);
        n.route = route;
        QCOMPARE(n.goRoute(), opens);
        QCOMPARE(navigator.opened.size(), opens ? 1 : 0);
        // The list is empty when nothing opens, so first() may be called only in this branch. The
        // notification's route is passed on as the sale id, not as the name of the page.
        if (opens) {
            QCOMPARE(navigator.opened.first().route, Routes::managerMemberSaleDetail);
            QCOMPARE(navigator.opened.first().arguments, (QVariantMap{{s("saleId"), route}}));
        }
    }

    // No navigator is created here. goRoute() still returns true, so its result tells that the
    // notification has somewhere to lead, not that a page was opened.
    void jumpWithoutNavigatorDoesNothingHarmful()
    {
        CustomNotification n;
        n.type = NotificationType::order;
        n.route = s("S1");
        QVERIFY(n.goRoute());
    }

    // ---- Calls ----

    void pageCallAsksForTwentyAndThePlainFailure()
    {
        service->script("GET", s("notification/paging"), FakeReply::envelope(QJsonObject{}));
        auto r = await(CustomNotificationPaging::request(3));
        QVERIFY(r && r->status);
        RecordedRequest last = service->last();
        QCOMPARE(last.method, QByteArray("GET"));
        QCOMPARE(last.path, s("notification/paging"));
        // Query is a list of pairs, so the order counts as well: page first, then count.
        QCOMPARE(last.query, (Query{{s("page"), s("3")}, {s("count"), s("20")}}));
        QVERIFY(last.body.isEmpty());

        // A 401 comes back as a failure; no new token is asked for.
        CountingTokenRepair repairer;
        // The second reply is scripted after the token counter exists, so a repair during this
        // call would be counted.
        service->script("GET", s("notification/paging"), FakeReply::raw(401, "no"));
        r = await(CustomNotificationPaging::request(1));
        QVERIFY(r);
        QVERIFY(!r->status);
        QCOMPARE(repairer.repairs, 0);
        // One request for page 3 and one for page 1: the 401 was not followed by a retry.
        QCOMPARE(service->count(), 2);
    }

    void markReadCall()
    {
        CustomNotification n;
        // The space and the slash need care in a URL. The service must get the id back whole, as a
        // query value and not as part of the path.
        n.id = s("N 1/2");
        service->script("GET", s("notification/update/read"), FakeReply::envelope());
        const auto r = await(n.requestRead());
        QVERIFY(r && r->status);
        QCOMPARE(service->last().method, QByteArray("GET"));
        QCOMPARE(service->last().path, s("notification/update/read"));
        QVERIFY(service->last().hasQueryMark);
        QCOMPARE(service->last().query, (Query{{s("id"), s("N 1/2")}}));
    }

    void demoNotificationsReadAndMarkRead()
    {
        DemoOrders::installDemoData(*service);
        auto r = await(CustomNotificationPaging::request(1));
        QVERIFY(r && r->status);
        QString error;
        auto page = CustomNotificationPaging::fromJson(r->data.toObject(), &error);
        QVERIFY2(page, qPrintable(error));
        QCOMPARE(page->items.size(), 4);
        QSet<NotificationType> types;
        for (const CustomNotification &n : page->items) {
            types.insert(n.type);
            // A notification without a date gives an empty text, so this also shows that each demo
            // item carries one.
            QVERIFY(!n.myDate().isEmpty());
        }
        // Four items with four different types means each type occurs exactly once.
        QCOMPARE(types.size(), 4);
        // Taken as a copy because page is assigned again below, which would leave a reference
        // dangling.
        const CustomNotification unread = page->items.first();
        QVERIFY(!unread.isRead);
        QVERIFY(await(unread.requestRead())->status);
        // The page is fetched again because requestRead() is const and leaves the local copy
        // unread; the new state has to come from the service. The item must also keep its first
        // place.
        page = CustomNotificationPaging::fromJson(await(CustomNotificationPaging::request(1))->data.toObject());
        QVERIFY(page);
        QVERIFY(page->items.first().isRead);
    }
};

// No GUI application is created. QColor is a plain value type and works without one.
QTEST_GUILESS_MAIN(TestNotifications)
#include "tst_notifications.moc"
