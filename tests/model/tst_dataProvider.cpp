#include "fixedClock.h"
#include "dataProvider.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "lang.h"
#include "localZone.h"
#include "menu.h"
#include "request.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

#include "vurnPlugins.h"

using TestSupport::await;
using Op = std::function<void(DataProvider &)>;
// Makes the function type known to the meta-type system, through which addColumn, the row
// operators and QFETCH pass their values.
Q_DECLARE_METATYPE(Op)

namespace {
// The literals hold Cyrillic text, so they are decoded as UTF-8 explicitly.
QString s(const char *text) { return QString::fromUtf8(text); }

// The owner defaults to M1, so a branch of any other restaurant has to pass its master id, as B3
// of M2 does.
Branch branch(const char *id, const char *name, const QString &masterId = s("M1"))
{
    Branch b(masterId);
    b.id = s(id);
    b.name = s(name);
    return b;
}

// The name is derived from the id: master("M2") is called "Ресторан M2", which the QML test reads
// back. No logo is set, so describe() prints none.
Master master(const char *id, bool isDefault = false, QList<Branch> branches = {})
{
    Master m;
    m.id = s(id);
    m.name = s("Ресторан ") + s(id);
    m.isDefault = isDefault;
    m.branches = std::move(branches);
    return m;
}

// Two restaurants: M1 with the branches B1 and B2, M2 with B3. The same M1 a second time, so
// that "first with that id" shows.
QList<Master> restaurants()
{
    // The second M1 shows how far an operation reaches: setMasterIsDefault flags both M1 entries,
    // while setMasterLogoUrl and addMasterBranch change the first one and leave B9's restaurant
    // alone.
    return {master("M1", false, {branch("B1", "Төв"), branch("B2", "Зайсан")}),
            master("M2", false, {branch("B3", "Хан-Уул", s("M2"))}),
            master("M1", false, {branch("B9", "Хуучин")})};
}

// "<master>[*]:<branch>=<name>+..." for every restaurant; * marks the default one.
QString describe(const QList<Master> &masters)
{
    QStringList out;
    for (const Master &m : masters) {
        QStringList branches;
        for (const Branch &b : m.branches)
            branches << b.id + QLatin1Char('=') + b.name;
        out << m.id + (m.isDefault ? s("*") : QString()) + (m.logoUrl.isEmpty() ? QString() : QLatin1Char('@') + m.logoUrl)
                   + QLatin1Char(':') + branches.join(QLatin1Char('+'));
    }
    // An empty list gives an empty string, which the "no restaurants" row of defaultMaster
    // expects.
    return out.join(QLatin1Char(' '));
}

// The name differs from the one productJson() gives for the same id, so a test can tell a product
// set locally from one that came in a reply.
Product product(const char *id, double price)
{
    Product p;
    p.id = s(id);
    p.name = s("Бүтээгдэхүүн ") + s(id);
    p.price = price;
    return p;
}

// A product as the service sends it, with code and name equal to the id. The keys matter: the row
// of reqProducts that sends an object with nothing but an id expects the whole reply to be turned
// down.
QJsonObject productJson(const char *id, double price)
{
    return {{s("id"), s(id)}, {s("code"), s(id)},   {s("name"), s(id)},      {s("subTitle"), QString()},
            {s("price"), price}, {s("note"), QString()}, {s("isActive"), true}, {s("packageQty"), 0},
            {s("packageInQty"), 0}, {s("model"), 0},    {s("calories"), 0},       {s("portion"), QString()}};
}

QJsonObject bannerJson(const char *title)
{
    return {{s("title"), s(title)}, {s("imgUrl"), s("b.png")}};
}

// Passing std::nullopt makes a notification without a date, which the grouping puts under
// "earlier".
CustomNotification notification(const char *id, std::optional<QDateTime> date)
{
    CustomNotification n;
    n.id = s(id);
    n.name = s(id);
    n.date = std::move(date);
    return n;
}

// The result is in local time, so the same arguments mean another instant once the local zone
// changes.
QDateTime at(int y, int mo, int d, int h, int mi, int sec = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, sec));
}

// "<title>:<id>+<id>|..." with the titles as keys.
QString describe(const QList<CustomNotificationGroup> &groups)
{
    // Groups carry translated titles, so describe() looks for the key whose translation in the
    // current language equals the title. That keeps the expected strings independent of the
    // language.
    static const QStringList keys{s("new"), s("today"), s("this_7_days"), s("this_month"), s("earlier")};
    QStringList out;
    for (const CustomNotificationGroup &g : groups) {
        // Stays "?" when no key translates to the title, so an unexpected title shows up in the
        // compared string instead of vanishing.
        QString key = s("?");
        for (const QString &k : keys) {
            if (Lang::get(k) == g.title)
                key = k;
        }
        QStringList ids;
        for (const CustomNotification &n : g.items)
            ids << n.id;
        out << key + QLatin1Char(':') + ids.join(QLatin1Char('+'));
    }
    return out.join(QLatin1Char('|'));
}
} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of a
// data-driven one, so no row sees the replies or requests of the row before through a service that
// kept running.
class TestDataProvider : public QObject
{
    Q_OBJECT

private:
    // The dot starts and stops the fixture itself; the arrow reaches the running service, to
    // script replies and to read the last request.
    MainServiceFixture service;

private slots:
    // Runs once, before the first init().
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        // The state is reset before the service starts. If the start fails, QVERIFY makes Qt Test
        // skip the test function instead of running it without a service.
        TestSupport::freshState();
        QVERIFY(service.start());
    }

    void cleanup()
    {
        // Qt Test calls this after a failed test as well, so the next init() can start the service
        // again.
        service.stop();
    }

    // ---- the initial state and the plain setters ----

    void startsEmpty()
    {
        // Built directly rather than taken from instance(), so that the test looks at an object
        // nothing has written to.
        DataProvider dp(nullptr);
        QCOMPARE(dp.member().id, QString());
        QVERIFY(!dp.member().hasMaster);
        QCOMPARE(dp.member().role, MemberRole::user);
        QVERIFY(dp.masters().isEmpty() && dp.appBanners().isEmpty() && dp.helps().isEmpty() && dp.products().isEmpty());
        QVERIFY(dp.publicMasters().isEmpty() && dp.notifications().isEmpty() && dp.notificationGroups().isEmpty());
        QVERIFY(dp.memberSaleItems().isEmpty());
        QCOMPARE(dp.bannerIndex(), 0);
        QVERIFY(!dp.isMyMaster());
    }

    void settersReplaceAndNotifyOnce_data()
    {
        // Each row has an action, a check of the state it leaves, and the number of changed
        // signals expected from the action alone.
        QTest::addColumn<Op>("op");
        QTest::addColumn<Op>("check");
        QTest::addColumn<int>("notifications");

        // The lambda is wrapped in Op because a row value must have exactly the type its column
        // was declared with.
        QTest::newRow("setMember") << Op([](DataProvider &dp) {
            Member m;
            m.id = s("U1");
            m.name = s("Бат");
            m.hasMaster = true;
            dp.setMember(m);
        }) << Op([](DataProvider &dp) { QCOMPARE(dp.member().name, s("Бат")); }) << 1;
        // The member is first given values that differ from the defaults, so the check proves that
        // removal resets the confirmed phone and the role too, not just the id.
        QTest::newRow("removeMember") << Op([](DataProvider &dp) {
            Member m;
            m.id = s("U1");
            m.phoneConfirmed = true;
            m.role = MemberRole::manager;
            dp.setMember(m);
            dp.removeMember();
        }) << Op([](DataProvider &dp) {
            QCOMPARE(dp.member().id, QString());
            QVERIFY(!dp.member().phoneConfirmed);
            QCOMPARE(dp.member().role, MemberRole::user);
        }) << 2; // setMember, then removeMember
        QTest::newRow("setMasters") << Op([](DataProvider &dp) { dp.setMasters(restaurants()); })
                                    << Op([](DataProvider &dp) { QCOMPARE(dp.masters().size(), 3); }) << 1;
        // The same restaurant is passed twice and both entries stay: the setter does not merge
        // equal ids.
        QTest::newRow("setPublicMasters") << Op([](DataProvider &dp) {
            MasterPublic p;
            p.id = s("M7");
            dp.setPublicMasters({p, p});
        }) << Op([](DataProvider &dp) { QCOMPARE(dp.publicMasters().size(), 2); }) << 1;
        // No banners are loaded here, yet index 3 is kept as given: the setter does not limit it
        // to the length of the banner list.
        QTest::newRow("setBannerIndex") << Op([](DataProvider &dp) { dp.setBannerIndex(3); })
                                        << Op([](DataProvider &dp) { QCOMPARE(dp.bannerIndex(), 3); }) << 1;
        QTest::newRow("setHelps") << Op([](DataProvider &dp) { dp.setHelps({Help{s("Захиалга"), {}}}); })
                                  << Op([](DataProvider &dp) { QCOMPARE(dp.helps().first().name, s("Захиалга")); }) << 1;
        QTest::newRow("setNotifications") << Op([](DataProvider &dp) {
            dp.setNotifications({notification("N1", Clock::now())});
        }) << Op([](DataProvider &dp) { QCOMPARE(dp.notifications().size(), 1); }) << 1;
    }

    void settersReplaceAndNotifyOnce()
    {
        QFETCH(Op, op);
        QFETCH(Op, check);
        QFETCH(int, notifications);
        DataProvider dp(nullptr);
        // The spy is attached before the action, so every signal the action causes is counted.
        QSignalSpy spy(&dp, &DataProvider::changed);
        op(dp);
        // A QCOMPARE that fails inside the lambda returns from the lambda only. The failure is
        // recorded, and the signal count below is still compared.
        check(dp);
        QCOMPARE(spy.count(), notifications);
    }

    // ---- default restaurant ----

    void defaultMaster_data()
    {
        QTest::addColumn<QList<Master>>("masters");
        QTest::addColumn<QString>("expectedId");
        QTest::addColumn<QString>("after");

        // Asking for the default restaurant can change the stored list: with no flag set, M1 is
        // returned and stays flagged, so "M1: M2:" becomes "M1*: M2:".
        QTest::newRow("none flagged: the first gets the flag")
            << QList<Master>{master("M1"), master("M2")} << s("M1") << s("M1*: M2:");
        QTest::newRow("the flagged one") << QList<Master>{master("M1"), master("M2", true)} << s("M2") << s("M1: M2*:");
        // The first flagged entry wins and the second keeps its flag; the getter does not tidy up
        // the list.
        QTest::newRow("the first flagged of two")
            << QList<Master>{master("M1"), master("M2", true), master("M3", true)} << s("M2") << s("M1: M2*: M3*:");
        // The returned restaurant has an empty id and the list stays empty, so a caller cannot
        // take the result as proof that a restaurant exists.
        QTest::newRow("no restaurants: a new one, not stored") << QList<Master>{} << QString() << QString();
    }

    void defaultMaster()
    {
        QFETCH(QList<Master>, masters);
        QFETCH(QString, expectedId);
        QFETCH(QString, after);
        DataProvider dp(nullptr);
        dp.setMasters(masters);
        // Attached after setMasters, whose own signal would otherwise be counted.
        QSignalSpy spy(&dp, &DataProvider::changed);
        // This call has to come before the list is described, because the call is what sets the
        // flag.
        const Master m = dp.defaultMaster();
        QCOMPARE(m.id, expectedId);
        QCOMPARE(describe(dp.masters()), after);
        QCOMPARE(spy.count(), 0); // a getter: it flags without notifying
        if (masters.isEmpty())
            QVERIFY(m.branches.isEmpty());
    }

    void isMyMaster_data()
    {
        // In these rows the answer is yes only when the member is marked as an owner and the list
        // of restaurants is not empty.
        QTest::addColumn<bool>("hasMaster");
        QTest::addColumn<bool>("withMasters");
        QTest::addColumn<bool>("expected");
        QTest::newRow("owner with restaurants") << true << true << true;
        QTest::newRow("owner, list not loaded") << true << false << false;
        QTest::newRow("not an owner, whatever the list") << false << true << false;
        QTest::newRow("nobody") << false << false << false;
    }

    void isMyMaster()
    {
        QFETCH(bool, hasMaster);
        QFETCH(bool, withMasters);
        QFETCH(bool, expected);
        DataProvider dp(nullptr);
        Member m;
        m.hasMaster = hasMaster;
        dp.setMember(m);
        // Neither restaurant is flagged here, so a flag on the first one afterwards can only come
        // from isMyMaster().
        if (withMasters)
            dp.setMasters({master("M1"), master("M2")});
        QCOMPARE(dp.isMyMaster(), expected);
        // It settles the default restaurant first, whatever the answer.
        if (withMasters)
            QVERIFY(dp.masters().first().isDefault);
    }

    void menuLoadAsksTheSharedStateAboutTheOwner()
    {
        // In user mode the groups behind a PIN show only to an owner of restaurants.
        DataProvider *dp = DataProvider::instance();
        // QML obtains the singleton through create(). It must hand out the same object as
        // instance(), or bindings would watch a state that the C++ side never writes.
        QCOMPARE(DataProvider::create(nullptr, nullptr), dp);
        // Both groups have the same order value, so hasPin is what decides between them; the
        // expected list has them in the order of the reply.
        const auto group = [](const char *id, bool hasPin) {
            return QJsonObject{{s("id"), s(id)}, {s("name"), s(id)}, {s("svgUrl"), s("")}, {s("order"), 1}, {s("hasPin"), hasPin}};
        };
        const QJsonObject menu{{s("groups"), QJsonArray{group("PIN", true), group("G1", false)}}};
        // One reply for each of the three loads below.
        for (int load = 0; load < 3; ++load)
            service->script("GET", s("branch/menu"), FakeReply::envelope(menu));
        const auto groupIds = [dp] {
            QStringList ids;
            for (const ProductGroup &g : dp->menu().groups)
                ids << g.id;
            return ids;
        };
        // First load: the member is an owner but there are no restaurants yet, so isMyMaster() is
        // false and the PIN group is left out.
        Member m;
        m.hasMaster = true;
        dp->setMember(m);
        QVERIFY(await(dp->reqMenu(s("B1"))));
        QCOMPARE(groupIds(), QStringList{s("G1")});
        // Second load: with a restaurant in the list the member counts as its owner, and both
        // groups appear.
        dp->setMasters({master("M1")});
        QVERIFY(await(dp->reqMenu(s("B1"))));
        QCOMPARE(groupIds(), (QStringList{s("PIN"), s("G1")}));
        // M1 was stored without the flag, so loading the menu has settled the default restaurant,
        // just as isMyMaster() does.
        QVERIFY(dp->masters().first().isDefault);
        // Third load: the restaurant is still in the list, but without an owner the PIN group
        // disappears again.
        dp->removeMember();
        QVERIFY(await(dp->reqMenu(s("B1"))));
        QCOMPARE(groupIds(), QStringList{s("G1")});
        // The shared instance outlives this test, so its list is emptied for the tests that
        // follow.
        dp->setMasters({});
    }

    // ---- branch and restaurant operations ----

    void masterOperations_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("notifications");

        // The description of restaurants() as it was set. It does not imply silence: a row can
        // expect this text and still count a signal.
        const QString untouched = s("M1:B1=Төв+B2=Зайсан M2:B3=Хан-Уул M1:B9=Хуучин");

        QTest::newRow("setMasterIsDefault") << Op([](DataProvider &dp) { dp.setMasterIsDefault(s("M2")); })
                                            << s("M1:B1=Төв+B2=Зайсан M2*:B3=Хан-Уул M1:B9=Хуучин") << 1;
        // M2 loses the flag, and both entries with the id M1 receive it. Each call notifies once,
        // which makes two.
        QTest::newRow("setMasterIsDefault moves the flag") << Op([](DataProvider &dp) {
            dp.setMasterIsDefault(s("M2"));
            dp.setMasterIsDefault(s("M1"));
        }) << s("M1*:B1=Төв+B2=Зайсан M2:B3=Хан-Уул M1*:B9=Хуучин") << 2;
        // An unknown id must not clear the existing flag: M2 stays the default, and the one signal
        // belongs to the first call.
        QTest::newRow("setMasterIsDefault unknown") << Op([](DataProvider &dp) {
            dp.setMasterIsDefault(s("M2"));
            dp.setMasterIsDefault(s("MX"));
        }) << s("M1:B1=Төв+B2=Зайсан M2*:B3=Хан-Уул M1:B9=Хуучин") << 1;
        QTest::newRow("setMasterLogoUrl") << Op([](DataProvider &dp) { dp.setMasterLogoUrl(s("M1"), s("logo.png")); })
                                          << s("M1@logo.png:B1=Төв+B2=Зайсан M2:B3=Хан-Уул M1:B9=Хуучин") << 1;
        QTest::newRow("setMasterLogoUrl unknown")
            << Op([](DataProvider &dp) { dp.setMasterLogoUrl(s("MX"), s("logo.png")); }) << untouched << 0;
        QTest::newRow("addMasterBranch") << Op([](DataProvider &dp) { dp.addMasterBranch(s("M1"), branch("B4", "Шинэ")); })
                                         << s("M1:B1=Төв+B2=Зайсан+B4=Шинэ M2:B3=Хан-Уул M1:B9=Хуучин") << 1;
        // M1 already has B2, so the new name is not taken over and no second B2 appears, but
        // changed is emitted all the same.
        QTest::newRow("addMasterBranch held id")
            << Op([](DataProvider &dp) { dp.addMasterBranch(s("M1"), branch("B2", "Өөр нэр")); }) << untouched << 1;
        QTest::newRow("addMasterBranch unknown")
            << Op([](DataProvider &dp) { dp.addMasterBranch(s("MX"), branch("B4", "Шинэ")); }) << untouched << 0;
        // The given list replaces the old one: B3 is gone instead of being joined by B5 and B6.
        QTest::newRow("setMasterBranches")
            << Op([](DataProvider &dp) { dp.setMasterBranches(s("M2"), {branch("B5", "А", s("M2")), branch("B6", "Б", s("M2"))}); })
            << s("M1:B1=Төв+B2=Зайсан M2:B5=А+B6=Б M1:B9=Хуучин") << 1;
        // An empty list is a valid value that clears the branches of the restaurant, and it counts
        // as a change.
        QTest::newRow("setMasterBranches empty") << Op([](DataProvider &dp) { dp.setMasterBranches(s("M1"), {}); })
                                                 << s("M1: M2:B3=Хан-Уул M1:B9=Хуучин") << 1;
        QTest::newRow("setMasterBranches unknown")
            << Op([](DataProvider &dp) { dp.setMasterBranches(s("MX"), {branch("B5", "А")}); }) << untouched << 0;
        // Only the name may be copied from the argument. It also carries another master id and a
        // delivery flag, which describe() does not print, so the row checks on the stored branch
        // that neither came through.
        QTest::newRow("setMasterBranch renames only") << Op([](DataProvider &dp) {
            Branch renamed = branch("B2", "Зайсан 2", s("M9"));
            renamed.isDelivery = true;
            dp.setMasterBranch(s("M1"), renamed);
            const Branch &kept = dp.masters().first().branches.at(1);
            QCOMPARE(kept.masterId, s("M1"));
            QVERIFY(!kept.isDelivery);
        }) << s("M1:B1=Төв+B2=Зайсан 2 M2:B3=Хан-Уул M1:B9=Хуучин") << 1;
        // B3 exists, but under M2. The search stays within the named restaurant, so nothing is
        // renamed and nothing is emitted.
        QTest::newRow("setMasterBranch unknown branch")
            << Op([](DataProvider &dp) { dp.setMasterBranch(s("M1"), branch("B3", "Нэр")); }) << untouched << 0;
        QTest::newRow("setMasterBranch unknown master")
            << Op([](DataProvider &dp) { dp.setMasterBranch(s("MX"), branch("B1", "Нэр")); }) << untouched << 0;
        QTest::newRow("deleteMasterBranch") << Op([](DataProvider &dp) { dp.deleteMasterBranch(s("M1"), s("B1")); })
                                            << s("M1:B2=Зайсан M2:B3=Хан-Уул M1:B9=Хуучин") << 1;
        // Builds two branches with the id B7 and expects one deletion to remove both. The second
        // copy goes in through setMasterBranches, because addMasterBranch does not add an id that
        // is already there. Adding, replacing and deleting emit one signal each, three in all.
        QTest::newRow("deleteMasterBranch every copy") << Op([](DataProvider &dp) {
            dp.addMasterBranch(s("M2"), branch("B7", "Нэг", s("M2")));
            QList<Branch> twice = dp.masters().at(1).branches;
            twice << branch("B7", "Хоёр", s("M2"));
            dp.setMasterBranches(s("M2"), twice);
            dp.deleteMasterBranch(s("M2"), s("B7"));
        }) << untouched << 3;
        QTest::newRow("deleteMasterBranch unknown branch")
            << Op([](DataProvider &dp) { dp.deleteMasterBranch(s("M1"), s("B3")); }) << untouched << 0;
        QTest::newRow("deleteMasterBranch unknown master")
            << Op([](DataProvider &dp) { dp.deleteMasterBranch(s("MX"), s("B1")); }) << untouched << 0;
    }

    void masterOperations()
    {
        QFETCH(Op, op);
        QFETCH(QString, after);
        QFETCH(int, notifications);
        DataProvider dp(nullptr);
        dp.setMasters(restaurants());
        // Attached after the list is filled, so the counts cover the operation alone.
        QSignalSpy spy(&dp, &DataProvider::changed);
        op(dp);
        QCOMPARE(describe(dp.masters()), after);
        QCOMPARE(spy.count(), notifications);
    }

    // ---- products ----

    void setProduct()
    {
        DataProvider dp(nullptr);
        // The list is filled by a request, and the spy comes after it, so the signal of the load
        // is not counted.
        service->script("GET", s("products"), FakeReply::envelope(QJsonArray{productJson("P1", 1000), productJson("P2", 2000)}));
        QVERIFY(await(dp.reqProducts(s("M1"), s("B1"))));
        QSignalSpy spy(&dp, &DataProvider::changed);

        // The product with the same id is replaced in its place: P2 stays second, its price goes
        // from 2000 to 2500, and its name from "P2" to "Бүтээгдэхүүн P2".
        dp.setProduct(product("P2", 2500));
        QCOMPARE(dp.products().size(), 2);
        QCOMPARE(dp.products().at(1).price, 2500.0);
        QCOMPARE(dp.products().at(1).name, s("Бүтээгдэхүүн P2"));
        QCOMPARE(dp.products().at(0).price, 1000.0);
        QCOMPARE(spy.count(), 1);

        // An unknown id is neither appended nor announced, so the size stays 2 and the count stays
        // 1.
        dp.setProduct(product("PX", 1));
        QCOMPARE(dp.products().size(), 2);
        QCOMPARE(spy.count(), 1);
    }

    void reqProducts_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("status");
        QTest::addColumn<QStringList>("products");

        QTest::newRow("success") << FakeReply::envelope(QJsonArray{productJson("P1", 1000), productJson("P2", 2000)}) << true
                                 << QStringList{s("P1"), s("P2")};
        // Success without data means an empty list, so the earlier P0 goes away. A failed request,
        // by contrast, leaves P0 in place.
        QTest::newRow("success without data") << FakeReply::envelope() << true << QStringList{};
        QTest::newRow("refused keeps the list") << FakeReply::envelope(QJsonValue(), false, s("Алдаа")) << false
                                                << QStringList{s("P0")};
        QTest::newRow("server error keeps the list") << FakeReply::raw(500, "oops") << false << QStringList{s("P0")};
        QTest::newRow("data of the wrong shape keeps the list")
            << FakeReply::envelope(QJsonObject{{s("id"), s("P1")}}) << false << QStringList{s("P0")};
        // One unreadable product rejects the whole reply: the readable P1 is not taken either, and
        // the list is not left half updated.
        QTest::newRow("a product that does not read keeps the list")
            << FakeReply::envelope(QJsonArray{productJson("P1", 1000), QJsonObject{{s("id"), s("P2")}}}) << false
            << QStringList{s("P0")};
    }

    void reqProducts()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, status);
        QFETCH(QStringList, products);

        // Loads P0 first, so that a list that was kept can be told from one that was emptied or
        // replaced.
        service->script("GET", s("products"), FakeReply::envelope(QJsonArray{productJson("P0", 1)}));
        DataProvider dp(nullptr);
        QVERIFY(await(dp.reqProducts(s("M0"), s("B0"))));
        QCOMPARE(dp.products().size(), 1);

        service->script("GET", s("products"), reply);
        QSignalSpy spy(&dp, &DataProvider::changed);
        // The branch id contains a space, so the comparison of the query below also proves that it
        // survives the encoding of the address.
        const auto result = await(dp.reqProducts(s("M1"), s("B 1")));
        QVERIFY(result);
        QCOMPARE(result->status, status);
        // Every failed row must come with some text to show, even where the reply was a bare
        // status 500 and not an envelope.
        if (!status)
            QVERIFY(!result->messageWS().isEmpty());
        QStringList ids;
        for (const Product &p : dp.products())
            ids << p.id;
        QCOMPARE(ids, products);
        // A request emits changed once whether or not it succeeded, also when the list was kept as
        // it was.
        QCOMPARE(spy.count(), 1);

        // The last request is the second one, so the query must hold M1 and "B 1", not the M0 and
        // B0 of the first load. The parameters are compared in order.
        const RecordedRequest sent = service->last();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.path, s("products"));
        QCOMPARE(sent.query, (QList<QPair<QString, QString>>{{s("masterId"), s("M1")}, {s("branchId"), s("B 1")}}));
    }

    void unreadableDataSaysWhy()
    {
        // The title is a number where text is expected. The message must start with the translated
        // general sentence and also name the field, so that a failure can be traced to its place
        // in the reply.
        service->script("GET", s("banners"), FakeReply::envelope(QJsonArray{QJsonObject{{s("title"), 1}}}));
        DataProvider dp(nullptr);
        const auto result = await(dp.reqAppBanners());
        QVERIFY(result);
        QVERIFY(!result->status);
        QVERIFY2(result->messageWS().startsWith(Lang::get(s("server_reply_unreadable"))), qPrintable(result->messageWS()));
        QVERIFY2(result->messageWS().contains(s("title")), qPrintable(result->messageWS()));
    }

    // ---- banners ----

    void reqAppBanners_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("status");
        QTest::addColumn<QStringList>("banners");
        QTest::addColumn<QString>("message");

        // The last column is the exact message expected; an empty one means that the text is not
        // compared in that row.
        QTest::newRow("success") << FakeReply::envelope(QJsonArray{bannerJson("A"), bannerJson("B")}) << true
                                 << QStringList{s("A"), s("B")} << QString();
        QTest::newRow("success with null data empties the list") << FakeReply::envelope() << true << QStringList{} << QString();
        // The service's own words must reach the caller unchanged.
        QTest::newRow("refused keeps the list") << FakeReply::envelope(QJsonValue(), false, s("Түр хүлээнэ үү")) << false
                                                << QStringList{s("OLD")} << s("Түр хүлээнэ үү");
        QTest::newRow("server error keeps the list") << FakeReply::raw(503, "busy") << false << QStringList{s("OLD")}
                                                     << QString();
        QTest::newRow("wrong shape keeps the list") << FakeReply::envelope(QJsonObject{}) << false << QStringList{s("OLD")}
                                                    << QString();
    }

    void reqAppBanners()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, status);
        QFETCH(QStringList, banners);
        QFETCH(QString, message);

        // The banner OLD plays the part that P0 has in reqProducts: it shows whether the list was
        // kept.
        service->script("GET", s("banners"), FakeReply::envelope(QJsonArray{bannerJson("OLD")}));
        DataProvider dp(nullptr);
        QVERIFY(await(dp.reqAppBanners()));
        QCOMPARE(dp.appBanners().size(), 1);

        service->script("GET", s("banners"), reply);
        QSignalSpy spy(&dp, &DataProvider::changed);
        const auto result = await(dp.reqAppBanners());
        QVERIFY(result);
        QCOMPARE(result->status, status);
        if (!message.isEmpty())
            QCOMPARE(result->messageWS(), message);
        QStringList titles;
        for (const AppBanner &b : dp.appBanners())
            titles << b.title;
        QCOMPARE(titles, banners);
        // As with products, one signal is expected for each request, failed ones included.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(service->last().path, s("banners"));
        QVERIFY(service->last().query.isEmpty());
    }

    // The object that started a request may be destroyed before the reply comes. The request must
    // then still finish and report its result without touching the deleted provider.
    void providerGoneBeforeTheReply()
    {
        FakeReply slow = FakeReply::envelope(QJsonArray{bannerJson("A")});
        // The delay keeps the reply outstanding while the provider is deleted below.
        slow.delayMs = 100;
        service->script("GET", s("banners"), slow);
        auto *dp = new DataProvider(nullptr);
        auto task = dp->reqAppBanners();
        delete dp;
        // The task is owned by the test and not by the provider, so it can still be awaited here.
        const auto result = await(std::move(task));
        QVERIFY(result);
        QVERIFY(result->status);
    }

    // ---- notifications ----

    void notificationGroups_data()
    {
        // The expected groups follow from tests made in this order: less than an hour old is new;
        // later than today's midnight is today; later than Monday 00:00 is this_7_days; later than
        // the 1st 00:00 is this_month; the rest is earlier. Each limit itself falls outside its
        // group, which the paired rows one second apart show.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<QDateTime>>("date");
        QTest::addColumn<QString>("group");

        const QDateTime wednesday = at(2024, 3, 6, 10, 0); // week from Monday 2024-03-04
        QTest::newRow("half an hour ago") << wednesday << std::optional(at(2024, 3, 6, 9, 30)) << s("new");
        // At 10:00, 09:30 is new, but 09:00 is exactly an hour old and no longer is.
        QTest::newRow("exactly one hour ago") << wednesday << std::optional(at(2024, 3, 6, 9, 0)) << s("today");
        QTest::newRow("a second after midnight") << wednesday << std::optional(at(2024, 3, 6, 0, 0, 1)) << s("today");
        QTest::newRow("midnight today") << wednesday << std::optional(at(2024, 3, 6, 0, 0)) << s("this_7_days");
        QTest::newRow("Monday a second after 00:00") << wednesday << std::optional(at(2024, 3, 4, 0, 0, 1)) << s("this_7_days");
        QTest::newRow("Monday 00:00") << wednesday << std::optional(at(2024, 3, 4, 0, 0)) << s("this_month");
        QTest::newRow("Sunday before") << wednesday << std::optional(at(2024, 3, 3, 23, 59)) << s("this_month");
        QTest::newRow("the 1st 00:00") << wednesday << std::optional(at(2024, 3, 1, 0, 0)) << s("earlier");
        QTest::newRow("last month") << wednesday << std::optional(at(2024, 2, 29, 23, 0)) << s("earlier");
        // A date ahead of the clock has a negative age and so counts as less than an hour old.
        QTest::newRow("in the future") << wednesday << std::optional(at(2024, 3, 6, 12, 0)) << s("new");
        // Without a date there is no age to compare, so the notification goes to the last group.
        QTest::newRow("no date") << wednesday << std::optional<QDateTime>() << s("earlier");

        // Day and week both begin at this very moment. Sunday 23:30 is still new because the hour
        // is tested first, while Sunday 22:00 belongs to neither today nor the week and falls to
        // the month.
        const QDateTime mondayMidnight = at(2024, 3, 4, 0, 0);
        QTest::newRow("Monday 00:00: Sunday 23:30") << mondayMidnight << std::optional(at(2024, 3, 3, 23, 30)) << s("new");
        QTest::newRow("Monday 00:00: Sunday 22:00") << mondayMidnight << std::optional(at(2024, 3, 3, 22, 0)) << s("this_month");
        QTest::newRow("Monday 00:00: Sunday of last month") << at(2024, 4, 1, 0, 0) << std::optional(at(2024, 3, 31, 20, 0))
                                                            << s("earlier");

        // The group covers the calendar week, not the last seven days: Monday 00:00 is less than
        // seven days before Sunday 23:30 and still lands in this_month.
        const QDateTime sundayNight = at(2024, 3, 10, 23, 30);
        QTest::newRow("Sunday night: this Monday noon") << sundayNight << std::optional(at(2024, 3, 4, 12, 0)) << s("this_7_days");
        QTest::newRow("Sunday night: Monday 00:00:01") << sundayNight << std::optional(at(2024, 3, 4, 0, 0, 1)) << s("this_7_days");
        QTest::newRow("Sunday night: Monday 00:00") << sundayNight << std::optional(at(2024, 3, 4, 0, 0)) << s("this_month");
        QTest::newRow("Sunday night: the morning") << sundayNight << std::optional(at(2024, 3, 10, 8, 0)) << s("today");

        // The week began in the month before: the week's group is tested first.
        const QDateTime mayFirst = at(2024, 5, 1, 12, 0); // a Wednesday
        // 29 April lies before 1 May but in the same week, so it is in this_7_days. The day before
        // it misses both the week and the month and goes to earlier.
        QTest::newRow("week across months: Monday") << mayFirst << std::optional(at(2024, 4, 29, 10, 0)) << s("this_7_days");
        QTest::newRow("week across months: Sunday") << mayFirst << std::optional(at(2024, 4, 28, 10, 0)) << s("earlier");

        // The same instant as local 09:30, held in UTC. It must be compared as an instant, not by
        // its clock digits.
        QTest::newRow("a UTC date") << wednesday << std::optional(at(2024, 3, 6, 9, 30).toUTC()) << s("new");
    }

    void notificationGroups()
    {
        QFETCH(QDateTime, now);
        QFETCH(std::optional<QDateTime>, date);
        QFETCH(QString, group);
        // The clock is fixed before the notifications are set, so the groups are measured against
        // the row's time.
        FixedClock clock(now);
        DataProvider dp(nullptr);
        dp.setNotifications({notification("N1", date)});
        // Comparing the whole string also proves that the notification does not show up in a
        // second group.
        QCOMPARE(describe(dp.notificationGroups()), group + s(":N1"));
        QCOMPARE(dp.notificationGroups().size(), 1);
        QCOMPARE(dp.notificationGroups().first().title, Lang::get(group));
    }

    // Syria moved its clocks from 00:00 to 01:00 on Monday 2002-04-01: that day, its week and
    // its month all begin at 01:00.
    void notificationGroupsFromADayWithoutMidnight()
    {
        // The zone is set first, because at() builds local times and the fixed clock below takes
        // one of them.
        const LocalZone damascus("Asia/Damascus");
        FixedClock clock(at(2002, 4, 1, 12, 0));
        DataProvider dp(nullptr);
        // FIRST is one second after 01:00, the start of that day, so it is already today. SUNDAY
        // is before the start of the day, the week and the month at once, which leaves only
        // earlier.
        dp.setNotifications({notification("MORNING", at(2002, 4, 1, 6, 0)),
                             notification("FIRST", at(2002, 4, 1, 1, 0, 1)),
                             notification("SUNDAY", at(2002, 3, 31, 20, 0))});
        QCOMPARE(describe(dp.notificationGroups()), s("today:MORNING+FIRST|earlier:SUNDAY"));
    }

    void notificationGroupsInOrderWithoutEmptyOnes()
    {
        // The input is deliberately out of order. Groups come from newest to oldest, items within
        // a group keep the order of the input, and today and this_month are left out because
        // nothing falls into them.
        FixedClock clock(at(2024, 3, 6, 10, 0));
        DataProvider dp(nullptr);
        dp.setNotifications({notification("OLD", at(2024, 1, 1, 0, 0)), notification("NOW", at(2024, 3, 6, 9, 59)),
                             notification("NODATE", std::nullopt), notification("MON", at(2024, 3, 4, 8, 0)),
                             notification("NOW2", at(2024, 3, 6, 9, 58))});
        QCOMPARE(describe(dp.notificationGroups()), s("new:NOW+NOW2|this_7_days:MON|earlier:OLD+NODATE"));
        // Grouping does not touch the list itself: all five stay, in the order given.
        QCOMPARE(dp.notifications().size(), 5);
        QCOMPARE(dp.notifications().at(2).id, s("NODATE"));
    }

    void duplicateIdsShownOncePerGroup()
    {
        FixedClock clock(at(2024, 3, 6, 10, 0));
        DataProvider dp(nullptr);
        QSignalSpy spy(&dp, &DataProvider::changed);
        // At 10:00 the first two are new and the third is today. A repeated id is dropped within a
        // group but not across groups, so N1 appears once in each.
        dp.setNotifications({notification("N1", at(2024, 3, 6, 9, 30)), notification("N1", at(2024, 3, 6, 9, 45)),
                             notification("N1", at(2024, 3, 6, 2, 0))});
        QCOMPARE(describe(dp.notificationGroups()), s("new:N1|today:N1"));
        // The first in the input is the one that stays, not the most recent: 09:30 is kept and
        // 09:45 dropped.
        QCOMPARE(dp.notificationGroups().first().items.first().date, std::optional(at(2024, 3, 6, 9, 30)));
        QCOMPARE(dp.notifications().size(), 3);
        QCOMPARE(spy.count(), 1);

        // A new list replaces the groups; an empty one leaves none.
        dp.setNotifications({});
        QVERIFY(dp.notificationGroups().isEmpty());
        QVERIFY(dp.notifications().isEmpty());
        QCOMPARE(spy.count(), 2);
    }

    void titlesFollowTheLanguage()
    {
        FixedClock clock(at(2024, 3, 6, 10, 0));
        const QString before = Utils::state().langCode();
        Utils::state().setLangCode(s("en"));
        // Calls the grouping directly with a list and a time, without a provider. The titles are
        // looked up at this point, so they stay English after the language is put back.
        const auto groups = DataProvider::groupByAge({notification("N1", at(2024, 3, 6, 9, 30))}, Clock::now());
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the language changed.
        Utils::state().setLangCode(before);
        QCOMPARE(groups.first().title, s("New"));
    }

    // ---- QML ----

    void qmlReadsTheSharedState()
    {
        // The QML below reads the singleton, so the state has to be set on the shared instance and
        // not on a local object.
        DataProvider *dp = DataProvider::instance();
        Member m;
        m.name = s("Бат");
        m.hasMaster = true;
        dp->setMember(m);
        // The default is the second restaurant and has one branch, so that defaultMaster cannot be
        // mistaken for the first entry.
        dp->setMasters({master("M1"), master("M2", true, {branch("B1", "Төв")})});
        dp->setBannerIndex(0);
        FixedClock clock(at(2024, 3, 6, 10, 0));
        dp->setNotifications({notification("N1", at(2024, 3, 6, 9, 30)), notification("N2", at(2024, 3, 6, 9, 40))});

        QQmlEngine engine;
        engine.addImportPath(s("qrc:/"));
        QQmlComponent component(&engine);
        // In QML the restaurants are a model, read with count and get(), while the notification
        // groups are an array with length and an index. The conditions matter because the bindings
        // run again later, when there is no second restaurant or no group left.
        component.setData(R"(
            import QtQml
            import Vurn.Model
            QtObject {
                property string name: DataProvider.member.name
                property int masters: DataProvider.masters.count
                property string secondName: DataProvider.masters.count > 1 ? DataProvider.masters.get(1).name : ""
                property string defaultId: DataProvider.defaultMaster.id
                property int defaultBranches: DataProvider.defaultMaster.branchLength
                property bool mine: DataProvider.isMyMaster
                property int banner: DataProvider.bannerIndex
                property string firstGroup: DataProvider.notificationGroups.length > 0
                                            ? DataProvider.notificationGroups[0].title + ":" + DataProvider.notificationGroups[0].items.length
                                              + ":" + DataProvider.notificationGroups[0].items[1].id
                                            : ""
                function next() { DataProvider.bannerIndex = 2 }
            }
        )",
                          QUrl(s("qrc:/dataProviderTest.qml")));
        // The caller owns the created object. It is declared after the engine and so destroyed
        // before it. A null result means the QML did not load, and the error text then says why.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("name").toString(), s("Бат"));
        QCOMPARE(object->property("masters").toInt(), 2);
        QCOMPARE(object->property("secondName").toString(), s("Ресторан M2"));
        QCOMPARE(object->property("defaultId").toString(), s("M2"));
        QCOMPARE(object->property("defaultBranches").toInt(), 1);
        QVERIFY(object->property("mine").toBool());
        // The title, the two items of the group, and the id of the second.
        QCOMPARE(object->property("firstGroup").toString(), Lang::get(s("new")) + s(":2:N2"));

        // Bindings follow the notifications, and QML can move the banner carousel.
        dp->setMasters({master("M3", true)});
        QCOMPARE(object->property("masters").toInt(), 1);
        QCOMPARE(object->property("defaultId").toString(), s("M3"));
        // Calls the QML function by name. It writes bannerIndex from the QML side; the C++ getter
        // and the bound property must then both show 2.
        QMetaObject::invokeMethod(object.get(), "next");
        QCOMPARE(dp->bannerIndex(), 2);
        QCOMPARE(object->property("banner").toInt(), 2);

        // M3 is still in the list, so the ownership turns false through the member alone.
        dp->removeMember();
        QCOMPARE(object->property("name").toString(), QString());
        QVERIFY(!object->property("mine").toBool());
        // Leaves the shared instance without restaurants, banner position or notifications once
        // the test is done.
        dp->setMasters({});
        dp->setBannerIndex(0);
        dp->setNotifications({});
    }
};

// Runs on a core application without a window system, which is enough because the QML uses nothing
// visual. The moc file is included below because the test class is declared in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestDataProvider)
#include "tst_dataProvider.moc"
