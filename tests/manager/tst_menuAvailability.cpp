#include "demoMenu.h"
#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "menuAvailability.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QAbstractItemModelTester>
#include <QtTest>

Q_DECLARE_METATYPE(DialogAnswer)

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

AvailabilityRow rowOf(const ManagerProductsModel &list, const QString &id)
{
    for (const AvailabilityRow &row : list.rowList()) {
        if (row.productId == id)
            return row;
    }
    return {};
}

// The product of the id as the fake service holds it.
QJsonObject served(FakeMainService &service, const QString &id)
{
    for (const QJsonValue &v : DemoMenu::products(service)) {
        if (v.toObject().value("id").toString() == id)
            return v.toObject();
    }
    return {};
}
} // namespace

// The branch menu's availability and prices: the list's requests, its switches (one change of a
// product at a time, a refusal put back and told), the group question and the editor's copy.
class TestMenuAvailability : public QObject
{
    Q_OBJECT

    MainServiceFixture service;

    QList<RecordedRequest> visibles() const { return service->requestsTo(s("branch/menu/item/visible")); }

    void load(ManagerProductsModel &list)
    {
        list.setBranchId(s("B1"));
        list.refresh();
        QTRY_VERIFY(!list.busy());
        QVERIFY(list.hasMenu());
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 0;
    }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoMenu::install(*service);
        Utils::state().setAppMode(AppMode::manager);
        Loading::instance()->clear();
    }

    void cleanup() { service.stop(); }

    // The load asks the branch menu with role 2; the first group and its first category show.
    void firstLoad()
    {
        ManagerProductsModel list;
        QCOMPARE(list.title(), Lang::get(s("products")).toUpper());
        QAbstractItemModelTester tester(list.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list.rows()->rowCount(), 0);
        load(list);
        const auto asked = service->requestsTo(s("branch/menu"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().rawQuery, s("branchId=B1&role=2"));
        QCOMPARE(list.groups().size(), 4);
        QVERIFY(list.groups().first().toMap().value("selected").toBool());
        QCOMPARE(list.categories().size(), 2);
        const AvailabilityRow buuz = rowOf(list, s("P-BUUZ"));
        QCOMPARE(buuz.priceText, s("9'500₮"));
        QVERIFY(buuz.isActive);
        // A group without categories lists all its products.
        list.chooseGroup(s("G-SOUP"));
        QVERIFY(list.categories().isEmpty());
        QCOMPARE(list.rows()->rowCount(), 3);
        QCOMPARE(Utils::state().selectedGroupId(), s("G-SOUP"));
    }

    // A switch shows at once and sends "branch/menu/item/visible"; a refusal puts the switch
    // back and tells the service's message.
    void productSwitch_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }

    void productSwitch()
    {
        QFETCH(bool, refused);
        ManagerProductsModel list;
        load(list);
        RecordingDialogs dialogs;
        if (refused)
            service->script("GET", s("branch/menu/item/visible"), FakeReply::failure(s("Хаах эрхгүй байна.")));
        list.setActive(s("P-BUUZ"), false);
        QVERIFY(!rowOf(list, s("P-BUUZ")).isActive);
        QTRY_VERIFY(!list.sending(s("P-BUUZ")));
        QCOMPARE(visibles().size(), 1);
        QCOMPARE(visibles().first().rawQuery, s("id=P-BUUZ&isActive=false"));
        QCOMPARE(rowOf(list, s("P-BUUZ")).isActive, refused);
        QCOMPARE(served(*service, s("P-BUUZ")).value("isActive").toBool(), refused);
        QCOMPARE(dialogs.infos, refused ? QStringList{s("Хаах эрхгүй байна.")} : QStringList{});
    }

    // Quick toggles of one product: the next change leaves only after the one before was
    // answered, and the last tapped value is what the service ends with.
    void switchesOneAtATime()
    {
        ManagerProductsModel list;
        load(list);
        FakeReply slow = FakeReply::envelope();
        slow.delayMs = 400;
        service->script("GET", s("branch/menu/item/visible"), slow);
        list.setActive(s("P-BUUZ"), false);
        list.setActive(s("P-BUUZ"), true);
        list.setActive(s("P-BUUZ"), false);
        list.setActive(s("P-BUUZ"), true);
        QVERIFY(rowOf(list, s("P-BUUZ")).isActive);
        QTRY_COMPARE(visibles().size(), 1);
        QVERIFY(list.sending(s("P-BUUZ")));
        QTRY_VERIFY(!list.sending(s("P-BUUZ")));
        QTRY_COMPARE(visibles().size(), 2);
        QCOMPARE(visibles().at(0).rawQuery, s("id=P-BUUZ&isActive=false"));
        QCOMPARE(visibles().at(1).rawQuery, s("id=P-BUUZ&isActive=true"));
        QVERIFY(served(*service, s("P-BUUZ")).value("isActive").toBool());
        // Another product's change is not held back by this one.
        service->script("GET", s("branch/menu/item/visible"), slow);
        list.setActive(s("P-BUUZ"), false);
        list.setActive(s("P-TSUIVAN"), false);
        QTRY_COMPARE(visibles().size(), 4);
        QTRY_VERIFY(!list.sending(s("P-BUUZ")));
    }

    // A long press on a group: "open" or "closed" for the whole group; a dismissed question sends
    // nothing; after a success every product of that group follows, the listed ones of another
    // group keep theirs; a refusal changes nothing and is told.
    void groupQuestion_data()
    {
        QTest::addColumn<DialogAnswer>("answer");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("query");
        QTest::newRow("open") << DialogAnswer::yes << false << s("id=G-DRINK&isActive=true");
        QTest::newRow("closed") << DialogAnswer::no << false << s("id=G-DRINK&isActive=false");
        QTest::newRow("dismissed") << DialogAnswer::none << false << QString();
        QTest::newRow("refused") << DialogAnswer::no << true << s("id=G-DRINK&isActive=false");
    }

    void groupQuestion()
    {
        QFETCH(DialogAnswer, answer);
        QFETCH(bool, refused);
        QFETCH(QString, query);
        ManagerProductsModel list;
        load(list);
        RecordingDialogs dialogs;
        dialogs.yesNoAnswers = {answer};
        service->script("GET", s("branch/menu/item/visible"),
                        refused ? FakeReply::failure(s("Бүлэг олдсонгүй.")) : FakeReply::envelope());
        const auto done = await(list.askGroupTask(s("G-DRINK")));
        QVERIFY(done);
        QCOMPARE(dialogs.questions.size(), 1);
        QVERIFY(dialogs.questions.first().contains(s("Ундаа")));
        QCOMPARE(visibles().size(), query.isEmpty() ? 0 : 1);
        if (!query.isEmpty())
            QCOMPARE(visibles().first().rawQuery, query);
        const bool changed = answer != DialogAnswer::none && !refused;
        const bool expected = changed ? answer == DialogAnswer::yes : true;
        QCOMPARE(list.product(s("P-COLA"))->isActive, expected);
        // The inactive Americano follows the group only when it changed.
        QCOMPARE(list.product(s("P-AMERICANO"))->isActive, changed ? answer == DialogAnswer::yes : false);
        QVERIFY(rowOf(list, s("P-BUUZ")).isActive);
        QCOMPARE(dialogs.infos, refused ? QStringList{s("Бүлэг олдсонгүй.")} : QStringList{});
    }

    // The editor's fields: typing keeps whole numbers in the money pattern, a cleared field is 0.
    void editorFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");
        QTest::newRow("thousands") << s("1234") << s("1,234") << 1234.0;
        QTest::newRow("point at the end") << s("12.") << s("12") << 12.0;
        QTest::newRow("after the point") << s("125") << s("125") << 125.0;
        QTest::newRow("cleared") << s("") << s("") << 0.0;
        QTest::newRow("not a number") << s("abc") << s("") << 0.0;
    }

    void editorFields()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, value);
        ManagerProductsModel list;
        load(list);
        ManagerProductDetailModel editor;
        editor.setList(&list);
        editor.setProductId(s("P-BUUZ"));
        QCOMPARE(editor.name(), s("Бууз"));
        QCOMPARE(editor.priceText(), s("9,500"));
        QCOMPARE(editor.editPrice(typed), shown);
        QCOMPARE(editor.product().price, value);
        QCOMPARE(editor.editBonus(typed), shown);
        QCOMPARE(editor.product().refundAmount, value);
        // The list keeps its own values until a save.
        QCOMPARE(list.product(s("P-BUUZ"))->price, 9500.0);
    }

    // Save: PUT with the copy's values; success writes them into the list; a refusal puts the
    // fields back to the list's values and the overlay tells it.
    void editorSave_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused") << true;
    }

    void editorSave()
    {
        QFETCH(bool, refused);
        ManagerProductsModel list;
        load(list);
        ManagerProductDetailModel editor;
        editor.setList(&list);
        editor.setProductId(s("P-BUUZ"));
        editor.editPrice(s("10500"));
        editor.editBonus(s("300"));
        if (refused)
            service->script("PUT", s("branch/menu/item/update"), FakeReply::failure(s("Үнэ буруу байна.")));
        const auto saved = await(editor.saveTask());
        QVERIFY(saved);
        QCOMPARE(*saved, !refused);
        const auto sent = service->requestsTo(s("branch/menu/item/update"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().rawQuery, s("branchId=B1"));
        QCOMPARE(sent.first().json().toObject(),
                 (QJsonObject{{"id", "P-BUUZ"}, {"price", 10500.0}, {"refundAmount", 300.0}}));
        const double price = refused ? 9500 : 10500;
        QCOMPARE(list.product(s("P-BUUZ"))->price, price);
        QCOMPARE(editor.product().price, price);
        QCOMPARE(editor.priceText(), refused ? s("9,500") : s("10,500"));
        QCOMPARE(rowOf(list, s("P-BUUZ")).priceText, refused ? s("9'500₮") : s("10'500₮"));
        if (refused)
            QCOMPARE(Loading::instance()->data().text, s("Үнэ буруу байна."));
    }

    // The editor's switch moves only after the service took the change, and the list follows.
    void editorSwitch_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }

    void editorSwitch()
    {
        QFETCH(bool, refused);
        ManagerProductsModel list;
        load(list);
        ManagerProductDetailModel editor;
        editor.setList(&list);
        editor.setProductId(s("P-BUUZ"));
        RecordingDialogs dialogs;
        if (refused)
            service->script("GET", s("branch/menu/item/visible"), FakeReply::failure(s("Хаах эрхгүй байна.")));
        const auto switched = await(editor.setActiveTask(false));
        QVERIFY(switched);
        QCOMPARE(*switched, !refused);
        QCOMPARE(visibles().first().rawQuery, s("id=P-BUUZ&isActive=false"));
        QCOMPARE(editor.isActive(), refused);
        QCOMPARE(list.product(s("P-BUUZ"))->isActive, refused);
        QCOMPARE(dialogs.infos, refused ? QStringList{s("Хаах эрхгүй байна.")} : QStringList{});
    }

    // The editor is busy while its switch's change is on its way; a tap meanwhile sends nothing.
    void editorSwitchIsBusyUntilAnswered()
    {
        ManagerProductsModel list;
        load(list);
        ManagerProductDetailModel editor;
        editor.setList(&list);
        editor.setProductId(s("P-BUUZ"));
        QSignalSpy busyChanges(&editor, &ViewModel::busyChanged);
        FakeReply slow = FakeReply::envelope();
        slow.delayMs = 400;
        service->script("GET", s("branch/menu/item/visible"), slow);
        editor.setActive(false);
        QVERIFY(editor.busy());
        QTRY_COMPARE(visibles().size(), 1);
        editor.setActive(false);
        QVERIFY(editor.isActive());
        QTRY_VERIFY(!editor.busy());
        QCOMPARE(busyChanges.size(), 2);
        QVERIFY(!editor.isActive());
        QVERIFY(!list.product(s("P-BUUZ"))->isActive);
        QCOMPARE(visibles().size(), 1);
    }
};

QTEST_MAIN(TestMenuAvailability)
#include "tst_menuAvailability.moc"
