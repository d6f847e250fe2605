/*
 * Checks how the notifications tab groups, draws, pages and marks its rows, without a window and
 * against a fake service. Tests either put a list straight into the shared DataProvider, to look
 * at rows under a fixed time, or let the model fetch pages, steering it through start(),
 * scrolled(), refresh() and open(). The list lives in DataProvider and the paging in
 * NotificationFeed, both singletons that outlive a model, so init() and cleanup() empty the shared
 * state around each test. What was asked is judged from the requests the fake service recorded,
 * and replies are scripted just before the request they are meant for.
 */
#include "dataProvider.h"
#include "demoNotifications.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "fixedClock.h"
#include "lang.h"
#include "myTextSpan.h"
#include "notificationFeed.h"
#include "notificationModal.h"
#include "notificationRows.h"
#include "notificationsModel.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Seconds default to 0, so a test names them only where a bound turns on one second, as with
// Monday 00:00:01. The result is in local time.
QDateTime at(int y, int mo, int d, int h, int mi, int sec = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, sec));
}

QJsonObject record(const QString &id, const std::optional<QDateTime> &date, bool isRead = false)
{
    // The content is one marked word, the id, followed by plain text. That is why weights()
    // expects exactly two spans and finds the id in the first.
    QJsonObject o{{s("id"), id}, {s("name"), s("Захиалга")}, {s("content"), s("#bold_") + id + s(" ирлээ")},
                  {s("isRead"), isRead}, {s("route"), s("S1001")}, {s("type"), 3}};
    // Without a date the key is left out altogether, rather than sent empty. Such a notification
    // still parses and lands under the "earlier" heading.
    if (date)
        o.insert(s("date"), date->toString(Qt::ISODate));
    return o;
}

// A page of the service: the given notifications, page `page` of `totalPages`.
FakeReply page(const QJsonArray &items, int page, int totalPages, int delayMs = 0)
{
    // totalItems counts just the items handed in, so it need not agree with totalPages: 20 records
    // sent as page 1 of 4 still say 20 items. The tests steer paging through totalPages.
    FakeReply reply = FakeReply::envelope(QJsonObject{
        {s("paging"), QJsonObject{{s("totalItems"), items.size()}, {s("pageSize"), 20}, {s("currentPage"), page},
                                  {s("totalPages"), totalPages}}},
        {s("items"), items}});
    // A delay keeps the request on its way long enough for a test to act before the answer comes.
    reply.delayMs = delayMs;
    return reply;
}

QJsonArray records(const QString &prefix, int count)
{
    // Ids run from prefix1 to prefixN, so each page in a test needs a prefix of its own or its
    // rows would count as repeats. Dates step back one minute per record from the real current
    // time, newest first.
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        out.append(record(prefix + QString::number(i), QDateTime::currentDateTime().addSecs(-i * 60)));
    return out;
}

// The ids of the notification rows, in order.
QStringList shownIds(const NotificationsModel &model)
{
    // Headings and notifications share one row model, so the headings are skipped here and
    // collected by headings() instead.
    QStringList ids;
    GadgetListModel *rows = model.rows();
    for (int i = 0; i < rows->rowCount(); ++i) {
        const auto row = rows->get(i).value<NotificationRow>();
        if (!row.isHeader)
            ids.append(row.notificationId);
    }
    return ids;
}

QStringList headings(const NotificationsModel &model)
{
    QStringList out;
    GadgetListModel *rows = model.rows();
    for (int i = 0; i < rows->rowCount(); ++i) {
        const auto row = rows->get(i).value<NotificationRow>();
        if (row.isHeader)
            out.append(row.groupTitle);
    }
    return out;
}

int firstNotificationRow(const NotificationsModel &model)
{
    // Row 0 is a heading whenever the list has notifications, so tests look up the first real row
    // instead of assuming an index. With no notification the result is -1, which callers must rule
    // out before using it.
    GadgetListModel *rows = model.rows();
    for (int i = 0; i < rows->rowCount(); ++i)
        if (!rows->get(i).value<NotificationRow>().isHeader)
            return i;
    return -1;
}

bool unique(const QList<CustomNotification> &list)
{
    // A set drops repeated ids, so its size falls below the list's as soon as one id occurs twice.
    QSet<QString> ids;
    for (const CustomNotification &n : list)
        ids.insert(n.id);
    return ids.size() == list.size();
}

QList<QString> pagesAsked(const FakeMainService &service)
{
    // Pages stay strings, as they stood in the query, and keep the order of the requests. A page
    // asked twice is therefore listed twice, such as 1, 2, 2 after a failed try.
    QList<QString> pages;
    for (const RecordedRequest &r : service.requestsTo(s("notification/paging")))
        pages.append(r.queryValue(s("page")));
    return pages;
}
} // namespace

// The notifications tab's view model and the paging of the shared list, against the fake
// service.
class TestNotificationsModel : public QObject
{
    Q_OBJECT

private:
    // Started in init() and stopped in cleanup(), so requests and scripted replies belong to a
    // single test.
    MainServiceFixture service;
    DataProvider *state() const { return DataProvider::instance(); }
    NotificationFeed *feed() const { return NotificationFeed::instance(); }

    // A model whose first page is loaded.
    std::unique_ptr<NotificationsModel> loaded()
    {
        // The wait needs both conditions: an idle model alone could also mean that nothing has
        // been loaded. A timeout gives null, so callers check the pointer first. The load uses up
        // one request, so a reply scripted before this call answers page 1 and one scripted after
        // it answers the next request.
        auto model = std::make_unique<NotificationsModel>();
        model->start();
        if (!QTest::qWaitFor([&] { return !model->refreshing() && !state()->notifications().isEmpty(); }))
            return nullptr;
        return model;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        // The state is cleared before each test because a model that starts on a filled list asks
        // for no first page, which would upset the request counts. The token makes the user signed
        // in; without it the model asks nothing.
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoOrders::installHandlers(*service);
        DemoNotifications::install(*service);
        state()->clear();
        Utils::state().setUserToken(s("token-1"));
    }

    void cleanup()
    {
        state()->clear();
        service.stop();
    }

    // ---- rows ----

    void rowsFollowTheGroups()
    {
        // The groups depend on the current time, so it is pinned before the model is made. Being
        // declared first, the clock is also destroyed after the model.
        FixedClock clock(at(2024, 3, 6, 10, 0)); // a Wednesday
        NotificationsModel model;
        // The tester watches the row model through the changes below and reports any breach of
        // Qt's model rules as a test failure.
        QAbstractItemModelTester tester(model.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<CustomNotification> list;
        // At 10:00, A is 30 minutes old and counts as new, B and C are two and three hours old and
        // fall under today, and D has no date and goes to earlier. C being read does not affect
        // its group.
        for (const QJsonObject &o : {record(s("A"), at(2024, 3, 6, 9, 30)), record(s("B"), at(2024, 3, 6, 8, 0)),
                                     record(s("C"), at(2024, 3, 6, 7, 0), true), record(s("D"), std::nullopt)}) {
            const auto n = CustomNotification::fromJson(o);
            QVERIFY(n);
            list.append(*n);
        }
        state()->setNotifications(list);
        QCOMPARE(headings(model), (QStringList{Lang::get(s("new")), Lang::get(s("today")), Lang::get(s("earlier"))}));
        QCOMPARE(shownIds(model), (QStringList{s("A"), s("B"), s("C"), s("D")}));
        // Three headings and four notifications make seven rows: heading, A, heading, B, C,
        // heading, D. So B is row 3 and C row 4.
        QCOMPARE(model.count(), 7);
        const auto b = model.rows()->get(3).value<NotificationRow>();
        QCOMPARE(b.notificationId, s("B"));
        // B comes right after its heading and still is not first in its group, while C, the last
        // row before the next heading, does close it.
        QVERIFY(!b.firstInGroup && !b.lastInGroup);
        QVERIFY(model.rows()->get(4).value<NotificationRow>().lastInGroup);
        QCOMPARE(b.groupTitle, Lang::get(s("today")));

        // A regrouping changes the rows in place.
        list.removeFirst();
        // A was alone under its heading, so both rows go and seven become five.
        state()->setNotifications(list);
        QCOMPARE(shownIds(model), (QStringList{s("B"), s("C"), s("D")}));
        QCOMPARE(model.count(), 5);
    }

    // The headings the tab shows around the week's start: Monday 00:00 begins the week.
    void groupsAtTheirBounds_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<QDateTime>>("date");
        QTest::addColumn<QString>("group");
        const QDateTime wednesday = at(2024, 3, 6, 10, 0);
        // The bound of "new" is one hour and excludes the hour itself: 09:01 is 59 minutes before
        // 10:00 and new, 09:00 is exactly 60 and already today.
        QTest::newRow("59 minutes ago") << wednesday << std::optional(at(2024, 3, 6, 9, 1)) << s("new");
        QTest::newRow("an hour ago") << wednesday << std::optional(at(2024, 3, 6, 9, 0)) << s("today");
        QTest::newRow("Tuesday 23:59") << wednesday << std::optional(at(2024, 3, 5, 23, 59)) << s("this_7_days");
        QTest::newRow("Monday 00:00:01") << wednesday << std::optional(at(2024, 3, 4, 0, 0, 1)) << s("this_7_days");
        // The week's bound excludes midnight itself: exactly Monday 00:00 still falls under this
        // month, and one second later falls under the week.
        QTest::newRow("Monday 00:00") << wednesday << std::optional(at(2024, 3, 4, 0, 0)) << s("this_month");
        QTest::newRow("Sunday") << wednesday << std::optional(at(2024, 3, 3, 12, 0)) << s("this_month");
        QTest::newRow("last month") << wednesday << std::optional(at(2024, 2, 28, 12, 0)) << s("earlier");
        QTest::newRow("no date") << wednesday << std::optional<QDateTime>() << s("earlier");
        // Just after the week has turned, Sunday 23:00 is only 90 minutes old but lies before the
        // bound, so it goes to this month. 00:10 is 20 minutes old and is new.
        const QDateTime mondayMorning = at(2024, 3, 4, 0, 30);
        QTest::newRow("Monday 00:30: Sunday 23:00") << mondayMorning << std::optional(at(2024, 3, 3, 23, 0))
                                                    << s("this_month");
        QTest::newRow("Monday 00:30: 00:10") << mondayMorning << std::optional(at(2024, 3, 4, 0, 10)) << s("new");
    }

    void groupsAtTheirBounds()
    {
        QFETCH(QDateTime, now);
        QFETCH(std::optional<QDateTime>, date);
        QFETCH(QString, group);
        FixedClock clock(now);
        NotificationsModel model;
        const auto n = CustomNotification::fromJson(record(s("N"), date));
        QVERIFY(n);
        state()->setNotifications({*n});
        // Comparing the whole list also proves that groups without notifications get no heading.
        QCOMPARE(headings(model), QStringList{Lang::get(group)});
    }

    void weights_data()
    {
        QTest::addColumn<bool>("isRead");
        QTest::addColumn<int>("marked");
        QTest::addColumn<int>("plain");
        // Reading a notification lightens both kinds of run, the marked one from 700 to 500 and
        // the plain one from 400 to 300.
        QTest::newRow("unread") << false << 700 << 400;
        QTest::newRow("read") << true << 500 << 300;
    }

    // The marked runs and the plain runs of a row's content; the sheet always draws read.
    void weights()
    {
        QFETCH(bool, isRead);
        QFETCH(int, marked);
        QFETCH(int, plain);
        NotificationsModel model;
        const auto n = CustomNotification::fromJson(record(s("S1"), QDateTime::currentDateTime(), isRead));
        QVERIFY(n);
        state()->setNotifications({*n});
        const int first = firstNotificationRow(model);
        QVERIFY(first >= 0);
        const auto row = model.rows()->get(first).value<NotificationRow>();
        QCOMPARE(row.isRead, isRead);
        QCOMPARE(row.spans.size(), 2);
        // The text is trimmed because the check is about which run holds the id, not about which
        // run keeps the space between them.
        QCOMPARE(row.spans.at(0).value<MyTextSpan>().text.trimmed(), s("S1"));
        QCOMPARE(row.spans.at(0).value<MyTextSpan>().fontWeight, marked);
        QCOMPARE(row.spans.at(1).value<MyTextSpan>().fontWeight, plain);

        // These expectations are fixed rather than taken from the data row, so the unread case
        // shows that the sheet ignores the read state.
        NotificationDetail detail;
        detail.setNotification(*n);
        QCOMPARE(detail.spans().size(), 2);
        QCOMPARE(detail.spans().at(0).value<MyTextSpan>().fontWeight, 500);
        QCOMPARE(detail.spans().at(1).value<MyTextSpan>().fontWeight, 300);
    }

    void dates_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<QDateTime>>("date");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("sheet");
        const QDateTime noon = at(2024, 3, 5, 12, 0);
        // 11:55 is five minutes before the pinned noon, hence the "5" put into the translated
        // text.
        const QString ago5 = Lang::getDynamic(s("any_minutes_ago"), s("5"));
        // The sheet joins the full date and the relative one with a bar.
        QTest::newRow("same day") << noon << std::optional(at(2024, 3, 5, 11, 55)) << ago5
                                  << s("2024.03.05 11:55:00 | ") + ago5;
        QTest::newRow("yesterday") << noon << std::optional(at(2024, 3, 4, 8, 0))
                                   << Lang::get(s("yesterday")) + s(" 08:00")
                                   << s("2024.03.04 08:00:00 | ") + Lang::get(s("yesterday")) + s(" 08:00");
        // For a date in another month the row already shows the full date, so the sheet gives it
        // once, with no bar.
        QTest::newRow("another month") << noon << std::optional(at(2024, 2, 20, 8, 0)) << s("2024.02.20 08:00:00")
                                       << s("2024.02.20 08:00:00");
        QTest::newRow("no date") << noon << std::optional<QDateTime>() << QString() << QString();
    }

    // The row's relative date turns into the full one and back on a tap; the sheet shows both.
    void dates()
    {
        QFETCH(QDateTime, now);
        QFETCH(std::optional<QDateTime>, date);
        QFETCH(QString, row);
        QFETCH(QString, sheet);
        FixedClock clock(now);
        NotificationsModel model;
        const auto n = CustomNotification::fromJson(record(s("N"), date));
        QVERIFY(n);
        state()->setNotifications({*n});
        const int first = firstNotificationRow(model);
        QVERIFY(first >= 0);
        QCOMPARE(model.rows()->get(first).value<NotificationRow>().dateText, row);
        // The first toggle must give the full date and the second restore the relative text. In
        // the "another month" case the two are the same, so that row reads alike throughout.
        model.toggleDate(first);
        QCOMPARE(model.rows()->get(first).value<NotificationRow>().dateText, NotificationLook::fullDate(*n));
        model.toggleDate(first);
        QCOMPARE(model.rows()->get(first).value<NotificationRow>().dateText, row);
        NotificationDetail detail;
        detail.setNotification(*n);
        QCOMPARE(detail.dateText(), sheet);
    }

    // ---- pages ----

    void firstPageThenTheNextAtTheEnd()
    {
        NotificationsModel model;
        QAbstractItemModelTester tester(model.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The loading row is there before anything is asked, since a signed-in user with an empty
        // list still has a first page to come.
        QVERIFY(model.hasLoadingRow());
        model.start();
        // Checked without waiting: start() must set the flag before it returns, or the later wait
        // for it to clear could pass too early.
        QVERIFY(model.refreshing());
        QTRY_COMPARE(state()->notifications().size(), 20);
        QTRY_VERIFY(!model.refreshing());
        QVERIFY(model.hasLoadingRow());
        QCOMPARE(feed()->paging().totalPages, 2);

        // At the end: the bar shows and page 2 comes; after it, no loading row and no request.
        model.scrolled(500, 500);
        // Equal arguments mean the end of the list is reached. The flag and the bar are set at
        // once, and the flag falls again when the page has arrived.
        QVERIFY(model.atEnd());
        QVERIFY(model.loadingBarShown());
        QTRY_COMPARE(state()->notifications().size(), DemoNotifications::count);
        QTRY_VERIFY(!model.atEnd());
        QVERIFY(!model.hasLoadingRow());
        QVERIFY(unique(state()->notifications()));
        // The one sent without a date is there, among the earlier ones.
        QCOMPARE(headings(model).last(), Lang::get(s("earlier")));
        QCOMPARE(shownIds(model).last(), s("NTF-26"));
        model.scrolled(900, 900);
        // That no request is made cannot be waited for as a condition, so the test gives a wrong
        // one time to show up before it counts.
        QTest::qWait(100); // nothing may be asked
        QCOMPARE(pagesAsked(*service), (QList<QString>{s("1"), s("2")}));
        QCOMPARE(service->requestsTo(s("notification/paging")).first().queryValue(s("count")), s("20"));

        // Short of the end, nothing is asked.
        model.scrolled(100, 900);
        QVERIFY(!model.atEnd());
    }

    void failedNextPageIsAskedAgain_data()
    {
        QTest::addColumn<FakeReply>("failure");
        QTest::newRow("server error") << FakeReply::raw(500, "down");
        QTest::newRow("refused") << FakeReply::failure(s("Алдаа"));
        // The envelope itself is a success but lacks the paging part, so the page cannot be used.
        QTest::newRow("unreadable page") << FakeReply::envelope(QJsonObject{{s("items"), QJsonArray{}}});
        // One bad entry spoils the whole page: X is well formed, yet it must not be appended
        // either, as the list has to stay as it was.
        QTest::newRow("unreadable notification")
            << page(QJsonArray{record(s("X"), std::nullopt), QJsonObject{{s("type"), 9}}}, 2, 2);
    }

    // A page that fails leaves the list and the page number as they were.
    void failedNextPageIsAskedAgain()
    {
        QFETCH(FakeReply, failure);
        auto model = loaded();
        QVERIFY(model);
        const QList<CustomNotification> before = state()->notifications();
        // The scripted reply serves one request; the retry further down gets the demo service's
        // own page 2.
        service->script("GET", s("notification/paging"), failure);
        model->scrolled(500, 500);
        // Waits for the request first and only then for loading to end, so that the checks below
        // see the state after the failure and not the one before the request. The count of 2
        // includes page 1.
        QTRY_COMPARE(service->requestsTo(s("notification/paging")).size(), 2);
        QTRY_VERIFY(!feed()->loading());
        QCOMPARE(feed()->page(), 1);
        QVERIFY(model->hasLoadingRow());
        // The end flag must fall after a failure too, because the next scroll to the end is what
        // starts the new try.
        QVERIFY(!model->atEnd());
        QCOMPARE(state()->notifications(), before);

        // The next try asks page 2 again, and the list grows without a repeated row.
        model->scrolled(500, 500);
        QTRY_COMPARE(state()->notifications().size(), DemoNotifications::count);
        QCOMPARE(pagesAsked(*service), (QList<QString>{s("1"), s("2"), s("2")}));
        QCOMPARE(feed()->page(), 2);
        QVERIFY(unique(state()->notifications()));
    }

    // While a page is on its way, reaching the end again asks nothing more.
    void nextPagesNeverOverlap()
    {
        // Four pages are announced so that more always remain to be asked; an overlapping request
        // would then show in the record.
        service->script("GET", s("notification/paging"), page(records(s("P1-"), 20), 1, 4));
        auto model = loaded();
        QVERIFY(model);
        // The 300 ms delay keeps page 2 on its way while the loop runs.
        service->script("GET", s("notification/paging"), page(records(s("P2-"), 20), 2, 4, 300));
        for (int i = 0; i < 5; ++i) {
            // Each round reaches the end and then leaves it, so every round is a fresh arrival and
            // not just a repeat of the same position.
            model->scrolled(500 + i, 500 + i);
            model->scrolled(400, 500);
        }
        model->scrolled(500, 500);
        QTRY_COMPARE(state()->notifications().size(), 40);
        QTest::qWait(100); // no further page may be asked
        QCOMPARE(pagesAsked(*service), (QList<QString>{s("1"), s("2")}));
        QCOMPARE(feed()->page(), 2);
        QVERIFY(unique(state()->notifications()));
    }

    // A page that moved (new notifications came in) repeats a few of the last page: they are
    // not shown twice.
    void repeatedNotificationsAreNotAppendedAgain()
    {
        auto model = loaded();
        QVERIFY(model);
        QJsonArray second = records(s("P2-"), 3);
        // The repeated record has the id of the last one shown but no date, so only a comparison
        // by id can recognise it. 20 shown plus 4 received less 1 repeat gives the 23 below.
        second.prepend(record(state()->notifications().last().id, std::nullopt));
        service->script("GET", s("notification/paging"), page(second, 2, 2));
        model->scrolled(500, 500);
        QTRY_COMPARE(state()->notifications().size(), 23);
        QVERIFY(unique(state()->notifications()));
    }

    // A refresh pulled while a next page is on its way wins: the late page is dropped.
    void refreshDropsAPageOnItsWay()
    {
        auto model = loaded();
        QVERIFY(model);
        service->script("GET", s("notification/paging"), page(records(s("LATE-"), 20), 2, 3, 400));
        // The feed is called directly here, so the test holds the pending call and can later wait
        // for its end.
        auto late = feed()->loadNext();
        // The late request must have reached the service before the refresh starts, or the refresh
        // could take the delayed reply meant for page 2.
        QTRY_COMPARE(service->requestsTo(s("notification/paging")).size(), 2);
        model->refresh();
        QTRY_COMPARE(service->requestsTo(s("notification/paging")).size(), 3);
        QTRY_VERIFY(!feed()->loading());
        // The late page arrives after the refresh's.
        const auto lateReply = TestSupport::await(std::move(late), 5000);
        // The outer value says the call ended within the five seconds, the inner one that it
        // brought a result. The late page thus did arrive, and the checks below prove that it was
        // not applied.
        QVERIFY(lateReply.has_value());
        QVERIFY(lateReply->has_value());
        QCOMPARE(state()->notifications().size(), 20);
        QVERIFY(!shownIds(*model).join(QLatin1Char(' ')).contains(s("LATE-")));
        // The late page must not move the page number either; otherwise the next scroll would skip
        // page 2.
        QCOMPARE(feed()->page(), 1);
        QVERIFY(model->hasLoadingRow());
    }

    // The paging stays with the list: a tab made again asks no page it already has.
    void aNewTabGoesOnFromTheList()
    {
        auto first = loaded();
        QVERIFY(first);
        first.reset();
        NotificationsModel again;
        again.start();
        QTest::qWait(100); // nothing may be asked
        QCOMPARE(pagesAsked(*service), QList<QString>{s("1")});
        // The new model shows rows for the list that was already there: its count is the
        // notifications plus their headings.
        QCOMPARE(again.count(), int(shownIds(again).size() + headings(again).size()));
        QVERIFY(again.hasLoadingRow());
        again.scrolled(500, 500);
        QTRY_COMPARE(state()->notifications().size(), DemoNotifications::count);
        QCOMPARE(pagesAsked(*service), (QList<QString>{s("1"), s("2")}));

        // Signing out clears the list and its paging.
        state()->clear();
        // Back to the starting values, with page 1 and more to come, so the next user's list does
        // not go on from the old position.
        QCOMPARE(feed()->page(), 1);
        QVERIFY(feed()->hasMore());
    }

    void signedOutAsksNothing()
    {
        // An empty token is what signed out means here. All three ways to ask are then tried, and
        // the service must have received no request of any kind.
        Utils::state().setUserToken(QString());
        NotificationsModel model;
        QVERIFY(!model.signedIn());
        QVERIFY(!model.hasLoadingRow());
        model.start();
        model.refresh();
        model.scrolled(0, 0);
        QTest::qWait(100); // nothing may be asked
        QCOMPARE(service->count(), 0);
        QVERIFY(!model.refreshing());
    }

    // A first answer of one page: no loading row, and the end asks nothing.
    void onePageOnly()
    {
        service->script("GET", s("notification/paging"), page(records(s("A"), 3), 1, 1));
        auto model = loaded();
        QVERIFY(model);
        QVERIFY(!model->hasLoadingRow());
        // Two zeros stand for a list too short to scroll, which counts as being at its end.
        model->scrolled(0, 0);
        QTest::qWait(100); // nothing may be asked
        QCOMPARE(pagesAsked(*service), QList<QString>{s("1")});
    }

    // ---- the sheet and the read mark ----

    void readMarkShowsOnceAccepted_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    void readMarkShowsOnceAccepted()
    {
        QFETCH(bool, accepted);
        auto model = loaded();
        QVERIFY(model);
        const int row = firstNotificationRow(*model);
        QVERIFY(row >= 0);
        // A copy taken before the mark, since the id and content are compared after the row itself
        // has changed.
        const auto before = model->rows()->get(row).value<NotificationRow>();
        QVERIFY(!before.isRead);
        if (!accepted)
            service->script("GET", s("notification/update/read"), FakeReply::failure(s("Алдаа")));
        // Without a window the sheet closes at once.
        model->open(row);
        QTRY_COMPARE(service->requestsTo(s("notification/update/read")).size(), 1);
        QCOMPARE(service->requestsTo(s("notification/update/read")).first().queryValue(s("id")), before.notificationId);
        if (accepted) {
            QTRY_VERIFY(model->rows()->get(row).value<NotificationRow>().isRead);
            // The row must be drawn anew with the read weights, not merely have its flag changed.
            QCOMPARE(model->rows()->get(row).value<NotificationRow>().spans,
                     NotificationLook::spans(before.notification.content, NotificationLook::weights(true), 14, 20));
        } else {
            // The row is unread to begin with, so a polling check would pass at once; the fixed
            // wait gives a wrong change time to appear.
            QTest::qWait(200); // the row must stay unread
            QVERIFY(!model->rows()->get(row).value<NotificationRow>().isRead);
        }

        // A read notification sends no read mark.
        const int readRow = [&] {
            // Finds the first row that is read. In the accepted case that is the very row just
            // marked, in the refused case one that was read from the start.
            for (int i = 0; i < model->rows()->rowCount(); ++i) {
                const auto r = model->rows()->get(i).value<NotificationRow>();
                if (!r.isHeader && r.isRead)
                    return i;
            }
            return -1;
        }();
        QVERIFY(readRow >= 0);
        model->open(readRow);
        QTest::qWait(100); // nothing may be sent
        // Still the one request from the first open().
        QCOMPARE(service->requestsTo(s("notification/update/read")).size(), 1);
    }
};

// No GUI application is created, so the models must work without a window.
QTEST_GUILESS_MAIN(TestNotificationsModel)
#include "tst_notificationsModel.moc"
