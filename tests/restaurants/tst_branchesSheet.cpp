/*
 * Checks the branch sheet without a window, in two ways. Some tests build BranchesSheetModel
 * directly and read its mode, sizes, rows, marks and signals. The others run the whole
 * branchesModal() call, where SheetHost takes the place of the screen: it receives the open
 * request from OverlayBridge, lets the test act on the model and sends an answer back. The
 * restaurants in the shared DataProvider are set anew before each test, as the sheet both reads
 * and changes them.
 */
#include "branchesSheet.h"
#include "dataProvider.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "overlayBridge.h"
#include "recordingNavigator.h"
#include "restaurantScreens.h"
#include "serviceFixture.h"
#include "sheetMetrics.h"
#include "testSupport.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using TestSupport::await;

namespace {
// Reads the literal as UTF-8, needed for the Cyrillic branch names.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Hours are given in minutes since midnight; a branch with no hours stated is open from 09:00
// (540) to 22:00 (1320).
Branch branch(const QString &id, const QString &name, int openMinutes = 9 * 60, int closeMinutes = 22 * 60)
{
    Branch b;
    b.id = id;
    b.name = name;
    b.openHour = std::chrono::minutes(openMinutes);
    b.closedHour = std::chrono::minutes(closeMinutes);
    return b;
}

// The id serves as the name too, since no test here looks at a restaurant's name.
Master master(const QString &id, const QList<Branch> &branches, bool isDefault)
{
    Master m;
    m.id = id;
    m.name = id;
    m.isDefault = isDefault;
    m.branches = branches;
    return m;
}

// Keeps the order of the list, so comparisons with it check the order of the branches as well as
// which ones are there.
QStringList idsOf(const QList<Branch> &branches)
{
    QStringList out;
    for (const Branch &b : branches)
        out << b.id;
    return out;
}

// Stands in for the window's overlay host: the branch sheet is handed to `sheet` with its model
// and then closed with what `sheet` answers; every other overlay (the loading overlay) closes at
// once with no answer.
class SheetHost : public QObject
{
public:
    // Answers with an empty string unless a test replaces it, which stands for a sheet dismissed
    // without a choice.
    std::function<QString(BranchesSheetModel *)> sheet = [](BranchesSheetModel *) { return QString(); };
    // Counts branch sheets alone; loading overlays are answered but not counted.
    int sheets = 0;

    SheetHost()
    {
        auto *bridge = OverlayBridge::instance();
        // The host is the connection's context object, so the connection ends with the host and a
        // host from one test cannot answer the overlays of the next.
        connect(bridge, &OverlayBridge::openRequested, this, [this, bridge](int id, const QString &kind, const QVariantMap &p) {
            QString answer;
            if (kind == BranchesSheet::sheet) {
                ++sheets;
                auto *model = qobject_cast<BranchesSheetModel *>(p.value(s("sheetModel")).value<QObject *>());
                // A sheet request without a usable model gets a text that is no branch id, instead
                // of a call through a null pointer.
                answer = model ? sheet(model) : s("no model");
            }
            // The answer is queued, so it reaches the bridge after the openRequested signal has
            // been fully delivered, as with a real sheet that closes later. The values are
            // captured by copy because the lambda runs after this slot has returned.
            QMetaObject::invokeMethod(bridge, [bridge, id, answer] { bridge->answer(id, answer); }, Qt::QueuedConnection);
        });
    }
};
} // namespace

// The branch list sheet: its modes, heights, rows and hours line, the choice by id, the roads of
// a tap and of the create button, the load and what it leaves in DataProvider.
class TestBranchesSheet : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        loadingTimings().closeDelayMs = 10;
        // M1 is the default restaurant and stands first; the load test relies on that when it
        // reads masters().first(). M2 is the one that is not the default.
        DataProvider::instance()->setMasters({master(s("M1"), {branch(s("B1"), s("Төв"))}, true),
                                              master(s("M2"), {branch(s("B5"), s("Зайсан")), branch(s("B6"), s("Яармаг"))}, false)});
    }

    // The sizes follow from the flags: rows are 72 high with hours and 64 without, the header is
    // 90 with a subtitle and 76 without, and the footer is 88 with the create button and 0
    // without.
    void modesHeightsAndTaps_data()
    {
        QTest::addColumn<bool>("isChoose");
        QTest::addColumn<bool>("isShowMenu");
        QTest::addColumn<bool>("isMaster");
        QTest::addColumn<bool>("isShowCreateButton");
        QTest::addColumn<bool>("isShowTimes");
        QTest::addColumn<QString>("subTitle");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("rowHeight");
        QTest::addColumn<double>("header");
        QTest::addColumn<double>("footer");
        // What a tap on the second row does: the route opened, or "close" for the sheet's answer.
        QTest::addColumn<QString>("tapped");
        // The modes are turned into int to fit the table's int column; the test converts the
        // model's mode in the same way.
        const int editing = int(BranchesSheetMode::editing), choosing = int(BranchesSheetMode::choosing),
                  menu = int(BranchesSheetMode::menu), order = int(BranchesSheetMode::productOrder);
        QTest::newRow("editing (restaurant screen)") << false << false << false << true << false << "" << editing << 64.0
                                                     << 76.0 << 88.0 << RestaurantScreens::branchWidgetRoute;
        QTest::newRow("choosing (device editor)") << true << false << false << false << false << "" << choosing << 64.0
                                                  << 76.0 << 0.0 << "close";
        QTest::newRow("menu (public list)") << false << true << false << false << true << "Демо ресторан" << menu << 72.0
                                            << 90.0 << 0.0 << RestaurantScreens::menuWidgetRoute;
        QTest::newRow("menu with the create button") << false << true << false << true << false << "" << menu << 64.0
                                                     << 76.0 << 88.0 << RestaurantScreens::menuWidgetRoute;
        QTest::newRow("product order") << false << false << true << false << false << "" << order << 64.0 << 76.0 << 0.0
                                       << RestaurantScreens::menuSortSettingsRoute;
        // All three mode flags are set at once: choosing must win, and a tap must then answer the
        // sheet and open no page.
        QTest::newRow("choose wins over menu") << true << true << true << false << true << "Сонго" << choosing << 72.0
                                               << 90.0 << 0.0 << "close";
    }

    void modesHeightsAndTaps()
    {
        QFETCH(bool, isChoose);
        QFETCH(bool, isShowMenu);
        QFETCH(bool, isMaster);
        QFETCH(bool, isShowCreateButton);
        QFETCH(bool, isShowTimes);
        QFETCH(QString, subTitle);
        QFETCH(int, mode);
        QFETCH(double, rowHeight);
        QFETCH(double, header);
        QFETCH(double, footer);
        QFETCH(QString, tapped);
        BranchesModalOptions options;
        options.branches = {branch(s("B5"), s("Зайсан")), branch(s("B6"), s("Яармаг"))};
        options.isChoose = isChoose;
        options.isShowMenu = isShowMenu;
        options.isMaster = isMaster;
        options.isShowCreateButton = isShowCreateButton;
        options.isShowTimes = isShowTimes;
        options.subTitle = subTitle;
        BranchesSheetModel model(s("M2"), options);
        QCOMPARE(int(model.mode()), mode);
        QCOMPARE(model.rowHeight(), rowHeight);
        QCOMPARE(model.headerHeight(), header);
        QCOMPARE(model.footerHeight(), footer);
        QCOMPARE(model.count(), 2);
        // The share of the safe-area height: rows, header, foot and 16, at most 0.95.
        QCOMPARE(model.share(1000), (2 * rowHeight + header + footer + 16) / 1000);
        QCOMPARE(model.share(100), 0.95);
        const QVariantMap second = model.rowList()->get(1);
        // A row's hours text is filled exactly when hours are asked for.
        QCOMPARE(second.value(s("times")).toString().isEmpty(), !isShowTimes);

        RecordingNavigator navigator;
        QSignalSpy closing(&model, &BranchesSheetModel::closeRequested);
        // Cleared before the tap, so that a pickup type found afterwards can only come from the
        // tap.
        Utils::state().setSelectedOrderType(OrderType::none);
        model.tap(1);
        // There are just two rows, so index 7 must be ignored. The checks below expect exactly one
        // result after both taps, which would fail if the second one did anything.
        model.tap(7);
        if (tapped == QLatin1String("close")) {
            QCOMPARE(closing.size(), 1);
            QCOMPARE(closing.first().first().toString(), s("B6"));
            QVERIFY(navigator.opened.isEmpty());
        } else {
            QCOMPARE(closing.size(), 0);
            QCOMPARE(navigator.opened.size(), 1);
            QCOMPARE(navigator.opened.first().route, tapped);
            const QVariantMap args = navigator.opened.first().arguments;
            QCOMPARE(args.value(s("branchId")).toString(), s("B6"));
            if (tapped == RestaurantScreens::branchWidgetRoute) {
                // An existing branch is opened without its restaurant's id, although the model was
                // built with M2. create() does the reverse: it passes M2 and leaves the branch id
                // empty.
                QCOMPARE(args.value(s("masterId")).toString(), QString());
                QCOMPARE(args.value(s("isNew")), QVariant(false));
            }
            if (tapped == RestaurantScreens::menuWidgetRoute) {
                QCOMPARE(args.value(s("showBackButton")), QVariant(true));
                QCOMPARE(args.value(s("isKiosk")), QVariant(true));
            }
        }
        // Pickup becomes the next order's type only on the menu road.
        QCOMPARE(Utils::state().selectedOrderType(),
                 tapped == RestaurantScreens::menuWidgetRoute ? OrderType::pickup : OrderType::none);

        // Forgets the route of the tap, so the count below is that of create() alone.
        navigator.opened.clear();
        model.create();
        // create() does nothing when the sheet was opened without its button, whatever the mode.
        QCOMPARE(navigator.opened.size(), isShowCreateButton ? 1 : 0);
        if (isShowCreateButton) {
            QCOMPARE(navigator.opened.first().route, RestaurantScreens::branchWidgetRoute);
            const QVariantMap args = navigator.opened.first().arguments;
            QCOMPARE(args.value(s("branchId")).toString(), QString());
            QCOMPARE(args.value(s("masterId")).toString(), s("M2"));
            QCOMPARE(args.value(s("isNew")), QVariant(true));
        }
    }

    void hoursLine_data()
    {
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("close");
        QTest::addColumn<QString>("line");
        // Opening and closing are minutes since midnight. Equal values mean open all day, also
        // when both are 0.
        QTest::newRow("both midnight: open all day") << 0 << 0 << "always_open";
        QTest::newRow("equal hours") << 10 * 60 << 10 * 60 << "always_open";
        QTest::newRow("equal to the minute, seconds apart") << 9 * 60 << 9 * 60 << "always_open";
        QTest::newRow("day hours") << 9 * 60 << 22 * 60 << "09:00-22:00";
        // 18 * 60 + 30 = 1110 and 2 * 60 = 120: a closing time before the opening time is shown as
        // it stands, "18:30-02:00".
        QTest::newRow("across midnight") << 18 * 60 + 30 << 2 * 60 << "18:30-02:00";
    }

    void hoursLine()
    {
        QFETCH(int, open);
        QFETCH(int, close);
        QFETCH(QString, line);
        Branch b = branch(s("B1"), s("Төв"), open, close);
        // The columns hold whole minutes, so the row's name decides that 30 seconds are added to
        // the closing time. The result must still be "always open", as hours are compared to the
        // minute. Renaming that row without keeping the word "seconds" would silently drop this
        // case.
        if (QByteArray(QTest::currentDataTag()).contains("seconds"))
            b.closedHour += std::chrono::seconds(30);
        // "always_open" is a key for the translated text; the other lines are compared as written.
        const QString expected = line == QLatin1String("always_open") ? Lang::get(line) : line;
        QCOMPARE(BranchesSheetModel::hoursOf(b), expected);
        // Guards the comparison above: with an empty translation, an empty hours line would pass
        // as well.
        QVERIFY(!expected.isEmpty());
    }

    void chooseModeMarksById_data()
    {
        QTest::addColumn<QString>("chosenId");
        QTest::addColumn<QString>("chosenName");
        QTest::addColumn<QString>("marked");
        QTest::newRow("by id: one of two namesakes") << "B6" << "" << "B6";
        QTest::newRow("the id wins over the name") << "B6" << "Зайсан" << "B6";
        // A name alone cannot tell namesakes apart, so both B5 and B6 are marked. With an id, only
        // the branch with that id is, even when a name is given too.
        QTest::newRow("by name when no id: both namesakes") << "" << "Зайсан" << "B5,B6";
        QTest::newRow("neither: none") << "" << "" << "";
        QTest::newRow("an id not in the list: none") << "B9" << "" << "";
    }

    void chooseModeMarksById()
    {
        QFETCH(QString, chosenId);
        QFETCH(QString, chosenName);
        QFETCH(QString, marked);
        BranchesModalOptions options;
        options.isChoose = true;
        options.chosenId = chosenId;
        options.chosenName = chosenName;
        options.branches = {branch(s("B5"), s("Зайсан")), branch(s("B6"), s("Зайсан")), branch(s("B7"), s("Яармаг"))};
        // M9 is not among the restaurants in DataProvider, so the rows can only come from the
        // options.
        BranchesSheetModel model(s("M9"), options);
        QStringList chosen;
        for (const QVariantMap &row : model.rowList()->rows())
            if (row.value(s("chosen")).toBool())
                chosen << row.value(s("branchId")).toString();
        // Joined in row order, which is why the expected text for two marks is "B5,B6".
        QCOMPARE(chosen.join(QLatin1Char(',')), marked);
    }

    void rowsAreTheGivenRestaurantsAndFollowDataProvider()
    {
        // M2 is not the default restaurant: its own branches show.
        BranchesSheetModel model(s("M2"), {});
        QCOMPARE(idsOf(model.branches()), (QStringList{s("B5"), s("B6")}));
        // The tester watches the row model for the rest of the test and reports a broken model
        // rule, such as a wrong row count around an insertion, as a test failure.
        QAbstractItemModelTester tester(model.rowList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(model.rowList(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(model.rowList(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &BranchesSheetModel::changed);
        // A branch the editor made shows up while the sheet is open.
        DataProvider::instance()->addMasterBranch(s("M2"), branch(s("B8"), s("Шинэ")));
        // The wait allows for a change that is passed on later, through the event loop.
        QTRY_VERIFY(changed.size() >= 1);
        QCOMPARE(idsOf(model.branches()), (QStringList{s("B5"), s("B6"), s("B8")}));
        // The list view's rows: the new branch is inserted after the two it had.
        QCOMPARE(model.rowList()->rowCount(), 3);
        QCOMPARE(model.rowList()->get(2).value(s("branchId")).toString(), s("B8"));
        // One insertion and no reset: a view can then keep its existing rows and its position,
        // where a reset would make it build all rows again.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(reset.size(), 0);
        // Three rows now: (192 + 76 + 88 + 16) / 2000 = 0.186. The 88 shows that the create button
        // is there with default options.
        QCOMPARE(model.share(2000), (3 * 64.0 + 76 + 88 + 16) / 2000);

        // The menu mode keeps the list of its opening.
        BranchesModalOptions menu;
        // A menu sheet is built from a list of its own, so a branch added to M2 afterwards must
        // not appear in it.
        menu.isShowMenu = true;
        menu.branches = {branch(s("P1"), s("Нийтийн"))};
        BranchesSheetModel menuModel(s("M2"), menu);
        DataProvider::instance()->addMasterBranch(s("M2"), branch(s("B9"), s("Дахин")));
        QCOMPARE(idsOf(menuModel.branches()), QStringList{s("P1")});
    }

    void loadingAndWhatItLeavesInDataProvider_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("stored");
        QTest::newRow("loaded: the service's list") << "" << "ok" << 1 << "B1,B2";
        // An empty reply and a failed one must not be treated alike: the first clears the stored
        // branches, the second leaves B1 from init() in place.
        QTest::newRow("loaded empty: none left") << "" << "empty" << 1 << "";
        QTest::newRow("failed: the cache stays") << "" << "fail" << 1 << "B1";
        // Branches given in the options are stored in DataProvider as well, replacing B1, although
        // the service is not asked.
        QTest::newRow("given: no request, the given list") << "G1,G2" << "" << 0 << "G1,G2";
    }

    void loadingAndWhatItLeavesInDataProvider()
    {
        QFETCH(QString, given);
        QFETCH(QString, reply);
        QFETCH(int, requests);
        QFETCH(QString, stored);
        // The replies are scripted before the sheet is asked for; with "ok" nothing is scripted
        // and the demo data answers with B1 and B2.
        if (reply == QLatin1String("fail"))
            service->script("GET", s("branches"), FakeReply::failure(s("Салбар уншигдсангүй.")));
        if (reply == QLatin1String("empty"))
            service->script("GET", s("branches"), FakeReply::envelope(QJsonArray()));
        BranchesModalOptions options;
        // Without SkipEmptyParts an empty `given` would yield one empty id, and the sheet would
        // receive a nameless branch instead of no list at all.
        for (const QString &id : given.split(QLatin1Char(','), Qt::SkipEmptyParts))
            options.branches << branch(id, id);
        SheetHost host;
        QStringList shown;
        // The ids are copied while the sheet is open, since the model is only at hand during this
        // call.
        host.sheet = [&](BranchesSheetModel *model) {
            shown = idsOf(model->branches());
            return QString();
        };
        const auto answer = await(branchesModal(s("M1"), options));
        QVERIFY(answer);
        // The result has two levels: the inner value is the chosen branch, and it is empty here
        // because the host answered with nothing.
        QVERIFY(!answer->has_value());
        QCOMPARE(host.sheets, 1);
        QCOMPARE(service->requestsTo(s("branches")).size(), requests);
        // The restaurant's id is checked only where a request is expected; first() on an empty
        // list would be an error.
        if (requests)
            QCOMPARE(service->requestsTo(s("branches")).first().queryValue(s("masterId")), s("M1"));
        // M1 is the first restaurant, and its stored branches must match both the expected list
        // and what the sheet showed.
        QCOMPARE(idsOf(DataProvider::instance()->masters().first().branches).join(QLatin1Char(',')), stored);
        QCOMPARE(shown.join(QLatin1Char(',')), stored);
    }

    void chooseModeAnswersTheTappedBranch()
    {
        SheetHost host;
        host.sheet = [](BranchesSheetModel *model) {
            // The spy is connected before the tap, so it catches the close signal even when that
            // is sent during tap() itself.
            QSignalSpy closing(model, &BranchesSheetModel::closeRequested);
            model->tap(1);
            return closing.isEmpty() ? QString() : closing.first().first().toString();
        };
        BranchesModalOptions options;
        options.isChoose = true;
        options.chosenId = s("B5");
        options.branches = {branch(s("B5"), s("Зайсан")), branch(s("B6"), s("Яармаг"))};
        const auto answer = await(branchesModal(s("M2"), options));
        QVERIFY(answer && answer->has_value());
        // The host answers with a bare id, and branchesModal() turns it back into the whole
        // branch; that is why the name is checked too. B5 was the earlier choice, so B6 can only
        // come from the tap.
        QCOMPARE((*answer)->id, s("B6"));
        QCOMPARE((*answer)->name, s("Яармаг"));
    }

    void dismissingAnswersNothingInEveryMode_data()
    {
        QTest::addColumn<bool>("isChoose");
        QTest::addColumn<bool>("isShowMenu");
        QTest::addColumn<bool>("isMaster");
        QTest::newRow("editing") << false << false << false;
        QTest::newRow("choosing") << true << false << false;
        QTest::newRow("menu") << false << true << false;
        QTest::newRow("product order") << false << false << true;
    }

    void dismissingAnswersNothingInEveryMode()
    {
        QFETCH(bool, isChoose);
        QFETCH(bool, isShowMenu);
        QFETCH(bool, isMaster);
        SheetHost host;
        BranchesModalOptions options;
        options.isChoose = isChoose;
        options.isShowMenu = isShowMenu;
        options.isMaster = isMaster;
        options.branches = {branch(s("B5"), s("Зайсан"))};
        // The host still has its default answer here, the empty string of a dismissed sheet.
        const auto answer = await(branchesModal(s("M2"), options));
        QVERIFY(answer);
        QVERIFY(!answer->has_value());
        // A menu-mode tap opens a page but answers nothing either.
        host.sheet = [](BranchesSheetModel *model) {
            model->tap(0);
            // The host returns "B5" in all four modes. Only choosing may turn it into a result; in
            // the others it must be dropped, though the id is in the list.
            return s("B5");
        };
        // Created before the second round, so that the page a tap opens is recorded and needs no
        // screen.
        RecordingNavigator navigator;
        const auto tapped = await(branchesModal(s("M2"), options));
        QVERIFY(tapped);
        QCOMPARE(tapped->has_value(), isChoose);
    }
};

// No window is opened here, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestBranchesSheet)
#include "tst_branchesSheet.moc"
