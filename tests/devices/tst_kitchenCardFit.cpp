/*
 * Opens the chef's screen in real windows of two sizes and measures the rectangles of its items.
 * The fake service, the hub server and the signed-in chef are set up once and shared, and orders
 * pile up in the service from test to test. Each data row scripts the device's role, loads it
 * through the device hub and only then opens the window. A missing item stops a test at once,
 * while layout faults are gathered in a list and reported together at the end, after the pictures
 * are saved.
 */
#include "chefHub.h"
#include "dataProvider.h"
#include "demoKitchen.h"
#include "deviceHub.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"
#include "kitchenDeviceCalls.h"
#include "appSettings.h"
#include "layoutProbe.h"
#include "member.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "soundPlayer.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The kit's window text imports Vurn.Ui only, so the module that holds ChefWidget is added behind
// that import. The replacement looks for the exact line with its line break; if the kit's text
// changes there, nothing is inserted and the widget's type is not found.
QByteArray windowQml(int width, int height)
{
    QByteArray qml = ScreenHarness::kitWindow(width, height, "    ChefWidget { anchors.fill: parent }\n");
    qml.replace("import Vurn.Ui\n", "import Vurn.Ui\nimport Vurn.Devices\n");
    return qml;
}

// Finishes at once and ignores the address, so the screen can ask for sounds without an audio
// device and nothing waits for playback.
class SilentPlayer final : public SoundPlayer
{
public:
    QCoro::Task<QString> play(QUrl, bool) override { co_return QString(); }
};

// The device road without the role's own sign-in: the test signs its chef in itself.
class SignedInCalls final : public KitchenDeviceCalls
{
public:
    QCoro::Task<> signIn(BranchMember) override { co_return; }
};

// The name is a JSON value rather than a string so that a data row can pass null, the case of a
// role without a name. The member id matches the chef signed in by initTestCase, and hasPin is
// false so that no PIN is called for.
QJsonObject chefRole(const QJsonValue &name)
{
    return {{"id", "role-1"}, {"branchId", "B1"}, {"memberId", "member-1"}, {"deviceId", "device-1"},
            {"name", name}, {"memberType", 0}, {"lang", "mn"}, {"pin", "1234"}, {"hasPin", false},
            {"isNotified", true}};
}
} // namespace

// The kitchen display's cards and title bar in the program's window sizes: the place label, the
// call-out icon and the time stay apart inside the card's header, the label is shown whole, and
// the title bar says the role and the hub's state in words of the screen's language.
class TestKitchenCardFit : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestKitchenCardFit() : ScreenHarness({.pictures = s("kitchenfit")}) {}

private:
    FakeMainService service;
    FakeHubServer hubs;
    SignedInCalls calls;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        SoundPlayer::setFactory([] { return std::make_unique<SilentPlayer>(); });
        KitchenDeviceCalls::install(&calls);
        // Both servers run and the settings hold the hub's address before any test opens a window,
        // so the screen connects to the fakes from its first request.
        QVERIFY(TestSupport::serve(service));
        QVERIFY(hubs.start());
        AppSettings::instance().hubUrl = hubs.baseUrl();
        DemoKitchen::install(service, &hubs);
        // Eat-in, table service, pickup by an eight-character number, and delivery.
        DemoKitchen::addOrder(service, DemoKitchen::orderRows(101, 2, s("5"), 1));
        DemoKitchen::addOrder(service, DemoKitchen::orderRows(102, 3, s("12"), 4));
        DemoKitchen::addOrder(service, DemoKitchen::orderRows(103, 1, s("88112233"), 3));
        DemoKitchen::addOrder(service, DemoKitchen::orderRows(104, 2, s("Гэр 7"), 2));
        // A second table service order, this time with a three-digit table. cardsFit looks for its
        // label, "VIP ширээ: 128", by text.
        DemoKitchen::addOrder(service, DemoKitchen::orderRows(105, 1, s("128"), 4));
        // Mode, member and token are set by hand because signIn is stubbed above and would leave
        // them unset.
        Utils::state().setAppMode(AppMode::chef);
        Member chef;
        chef.id = s("member-1");
        DataProvider::instance()->setMember(chef);
        Utils::state().setUserToken(s("token-1"));
    }

    void cleanup() { closeWindow(); }

    void cleanupTestCase()
    {
        // The factory and the installed pointer are global, and the pointer leads to a member of
        // this test object. Both are withdrawn here, before the object goes.
        SoundPlayer::setFactory({});
        KitchenDeviceCalls::install(nullptr);
    }

    void cardsFit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QJsonValue>("roleName");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("1024x768 named role") << 1024 << 768 << QJsonValue(s("Гал тогоо 1")) << s("Гал тогоо 1: холбогдсон");
        // Without a name the title bar has to fall back to the app's own title, still followed by
        // the hub's state.
        QTest::newRow("1280x800 role without a name") << 1280 << 800 << QJsonValue(QJsonValue::Null)
                                                      << s("Тогоочийн апп: холбогдсон");
    }

    void cardsFit()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QJsonValue, roleName);
        QFETCH(QString, subtitle);
        // The scripted reply is used by the request that follows, so the device hub already holds
        // this row's role when the window opens.
        service.script("POST", s("device/members"), FakeReply::envelope(QJsonArray{chefRole(roleName)}));
        const auto roles = await(DeviceHub::instance()->reqMembers());
        QVERIFY(roles && roles->status);
        QVERIFY2(open(windowQml(width, height), s("tst_kitchenCardFit")), qPrintable(failure()));
        // Tiles count from 0, so the tile with index 4 stands for the fifth order: once it is
        // there, the loop below can expect all five.
        QVERIFY(waitFor(s("chefTile_4"), 10000));
        QTRY_COMPARE(ChefHub::instance()->stateName(), s("Connected"));
        QStringList faults;
        // The probes answer with a description of the fault, or with an empty text when there is
        // none, which is dropped.
        const auto note = [&faults](const QString &fault) {
            if (!fault.isEmpty())
                faults << fault;
        };
        // The state in the subtitle changes as the hub connects, so it gets up to 3 seconds. A
        // wrong text is noted and the measuring goes on.
        if (!QTest::qWaitFor([&] { return textOf(s("appBarSubTitle")) == subtitle; }, 3000))
            faults << QStringLiteral("the subtitle says \"%1\", not \"%2\"").arg(textOf(s("appBarSubTitle")), subtitle);
        QStringList labels;
        for (int i = 0; i < 5; ++i) {
            QQuickItem *tile = find(QStringLiteral("chefTile_%1").arg(i));
            QVERIFY(tile);
            QQuickItem *header = find(s("chefOrderHeader"), tile);
            QQuickItem *place = find(s("chefOrderLocated"), tile);
            QQuickItem *number = find(s("chefOrderNumber"), tile);
            // The order's time over its waiting time, at the header's right.
            QQuickItem *time = find(s("chefOrderTime"), tile);
            QVERIFY(time);
            // The parent holds both times, so measuring it covers the waiting time as well as the
            // order's time.
            QQuickItem *times = time->parentItem();
            // A card carries either the call-out icon or the address icon. Adding both lists and
            // asking for exactly one item catches a card with neither as well as one with both.
            const auto actions = findAll(s("chefOrderCallOut"), tile) + findAll(s("chefOrderAddress"), tile);
            QVERIFY(header);
            QVERIFY(place);
            QVERIFY(number);
            QVERIFY(times);
            QCOMPARE(actions.size(), 1);
            QQuickItem *action = actions.first();
            labels << place->property("text").toString();
            const QRectF box = LayoutProbe::sceneRect(header);
            for (QQuickItem *part : {place, number, action, times}) {
                note(LayoutProbe::inside(part, box, s("the card's header")));
                note(LayoutProbe::unclipped(part));
            }
            note(LayoutProbe::apart(place, action));
            note(LayoutProbe::apart(number, action));
            note(LayoutProbe::apart(action, times));
            note(LayoutProbe::apart(place, times));
            // Being inside the header is not enough: an elided label also lies inside it, so the
            // text's own fit is checked too.
            note(LayoutProbe::textFits(place));
        }
        // Guards the measurements above, which blank labels would pass. The table label has its
        // prefix, while the eight-character pickup number stands alone.
        QVERIFY(labels.contains(s("VIP ширээ: 128")));
        QVERIFY(labels.contains(s("88112233")));
        QVERIFY(waitForFrame());
        // The row's name becomes the picture's name, with spaces turned into hyphens: "1024x768
        // named role" gives "1024x768-named-role".
        save(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The state chooser floats over the grid's foot: at the end of the list no card lies under
    // its button, and its open entries stand on a veil over the grid, inside the window and
    // apart from each other, so that their labels never mix with the cards.
    void stateChooserKeepsClearOfTheCards_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1024x768") << 1024 << 768;
        QTest::newRow("1280x800") << 1280 << 800;
    }

    void stateChooserKeepsClearOfTheCards()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // Orders enough for the grid to scroll several screens.
        if (DemoKitchen::rowsIn(service, DemoKitchen::paid).size() < 20) {
            // Runs for the first window size only: the orders stay in the service, and the second
            // size finds more than 20 rows. Line counts go from 1 to 3 so that cards differ in
            // height; order 200, for example, gets 1 + 200 % 3 = 3 lines and table 0.
            for (int no = 200; no < 250; ++no)
                DemoKitchen::addOrder(service, DemoKitchen::orderRows(no, 1 + no % 3, QString::number(no % 20), 1));
        }
        service.script("POST", s("device/members"), FakeReply::envelope(QJsonArray{chefRole(s("Гал тогоо 1"))}));
        const auto roles = await(DeviceHub::instance()->reqMembers());
        QVERIFY(roles && roles->status);
        QVERIFY2(open(windowQml(width, height), s("tst_kitchenCardFit")), qPrintable(failure()));
        QVERIFY(waitFor(s("chefTile_0"), 10000));
        QQuickItem *grid = find(s("chefGrid"));
        QQuickItem *button = find(s("chefStatusButton"));
        QVERIFY(grid);
        QVERIFY(button);
        QObject *model = grid->property("grid").value<QObject *>();
        QVERIFY(model);
        // The count is read only after all fifty added orders have arrived, because it bounds the
        // tile loop and names the last tile.
        QTRY_VERIFY(model->property("count").toInt() >= 50);
        const int orders = model->property("count").toInt();
        QStringList faults;

        // Scrolled to its end, the grid shows no card under the button.
        const double end = grid->property("contentHeight").toDouble() - grid->height();
        // A content no taller than the view would leave nothing to scroll, and the checks at the
        // end of the list would prove nothing.
        QVERIFY(end > 0);
        grid->setProperty("contentY", end);
        QVERIFY(waitForFrame());
        // Cards are made only near the view: at the end, the last order's card is there and
        // the first order's is not.
        QTRY_VERIFY(find(QStringLiteral("chefTile_%1").arg(orders - 1)));
        QTRY_VERIFY(!find(s("chefTile_0")));
        int tiles = 0;
        for (int i = 0; i < orders; ++i) {
            QQuickItem *tile = find(QStringLiteral("chefTile_%1").arg(i));
            if (!tile)
                continue;
            ++tiles;
            // A tile partly scrolled out still has its full rectangle, so only the part inside the
            // grid is held against the button.
            const QRectF shown = LayoutProbe::sceneRect(tile).intersected(LayoutProbe::sceneRect(grid));
            if (shown.intersects(LayoutProbe::sceneRect(button)))
                faults << QStringLiteral("%1 lies under the state button").arg(LayoutProbe::nameOf(tile));
        }
        // At least one tile must have been measured, or the loop passed without looking at
        // anything; fewer than all of them shows that cards far from the view are not kept.
        QVERIFY(tiles > 0);
        QVERIFY(tiles < orders);
        save(s("chooser-end-") + QString::fromLatin1(QTest::currentDataTag()));

        // Open: the entries stand on the veil, which covers the grid and lies under them.
        click(button);
        QVERIFY(waitFor(s("chefStatusLabel_completed")));
        QQuickItem *veil = find(s("chefStatusVeil"));
        QQuickItem *dial = find(s("chefStatusDial"));
        QVERIFY(veil);
        QVERIFY(dial);
        QVERIFY(veil->isVisible());
        if (!LayoutProbe::sceneRect(veil).contains(LayoutProbe::sceneRect(grid)))
            faults << s("the veil does not cover the grid");
        // Siblings of equal z are painted in the order of this list, later ones on top. An item
        // with another parent gets index -1, which breaks the chain of comparisons and is reported
        // as a fault.
        const QList<QQuickItem *> layers = grid->parentItem()->childItems();
        if (!(layers.indexOf(grid) < layers.indexOf(veil) && layers.indexOf(veil) < layers.indexOf(dial)))
            faults << s("the veil does not lie between the grid and the chooser");
        QList<QQuickItem *> parts;
        for (const char *key : {"paid", "ready", "completed"}) {
            QQuickItem *label = find(s("chefStatusLabel_") + s(key));
            QQuickItem *entry = find(s("chefStatus_") + s(key));
            QVERIFY(label);
            QVERIFY(entry);
            const auto note = [&faults](const QString &fault) {
                if (!fault.isEmpty())
                    faults << fault;
            };
            note(LayoutProbe::insideWindow(label));
            note(LayoutProbe::textFits(label));
            note(LayoutProbe::apart(label, entry));
            // Each label is compared with the labels and entries of the keys before it: "paid"
            // with none, "ready" with two items, "completed" with four. Its own entry is checked
            // separately above, since it joins the list only afterwards.
            for (QQuickItem *other : std::as_const(parts))
                note(LayoutProbe::apart(label, other));
            parts << label << entry;
        }
        save(s("chooser-open-") + QString::fromLatin1(QTest::currentDataTag()));
        // A tap on the veil closes the chooser.
        click(veil);
        // Closing hides the veil but keeps the item, so the pointer found earlier can still be
        // asked.
        QTRY_VERIFY(!veil->isVisible());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestKitchenCardFit)
#include "tst_kitchenCardFit.moc"
