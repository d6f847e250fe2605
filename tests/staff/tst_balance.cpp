/*
 * Checks how the working-time norm model fills gaps in the service's weekday and day records on
 * its first load, and how it validates and saves single items. The tests let the model load, then
 * read the service's record of requests, telling creations from reads by method and exact path,
 * since both use the same paths. Saves are checked after the record is cleared, so that the first
 * request found is the save and not an earlier read. Input the model refuses must leave that
 * record empty and show one message.
 */
#include "balanceModel.h"
#include "demoStaff.h"
#include "fakeMainService.h"
#include "fixedClock.h"
#include "lang.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Thursday.
const QDate today(2024, 5, 16);

// Collects the queries of the weekday creations in the order they were sent, so comparing the
// result also checks that order.
QStringList createdWeekdays(const QList<RecordedRequest> &calls)
{
    QStringList weeks;
    for (const RecordedRequest &call : calls) {
        // The method is needed because reads use this path too, and the exact path keeps out item
        // saves, which go to "default/time/balance/item".
        if (call.method == "POST" && call.path == s("default/time/balance"))
            weeks << call.rawQuery;
    }
    return weeks;
}

int dayCreations(const QList<RecordedRequest> &calls)
{
    int count = 0;
    // && binds tighter than ?:, so the whole condition picks the 1 or 0 that is added.
    for (const RecordedRequest &call : calls)
        count += call.method == "POST" && call.path == s("time/balance") ? 1 : 0;
    return count;
}

// Waits until the view model has no load under way.
bool settled(const ViewModel &model)
{
    // Gives false after 10 seconds. A load that failed also counts as settled, so tests of
    // failures can use the same wait.
    return QTest::qWaitFor([&model] { return !model.busy(); }, 10000);
}

// Loads the screen as it stands and waits for the reply.
bool reload(BalanceModel &model)
{
    model.refresh();
    return settled(model);
}
} // namespace

// The working-time norms against the demo staff service: which records the first load has the
// service create, and what each item save sends.
class TestBalance : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    std::unique_ptr<FixedClock> clock;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        clock = std::make_unique<FixedClock>(QDateTime(today, QTime(10, 30)));
        QVERIFY(DemoStaff::start(service, today));
    }

    void cleanup()
    {
        service.stop();
        clock.reset();
    }

    // The service holds Monday to Friday (its 2 to 6): only Saturday (7) and Sunday (1) are
    // created, in the service's numbering, with empty item lists; they are read back at once.
    void theFirstLoadCreatesOnlyMissingWeekdays()
    {
        BalanceModel model;
        QVERIFY(reload(model));
        const QList<RecordedRequest> calls = service->requests();
        // Saturday comes before Sunday, which is the screen's order; by the service's numbers 1
        // would come before 7.
        QCOMPARE(createdWeekdays(calls), (QStringList{s("weeks=7"), s("weeks=1")}));
        for (const RecordedRequest &call : calls) {
            // The weekday travels in the query alone, so the body is just an empty array.
            if (call.path == s("default/time/balance") && call.method == "POST")
                QCOMPARE(call.json(), QJsonValue(QJsonArray()));
        }
        QCOMPARE(dayCreations(calls), 0);
        QVERIFY(!model.isFirstLoad());
        // Five weekdays the service held plus the two just created.
        QCOMPARE(model.defaultTimes().size(), 7);
        // The service's Sunday (1) is the screen's 7, its Monday (2) the screen's 1.
        model.setSelectedWeekday(1);
        QCOMPARE(model.currentDefTime().id, s("D2"));
        model.setSelectedWeekday(7);
        // An id shows that the created Sunday was read back from the service and is not a mere
        // placeholder.
        QVERIFY(!model.currentDefTime().id.isEmpty());
        QVERIFY(model.currentDefTime().items.isEmpty());
    }

    // Records that exist without items are not created again, neither on a reload nor by a
    // second screen.
    void noSecondCreation()
    {
        {
            // The block destroys the first model, so the second can learn only from the service
            // that the records exist.
            BalanceModel first;
            QVERIFY(reload(first));
        }
        service->clearRequests();
        BalanceModel model;
        QVERIFY(reload(model));
        QVERIFY(reload(model));
        // The weekly view is loaded as well, because it must not create records either.
        model.openWeekly();
        QVERIFY(reload(model));
        QCOMPARE(createdWeekdays(service->requests()), QStringList());
        QCOMPARE(dayCreations(service->requests()), 0);
    }

    void aDayThatExistsWithoutItemsIsNotCreated()
    {
        // A reference into the service's own data, so the changes below alter what the model will
        // be served.
        QJsonArray &days = service->collection(s("timeBalances"));
        for (qsizetype i = 0; i < days.size(); ++i) {
            QJsonObject day = days.at(i).toObject();
            day.insert(s("items"), QJsonArray());
            day.insert(s("balanceTotalTime"), 0.0);
            // toObject() gave a copy, so the changed day has to be put back into the array.
            days.replace(i, day);
        }
        BalanceModel model;
        QVERIFY(reload(model));
        QCOMPARE(dayCreations(service->requests()), 0);
        QVERIFY(model.dayBalance());
        // Still the stored record, T3, not a new one made because its items are empty.
        QCOMPARE(model.dayBalance()->id, s("T3"));
        QCOMPARE(model.totalText(), s("0.0"));
    }

    void aMissingDayIsCreatedAndReadAgain()
    {
        service->collection(s("timeBalances")) = QJsonArray();
        BalanceModel model;
        QVERIFY(reload(model));
        const QList<RecordedRequest> days = service->requestsTo(s("time/balance"));
        // Read, create, read again: the first read finds nothing, and the second fetches the
        // record the service made.
        QCOMPARE(days.size(), 3);
        QCOMPARE(days.at(0).method, QByteArray("GET"));
        QCOMPARE(days.at(0).rawQuery, s("date=2024.05.16"));
        QCOMPARE(days.at(1).method, QByteArray("POST"));
        // A single day is sent as a range whose start and end are the same date.
        QCOMPARE(days.at(1).rawQuery, s("startDate=2024.05.16&endDate=2024.05.16"));
        QCOMPARE(days.at(2).method, QByteArray("GET"));
        // Made from Thursday's defaults.
        QVERIFY(model.dayBalance());
        QCOMPARE(model.dayBalance()->items.size(), 4);
        QCOMPARE(model.totalText(), s("44.5"));
    }

    void aFailedFirstWeeklyReadCreatesNothing()
    {
        // Only the read is made to fail. A creation sent by mistake would still go out as a POST
        // and be counted below.
        service->on("GET", s("default/time/balance"), [](const RecordedRequest &) {
            return FakeReply::envelope(QJsonValue::Null, false, s("Алдаа"));
        });
        BalanceModel model;
        QVERIFY(reload(model));
        QCOMPARE(createdWeekdays(service->requests()), QStringList());
        // A failed read does not say which weekdays are missing, so the model must not take the
        // first load as done.
        QVERIFY(model.isFirstLoad());
        QVERIFY(!model.busy());
    }

    void itemBodies_data()
    {
        QTest::addColumn<bool>("dayView");
        QTest::addColumn<int>("edited"); // -1 for a new item
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QJsonObject>("body");
        // A decimal comma is accepted: "7,5" is sent as the number 7.5. The new item has an empty
        // id and names its day, T3, in timeId.
        QTest::newRow("a new day item") << true << -1 << s("7,5") << QByteArray("POST") << s("time/balance/item")
                                        << QString()
                                        << QJsonObject{{"id", ""}, {"timeId", "T3"}, {"positionId", "P2"}, {"time", 7.5}};
        // An edited day item goes to "time/balance", without "/item", and is found by its own id
        // while timeId stays empty. Index 1 is the second item, T3-I2.
        QTest::newRow("an edited day item") << true << 1 << s("6") << QByteArray("PUT") << s("time/balance") << QString()
                                            << QJsonObject{{"id", "T3-I2"}, {"timeId", ""}, {"positionId", "P2"}, {"time", 6.0}};
        // Weekday items carry the time as text, and in the query too, unlike day items, which send
        // a number.
        QTest::newRow("a new weekday item") << false << -1 << s("7.5") << QByteArray("POST") << s("default/time/balance/item")
                                            << s("positionId=P2&time=7.5")
                                            << QJsonObject{{"timeId", "D2"}, {"positionId", "P2"}, {"time", "7.5"}};
        // The typed "8" becomes "8.0" in both the query and the body.
        QTest::newRow("an edited weekday item") << false << 0 << s("8") << QByteArray("PUT") << s("default/time/balance/item")
                                                << s("time=8.0")
                                                << QJsonObject{{"id", "D2-1"}, {"positionId", "P1"}, {"time", "8.0"}};
    }
    void itemBodies()
    {
        QFETCH(bool, dayView);
        QFETCH(int, edited);
        QFETCH(QString, typed);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QJsonObject, body);
        BalanceModel model;
        QVERIFY(reload(model));
        if (!dayView) {
            model.openWeekly();
            // Weekday 1 on the screen is Monday, the record D2 that the weekday rows expect.
            model.setSelectedWeekday(1);
        }
        if (edited < 0) {
            model.addItem();
            // Positions are picked by index from 0, so 1 gives P2.
            model.selectPosition(1);
        } else {
            model.editItem(edited);
            QVERIFY(model.isUpdate());
            // A stored item keeps its position.
            const QString before = model.positionName();
            model.selectPosition(3);
            QCOMPARE(model.positionName(), before);
        }
        model.setTimeText(typed);
        // The opening load has already read some of these paths, so without this sent.first()
        // could be a GET.
        service->clearRequests();
        const auto ok = await(model.manageBalance());
        // await() gives an optional: empty when the task did not finish, otherwise holding whether
        // the item was saved. Both must hold, and the first check guards the dereference.
        QVERIFY(ok && *ok);
        QVERIFY(settled(model));
        const QList<RecordedRequest> sent = service->requestsTo(path);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first().method, method);
        QCOMPARE(sent.first().rawQuery, query);
        // The order of keys does not matter here, but types do: 7.5 and "7.5" differ.
        QCOMPARE(sent.first().json().toObject(), body);
    }

    void anItemNeedsAPosition()
    {
        RecordingDialogs dialogs;
        BalanceModel model;
        QVERIFY(reload(model));
        model.addItem();
        // The hours are valid, so the position never chosen is the only reason to refuse.
        model.setTimeText(s("8"));
        service->clearRequests();
        const auto ok = await(model.manageBalance());
        // The task did finish but answered false, which is how a refusal differs from a timeout.
        QVERIFY(ok && !*ok);
        QCOMPARE(service->requests().size(), 0);
        QCOMPARE(dialogs.infos, QStringList{Lang::get(s("choose_workplace"))});
    }

    // A weekday whose record could not be created takes no items.
    void anItemNeedsAStoredParent()
    {
        // Lets both weekend creations fail, while the five stored weekdays still load.
        service->on("POST", s("default/time/balance"), [](const RecordedRequest &) {
            return FakeReply::envelope(QJsonValue::Null, false, s("Алдаа"));
        });
        RecordingDialogs dialogs;
        BalanceModel model;
        QVERIFY(reload(model));
        model.openWeekly();
        // The screen's 6 is Saturday, one of the two weekdays without a stored record.
        model.setSelectedWeekday(6);
        QVERIFY(model.currentDefTime().id.isEmpty());
        model.addItem();
        model.selectPosition(0);
        // Position and hours are both valid, so only the weekday's empty id can stop the save.
        model.setTimeText(s("8"));
        service->clearRequests();
        const auto ok = await(model.manageBalance());
        QVERIFY(ok && !*ok);
        QCOMPARE(service->requests().size(), 0);
        QCOMPARE(dialogs.infos, QStringList{Lang::get(s("time_balance_empty"))});
    }

    void unreadableHoursAreRefused()
    {
        RecordingDialogs dialogs;
        BalanceModel model;
        QVERIFY(reload(model));
        model.addItem();
        model.selectPosition(0);
        // The text starts with a number but ends in a letter. The whole text has to be readable;
        // the 8 is not taken on its own.
        model.setTimeText(s("8ц"));
        service->clearRequests();
        const auto ok = await(model.manageBalance());
        QVERIFY(ok && !*ok);
        QCOMPARE(service->requests().size(), 0);
        QCOMPARE(dialogs.infos, QStringList{Lang::get(s("field_incorrect_value"))});
    }

    void theDayTitle()
    {
        QCOMPARE(BalanceModel::customDayString(today), s("5-р сар 16 пүрэв"));
        // A second date in another month, a Sunday, shows that the month number and the weekday
        // name both follow the date.
        QCOMPARE(BalanceModel::customDayString(QDate(2024, 12, 1)), s("12-р сар 1 ням"));
    }

    void backReturnsToTodaysDay()
    {
        BalanceModel model;
        QVERIFY(reload(model));
        model.pickDate(QDateTime(today.addDays(-2), QTime(0, 0)));
        // No refresh is called here: picking a date may start a load itself, and it must end
        // before the view changes.
        QVERIFY(settled(model));
        model.openWeekly();
        QVERIFY(!model.isDayView());
        // True means the step back was used up inside the screen, here by leaving the weekly view.
        QVERIFY(model.back());
        QVERIFY(model.isDayView());
        QTRY_VERIFY(!model.busy());
        // Back drops the picked 14 May and returns to the clock's day. The check is retried
        // because the change may come with a load.
        QTRY_COMPARE(model.date().date(), today);
        // From the day view there is nothing left to go back to, so the answer is false.
        QVERIFY(!model.back());
    }
};

QTEST_MAIN(TestBalance)
#include "tst_balance.moc"
