/*
 * Tests how a menu is read from JSON, how its groups and categories are selected, how tiles are
 * laid out and which requests go to the service. The builder functions make one valid menu as
 * JSON, tests alter a copy of it, and readMenu() turns it into a Menu whose records are compared
 * as lists of ids. Request tests script a reply on a fake service, await the call and then inspect
 * the recorded request or the result. App mode, selected group id and window metrics live in the
 * global Utils::state(), so a test must set the mode before it reads a menu, and the fixture
 * resets shared values around each test.
 */
#include "demoMenu.h"
#include "fakeMainService.h"
#include "localZone.h"
#include "serviceFixture.h"
#include "menu.h"
#include "productTile.h"
#include "request.h"
#include "smallUtils.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QSignalSpy>
#include <memory>
#include <QtTest>
#include <functional>

using TestSupport::await;
using Query = QList<QPair<QString, QString>>;
using Call = std::function<QCoro::Task<MyResult>()>;
using Edit = std::function<void(QJsonObject &)>;
// QFETCH takes test columns out of a QVariant, so the two std::function types must be registered
// as metatypes, and the macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Edit)

namespace {
// The literals hold Cyrillic text, so they are decoded explicitly as UTF-8. It also gives QCOMPARE
// a QString on both sides, which it needs to pick the right overload.
QString s(const char *text) { return QString::fromUtf8(text); }

// A complete style that the reader accepts in any app mode. The two group model keys differ on
// purpose (6 and 1), so a test can tell which of them was read, and productPadding has a fraction
// so that a reader that truncates it would fail.
QJsonObject style()
{
    return {{s("name"), s("Хүслэн")},          {s("branchName"), s("Төв")},     {s("currency"), 0},
            {s("logoUrl"), s("https://cdn.example/logo.png")},               {s("defaultColor"), s("#F4841A")},
            {s("backgroundColor"), s("#FFFFFF")}, {s("textColor"), s("#00394D")}, {s("productPadding"), 8.5},
            {s("productRadius"), 12},            {s("groupModel"), 6},          {s("kioskGroupModel"), 1},
            {s("groupPadding"), 4},              {s("groupRadius"), 10},        {s("groupIconColor"), s("#000000")},
            {s("menuFillType"), 1}};
}

// The name is built from the id, for example "Бүлэг G1", so a test can check which group a name
// came from. hasPin is off by default, which keeps the group visible in every mode.
QJsonObject group(const char *id, bool hasPin = false)
{
    return {{s("id"), s(id)}, {s("name"), s("Бүлэг ") + s(id)}, {s("svgUrl"), s("")}, {s("order"), 1}, {s("hasPin"), hasPin}};
}

QJsonObject category(const char *id, const char *groupId)
{
    return {{s("id"), s(id)}, {s("groupId"), s(groupId)}, {s("name"), s("Ангилал ") + s(id)}, {s("order"), 1}};
}

// The default model 10 is not the list layout, while 13 is. Tests that ask isListModel() rely on
// that difference, so a change of the default would alter their results.
QJsonObject product(const char *id, const char *groupId, const char *categoryId, int model = 10)
{
    return {{s("id"), s(id)},          {s("code"), s(id)},         {s("name"), s("Бүтээгдэхүүн ") + s(id)},
            {s("subTitle"), s("")},     {s("price"), 1000},          {s("note"), s("")},
            {s("isActive"), true},      {s("packageQty"), 0},        {s("packageInQty"), 0},
            {s("model"), model},        {s("calories"), 0},          {s("portion"), s("")},
            {s("groupId"), s(groupId)}, {s("categoryId"), s(categoryId)}};
}

// The code carries a prefix ("C-BOX" for "BOX"), so a reader that mixed up id and code would be
// noticed.
QJsonObject package(const char *id)
{
    return {{s("id"), s(id)}, {s("code"), s("C-") + s(id)}, {s("name"), s("Сав")}, {s("price"), 500}};
}

// Groups G1 (categories K1, K2), G2 (category K3), G3 (no categories); products in menu order.
QJsonObject menuJson()
{
    // P4 belongs to G1 and K1 but stands after P3 of G2. Filtering must therefore pick records
    // from separate places and keep menu order: K1 gives P1, P4 and G1 gives P1, P2, P4. P5 and P6
    // have an empty category id because G3 has no categories.
    return {{s("style"), style()},
            {s("groups"), QJsonArray{group("G1"), group("G2"), group("G3")}},
            {s("categories"), QJsonArray{category("K1", "G1"), category("K2", "G1"), category("K3", "G2")}},
            {s("products"), QJsonArray{product("P1", "G1", "K1"), product("P2", "G1", "K2"), product("P3", "G2", "K3"),
                                       product("P4", "G1", "K1"), product("P5", "G3", "", 13), product("P6", "G3", "")}},
            {s("packages"), QJsonArray{package("BOX")}}};
}

// Reads a menu that is expected to be valid. A failed read ends the whole run through qFatal,
// because QVERIFY returns without a value and cannot be used in a function that returns one. Tests
// of refused input call Menu::fromJson themselves. Without an owner check the reader falls back to
// the shared state.
Menu readMenu(const QJsonObject &json = menuJson(), const Menu::OwnerCheck &isMyMaster = {})
{
    QString error;
    auto m = Menu::fromJson(json, &error, isMyMaster);
    if (!m)
        qFatal("menu did not read: %s", qPrintable(error));
    return *m;
}

// Reduces records to their ids in list order, so one QCOMPARE checks content, count and order
// together. The overloads below do the same for the other record types.
QStringList ids(const QList<Product> &items)
{
    QStringList out;
    for (const Product &p : items)
        out << p.id;
    return out;
}

QStringList ids(const QList<ProductCategory> &items)
{
    QStringList out;
    for (const ProductCategory &c : items)
        out << c.id;
    return out;
}

QStringList ids(const QList<ProductGroup> &items)
{
    QStringList out;
    for (const ProductGroup &g : items)
        out << g.id;
    return out;
}

// Reads the flags directly instead of asking the menu, because several of the menu's selected...()
// methods select something when nothing is selected yet. Groups come first, then categories, both
// in menu order and not in the order they were selected.
QStringList selectedIds(const Menu &m)
{
    QStringList out;
    for (const ProductGroup &g : m.groups)
        if (g.selected)
            out << g.id;
    for (const ProductCategory &c : m.categories)
        if (c.selected)
            out << c.id;
    return out;
}

// The insets are the parts of the width taken from the left and right edges, so the safe width is
// the width less both of them.
ScreenMetrics screen(double width, double height, double insetLeft = 0, double insetRight = 0)
{
    ScreenMetrics m;
    m.width = width;
    m.height = height;
    m.insetLeft = insetLeft;
    m.insetRight = insetRight;
    return m;
}
} // namespace

// Qt Test runs the private slots as tests, in the order they are declared. A slot whose name ends
// in _data fills the table for the slot with the same name, which then runs once for each row. The
// row's columns must be fetched under the same names and types as they were added.
class TestMenu : public QObject
{
    Q_OBJECT

private:
    // One fixture object serves all tests, but it is started before and stopped after each test or
    // data row, so request counts and scripted replies are meant to start anew.
    MainServiceFixture service;

    // Sets the baseline that the tests assume: guest mode, no order type, no remembered group.
    // Many expectations depend on user mode, for example that "groupModel" is read and not
    // "kioskGroupModel".
    void resetGlobals()
    {
        Utils::state().setAppMode(AppMode::user);
        Utils::state().setOrderType(OrderType::none);
        Utils::state().setSelectedGroupId({});
    }

private slots:
    // Runs once, before the first test and before any init().
    void initTestCase() { TestSupport::isolate(); }

    // Runs before each test and before each data row. If the service does not start, QVERIFY fails
    // here and Qt Test skips the test that would have followed.
    void init()
    {
        TestSupport::freshState();
        resetGlobals();
        QVERIFY(service.start());
    }

    // Also runs after a failed test. A failed check returns from the slot at once, so a reset at
    // the end of a test body would be passed over.
    void cleanup()
    {
        service.stop();
        resetGlobals();
    }

    // ---- reading ----

    void readerDefaults_data()
    {
        // An absent part and a null part must read alike. That holds for the five top-level keys;
        // within a style that is present, a null value is refused, as the "null colour" row of
        // readerRefuses_data() shows.
        QTest::addColumn<QJsonObject>("json");
        QTest::newRow("no keys") << QJsonObject();
        QTest::newRow("all null") << QJsonObject{{s("style"), QJsonValue::Null}, {s("groups"), QJsonValue::Null},
                                                 {s("categories"), QJsonValue::Null}, {s("products"), QJsonValue::Null},
                                                 {s("packages"), QJsonValue::Null}};
    }

    // Pins the values a menu has when nothing was sent: empty texts, zero sizes, the gridText and
    // simple enum values and empty lists. Code that draws an empty menu can meet any of these.
    void readerDefaults()
    {
        QFETCH(QJsonObject, json);
        QString error;
        const auto m = Menu::fromJson(json, &error);
        QVERIFY2(m, qPrintable(error));
        const MenuStyles &st = m->style;
        for (const QString &text : {st.name, st.branchName, st.logoUrl, st.defaultColor, st.backgroundColor, st.textColor,
                                    st.groupIconColor})
            QCOMPARE(text, QString());
        QCOMPARE(st.productPadding, 0.0);
        QCOMPARE(st.productRadius, 0.0);
        QCOMPARE(st.groupPadding, 0.0);
        QCOMPARE(st.groupRadius, 0.0);
        QCOMPARE(st.groupModel, MenuGroupModel::gridText);
        QCOMPARE(st.menuFillType, MenuFillType::simple);
        QVERIFY(m->groups.isEmpty());
        QVERIFY(m->categories.isEmpty());
        QVERIFY(m->products.isEmpty());
        QVERIFY(m->packages.isEmpty());
    }

    // Compares each part with the builders' values. The raw numbers become enum values here:
    // "groupModel" 6 is list and "menuFillType" 1 is fill.
    void readerReadsEveryPart()
    {
        const Menu m = readMenu();
        QCOMPARE(m.style.name, s("Хүслэн"));
        QCOMPARE(m.style.branchName, s("Төв"));
        QCOMPARE(m.style.logoUrl, s("https://cdn.example/logo.png"));
        QCOMPARE(m.style.defaultColor, s("#F4841A"));
        QCOMPARE(m.style.backgroundColor, s("#FFFFFF"));
        QCOMPARE(m.style.textColor, s("#00394D"));
        QCOMPARE(m.style.groupIconColor, s("#000000"));
        QCOMPARE(m.style.productPadding, 8.5);
        QCOMPARE(m.style.productRadius, 12.0);
        QCOMPARE(m.style.groupPadding, 4.0);
        QCOMPARE(m.style.groupRadius, 10.0);
        QCOMPARE(m.style.groupModel, MenuGroupModel::list);
        QCOMPARE(m.style.menuFillType, MenuFillType::fill);
        QCOMPARE(ids(m.groups), (QStringList{s("G1"), s("G2"), s("G3")}));
        QCOMPARE(ids(m.categories), (QStringList{s("K1"), s("K2"), s("K3")}));
        QCOMPARE(ids(m.products), (QStringList{s("P1"), s("P2"), s("P3"), s("P4"), s("P5"), s("P6")}));
        QCOMPARE(m.packages.size(), 1);
        QCOMPARE(m.packages.first().id, s("BOX"));
        QCOMPARE(m.packages.first().name, s("Сав"));
        QCOMPARE(m.packages.first().price, 500.0);
        // The JSON has no count for a package, so this is the reader's own starting value.
        QCOMPARE(m.packages.first().count, 0.0);
        // Reading selects nothing. Selection begins with the first set...() call or with one of
        // the getters that select a default.
        QVERIFY(selectedIds(m).isEmpty());
    }

    // Each row breaks one thing in an otherwise valid menu and names the key that the error must
    // mention. Since the rest of the menu reads, a refusal can be traced to that one edit.
    void readerRefuses_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("inError");
        // QJsonObject::value() returns a copy, so the changed style has to be inserted back into
        // the menu. Without that last insert the edit would be lost and the menu would read
        // without an error.
        auto styleEdit = [](std::function<void(QJsonObject &)> f) {
            return Edit([f](QJsonObject &menu) {
                QJsonObject st = menu.value(s("style")).toObject();
                f(st);
                menu.insert(s("style"), st);
            });
        };
        // The three currency rows together require a whole number: a missing key, a text and 1.5
        // are all refused, while the builder's 0 is accepted.
        QTest::newRow("style without currency") << styleEdit([](QJsonObject &st) { st.remove(s("currency")); }) << s("currency");
        QTest::newRow("currency as text") << styleEdit([](QJsonObject &st) { st.insert(s("currency"), s("MNT")); }) << s("currency");
        QTest::newRow("currency with a fraction") << styleEdit([](QJsonObject &st) { st.insert(s("currency"), 1.5); }) << s("currency");
        QTest::newRow("style without name") << styleEdit([](QJsonObject &st) { st.remove(s("name")); }) << s("name");
        QTest::newRow("null colour") << styleEdit([](QJsonObject &st) { st.insert(s("textColor"), QJsonValue::Null); }) << s("textColor");
        QTest::newRow("padding as text") << styleEdit([](QJsonObject &st) { st.insert(s("productPadding"), s("8")); }) << s("productPadding");
        // One above the highest group model that the tests read, which is 6 (list).
        QTest::newRow("group model out of range") << styleEdit([](QJsonObject &st) { st.insert(s("groupModel"), 7); }) << s("groupModel");
        QTest::newRow("fill type missing") << styleEdit([](QJsonObject &st) { st.remove(s("menuFillType")); }) << s("menuFillType");
        QTest::newRow("style not an object") << Edit([](QJsonObject &m) { m.insert(s("style"), s("dark")); }) << s("style");
        QTest::newRow("package without code") << Edit([](QJsonObject &m) {
            QJsonObject p = package("BOX");
            p.remove(s("code"));
            m.insert(s("packages"), QJsonArray{p});
        }) << s("code");
        QTest::newRow("package price as text") << Edit([](QJsonObject &m) {
            QJsonObject p = package("BOX");
            p.insert(s("price"), s("500"));
            m.insert(s("packages"), QJsonArray{p});
        }) << s("price");
        QTest::newRow("category without order") << Edit([](QJsonObject &m) {
            QJsonObject c = category("K1", "G1");
            c.remove(s("order"));
            m.insert(s("categories"), QJsonArray{c});
        }) << s("order");
        QTest::newRow("product without model") << Edit([](QJsonObject &m) {
            QJsonObject p = product("P1", "G1", "K1");
            p.remove(s("model"));
            m.insert(s("products"), QJsonArray{p});
        }) << s("model");
        // A part of the wrong kind is refused, unlike a null part, which counts as empty.
        QTest::newRow("products not a list") << Edit([](QJsonObject &m) { m.insert(s("products"), QJsonObject()); }) << s("products");
        // A malformed group fails the menu even when it would be left out.
        QTest::newRow("malformed PIN group") << Edit([](QJsonObject &m) {
            QJsonObject g = group("G9", true);
            g.remove(s("order"));
            m.insert(s("groups"), QJsonArray{group("G1"), g});
        }) << s("order");
    }

    // The edit works on a newly built menu, so rows do not affect one another. The check looks for
    // the key within the error text, which leaves the wording of the message free to change.
    void readerRefuses()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, inError);
        QJsonObject json = menuJson();
        edit(json);
        QString error;
        QVERIFY(!Menu::fromJson(json, &error));
        QVERIFY2(error.contains(inError), qPrintable(error));
    }

    // A successful result may carry no data, an object or something else, and dataToMenu() has to
    // tell these apart. No data is a normal answer and gives a menu; for example, the demo service
    // answers this way for a day without a plan. Callers therefore get a null result only when
    // data was sent and could not be read.
    void dataToMenuShapes()
    {
        // No data: the empty menu.
        for (const QJsonValue &none : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null)}) {
            MyResult r = MyResult::success();
            r.data = none;
            const auto m = dataToMenu(r);
            QVERIFY(m);
            QVERIFY(m->groups.isEmpty() && m->products.isEmpty() && m->categories.isEmpty() && m->packages.isEmpty());
            QCOMPARE(m->style.groupModel, MenuGroupModel::gridText);
        }
        // An object: the menu.
        MyResult r = MyResult::success();
        r.data = menuJson();
        auto m = dataToMenu(r);
        QVERIFY(m);
        QCOMPARE(m->products.size(), 6);
        // Data of another kind, or a menu that does not read, fails with its reason.
        QString error;
        // The menu inside the list is valid, so it is the list around it that is refused.
        r.data = QJsonArray{menuJson()};
        QVERIFY(!dataToMenu(r, &error));
        QVERIFY(!error.isEmpty());
        QJsonObject broken = menuJson();
        broken.insert(s("packages"), QJsonArray{s("BOX")});
        r.data = broken;
        // Cleared so that the check below sees the reason from the second call and not text left
        // by the first.
        error.clear();
        QVERIFY(!dataToMenu(r, &error));
        QVERIFY(error.contains(s("packages")));
    }

    void groupModelByMode_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<MenuGroupModel>("expected");
        // "groupModel" 6 (list), "kioskGroupModel" 1 (listText)
        QTest::newRow("kiosk") << AppMode::kiosk << MenuGroupModel::listText;
        QTest::newRow("waiter") << AppMode::waiter << MenuGroupModel::list;
        QTest::newRow("user") << AppMode::user << MenuGroupModel::list;
        QTest::newRow("manager") << AppMode::manager << MenuGroupModel::list;
        QTest::newRow("business") << AppMode::business << MenuGroupModel::list;
        QTest::newRow("chef") << AppMode::chef << MenuGroupModel::list;
    }

    // The mode is consulted while the style is being read, so it must be set before readMenu().
    // Changing the mode later calls for reading the menu again.
    void groupModelByMode()
    {
        QFETCH(AppMode, mode);
        QFETCH(MenuGroupModel, expected);
        Utils::state().setAppMode(mode);
        QCOMPARE(readMenu().style.groupModel, expected);
        // Only the key of the mode is read: a kiosk does not need "groupModel", the others do
        // not need "kioskGroupModel".
        QJsonObject st = style();
        // Removes the key that the mode ignores, and the style must still read with the same
        // result.
        st.remove(mode == AppMode::kiosk ? s("groupModel") : s("kioskGroupModel"));
        const auto read = MenuStyles::fromJson(st);
        QVERIFY(read);
        QCOMPARE(read->groupModel, expected);
        st = style();
        // Removes the key that the mode needs. The style is refused instead of falling back to the
        // other key, although that one is still present.
        st.remove(mode == AppMode::kiosk ? s("kioskGroupModel") : s("groupModel"));
        QVERIFY(!MenuStyles::fromJson(st));
    }

    // PIN groups are hidden in one case of these eight: user mode for a member who does not own
    // the restaurant. In the other modes the owner flag makes no difference.
    void pinGroupFilter_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<bool>("isMyMaster");
        QTest::addColumn<bool>("pinGroupsShown");
        QTest::newRow("user guest") << AppMode::user << false << false;
        QTest::newRow("user owner") << AppMode::user << true << true;
        QTest::newRow("kiosk") << AppMode::kiosk << false << true;
        QTest::newRow("waiter") << AppMode::waiter << false << true;
        QTest::newRow("manager") << AppMode::manager << false << true;
        QTest::newRow("business") << AppMode::business << false << true;
        QTest::newRow("chef") << AppMode::chef << false << true;
        QTest::newRow("kiosk owner") << AppMode::kiosk << true << true;
    }

    // Checks the rule twice, first through showsPinGroups() alone and then through a menu that is
    // read with the same mode and owner answer. A reader that stopped using the rule would fail
    // the second part.
    void pinGroupFilter()
    {
        QFETCH(AppMode, mode);
        QFETCH(bool, isMyMaster);
        QFETCH(bool, pinGroupsShown);
        QCOMPARE(Menu::showsPinGroups(mode, isMyMaster), pinGroupsShown);

        Utils::state().setAppMode(mode);
        // Counts calls of the owner check. The last line of the test asks whether it was called at
        // all, not how often, so the reader may ask once per menu or once per group.
        int asked = 0;
        const Menu::OwnerCheck owner = [&] {
            ++asked;
            return isMyMaster;
        };
        QJsonObject json = menuJson();
        // PIN groups stand between ordinary ones, so the comparison also shows that filtering
        // keeps the order of the groups that remain.
        json.insert(s("groups"), QJsonArray{group("PIN1", true), group("G1"), group("PIN2", true), group("G2")});
        const Menu m = readMenu(json, owner);
        const QStringList expected = pinGroupsShown ? QStringList{s("PIN1"), s("G1"), s("PIN2"), s("G2")}
                                                    : QStringList{s("G1"), s("G2")};
        QCOMPARE(ids(m.groups), expected);
        // The products and categories are not filtered.
        QCOMPARE(m.products.size(), 6);
        QCOMPARE(m.categories.size(), 3);
        // Only user mode asks about the owner.
        QCOMPARE(asked > 0, mode == AppMode::user);
    }

    // No owner check is passed, so the answer comes from the shared state. With user mode from
    // init() the PIN group is left out.
    void pinGroupsHiddenWithoutAnOwnerCheck()
    {
        // Until the shared state says otherwise, the member owns no restaurant.
        QJsonObject json = menuJson();
        json.insert(s("groups"), QJsonArray{group("PIN", true), group("G1")});
        QCOMPARE(ids(readMenu(json).groups), QStringList{s("G1")});
    }

    // ---- selection ----

    void categoryItemsSelectFirstGroupAndCategory()
    {
        // A marker value. It tells a call that stores the group id from one that leaves the state
        // alone, which an empty start value could not show as clearly.
        Utils::state().setSelectedGroupId(s("before"));
        Menu m = readMenu();
        // This getter changes the menu. With nothing selected it selects the first group (G1) and
        // that group's first category (K1), stores G1 in the shared state and then returns K1's
        // products.
        QCOMPARE(ids(m.selectedCategoryItems()), (QStringList{s("P1"), s("P4")}));
        QCOMPARE(selectedIds(m), (QStringList{s("G1"), s("K1")}));
        QCOMPARE(Utils::state().selectedGroupId(), s("G1"));
        QCOMPARE(ids(m.selectedGroupCategories()), (QStringList{s("K1"), s("K2")}));
        QVERIFY(!m.isListModel());
    }

    // Asking for the name also selects the first group, but it sets the flag alone: no category is
    // selected and the stored id stays "before". A caller that needs the id remembered must use
    // the item getters or setGroupItemSelected().
    void groupNameSelectsWithoutStoring()
    {
        Utils::state().setSelectedGroupId(s("before"));
        Menu m = readMenu();
        QCOMPARE(m.selectedGroupName(), s("Бүлэг G1"));
        QCOMPARE(selectedIds(m), QStringList{s("G1")});
        QCOMPARE(Utils::state().selectedGroupId(), s("before"));
    }

    // Returns the products of the whole group across its categories, so P2 of K2 is included here
    // although selectedCategoryItems() would leave it out.
    void groupItemsSelectAndStore()
    {
        Menu m = readMenu();
        QCOMPARE(ids(m.selectedGroupItems()), (QStringList{s("P1"), s("P2"), s("P4")}));
        QCOMPARE(selectedIds(m), QStringList{s("G1")}); // no category selected
        QCOMPARE(Utils::state().selectedGroupId(), s("G1"));
    }

    // The one group getter here that does not select a default. On a newly read menu it returns
    // nothing, so it has to be called after something else has selected a group.
    void groupCategoriesSelectNothing()
    {
        Menu m = readMenu();
        QVERIFY(m.selectedGroupCategories().isEmpty());
        QVERIFY(selectedIds(m).isEmpty());
        QCOMPARE(Utils::state().selectedGroupId(), QString());
    }

    // With no groups there is no first one to fall back on. The getters return empty values and
    // the stored id is not written.
    void emptyMenuSelection()
    {
        Menu m;
        QVERIFY(m.selectedGroupItems().isEmpty());
        QVERIFY(m.selectedCategoryItems().isEmpty());
        QVERIFY(m.selectedGroupCategories().isEmpty());
        QCOMPARE(m.selectedGroupName(), QString());
        QVERIFY(!m.isListModel());
        QCOMPARE(Utils::state().selectedGroupId(), QString());
    }

    // Selecting a group without categories succeeds and flags the group alone.
    // selectedCategoryItems() then returns all products of the group, so P5 and P6 can be reached
    // without a category.
    void groupWithoutCategories()
    {
        Menu m = readMenu();
        QVERIFY(m.setGroupItemSelected(s("G3")));
        QCOMPARE(selectedIds(m), QStringList{s("G3")});
        QCOMPARE(ids(m.selectedCategoryItems()), (QStringList{s("P5"), s("P6")}));
        QVERIFY(m.selectedGroupCategories().isEmpty());
        // P5 has the list layout.
        QVERIFY(m.isListModel());
        QCOMPARE(m.selectedGroupName(), s("Бүлэг G3"));
    }

    // Both products are in G1, but P2 alone has the list layout. The answer must follow the shown
    // category and not the whole group, so it changes from false to true when K2 is selected.
    void isListModelLooksAtTheCategory()
    {
        QJsonObject json = menuJson();
        json.insert(s("products"), QJsonArray{product("P1", "G1", "K1"), product("P2", "G1", "K2", 13)});
        Menu m = readMenu(json);
        QVERIFY(!m.isListModel()); // K1 is shown
        QVERIFY(m.setCategoryItemSelected(s("K2")));
        QVERIFY(m.isListModel());
    }

    void setGroupItemSelected()
    {
        Menu m = readMenu();
        // Called for its side effect: it selects the defaults, from which the following steps
        // start.
        m.selectedCategoryItems(); // G1, K1
        QVERIFY(m.setCategoryItemSelected(s("K2")));
        QVERIFY(m.setGroupItemSelected(s("G2")));
        // Moving to G2 clears the flags of G1 and K2 and selects K3, the first category of the new
        // group.
        QCOMPARE(selectedIds(m), (QStringList{s("G2"), s("K3")}));
        QCOMPARE(Utils::state().selectedGroupId(), s("G2"));
        QCOMPARE(ids(m.selectedCategoryItems()), QStringList{s("P3")});
        QCOMPARE(m.selectedGroupName(), s("Бүлэг G2"));
        // Back to G1: its first category, not the one chosen before.
        QVERIFY(m.setGroupItemSelected(s("G1")));
        QCOMPARE(selectedIds(m), (QStringList{s("G1"), s("K1")}));
    }

    // Selecting a category clears the previous category but never checks or changes the group, as
    // the K3 steps below show.
    void setCategoryItemSelected()
    {
        Menu m = readMenu();
        QVERIFY(m.setGroupItemSelected(s("G1")));
        QVERIFY(m.setCategoryItemSelected(s("K2")));
        QCOMPARE(selectedIds(m), (QStringList{s("G1"), s("K2")}));
        QCOMPARE(ids(m.selectedCategoryItems()), QStringList{s("P2")});
        // A category of another group: the flags follow, the group stays; the shown group then
        // falls back to its own first category.
        QVERIFY(m.setCategoryItemSelected(s("K3")));
        QCOMPARE(selectedIds(m), (QStringList{s("G1"), s("K3")}));
        QCOMPARE(ids(m.selectedCategoryItems()), (QStringList{s("P1"), s("P4")}));
        // The fallback adds K1 without clearing K3, which belongs to the other group. Two
        // categories are then flagged at once, so code must look for the selected category within
        // the selected group.
        QCOMPARE(selectedIds(m), (QStringList{s("G1"), s("K1"), s("K3")}));
    }

    // An id that is not in the menu, the empty one included, returns false and leaves both the
    // flags and the stored id as they were. The id must therefore be looked up before old flags
    // are cleared.
    void unknownIdsChangeNothing()
    {
        Menu m = readMenu();
        QVERIFY(m.setGroupItemSelected(s("G2")));
        QVERIFY(!m.setGroupItemSelected(s("nope")));
        QVERIFY(!m.setCategoryItemSelected(s("nope")));
        QVERIFY(!m.setGroupItemSelected(QString()));
        QCOMPARE(selectedIds(m), (QStringList{s("G2"), s("K3")}));
        QCOMPARE(Utils::state().selectedGroupId(), s("G2"));
        Menu empty;
        QVERIFY(!empty.setGroupItemSelected(s("G1")));
        QVERIFY(!empty.setCategoryItemSelected(s("K1")));
    }

    // Selection flags belong to the Menu object, while the group id lives in the shared state and
    // outlasts it. After a reload the caller restores the selection by passing the stored id to
    // setGroupItemSelected().
    void selectedGroupIdSurvivesReload()
    {
        Menu m = readMenu();
        QVERIFY(m.setGroupItemSelected(s("G2")));
        // A reload reads fresh records: nothing selected, the remembered id untouched.
        Menu again = readMenu();
        QVERIFY(selectedIds(again).isEmpty());
        QCOMPARE(Utils::state().selectedGroupId(), s("G2"));
        QVERIFY(again.setGroupItemSelected(Utils::state().selectedGroupId()));
        QCOMPARE(ids(again.selectedCategoryItems()), QStringList{s("P3")});
        // A menu without that group keeps the id until a group gets selected.
        QJsonObject json = menuJson();
        // Leaves the products of the other groups in place, so what is missing is the group record
        // alone.
        json.insert(s("groups"), QJsonArray{group("G1")});
        Menu other = readMenu(json);
        // The stored G2 is unknown here, so the call fails and does not erase the id. The next
        // getter that selects a default replaces it with G1.
        QVERIFY(!other.setGroupItemSelected(Utils::state().selectedGroupId()));
        QCOMPARE(Utils::state().selectedGroupId(), s("G2"));
        other.selectedGroupItems();
        QCOMPARE(Utils::state().selectedGroupId(), s("G1"));
    }

    // ---- layout tables ----

    void groupCrossAxisCount_data()
    {
        QTest::addColumn<MenuGroupModel>("model");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("insets"); // left and right each
        QTest::addColumn<int>("columns");
        // The gridText rows agree with whole columns of 180: 900 / 180 is 5, 1000 / 180 is 5.6 and
        // stays 5, and 1080 / 180 is 6.
        QTest::newRow("gridText 449") << MenuGroupModel::gridText << 449.0 << 0.0 << 2;
        QTest::newRow("gridText 450") << MenuGroupModel::gridText << 450.0 << 0.0 << 2;
        QTest::newRow("gridText 900") << MenuGroupModel::gridText << 900.0 << 0.0 << 5;
        QTest::newRow("gridText 1000") << MenuGroupModel::gridText << 1000.0 << 0.0 << 5;
        QTest::newRow("gridText 1080") << MenuGroupModel::gridText << 1080.0 << 0.0 << 6;
        // The grid rows agree with whole columns of 100, rounded down: 549 gives 5 and 1000 gives
        // 10.
        QTest::newRow("grid 449") << MenuGroupModel::grid << 449.0 << 0.0 << 4;
        QTest::newRow("grid 450") << MenuGroupModel::grid << 450.0 << 0.0 << 4;
        QTest::newRow("grid 549") << MenuGroupModel::grid << 549.0 << 0.0 << 5;
        QTest::newRow("grid 900") << MenuGroupModel::grid << 900.0 << 0.0 << 9;
        QTest::newRow("grid 1000") << MenuGroupModel::grid << 1000.0 << 0.0 << 10;
        // The safe area counts, not the window: 1000 less 2 × 50 is 900.
        QTest::newRow("gridText 1000 inset") << MenuGroupModel::gridText << 1000.0 << 50.0 << 5;
        QTest::newRow("grid 1000 inset") << MenuGroupModel::grid << 1000.0 << 50.0 << 9;
        QTest::newRow("grid 460 inset to 440") << MenuGroupModel::grid << 460.0 << 10.0 << 4;
        // The remaining models have four columns whatever the width, as 300 and 2000 show for
        // listIcon.
        QTest::newRow("listIcon 300") << MenuGroupModel::listIcon << 300.0 << 0.0 << 4;
        QTest::newRow("listIcon 2000") << MenuGroupModel::listIcon << 2000.0 << 0.0 << 4;
        QTest::newRow("listText") << MenuGroupModel::listText << 1000.0 << 0.0 << 4;
        QTest::newRow("stack") << MenuGroupModel::stack << 1000.0 << 0.0 << 4;
        QTest::newRow("fab") << MenuGroupModel::fab << 1000.0 << 0.0 << 4;
        QTest::newRow("list") << MenuGroupModel::list << 1000.0 << 0.0 << 4;
    }

    void groupCrossAxisCount()
    {
        QFETCH(MenuGroupModel, model);
        QFETCH(double, width);
        QFETCH(double, insets);
        QFETCH(int, columns);
        MenuStyles st;
        st.groupModel = model;
        // The metrics are passed in before the shared state is touched, so this result cannot come
        // from the current window. The second check then proves that both ways agree.
        QCOMPARE(st.groupCrossAxisCount(screen(width, 800, insets, insets)), columns);
        // Without metrics: the current window.
        Utils::state().setScreenMetrics(screen(width, 800, insets, insets));
        QCOMPARE(st.groupCrossAxisCount(), columns);
    }

    // A row of tiles is 120 cells wide, so a tile's column count is 120 divided by the tiles per
    // row: 40 means three tiles side by side. The row counts are expected values in their own
    // right and not always the ratio in the name: r2W2H3f is 60 × 3 / 2 = 90, but r1W3H1 is 20,
    // not 40. The staggered layout alone depends on the window and on subtitles.
    void tileSpans_data()
    {
        QTest::addColumn<MenuModel>("model");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rowsWithSubtitle");
        // A landscape window 1920 wide, not full screen.
        QTest::newRow("r1W1H1") << MenuModel::r1W1H1 << 120 << 120 << 120;
        QTest::newRow("r1W2H1") << MenuModel::r1W2H1 << 120 << 60 << 60;
        QTest::newRow("r1W3H1") << MenuModel::r1W3H1 << 120 << 20 << 20;
        QTest::newRow("r1W7H2") << MenuModel::r1W7H2 << 120 << 36 << 36;
        QTest::newRow("r2W1H1") << MenuModel::r2W1H1 << 60 << 60 << 60;
        QTest::newRow("r2W2H3f") << MenuModel::r2W2H3f << 60 << 90 << 90;
        QTest::newRow("r2W2H3h") << MenuModel::r2W2H3h << 60 << 90 << 90;
        QTest::newRow("r3W1H1") << MenuModel::r3W1H1 << 40 << 40 << 40;
        QTest::newRow("r3W2H3") << MenuModel::r3W2H3 << 40 << 60 << 60;
        QTest::newRow("r4W1H1") << MenuModel::r4W1H1 << 30 << 30 << 30;
        QTest::newRow("simple") << MenuModel::simple << 120 << 120 << 120;
        QTest::newRow("dynamic") << MenuModel::dynamic << 120 << 120 << 120;
        QTest::newRow("staggered") << MenuModel::staggered << 13 << 15 << 18;
        QTest::newRow("list") << MenuModel::list << 120 << 28 << 28;
    }

    void tileSpans()
    {
        QFETCH(MenuModel, model);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, rowsWithSubtitle);
        // Adding a layout to the enum makes this fail until the expected count is changed, a
        // reminder to add its row to the table too.
        QCOMPARE(enumCount<MenuModel>(), 14); // every layout has a row above
        const TileContext context = TileContext::of(screen(1920, 1080), false);
        QCOMPARE(ProductTile::crossAxisCellCount(model, context), columns);
        QCOMPARE(ProductTile::mainAxisCellCount(model, context, false), rows);
        QCOMPARE(ProductTile::mainAxisCellCount(model, context, true), rowsWithSubtitle);
        // The Product overloads take the subtitle flag before the context, while the MenuModel
        // overloads take it last.
        Product p;
        p.model = model;
        QCOMPARE(ProductTile::crossAxisCellCount(p, context), columns);
        QCOMPARE(ProductTile::mainAxisCellCount(p, true, context), rowsWithSubtitle);
    }

    // The rows agree with tiles 200 wide in a window and 180 in full screen. For 1920 in a window:
    // 1920 / 200 gives 9 tiles, 120 / 9 gives 13 columns. Landscape height is 1.2 times that, or
    // 1.4 with a subtitle: 15.6 becomes 15 and 18.2 becomes 18. The columns are cut to a whole
    // number before the height is taken, since 13.33 × 1.2 would give 16.
    void staggeredSpans_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rowsWithSubtitle");
        QTest::newRow("1920 landscape") << 1920.0 << 1080.0 << false << 13 << 15 << 18;
        QTest::newRow("1920 landscape full screen") << 1920.0 << 1080.0 << true << 12 << 14 << 16;
        // Portrait: 1.3 whatever the subtitles.
        QTest::newRow("1080 portrait") << 1080.0 << 1920.0 << false << 24 << 31 << 31;
        // 1080 / 180 is 6 tiles of 20 columns, and 20 × 1.3 gives 26 rows.
        QTest::newRow("1080 portrait full screen") << 1080.0 << 1920.0 << true << 20 << 26 << 26;
        QTest::newRow("1280 window") << 1280.0 << 800.0 << false << 20 << 24 << 28;
        QTest::newRow("1280 full screen") << 1280.0 << 800.0 << true << 17 << 20 << 23;
        // Equal sides take the portrait factor: 24 × 1.3 is 31.2, so 31 rows with or without a
        // subtitle.
        QTest::newRow("square is portrait") << 1000.0 << 1000.0 << false << 24 << 31 << 31;
        QTest::newRow("smallest window") << 700.0 << 700.0 << false << 40 << 52 << 52;
        QTest::newRow("smallest landscape") << 700.0 << 600.0 << false << 40 << 48 << 56;
        // Narrower than one tile (below the window's minimum): one tile per row, no division by zero.
        QTest::newRow("narrower than a tile") << 150.0 << 100.0 << false << 120 << 144 << 168;
    }

    // Each row is checked with an explicit context and then through the shared state, which the
    // overloads without a context read.
    void staggeredSpans()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, fullScreen);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, rowsWithSubtitle);
        const TileContext context = TileContext::of(screen(width, height), fullScreen);
        QCOMPARE(ProductTile::crossAxisCellCount(MenuModel::staggered, context), columns);
        QCOMPARE(ProductTile::mainAxisCellCount(MenuModel::staggered, context, false), rows);
        QCOMPARE(ProductTile::mainAxisCellCount(MenuModel::staggered, context, true), rowsWithSubtitle);

        // The same through the current window and the installation's flag.
        Utils::state().setScreenMetrics(screen(width, height));
        Utils::state().setIsFullScreen(fullScreen);
        Product p;
        p.model = MenuModel::staggered;
        QCOMPARE(ProductTile::crossAxisCellCount(p), columns);
        QCOMPARE(ProductTile::mainAxisCellCount(p, true), rowsWithSubtitle);
    }

    // Tiles are measured against the full width of 1920 although the insets leave 1720. This
    // differs from MenuStyles::groupCrossAxisCount(), which uses the safe width.
    void tileContextReadsTheWindow()
    {
        Utils::state().setScreenMetrics(screen(1920, 1080, 100, 100));
        TileContext c = TileContext::current();
        QCOMPARE(c.screenWidth, 1920.0); // the whole width, not the safe area
        QVERIFY(!c.portrait);
        QVERIFY(!c.fullScreen); // a new state: a window
        Utils::state().setIsFullScreen(true);
        // A context holds the values of the moment it was taken, so a new one is needed to see the
        // changed flag.
        QVERIFY(TileContext::current().fullScreen);
    }

    // ---- calls ----

    void calls_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("rawQuery");
        QTest::addColumn<Query>("query");
        QTest::addColumn<QJsonValue>("body"); // Undefined: no body

        const QJsonValue none(QJsonValue::Undefined);
        // Has more fields set than the update sends. The name and the discounted price must not
        // appear in the body expected below.
        Product p;
        p.id = s("P1");
        p.name = s("Бууз");
        p.price = 9500.5;
        p.refundAmount = 300;
        p.discountedPrice = 9000;
        const QString day = s("2026-03-10 00:00:00.000");
        // The same text as day in its encoded form: the space becomes %20 and the colons become
        // %3A.
        const QString dayRaw = s("2026-03-10%2000%3A00%3A00.000");

        QTest::newRow("menu for ordering") << Call([] { return Menu::request(s("B1"), 0); }) << QByteArray("GET")
                                           << s("branch/menu") << s("branchId=B1&role=0")
                                           << Query{{s("branchId"), s("B1")}, {s("role"), s("0")}} << none;
        // A branch id with a space and an ampersand. Unencoded, the "&x" would start a new query
        // parameter and the service would get the branch id "B 1".
        QTest::newRow("menu for the manager") << Call([] { return Menu::request(s("B 1&x"), 2); }) << QByteArray("GET")
                                              << s("branch/menu") << s("branchId=B%201%26x&role=2")
                                              << Query{{s("branchId"), s("B 1&x")}, {s("role"), s("2")}} << none;
        // The product is captured by value because the function runs in calls(), long after this
        // local has gone. The same holds for day in the plan rows.
        QTest::newRow("item update") << Call([p] { return Menu::requestItemUpdate(s("B1"), p); }) << QByteArray("PUT")
                                     << s("branch/menu/item/update") << s("branchId=B1") << Query{{s("branchId"), s("B1")}}
                                     << QJsonValue(QJsonObject{{s("id"), s("P1")}, {s("price"), 9500.5}, {s("refundAmount"), 300}});
        QTest::newRow("item visible") << Call([] { return Menu::requestItemVisible(s("P1"), true); }) << QByteArray("GET")
                                      << s("branch/menu/item/visible") << s("id=P1&isActive=true")
                                      << Query{{s("id"), s("P1")}, {s("isActive"), s("true")}} << none;
        QTest::newRow("item hidden") << Call([] { return Menu::requestItemVisible(s("P1"), false); }) << QByteArray("GET")
                                     << s("branch/menu/item/visible") << s("id=P1&isActive=false")
                                     << Query{{s("id"), s("P1")}, {s("isActive"), s("false")}} << none;
        QTest::newRow("plan") << Call([day] { return Menu::requestPlan(s("B1"), day); }) << QByteArray("GET")
                              << s("branch/plan") << s("branchId=B1&date=") + dayRaw
                              << Query{{s("branchId"), s("B1")}, {s("date"), day}} << none;
        QTest::newRow("plan create") << Call([day] { return Menu::requestPlanCreate(s("B1"), day); }) << QByteArray("GET")
                                     << s("branch/plan/create") << s("branchId=B1&date=") + dayRaw
                                     << Query{{s("branchId"), s("B1")}, {s("date"), day}} << none;
        QTest::newRow("plan delete") << Call([day] { return Menu::requestPlanDelete(s("B1"), day); }) << QByteArray("DELETE")
                                     << s("branch/plan") << s("branchId=B1&date=") + dayRaw
                                     << Query{{s("branchId"), s("B1")}, {s("date"), day}} << none;
        // The plan item is named in the body, so the query is empty.
        QTest::newRow("plan item") << Call([] { return Menu::requestPlanItemUpdate(s("PL1"), 25); }) << QByteArray("PUT")
                                   << s("branch/plan/item") << QString() << Query{}
                                   << QJsonValue(QJsonObject{{s("planItemId"), s("PL1")}, {s("saleQty"), 25}});
    }

    // The service must know the reply before the call is awaited. The scripted envelope is
    // unwrapped by the request code, so its content arrives as result->data.
    void calls()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, rawQuery);
        QFETCH(Query, query);
        QFETCH(QJsonValue, body);
        service->script(method, path, FakeReply::envelope(QJsonObject{{s("ok"), true}}));
        const auto result = await(call());
        QVERIFY(result);
        QVERIFY2(result->status, qPrintable(result->messageWS()));
        QCOMPARE(result->data.toObject().value(s("ok")), QJsonValue(true));
        // One call sends one request, with no retry or extra lookup.
        QCOMPARE(service->count(), 1);
        const RecordedRequest r = service->last();
        QCOMPARE(r.method, method);
        QCOMPARE(r.path, path);
        // Holds for all rows, so the question mark is sent even when the query is empty, as in the
        // plan item row.
        QVERIFY(r.hasQueryMark);
        // The raw text pins the encoding and the parameter order; the decoded list checks the
        // values that the service would see.
        QCOMPARE(r.rawQuery, rawQuery);
        QCOMPARE(r.query, query);
        if (body.isUndefined()) {
            QVERIFY(r.body.isEmpty());
        } else {
            // Compares parsed JSON, where 300 and 300.0 are the same number. That is why the raw
            // bytes are searched as well.
            QCOMPARE(r.json(), body);
            // Integers travel as JSON integers.
            QVERIFY(!r.body.contains(".0"));
        }
    }

    // A plan's day is sent as text with a time, normally midnight. The first two checks use the
    // zone that the test runs in, so the Chilean zone is set after them.
    void planDateText()
    {
        QCOMPARE(Menu::planDateText(QDate(2026, 3, 10)), s("2026-03-10 00:00:00.000"));
        QCOMPARE(Menu::planDateText(QDate(2025, 12, 31)), s("2025-12-31 00:00:00.000"));
        // Chile moves its clocks from 00:00 to 01:00: that day is sent from its first moment.
        const LocalZone santiago("America/Santiago");
        QCOMPARE(Menu::planDateText(QDate(2027, 9, 5)), s("2027-09-05 01:00:00.000"));
        // The day after the clock change starts at midnight again, so the shift applies to that
        // one day.
        QCOMPARE(Menu::planDateText(QDate(2027, 9, 6)), s("2027-09-06 00:00:00.000"));
    }

    // A server error with an unreadable body and a failure reported by the service both give a
    // result whose status is false. Callers must check the status and not just that a result came
    // back; when the service gives a reason, messageWS() returns it.
    void failedCallsAreFailedEnvelopes()
    {
        service->script("GET", s("branch/menu"), FakeReply::raw(500, "boom"));
        auto r = await(Menu::request(s("B1"), 0));
        QVERIFY(r);
        QVERIFY(!r->status);
        service->script("PUT", s("branch/plan/item"), FakeReply::failure(s("Төлөвлөгөө олдсонгүй")));
        r = await(Menu::requestPlanItemUpdate(s("PL9"), 1));
        QVERIFY(r);
        QVERIFY(!r->status);
        QCOMPARE(r->messageWS(), s("Төлөвлөгөө олдсонгүй"));
    }

    // ---- the demo menu ----

    void demoMenuReads_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("products");
        QTest::addColumn<MenuGroupModel>("groupModel");
        QTest::newRow("guest ordering") << AppMode::user << 0 << 3 << 19 << MenuGroupModel::gridText;
        QTest::newRow("kiosk ordering") << AppMode::kiosk << 0 << 4 << 19 << MenuGroupModel::grid;
        QTest::newRow("manager availability") << AppMode::manager << 2 << 4 << 20 << MenuGroupModel::gridText;
    }

    // Runs the whole path that a menu takes: request, envelope, dataToMenu(), selection. The demo
    // data is thereby checked against the same reader as a real reply.
    void demoMenuReads()
    {
        QFETCH(AppMode, mode);
        QFETCH(int, role);
        QFETCH(int, groups);
        QFETCH(int, products);
        QFETCH(MenuGroupModel, groupModel);
        DemoMenu::install(*service);
        Utils::state().setAppMode(mode);
        const auto r = await(Menu::request(s("B1"), role));
        QVERIFY(r);
        QVERIFY2(r->status, qPrintable(r->messageWS()));
        QString error;
        auto m = dataToMenu(*r, &error);
        QVERIFY2(m, qPrintable(error));
        QCOMPARE(m->groups.size(), groups);
        QCOMPARE(m->products.size(), products);
        QCOMPARE(m->categories.size(), 4);
        QCOMPARE(m->packages.size(), 3);
        QCOMPARE(m->style.groupModel, groupModel);
        QVERIFY(!m->style.name.isEmpty());

        // Every product belongs to a group and, in a group with categories, to one of them;
        // every container it names is sold by the branch.
        QSet<QString> packageIds;
        for (const ProductPackage &p : m->packages)
            packageIds.insert(p.id);
        QSet<MenuModel> layouts;
        for (const Product &p : m->products) {
            // groupId is optional, so its presence is tested before its text. packageId below may
            // be absent or empty, and both mean that the product names no container.
            QVERIFY2(p.groupId && !p.groupId->isEmpty(), qPrintable(p.id));
            if (p.packageId && !p.packageId->isEmpty())
                QVERIFY2(packageIds.contains(*p.packageId), qPrintable(p.id));
            layouts.insert(p.model);
        }
        // User mode shows a mixture of layouts, while in kiosk and manager mode all products have
        // the staggered one.
        if (mode == AppMode::user)
            QVERIFY2(layouts.size() >= 8, "the demo shows several tile layouts");
        else
            QCOMPARE(layouts, QSet<MenuModel>{MenuModel::staggered});

        // Every group shows something.
        for (const ProductGroup &g : QList<ProductGroup>(m->groups)) {
            QVERIFY(m->setGroupItemSelected(g.id));
            QVERIFY2(!m->selectedCategoryItems().isEmpty(), qPrintable(g.id));
        }
    }

    // One story whose steps build on each other: the hidden product lowers the ordering menu to
    // 18, and the plan created later has the same 18 products. Reordering the steps or hiding
    // another product changes the later counts.
    void demoMenuChanges()
    {
        DemoMenu::install(*service);
        Utils::state().setAppMode(AppMode::manager);
        // Hide a product: ordering no longer gets it, the manager still does.
        auto r = await(Menu::requestItemVisible(s("P-BUUZ"), false));
        QVERIFY(r && r->status);
        // One less than the 19 products that role 0 gets from the untouched demo menu.
        QCOMPARE(DemoMenu::menu(*service, 0).value(s("products")).toArray().size(), 18);
        QCOMPARE(DemoMenu::menu(*service, 2).value(s("products")).toArray().size(), 20);
        r = await(Menu::requestItemVisible(s("nope"), true));
        QVERIFY(r && !r->status);

        // A branch price and refund amount; the discounted price follows the discount.
        Product steak;
        steak.id = s("P-STEAK");
        steak.price = 30000;
        steak.refundAmount = 1500;
        r = await(Menu::requestItemUpdate(s("B1"), steak));
        QVERIFY(r && r->status);
        r = await(Menu::request(s("B1"), 2));
        QVERIFY(r && r->status);
        auto m = dataToMenu(*r);
        QVERIFY(m);
        const auto found = std::find_if(m->products.cbegin(), m->products.cend(), [](const Product &p) { return p.id == s("P-STEAK"); });
        QVERIFY(found != m->products.cend());
        QCOMPARE(found->price, 30000.0);
        // Not sent by the update but worked out by the demo service: 30000 less 10 percent is
        // 27000.
        QCOMPARE(found->discountedPrice, 27000.0);
        QCOMPARE(found->refundAmount, 1500.0);

        // The day's plan: none, created, changed, deleted.
        const QString day = Menu::planDateText(QDate(2026, 3, 10));
        r = await(Menu::requestPlan(s("B1"), day));
        QVERIFY(r && r->status);
        // A day without a plan is a success without data, which dataToMenu() turns into an empty
        // menu.
        m = dataToMenu(*r);
        QVERIFY(m && m->products.isEmpty());
        r = await(Menu::requestPlanCreate(s("B1"), day));
        QVERIFY(r && r->status);
        m = dataToMenu(*r);
        QVERIFY(m);
        QCOMPARE(m->products.size(), 18);
        // Copied, because m is assigned again below while the plan item id is still needed.
        const Product planned = m->products.first();
        QVERIFY(planned.planItemId && !planned.planItemId->isEmpty());
        QCOMPARE(planned.saleQty, 0);
        r = await(Menu::requestPlanItemUpdate(*planned.planItemId, 40));
        QVERIFY(r && r->status);
        // The bare date finds the plan that was created with the long text, so the demo service
        // matches plans by day and not by the exact string.
        r = await(Menu::requestPlan(s("B1"), s("2026-03-10")));
        m = dataToMenu(*r);
        QVERIFY(m);
        QCOMPARE(m->products.first().saleQty, 40);
        // Another branch or day has its own plan.
        r = await(Menu::requestPlan(s("B2"), day));
        QVERIFY(r && r->status && !r->hasData());
        r = await(Menu::requestPlanDelete(s("B1"), day));
        QVERIFY(r && r->status);
        r = await(Menu::requestPlan(s("B1"), day));
        QVERIFY(r && r->status && !r->hasData());
        // Text that is not a date is a failure, unlike a valid day that has no plan.
        r = await(Menu::requestPlan(s("B1"), s("not a day")));
        QVERIFY(r && !r->status);
    }

    // The picture addresses must be absolute and point at the running fake service, since they are
    // fetched directly and not through the request code.
    void demoPictures()
    {
        DemoMenu::install(*service);
        const QJsonObject menu = DemoMenu::menu(*service, 0);
        const QString url = menu.value(s("products")).toArray().first().toObject().value(s("imageUrl")).toString();
        QVERIFY(url.startsWith(service->baseUrl()));
        const QString icon = menu.value(s("groups")).toArray().first().toObject().value(s("svgUrl")).toString();
        QVERIFY(icon.startsWith(service->baseUrl()));
        // The pictures are served as they are, not in an envelope.
        QNetworkAccessManager net;
        for (const QString &address : {url, icon}) {
            // Owned within the loop, so the reply is deleted before the network manager it came
            // from.
            std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(QUrl(address))));
            // The reply is handled in the event loop, which does not run until wait(), so a spy
            // created here cannot miss the signal.
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            QVERIFY(finished.wait(5000));
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            QVERIFY(reply->readAll().startsWith("<svg"));
        }
    }
};

// Provides main() with a QCoreApplication, so there is an event loop for the network and the
// awaited calls but no need for a display. The moc include below is required because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMenu)
#include "tst_menu.moc"
