/*
 * Tests how the public restaurant list is loaded page by page and how choosing a restaurant leads
 * to a branch's menu. A MastersModel asks a fake main service, and the restaurants it receives go
 * into the shared DataProvider, where they outlive the model; the helpers compare that list with
 * the requests the service recorded. A scripted reply has to be set before the request it is meant
 * for. The branch tests first fill the list, then open a restaurant from it, while a lambda
 * answers for the overlay host.
 */
#include "branchesSheet.h"
#include "fixedClock.h"
#include "dataProvider.h"
#include "demoHome.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "masterPublic.h"
#include "mastersModel.h"
#include "overlayBridge.h"
#include "recordingNavigator.h"
#include "restaurantScreens.h"
#include "serviceFixture.h"
#include "taskEnd.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

// The public restaurant list: pages merged without duplicates, the search that starts over, the
// end of the scroll, the loading row, the opening line, and the roads for no, one and several
// branches.
class TestMasters : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

    // The ids in list order, read from the shared provider, so that order, duplicates and
    // leftovers all show in one comparison.
    QStringList ids() const
    {
        QStringList out;
        for (const MasterPublic &m : DataProvider::instance()->publicMasters())
            out << m.idText();
        return out;
    }

    // Gives each request as page/search: "2/" is page 2 of the whole list, and "1/Ко" is page 1 of
    // a search.
    QStringList pagesAsked() const
    {
        QStringList out;
        for (const RecordedRequest &r : service->requestsTo(QStringLiteral("masters/paging")))
            out << r.queryValue(QStringLiteral("page")) + QLatin1Char('/') + r.queryValue(QStringLiteral("search"));
        return out;
    }

    // Scrolls to the end of the list and waits until the page asked then has answered.
    void scrollToEnd(MastersModel &model)
    {
        const qsizetype before = service->requestsTo(QStringLiteral("masters/paging")).size();
        // Going to 0 first makes the next call an arrival at the end, whatever position an earlier
        // call left behind.
        model.scrolled(0, 500);
        model.scrolled(500, 500);
        QTRY_COMPARE(service->requestsTo(QStringLiteral("masters/paging")).size(), before + 1);
        // The model leaves the end again once the reply has been dealt with, whether it brought a
        // page or failed, so the callers can check the list straight afterwards.
        QTRY_VERIFY(!model.atEnd());
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoHome::install(*service);
        // The provider is shared by the whole program, so restaurants loaded by an earlier test
        // would otherwise still be listed.
        DataProvider::instance()->setPublicMasters({});
        loadingTimings().closeDelayMs = 10;
    }


    void fortyFiveRestaurantsGiveThreePagesWithoutDuplicates()
    {
        MastersModel model;
        // Before the first reply the list ends with its loading row.
        QVERIFY(model.hasLoadingRow());
        QVERIFY(!model.loadingBarShown());

        // 45 restaurants at 20 a page make three pages of 20, 20 and 5, which gives the counts 20,
        // 40 and 45 below.
        QVERIFY(await(model.refreshTask()));
        QCOMPARE(model.count(), 20);
        QCOMPARE(model.totalPages(), 3);
        QVERIFY(model.hasLoadingRow());
        QCOMPARE(model.rows()->rowCount(), 20);

        // Short of the end: nothing is asked.
        model.scrolled(100, 500);
        QVERIFY(!model.atEnd());
        QCOMPARE(pagesAsked().size(), 1);

        scrollToEnd(model);
        QTRY_COMPARE(model.count(), 40);
        QVERIFY(model.hasLoadingRow());
        scrollToEnd(model);
        QTRY_COMPARE(model.count(), 45);
        // The loading row stands for pages still to come, so it goes when page 3 of 3 is in.
        QVERIFY(!model.hasLoadingRow());
        // On the last page the same page is asked again and nothing is added.
        scrollToEnd(model);
        QCOMPARE(model.count(), 45);
        QCOMPARE(pagesAsked(), (QStringList{"1/", "2/", "3/", "3/"}));

        const QStringList all = ids();
        // A set drops repeated ids, so 45 left of 45 means there was no duplicate.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 45);
        QCOMPARE(all.first(), QStringLiteral("M1"));
        QCOMPARE(all.last(), QStringLiteral("PM45"));
        // Every page travels with 20 a page and the (empty) search.
        const RecordedRequest first = service->requestsTo(QStringLiteral("masters/paging")).first();
        QCOMPARE(first.queryValue(QStringLiteral("count")), QStringLiteral("20"));
        // Looked for in the raw query, because an empty value alone would not show that the
        // parameter was sent.
        QVERIFY(first.rawQuery.contains(QStringLiteral("search=")));

        // A refresh goes back to page 1 and replaces the list.
        QVERIFY(await(model.refreshTask()));
        QCOMPARE(model.count(), 20);
        QCOMPARE(model.page(), 1);
    }

    // The list closed while the page it awaits is on its way: the wait ends at once.
    void closedListEndsItsWait()
    {
        FakeReply slow = FakeReply::envelope(QJsonObject{{"items", QJsonArray{}}, {"totalPages", 1}});
        slow.delayMs = 400;
        service->script("GET", QStringLiteral("masters/paging"), slow);
        auto model = std::make_unique<MastersModel>();
        // Holds the running task and tells whether it has ended. Waiting for the task directly
        // would block until the reply came, and the model could not be destroyed meanwhile.
        const TestSupport::TaskEnd<> wait(model->refreshTask());
        QTRY_COMPARE(service->requestsTo(QStringLiteral("masters/paging")).size(), 1);
        // Still waiting on the 400 ms reply, so the end seen below comes after the model is gone.
        QVERIFY(!wait.ended());
        model.reset();
        QTRY_VERIFY(wait.ended());
    }

    void aReplyOverlappingTheListAddsOnlyNewRestaurants()
    {
        MastersModel model;
        QVERIFY(await(model.refreshTask()));
        // Page 2 answers with two restaurants already shown and one new.
        QJsonArray items{QJsonObject{{"id", "M1"}, {"name", "Again"}}, QJsonObject{{"id", "M2"}, {"name", "Again"}},
                         QJsonObject{{"id", "NEW"}, {"name", "New"}}};
        QJsonObject page{{"paging", QJsonObject{{"totalItems", 45}, {"pageSize", 20}, {"currentPage", 2}, {"totalPages", 3}}},
                         {"items", items}};
        service->script("GET", QStringLiteral("masters/paging"), FakeReply::envelope(page));
        scrollToEnd(model);
        // 20 shown plus 3 received minus the 2 already there makes 21.
        QTRY_COMPARE(model.count(), 21);
        QCOMPARE(ids().last(), QStringLiteral("NEW"));
        // M1 came again under the name "Again", but the entry already in the list is kept and not
        // overwritten.
        QCOMPARE(DataProvider::instance()->publicMasters().first().nameText(), QStringLiteral("Демо ресторан"));
    }

    void aFailedPageChangesNothing()
    {
        MastersModel model;
        QVERIFY(await(model.refreshTask()));
        const QStringList before = ids();
        service->script("GET", QStringLiteral("masters/paging"), FakeReply::raw(500, "down"));
        scrollToEnd(model);
        QCOMPARE(ids(), before);
        // The failed reply has no paging of its own, so the page count from page 1 stays, and with
        // it the loading row.
        QCOMPARE(model.totalPages(), 3);
        QVERIFY(model.hasLoadingRow());
        QVERIFY(model.error().isEmpty());
        // A reply that succeeds but holds neither restaurants nor paging must leave the list alone
        // as well.
        service->script("GET", QStringLiteral("masters/paging"), FakeReply::envelope(QJsonObject{{"items", QJsonArray{}}}));
        scrollToEnd(model);
        QCOMPARE(ids(), before);
    }

    void aFailedNextPageIsAskedAgain_data()
    {
        QTest::addColumn<FakeReply>("failure");
        // Three ways to fail: an HTTP error, a refusal inside a readable envelope, and an envelope
        // whose content is an array where the page object is expected.
        QTest::newRow("server error") << FakeReply::raw(500, "down");
        QTest::newRow("refused") << FakeReply::failure(QStringLiteral("Түр хүлээнэ үү."));
        QTest::newRow("unreadable") << FakeReply::envelope(QJsonArray{});
    }

    void aFailedNextPageIsAskedAgain()
    {
        QFETCH(FakeReply, failure);
        MastersModel model;
        QVERIFY(await(model.refreshTask()));
        // A scripted reply serves one request. The next request for the same path gets the demo
        // data again, and the second scroll depends on that.
        service->script("GET", QStringLiteral("masters/paging"), failure);
        scrollToEnd(model);
        // The page number moves on when a page has arrived, not when it is asked for. It is still
        // 1 here, so the next request is for page 2 again.
        QCOMPARE(model.page(), 1);
        QCOMPARE(model.count(), 20);
        // The next try asks the page that did not come, not the one after it.
        scrollToEnd(model);
        QTRY_COMPARE(model.count(), 40);
        QCOMPARE(pagesAsked(), (QStringList{"1/", "2/", "2/"}));
        QCOMPARE(model.page(), 2);
        QVERIFY(model.error().isEmpty());
    }

    void aNewerChoiceDuringASlowPageWins_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown"); // empty: page 1 of the whole list
        QTest::newRow("a search typed") << QStringList{QStringLiteral("Ко")} << QStringList{QStringLiteral("M2")};
        // After the text is taken back, the search equals the one the slow page was asked with.
        // Comparing search texts could not tell that page from a current one, so the model has to
        // know that a newer choice came in between.
        QTest::newRow("a search typed and taken back") << QStringList{QStringLiteral("Ко"), QString()} << QStringList();
    }

    void aNewerChoiceDuringASlowPageWins()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        MastersModel model;
        QVERIFY(await(model.refreshTask()));
        QVERIFY(!model.busy());
        // The expected list is page 1 of the whole list, taken now, before the slow page is asked
        // for.
        if (shown.isEmpty()) {
            shown = ids();
            QCOMPARE(shown.size(), 20);
        }
        // Page 2 of the whole list is slow and holds a restaurant of its own.
        FakeReply slow = FakeReply::envelope(QJsonObject{
            {"paging", QJsonObject{{"totalItems", 45}, {"pageSize", 20}, {"currentPage", 2}, {"totalPages", 3}}},
            {"items", QJsonArray{QJsonObject{{"id", "OLD"}, {"name", "Кофе"}}}}});
        slow.delayMs = 400;
        service->script("GET", QStringLiteral("masters/paging"), slow);
        model.fetchNext();
        QVERIFY(model.busy());
        // The request has to reach the service before the typing starts, so that it is the one
        // that takes the slow reply and not the search.
        QTRY_COMPARE(pagesAsked().size(), 2);
        for (const QString &text : typed) {
            model.searchEdited(text);
            QVERIFY(model.busy());
        }
        QTRY_VERIFY(!model.busy());
        // The slow page has answered: nothing of it joins the newer list.
        QVERIFY(QTest::qWaitFor([&] { return pagesAsked().size() >= 3; }));
        QCOMPARE(pagesAsked().last(), QStringLiteral("1/") + typed.last());
        QCOMPARE(model.searchText(), typed.last());
        // The restaurant "OLD" from the slow page must be missing, and the restaurants of the
        // newer choice must not be doubled.
        QCOMPARE(ids(), shown);
        QCOMPARE(model.page(), 1);
    }

    void searchStartsOver()
    {
        MastersModel model;
        QVERIFY(await(model.refreshTask()));
        scrollToEnd(model);
        QTRY_COMPARE(model.count(), 40);

        model.searchEdited(QStringLiteral("Ресторан 1"));
        // Emptied at once, then page 1 of the search appended.
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.page(), 1);
        QTRY_COMPARE(model.count(), 10);
        QCOMPARE(pagesAsked().last(), QStringLiteral("1/Ресторан 1"));
        for (const MasterPublic &m : DataProvider::instance()->publicMasters())
            QVERIFY(m.nameText().contains(QStringLiteral("Ресторан 1")));

        // The same text again asks nothing; a tap on the list asks the next page of the search.
        const qsizetype asked = pagesAsked().size();
        model.searchEdited(QStringLiteral("Ресторан 1"));
        QCOMPARE(pagesAsked().size(), asked);
        // The ten matches are already listed, so the extra request adds nothing and the count
        // stays at 10.
        model.listTapped();
        QTRY_COMPARE(pagesAsked().size(), asked + 1);
        QTRY_COMPARE(model.count(), 10);

        // Clearing: emptied, then page 1 without search.
        model.clearSearch();
        QCOMPARE(model.searchText(), QString());
        // Back to the first 20 of the whole list; the 40 loaded before the search are not brought
        // back.
        QTRY_COMPARE(model.count(), 20);
        QCOMPARE(pagesAsked().last(), QStringLiteral("1/"));
        // Without a search a tap on the list asks nothing.
        const qsizetype afterClear = pagesAsked().size();
        model.listTapped();
        QCOMPARE(pagesAsked().size(), afterClear);
    }

    void anAnswerToAnOldSearchIsDropped()
    {
        MastersModel model;
        FakeReply slow = FakeReply::envelope(QJsonObject{
            {"paging", QJsonObject{{"totalItems", 1}, {"pageSize", 20}, {"currentPage", 1}, {"totalPages", 1}}},
            {"items", QJsonArray{QJsonObject{{"id", "OLD"}, {"name", "Кофе"}}}}});
        slow.delayMs = 400;
        service->script("GET", QStringLiteral("masters/paging"), slow);
        // Both searches are started before either is awaited. The first request takes the slow
        // scripted reply, and the second gets the demo data and answers first.
        auto first = model.search(QStringLiteral("К"));
        auto second = model.search(QStringLiteral("Ко"));
        QVERIFY(await(std::move(second)));
        QCOMPARE(ids(), QStringList{QStringLiteral("M2")});
        // The slow answer of "К" comes last and does not join the list.
        QVERIFY(await(std::move(first)));
        // Two requests for two searches: dropping the old answer does not make the model ask
        // again.
        QCOMPARE(service->requestsTo(QStringLiteral("masters/paging")).size(), 2);
        QCOMPARE(ids(), QStringList{QStringLiteral("M2")});
    }

    void openingLine_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("now");
        // The columns "open" and "close" are hours, while "state" is a language key, looked up
        // when the line is compared.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("hours");
        QTest::newRow("round the clock") << "00:00:00" << "00:00:00" << "03:00" << "open" << "";
        // Equal hours mean open round the clock, whatever the hour is, and no hours are shown:
        // 23:00 counts as open between 10:00 and 10:00.
        QTest::newRow("equal hours") << "10:00:00" << "10:00:00" << "23:00" << "open" << "";
        QTest::newRow("after closing") << "09:00:00" << "22:00:00" << "22:30" << "closed" << " | 09:00-22:00";
        // One minute before opening, to pin down the lower edge of the range.
        QTest::newRow("before opening") << "09:00:00" << "22:00:00" << "08:59" << "closed" << " | 09:00-22:00";
        QTest::newRow("open") << "09:00:00" << "22:00:00" << "12:00" << "open" << " | 09:00-22:00";
        // A closing hour earlier than the opening hour means the span crosses midnight. 01:00 is
        // before 02:00 and therefore open; 10:00 in the next row is past 02:00 and before 18:00
        // and therefore closed.
        QTest::newRow("across midnight, after midnight") << "18:00:00" << "02:00:00" << "01:00" << "open" << " | 18:00-02:00";
        QTest::newRow("across midnight, morning") << "18:00:00" << "02:00:00" << "10:00" << "closed" << " | 18:00-02:00";
    }

    void openingLine()
    {
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QString, now);
        QFETCH(QString, state);
        QFETCH(QString, hours);
        // Holds the time that times() compares with, for the length of the test; without it the
        // result would depend on when the test runs.
        FixedClock clock(QDateTime(QDate(2026, 3, 10), QTime::fromString(now, QStringLiteral("HH:mm"))));
        const auto restaurant = MasterPublic::fromJson(QJsonObject{{"id", "X"}, {"openHour", open}, {"closeHour", close}});
        QVERIFY(restaurant);
        // The state's text comes first, then the hours cut from "09:00:00" to "09:00". The
        // separator belongs to the hours, so it is missing when they are.
        QCOMPARE(restaurant->times(), Lang::get(state) + hours);
    }

    void roadsForNoOneAndSeveralBranches_data()
    {
        QTest::addColumn<QString>("masterId");
        QTest::addColumn<QString>("sheetAnswer");
        QTest::addColumn<int>("sheets");
        // The branch whose menu should open; empty means that none does. Likewise an empty
        // "sheetAnswer" taps no branch.
        QTest::addColumn<QString>("menuBranch");
        QTest::newRow("no branch: nothing") << "M3" << "" << 0 << "";
        QTest::newRow("one branch: the menu at once") << "M2" << "" << 0 << DemoHome::singleBranchId;
        QTest::newRow("two branches: the sheet opens the tapped branch's menu") << "M1" << "B2" << 1 << "B2";
        QTest::newRow("two branches, sheet dismissed") << "M1" << "" << 1 << "";
        // "FAIL" is no restaurant's id but a mark for the test, which scripts a refusal and goes
        // on with M1.
        QTest::newRow("failed branch request: nothing") << "FAIL" << "" << 0 << "";
    }

    void anUnreadableBranchListIsShown()
    {
        // The temporary model lives until the whole expression ends, so it is there while its task
        // is awaited. The restaurants stay in the provider after it is gone.
        QVERIFY(await(MastersModel().refreshTask()));
        QVERIFY(!DataProvider::instance()->publicMasters().isEmpty());
        // The reply succeeds, but the branch's id is a number where text is expected. Unlike a
        // failed page of the list, this is reported in error().
        service->script("GET", QStringLiteral("branches"), FakeReply::envelope(QJsonArray{QJsonObject{{"id", 5}}}));
        MastersModel model;
        QSignalSpy menu(&model, &MastersModel::menuRequested);
        QVERIFY(await(model.openRestaurant(DataProvider::instance()->publicMasters().first())));
        // Just the beginning is compared, so the message may go on with details.
        QVERIFY(model.error().startsWith(Lang::get(QStringLiteral("server_reply_unreadable"))));
        QCOMPARE(menu.size(), 0);
    }

    void roadsForNoOneAndSeveralBranches()
    {
        QFETCH(QString, masterId);
        QFETCH(QString, sheetAnswer);
        QFETCH(int, sheets);
        QFETCH(QString, menuBranch);
        QVERIFY(await(MastersModel().refreshTask()));
        if (masterId == QLatin1String("FAIL")) {
            service->script("GET", QStringLiteral("branches"), FakeReply::failure(QStringLiteral("Салбар олдсонгүй.")));
            masterId = QStringLiteral("M1");
        }
        int row = -1;
        for (int i = 0; i < DataProvider::instance()->publicMasters().size(); ++i)
            if (DataProvider::instance()->publicMasters().at(i).idText() == masterId)
                row = i;
        // Stops the test if the demo data lacks the restaurant, before -1 can be used as an index.
        QVERIFY(row >= 0);

        // Stands in for the overlay host: the branch sheet's row of sheetAnswer is tapped, then
        // the sheet is dismissed; every other overlay closes.
        RecordingNavigator navigator;
        QList<QVariantMap> opened;
        QList<QList<QVariantMap>> shownRows;
        QStringList subTitles;
        auto *bridge = OverlayBridge::instance();
        // The connection is kept so that it can be cut after the call: the lambda refers to local
        // variables, and the bridge lives on after this test.
        const auto host = connect(bridge, &OverlayBridge::openRequested, this,
                                  [&](int id, const QString &kind, const QVariantMap &properties) {
                                      const bool sheet = kind == BranchesSheet::sheet;
                                      if (sheet) {
                                          opened << properties;
                                          auto *model = qobject_cast<BranchesSheetModel *>(
                                              properties.value(QStringLiteral("sheetModel")).value<QObject *>());
                                          QVERIFY(model);
                                          // Rows and subtitle are copied while the sheet is open,
                                          // because its model need not exist any more when they
                                          // are checked.
                                          shownRows << model->rows();
                                          subTitles << model->subTitle();
                                          // An empty sheetAnswer matches no branch, so nothing is
                                          // tapped and the sheet is simply dismissed.
                                          for (int i = 0; i < model->count(); ++i)
                                              if (model->branches().at(i).id == sheetAnswer)
                                                  model->tap(i);
                                      }
                                      // Queued, so that the answer comes after the signal has
                                      // returned and not in the middle of the call that opens the
                                      // overlay. The empty text is the answer of a dismissal.
                                      QMetaObject::invokeMethod(
                                          bridge, [bridge, id] { bridge->answer(id, QString()); }, Qt::QueuedConnection);
                                  });
        // Starts from none, so that the last check can tell whether opening a menu set the order
        // type.
        Utils::state().setSelectedOrderType(OrderType::none);
        MastersModel model;
        QSignalSpy menu(&model, &MastersModel::menuRequested);
        QVERIFY(await(model.openRestaurant(DataProvider::instance()->publicMasters().at(row))));
        disconnect(host);
        QCOMPARE(service->requestsTo(QStringLiteral("branches")).last().queryValue(QStringLiteral("masterId")), masterId);
        QCOMPARE(opened.size(), sheets);
        if (sheets) {
            QCOMPARE(subTitles.first(), QStringLiteral("Демо ресторан"));
            const QList<QVariantMap> rows = shownRows.first();
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows.at(1).value(QStringLiteral("branchId")).toString(), QStringLiteral("B2"));
            QVERIFY(!rows.at(1).value(QStringLiteral("times")).toString().isEmpty());
            // The menu opens from the sheet, which stays beneath it; the list gets no answer.
            QCOMPARE(menu.size(), 0);
            // There are two roads to a menu. From the sheet it goes through the navigator with a
            // route and a branch id; for a single branch the model emits menuRequested and leaves
            // the opening to the list. A menu must come by one of them and not by both.
            QCOMPARE(navigator.opened.size(), menuBranch.isEmpty() ? 0 : 1);
            if (!menuBranch.isEmpty()) {
                QCOMPARE(navigator.opened.first().route, RestaurantScreens::menuWidgetRoute);
                QCOMPARE(navigator.opened.first().arguments.value(QStringLiteral("branchId")).toString(), menuBranch);
            }
        } else {
            QCOMPARE(menu.size(), menuBranch.isEmpty() ? 0 : 1);
            if (!menuBranch.isEmpty())
                QCOMPARE(menu.first().first().toString(), menuBranch);
        }
        // The order type becomes pickup when a menu opens. With no branch, a dismissed sheet or a
        // failed request it stays none.
        QCOMPARE(Utils::state().selectedOrderType(), menuBranch.isEmpty() ? OrderType::none : OrderType::pickup);
    }
};

// The models, the overlay bridge and the navigator are tested without a window, so no GUI
// application is needed.
QTEST_GUILESS_MAIN(TestMasters)
#include "tst_masters.moc"
