/*
 * Checks the product filter on a fixed menu, then the products model on a device loaded from a
 * fake service. For the model tests, openChef() plants a device, a role and its products in the
 * service, the detail model fetches them, and the products model reads them from there. Changes
 * travel back to one address: GET for all products, POST to mark one and DELETE to unmark it. The
 * service is started and filled before each test and stopped after it, so a test has to plant its
 * own device first.
 */
#include "dataProvider.h"
#include "demoDevices.h"
#include "deviceDetailModel.h"
#include "extensions.h"
#include "fakeMainService.h"
#include "loadingOverlay.h"
#include "sectionProductsModel.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The name doubles as the product id. The flags and the price keep their defaults, as the filter
// tests look only at names, categories and groups.
SectionProduct product(const char *name, const char *category, const char *group)
{
    SectionProduct p;
    p.sectionId = s("S1");
    p.productId = s(name);
    p.name = s(name);
    p.categoryName = s(category);
    p.groupName = s(group);
    return p;
}

// The menu holds the edge cases on purpose: an empty category (Салат), a group of spaces (Ус), an
// empty group (Кофе) and a category spelled like the "all" chip (Аарц). Changing an entry changes
// the expected chips, rows and counts below.
QList<SectionProduct> menu()
{
    return {product("Бууз", "Хоол", "Үндсэн"),     product("Цуйван", "Хоол", "Үндсэн"), product("Кола", "Ундаа", "Уух"),
            product("Салат", "", "Үндсэн"),       product("Ус", "Ундаа", "  "),        product("Кофе", "Халуун", ""),
            product("Аарц", "Бүгдийг харах", "Уух")};
}

// The shown row (checked to be there by the caller).
SectionProductRow rowAt(const SectionProductsModel &model, int row)
{
    return model.rows()->get(row).value<SectionProductRow>();
}

// The filter answers with indexes, not products, so the list given here must be the very one that
// was filtered.
QStringList names(const QList<SectionProduct> &products, const QList<int> &rows)
{
    QStringList out;
    for (int i : rows)
        out << products.at(i).name;
    return out;
}
} // namespace

// The section products screen: its chips, its filter and search, and the assignment of one
// product or of all of them on the demo service.
class TestSectionProducts : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

    // A device with a kitchen role whose section holds the products.
    bool openChef(DeviceDetailModel &detail, const QList<SectionProduct> &products)
    {
        service->collection(s("devices")).append(QJsonObject{
            {"id", "D1"},   {"name", "CHEF-PC"}, {"userName", ""},  {"branchName", ""},        {"auth", "1"},
            {"code", "c1"}, {"version", ""},     {"platform", 3},   {"hasSpeaker", false},     {"useSearch", false},
            {"newOrderSpeaker", false}});
        QJsonObject role = DemoDevices::addRole(*service, s("c1"), DemoDevices::chef);
        // JSON objects are values, so this is a copy. Each changed level has to be put back into
        // the one above it: the list into the section, the section into the role, the role into
        // the collection.
        QJsonObject section = role.value("section").toObject();
        QJsonArray list;
        for (const SectionProduct &p : products)
            list.append(QJsonObject{{"sectionId", section.value("id")}, {"productId", p.productId}, {"name", p.name},
                                    {"categoryName", p.categoryName}, {"groupName", p.groupName}, {"price", 1000.0},
                                    {"isMatched", false}});
        section.insert("products", list);
        role.insert("section", section);
        // Taken by reference, so that the replacement reaches the service's own data. It relies on
        // addRole() having put the new role last.
        QJsonArray &roles = service->collection(s("branchMembers"));
        roles.replace(roles.size() - 1, role);
        detail.setDeviceId(s("D1"));
        // Everything has to be planted by now, because this starts the fetch.
        detail.start();
        // Waits until the role is there and the loading is over. The result is false after 5
        // seconds, so callers have to check it before using the section.
        return QTest::qWaitFor([&] { return detail.chefPresent() && !detail.busy(); }, 5000);
    }

private slots:
    // Both timings are shared by the whole process and set once, to keep the waits for spinners
    // short.
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 1;
        SectionProductsModel::spinnerTailMs = 50;
    }

    // The service has to run before the demo data goes in. If it does not start, Qt Test skips the
    // test function.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoDevices::install(*service);
    }

    void cleanup() { service.stop(); }

    // The blank groups of Ус and Кофе share the one chip "Ангилалгүй", placed where Ус is met. The
    // "all" chip comes last.
    void groupChipsInTheOrderFirstMet()
    {
        QCOMPARE(SectionProductFilter::groups(menu()),
                 (QStringList{s("Үндсэн"), s("Уух"), s("Ангилалгүй"), s("Бүгдийг харах")}));
    }

    // Аарц's category reads the same as the "all" chip, yet that text is expected only once.
    // "Халуун" comes before "Хоол" because "а" has the lower character code.
    void categoryChipsInCharacterCodeOrder_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("all") << s("Бүгдийг харах")
                             << QStringList{s("Ангилалгүй"), s("Бүгдийг харах"), s("Ундаа"), s("Халуун"), s("Хоол")};
        QTest::newRow("one group") << s("Үндсэн") << QStringList{s("Ангилалгүй"), s("Бүгдийг харах"), s("Хоол")};
        // Ус and Кофе both have a category, so the chip for blank categories is left out here.
        QTest::newRow("no group") << s("Ангилалгүй") << QStringList{s("Бүгдийг харах"), s("Ундаа"), s("Халуун")};
    }

    void categoryChipsInCharacterCodeOrder()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, chips);
        const QStringList got = SectionProductFilter::categories(menu(), group);
        QCOMPARE(got, chips);
        // "Ангилалгүй" comes before "Бүгдийг харах" whenever both are there.
        if (got.contains(s("Ангилалгүй")))
            QVERIFY(got.indexOf(s("Ангилалгүй")) < got.indexOf(s("Бүгдийг харах")));
    }

    void theFilter_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        const QString all = SectionProductFilter::all;
        // Choosing "all" means no restriction: the seven products are shown, not just Аарц, whose
        // category has the same text.
        QTest::newRow("everything") << all << all << QString()
                                    << QStringList{s("Бууз"), s("Цуйван"), s("Кола"), s("Салат"), s("Ус"), s("Кофе"), s("Аарц")};
        QTest::newRow("blank group") << s("Ангилалгүй") << all << QString() << QStringList{s("Ус"), s("Кофе")};
        QTest::newRow("blank category") << all << s("Ангилалгүй") << QString() << QStringList{s("Салат")};
        QTest::newRow("group and category") << s("Үндсэн") << s("Хоол") << QString() << QStringList{s("Бууз"), s("Цуйван")};
        QTest::newRow("search anywhere, any case") << all << all << s("УЙ") << QStringList{s("Цуйван")};
        // Кофе also contains the letter, but its group is blank, so only Кола is left.
        QTest::newRow("search within the group") << s("Уух") << all << s("к") << QStringList{s("Кола")};
        QTest::newRow("a category named like the all chip") << all << all << s("аарц") << QStringList{s("Аарц")};
    }

    void theFilter()
    {
        QFETCH(QString, group);
        QFETCH(QString, category);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        const QList<SectionProduct> products = menu();
        QCOMPARE(names(products, SectionProductFilter::filtered(products, group, category, search)), shown);
    }

    void choosingAGroupResetsTheCategory()
    {
        DeviceDetailModel detail;
        QVERIFY(openChef(detail, menu()));
        SectionProductsModel model;
        model.setDetail(&detail);
        model.chooseGroup(s("Үндсэн"));
        model.chooseCategory(s("Хоол"));
        QCOMPARE(model.rows()->count(), 2);
        // Had the category stayed "Хоол", no row would be left, since neither Кола nor Аарц
        // belongs to it. With the category back at "all", both are shown, which gives the 2 below.
        model.chooseGroup(s("Уух"));
        QCOMPARE(model.category(), SectionProductFilter::all);
        QCOMPARE(model.rows()->count(), 2);
    }

    void addAllMarksTheHiddenProductsToo()
    {
        DeviceDetailModel detail;
        QVERIFY(openChef(detail, menu()));
        SectionProductsModel model;
        model.setDetail(&detail);
        // Hides six of the seven products, so the change of all below is made while only Кола is
        // shown.
        model.setSearch(s("кола"));
        QCOMPARE(model.rows()->count(), 1);
        // The fallback is the opposite of the expected value, so a call that never ends fails the
        // comparison instead of passing as an answer. The refused change below uses true for the
        // same reason.
        QCOMPARE(await(model.changeAll(true)).value_or(false), true);
        const RecordedRequest sent = service->last();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.path, s("section/product"));
        QCOMPARE(sent.queryValue(s("isAdd")), s("true"));
        QCOMPARE(sent.queryValue(s("sectionId")), detail.device().chef().section.id);
        QCOMPARE(sent.queryValue(s("branchId")), DemoDevices::demoBranchId);
        // Read from the detail and not from the rows, which still show Кола alone.
        for (const SectionProduct &p : detail.device().chef().section.products)
            QVERIFY2(p.isMatched, qPrintable(p.name));

        // A refused change of all leaves every mark.
        service->script("GET", s("section/product"), FakeReply::envelope(QJsonValue::Null, false, s("Алдаа")));
        QCOMPARE(await(model.changeAll(false)).value_or(true), false);
        for (const SectionProduct &p : detail.device().chef().section.products)
            QVERIFY(p.isMatched);
    }

    void aSectionWithoutProductsSendsAnEmptySectionId()
    {
        DeviceDetailModel detail;
        QVERIFY(openChef(detail, {}));
        SectionProductsModel model;
        model.setDetail(&detail);
        // The reply is scripted, so the outcome does not hang on how the demo service would treat
        // an empty section id.
        service->script("GET", s("section/product"), FakeReply::envelope());
        QCOMPARE(await(model.changeAll(true)).value_or(false), true);
        QCOMPARE(service->last().queryValue(s("sectionId")), QString());
        QCOMPARE(model.rows()->count(), 0);
    }

    // A tap changes its row in place: the list neither resets nor loses or gains a row, and the
    // other rows are not touched (a section may hold hundreds of products).
    void aTapChangesOnlyItsRow()
    {
        DeviceDetailModel detail;
        QVERIFY(openChef(detail, menu()));
        SectionProductsModel model;
        QVERIFY(model.rows());
        // Attached while the list is still empty, so it also checks the signals sent as the
        // products come in.
        QAbstractItemModelTester tester(model.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDetail(&detail);
        QCOMPARE(model.rows()->count(), menu().size());
        // The spies start after the first fill, so they see only what the tap and the later search
        // cause.
        QSignalSpy reset(model.rows(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(model.rows(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(model.rows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changedRows(model.rows(), &QAbstractItemModel::dataChanged);
        model.toggle(2);
        // The reply comes through the event loop, so the test waits for the mark and for the end
        // of the loading state together.
        QTRY_VERIFY(rowAt(model, 2).isMatched && !rowAt(model, 2).isLoading);
        // Needed because the loop below would pass without checking anything if no change had been
        // signalled.
        QVERIFY(changedRows.count() > 0);
        // The first two arguments are the corners of the changed range. Both must be row 2, or a
        // neighbour was touched as well.
        for (const QList<QVariant> &args : std::as_const(changedRows)) {
            QCOMPARE(args.at(0).toModelIndex().row(), 2);
            QCOMPARE(args.at(1).toModelIndex().row(), 2);
        }
        QCOMPARE(reset.count() + removed.count() + inserted.count(), 0);
        QCOMPARE(rowAt(model, 2).priceText, ExtendedDouble::toMoneyWithCurrency(1000.0));

        // The filter shrinks the list by removing rows, not by starting it over.
        model.setSearch(s("кола"));
        QCOMPARE(model.rows()->count(), 1);
        QCOMPARE(rowAt(model, 0).productName, s("Кола"));
        QCOMPARE(reset.count(), 0);
    }

    void aSecondTapWhileTheRowIsBusyDoesNothing()
    {
        // Declared first, so it outlives the models that may still show a message through it.
        RecordingDialogs dialogs;
        DeviceDetailModel detail;
        QVERIFY(openChef(detail, menu()));
        SectionProductsModel model;
        model.setDetail(&detail);
        // The delay of 300 ms keeps the first request open while the second tap is made.
        FakeReply slow = FakeReply::envelope();
        slow.delayMs = 300;
        service->script("POST", s("section/product"), slow);
        model.toggle(0);
        // Checked without waiting: the row has to be busy as soon as toggle() returns, since that
        // state is what holds off the second tap.
        QVERIFY(rowAt(model, 0).isLoading);
        model.toggle(0);
        QTRY_VERIFY(!rowAt(model, 0).isLoading);
        // One request and a set mark show that the second tap was dropped, neither sent nor kept
        // for later.
        QCOMPARE(service->requestsTo(s("section/product")).size(), 1);
        QVERIFY(rowAt(model, 0).isMatched);

        // A refused change keeps the mark and shows the message.
        service->script("DELETE", s("section/product"), FakeReply::envelope(QJsonValue::Null, false, s("Болохгүй")));
        // The row is marked by now, so this tap asks for the removal and meets the refusal
        // scripted for DELETE.
        model.toggle(0);
        QTRY_COMPARE(dialogs.infos, QStringList{s("Болохгүй")});
        QTRY_VERIFY(!rowAt(model, 0).isLoading);
        QVERIFY(rowAt(model, 0).isMatched);
    }
};

// Runs on a core application without a GUI. The moc file is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSectionProducts)
#include "tst_sectionProducts.moc"
