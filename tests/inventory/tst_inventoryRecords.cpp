/*
 * Runs the inventory records against a fake service started afresh for each test row and compares
 * what they send, byte for byte, with texts written out in tables. A table-building slot and the
 * test of the same name work as a pair: the first fills rows, the second fetches one row by column
 * name and checks it. The request tests go through the service, whose address and issued pair are
 * put into shared settings before the row and taken back after it. The reader, writer, date,
 * subtitle and provider tests call the code directly and check return values or provider state.
 */
#include "appSettings.h"
#include "fakeInventoryService.h"
#include "inventoryCore.h"
#include "inventoryDates.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "materialRecords.h"
#include "parentItemModel.h"
#include "stockRecords.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

using Call = std::function<QCoro::Task<MyResult>()>;
// QtTest keeps table cells by metatype, so each custom type used in addColumn and QFETCH has to be
// declared. These declarations must stand at global scope and before the class that uses them,
// which is why the alias for the callable is global too.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(OrderedJson)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<IMeasureType>)

using Inventory::Core;
using TestSupport::await;

namespace {
// The literals hold Cyrillic text, so they are decoded explicitly as UTF-8. Returning a QString
// also lets a cell match a QString column without a further conversion.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int sec = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, sec, ms));
}

// One document line with price and colour left unset on purpose: the invoice row expects them as
// "price":0 and "color":null. The litre measure shows up there as 3, and name is written under the
// key materialName.
IInvoiceItem invoiceLine()
{
    IInvoiceItem l;
    l.materialId = s("MT1");
    l.name = s("Сүү");
    l.measure = IMeasureType::liter;
    l.qty = 2;
    l.size = 1;
    return l;
}
} // namespace

// The inventory records: every request's method, path, query and body against the fake
// service, the written forms and their key order, the readers, the date texts and the shared
// state.
class TestInventoryRecords : public QObject
{
    Q_OBJECT

private:
    // Empty until the first init() and again after each cleanup(), so the table-building slots,
    // which QtTest calls before init(), must not touch it.
    std::unique_ptr<FakeInventoryService> service;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
    }

    // Called before each row, so no row sees the requests recorded by another. The order matters:
    // the service has to be running before its address is read, and the pair must be issued by
    // this same instance before it is given to Core. A failed start makes QVERIFY return here, and
    // QtTest then does not run the row.
    void init()
    {
        TestSupport::freshState();
        service = std::make_unique<FakeInventoryService>();
        QVERIFY(service->start() > 0);
        service->installFixtures();
        AppSettings::instance().inventoryUrl = service->baseUrl();
        const auto pair = service->issuePair();
        Core::setPair(pair.first, pair.second);
    }

    // Called after each row, also when the row failed. Releasing the service explicitly means the
    // old one is gone before init() builds the next; plain assignment there would construct the
    // new one first. The pair is dropped as well, since it was issued by the service that has just
    // gone.
    void cleanup()
    {
        service.reset();
        Core::forget();
    }

    // One row per request. The cells must follow the order of the addColumn calls, and the names
    // and types must match the QFETCH lines in requests(). Locals are captured by value because
    // this function has returned by the time a row's lambda is called.
    void requests_data()
    {
        // The cell holds a function that makes the task, not the task itself. A QCoro task starts
        // running as soon as it is created, so building it here would send the request before
        // init() has started a service.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        // The raw text after the question mark, still percent-encoded. It is compared as a whole,
        // so parameter order counts, and so does the leading ampersand that some requests write
        // and others don't.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");

        const QDateTime from = local(2024, 5, 1);
        // The last millisecond of May, so the rows with a date range also prove that milliseconds
        // reach the query.
        const QDateTime to = local(2024, 5, 31, 23, 59, 59, 999);
        // The date text once encoded: the space turns into %20 and each colon into %3A, while
        // hyphens and the dot stay as they are.
        const QString fromText = s("2024-05-01%2000%3A00%3A00.000");
        const QString toText = s("2024-05-31%2023%3A59%3A59.999");
        // Nothing below sets the permission, the mail or the image, yet the expected bodies carry
        // "permissionType":2 and two nulls. Those come from the record's own starting values, so
        // changing them breaks the employee rows.
        IEmployee e = IEmployee::blank();
        e.oid = s("E9");
        e.name = s("Сараа");
        e.phone = s("88118811");
        e.password = s("pw");
        IBranch b;
        b.oid = s("");
        b.name = s("Төв");
        b.code = s("B1");
        b.masterId = s("M1");
        // The variant list is left unset here; the add and edit rows below rely on that.
        IMaterial m;
        m.id = s("MT1");
        m.categoryId = s("C1");
        m.name = s("Сүү");
        m.measure = IMeasureType::liter;
        // The name stays unset, so both rows that write the full variant expect "name":null.
        Imaterialitem variant;
        variant.id = s("MI1");
        variant.materialId = s("MT1");
        variant.color = s("Цагаан");
        variant.size = 0.5;
        // Filled by position: the first, second and fourth members are written as oid, groupId and
        // name. The third is left empty and has no key in the expected body, so reordering the
        // members would break this line without a compile error.
        ICategory c{s(""), s("G1"), std::nullopt, s("Мах")};

        // Restaurants, branches, employees.
        QTest::newRow("master/check") << Call([] { return IMaster::checkMaster(s("DEMO")); }) << QByteArray("GET")
                                      << s("master/check") << s("&code=DEMO") << QByteArray();
        QTest::newRow("master") << Call([] { return IMaster::getMaster(s("DEMO")); }) << QByteArray("GET") << s("master")
                                << s("&code=DEMO") << QByteArray();
        // The branch is written inside the master with the same four keys it has when sent alone.
        // Its masterId stays the M1 it was given; it is not replaced by anything from the
        // enclosing master.
        QTest::newRow("create master") << Call([b] {
            IMaster m{s(""), s("Демо"), s("DEMO"), {b}};
            return IMaster::createMaster(m);
        }) << QByteArray("POST") << s("master") << QString()
                                       << QByteArray(R"({"oid":null,"name":"Демо","code":"DEMO","branches":[{"oid":null,"name":"Төв","code":"B1","masterId":"M1"}]})");
        QTest::newRow("dependent/masters") << Call([] { return IMaster::getDependentMasters(); }) << QByteArray("GET")
                                           << s("dependent/masters") << QString() << QByteArray();
        // The caller gives no branch, and the request still names the parameter, with the literal
        // word null as its value.
        QTest::newRow("branches") << Call([] { return IBranch::getBranches(s("IM1"), true); }) << QByteArray("GET")
                                  << s("branches") << s("masterId=IM1&branchId=null&withEmployees=true") << QByteArray();
        // The body is a bare array with no object around it, even for a single branch.
        QTest::newRow("create branches") << Call([b] { return IBranch::createBranches({b}); }) << QByteArray("POST")
                                         << s("branches") << QString()
                                         << QByteArray(R"([{"oid":null,"name":"Төв","code":"B1","masterId":"M1"}])");
        QTest::newRow("delete branch") << Call([] { return IBranch::deleteBranch(s("IB2")); }) << QByteArray("DELETE")
                                       << s("branch") << s("branchId=IB2") << QByteArray();
        // The employee passed in has a name, phone and password, but attaching it to a branch
        // sends its id alone.
        QTest::newRow("branch employees") << Call([e] { return IBranch::createBranchEmployees(s("IM1"), s("IB1"), {e}); })
                                          << QByteArray("POST") << s("branch/employees") << s("masterId=IM1&branchId=IB1")
                                          << QByteArray(R"([{"oid":"E9"}])");
        QTest::newRow("employee from branch") << Call([] { return IEmployee::deleteEmployeeFromBranch(s("IM1"), s("IB1"), s("E2")); })
                                              << QByteArray("DELETE") << s("branch/employee")
                                              << s("masterId=IM1&branchId=IB1&memberId=E2") << QByteArray();
        // A missing value is written in two ways among the employee requests: here branchId gets
        // the word null, while the next row leaves memberId and phone empty after the equals sign.
        // The rows pin both forms, so they can't be merged into one helper without changing
        // requests.
        QTest::newRow("employees") << Call([] { return IEmployee::getEmployees(s("IM1")); }) << QByteArray("GET")
                                   << s("employees") << s("masterId=IM1&branchId=null") << QByteArray();
        QTest::newRow("employee") << Call([] { return IEmployee::getEmployee(s("IM1")); }) << QByteArray("GET")
                                  << s("employee") << s("masterId=IM1&memberId=&phone=") << QByteArray();
        // The id E9 is set on the record but not sent when creating. Of the three creating rows,
        // this is the one that includes permissionType; the bulk and admin forms leave it out.
        QTest::newRow("create employee") << Call([e] { return IEmployee::createEmployee(e, s("IM1")); }) << QByteArray("POST")
                                         << s("employee") << s("masterId=IM1")
                                         << QByteArray(R"({"name":"Сараа","mail":null,"imageUrl":null,"phone":"88118811","password":"pw","permissionType":2})");
        QTest::newRow("create employees") << Call([e] { return IEmployee::createEmployees({e}, s("IM1")); })
                                          << QByteArray("POST") << s("employees") << s("masterId=IM1")
                                          << QByteArray(R"([{"name":"Сараа","mail":null,"imageUrl":null,"phone":"88118811","password":"pw"}])");
        QTest::newRow("admin") << Call([e] { return IEmployee::createAdmin(e); }) << QByteArray("POST") << s("admin")
                               << QString()
                               << QByteArray(R"({"name":"Сараа","mail":null,"imageUrl":null,"phone":"88118811","password":"pw"})");
        // An update names the fields it changes in a trailing list. The password is set on the
        // record but appears neither as a value nor in that list; it has its own request further
        // down.
        QTest::newRow("update employee") << Call([e] { return IEmployee::updateEmployee(e, s("IM1")); }) << QByteArray("PUT")
                                         << s("employee") << s("masterId=IM1")
                                         << QByteArray(R"({"oid":"E9","name":"Сараа","phone":"88118811","permissionType":2,"PropertiesToUpdate":["name","phone","permissionType"]})");
        QTest::newRow("delete employee") << Call([] { return IEmployee::deleteEmployee(s("IM1"), s("E3")); })
                                         << QByteArray("DELETE") << s("employee") << s("masterId=IM1&memberId=E3") << QByteArray();
        // Both passwords hold characters that would damage a query if sent raw. The & becomes %26
        // and the = becomes %3D, so a&b=c stays one value instead of splitting into a second
        // parameter. Each Cyrillic letter becomes two UTF-8 bytes, for example н gives %D0%BD, and
        // the space gives %20.
        QTest::newRow("password") << Call([] { return IEmployee::updatePassword(s("a&b=c"), s("новый 1")); })
                                  << QByteArray("PUT") << s("employee/password")
                                  << s("oldPassword=a%26b%3Dc&newPassword=%D0%BD%D0%BE%D0%B2%D1%8B%D0%B9%201") << QByteArray();
        // Materials.
        QTest::newRow("groups/all") << Call([] { return IGroup::getAllGroups(); }) << QByteArray("GET") << s("groups/all")
                                    << QString() << QByteArray();
        QTest::newRow("groups") << Call([] { return IGroup::getGroups(s("IM1")); }) << QByteArray("GET") << s("groups")
                                << s("&masterId=IM1") << QByteArray();
        QTest::newRow("group") << Call([] { return IGroup::getGroup(s("IM1"), s("G1")); }) << QByteArray("GET") << s("group")
                               << s("&masterId=IM1&groupId=G1") << QByteArray();
        // Linking a group to a master sends both ids in the body, with a null oid for the link
        // that doesn't exist yet, and no query at all.
        QTest::newRow("masterGroup") << Call([] { return IGroup::addGroupToMaster(s("IM1"), s("G2")); }) << QByteArray("POST")
                                     << s("masterGroup") << QString()
                                     << QByteArray(R"({"oid":null,"masterId":"IM1","groupId":"G2"})");
        // The path starts with a capital M here and with a small one in the row above. The
        // comparison is case-sensitive, so the difference is part of what is checked. The argument
        // is the id of the link and is sent as masterGroupId, not as groupId.
        QTest::newRow("MasterGroup") << Call([] { return IGroup::removeGroupFromMaster(s("G1-link")); })
                                     << QByteArray("DELETE") << s("MasterGroup") << s("masterGroupId=G1-link") << QByteArray();
        // The link id goes in the query while the category's own groupId travels in the body, so
        // the two ids must not be swapped.
        QTest::newRow("add category") << Call([c] { return ICategory::addCategoryToMaster(s("G1-link"), {c}); })
                                      << QByteArray("POST") << s("category") << s("masterGroupId=G1-link")
                                      << QByteArray(R"([{"oid":null,"groupId":"G1","name":"Мах"}])");
        QTest::newRow("delete category") << Call([] { return ICategory::deleteCategoryFromMaster(s("C1-link")); })
                                         << QByteArray("DELETE") << s("category") << s("masterCategoryId=C1-link")
                                         << QByteArray();
        // The caller passes no page; the request adds page=0 by itself.
        QTest::newRow("materials") << Call([] { return IMaterial::getMaterials(s("IM1")); }) << QByteArray("GET")
                                   << s("materials") << s("&masterId=IM1&page=0") << QByteArray();
        // Typed text can hold the query's own special characters: & becomes %26 and % becomes %25,
        // so 50% ends as 50%25. An absent category leaves categoryId empty, and count=5 is added
        // by the request, not by the caller.
        QTest::newRow("similar, typed text encoded")
            << Call([] { return IMaterial::searchMaterial(std::nullopt, s("сүү & 50%")); }) << QByteArray("GET")
            << s("materials/similar") << s("&categoryId=&text=%D1%81%D2%AF%D2%AF%20%26%2050%25&count=5") << QByteArray();
        // The material has no variant list, yet the body carries an empty array. Written directly
        // with toJson() such a material gives "items":null, as a later table shows, so the adding
        // call fills in the list itself.
        QTest::newRow("add material") << Call([m] { return IMaterial::addMaterial(s("IM1"), m); }) << QByteArray("POST")
                                      << s("material") << s("&masterId=IM1")
                                      << QByteArray(R"({"oid":"MT1","categoryId":"C1","name":"Сүү","measure":3,"items":[]})");
        // The list of changed fields is spelled with a small p for materials and variants, and
        // with a capital P for employees and product materials. Bodies are compared as bytes, so
        // each spelling has to be kept where it is. The category and the variants are not sent in
        // an edit.
        QTest::newRow("edit material") << Call([m] { return IMaterial::editMaterial(m); }) << QByteArray("PUT")
                                       << s("material") << QString()
                                       << QByteArray(R"({"oid":"MT1","name":"Сүү","measure":3,"propertiesToUpdate":["name","measure"]})");
        // The query names the link id first and the material id second, the reverse of the
        // argument order. Both are plain strings, so the compiler would not notice a swap; this
        // row does.
        QTest::newRow("delete material") << Call([] { return IMaterial::deleteMaterial(s("MT1"), s("MT1-link")); })
                                         << QByteArray("DELETE") << s("material") << s("&masterMaterialId=MT1-link&materialId=MT1")
                                         << QByteArray();
        QTest::newRow("add variant") << Call([variant] { return Imaterialitem::addMaterialItem(s("MT1-link"), variant); })
                                     << QByteArray("POST") << s("materialItem") << s("&masterMaterialId=MT1-link")
                                     << QByteArray(R"({"oid":"MI1","materialId":"MT1","name":null,"color":"Цагаан","size":0.5})");
        // All three editable fields are listed as changed, even the name, which is unset and goes
        // out as null. The materialId is dropped from an edit.
        QTest::newRow("edit variant") << Call([variant] { return Imaterialitem::editMaterialItem(variant); })
                                      << QByteArray("PUT") << s("materialItem") << QString()
                                      << QByteArray(R"({"oid":"MI1","name":null,"color":"Цагаан","size":0.5,"propertiesToUpdate":["name","color","size"]})");
        QTest::newRow("delete variant") << Call([] { return Imaterialitem::deleteMaterialItem(s("MI1"), s("MI1-link")); })
                                        << QByteArray("DELETE") << s("materialItem")
                                        << s("materialItemId=MI1&masterMaterialItemId=MI1-link") << QByteArray();
        // Same method, path and query as adding a new variant. Just the body tells the two apart:
        // here it has the existing variant's id and its material, without name, colour or size.
        QTest::newRow("take up variant") << Call([variant] { return Imaterialitem::addMaterialItemToMaster(s("MT1-link"), variant); })
                                         << QByteArray("POST") << s("materialItem") << s("&masterMaterialId=MT1-link")
                                         << QByteArray(R"({"oid":"MI1","materialId":"MT1"})");
        // Stock.
        QTest::newRow("balance") << Call([] { return IInventory::getInventory(s("IM1"), s("IB1")); }) << QByteArray("GET")
                                 << s("balance") << s("masterId=IM1&branchId=IB1") << QByteArray();
        // Together with the next row this separates two cases: no branch at all is written as the
        // word null, while an id that is present is written just as it is held, whatever its text.
        QTest::newRow("balance, no branch held") << Call([] { return IInventory::getInventory(s("IM1"), std::nullopt); })
                                                 << QByteArray("GET") << s("balance") << s("masterId=IM1&branchId=null")
                                                 << QByteArray();
        QTest::newRow("balance, empty branch id") << Call([] { return IInventory::getInventory(s("IM1"), s("")); })
                                                  << QByteArray("GET") << s("balance") << s("masterId=IM1&branchId=")
                                                  << QByteArray();
        QTest::newRow("Inventories") << Call([from, to] { return IInventory::getInventories(s("IM1"), s("IB1"), from, to); })
                                     << QByteArray("GET") << s("Inventories")
                                     << s("masterId=IM1&branchId=IB1&startDate=") + fromText + s("&endDate=") + toText
                                     << QByteArray();
        // The master and branch given as arguments go into the query, and the body keeps the
        // record's own unset ids as null. The list is set to an empty one explicitly, which the
        // body shows as [].
        QTest::newRow("Inventory") << Call([] {
            IInventory count;
            count.items = QList<IInventoryItem>{};
            return IInventory::createInventory(count, s("IM1"), s("IB1"));
        }) << QByteArray("POST") << s("Inventory") << s("masterId=IM1&branchId=IB1")
                                   << QByteArray(R"({"oid":null,"startDate":null,"endDate":null,"masterId":null,"branchId":null,"note":null,"items":[]})");
        // Ending a count is sent as a GET with no body. No branch is passed in, so the query has
        // the word null for it.
        QTest::newRow("Inventory/end") << Call([] { return IInventory::endInventory(s("INV1"), s("IM1")); })
                                       << QByteArray("GET") << s("Inventory/end")
                                       << s("inventoryId=INV1&masterId=IM1&branchId=null") << QByteArray();
        QTest::newRow("master/products") << Call([] { return IProduct::getProducts(s("IM1")); }) << QByteArray("GET")
                                         << s("master/products") << s("&masterId=IM1") << QByteArray();
        // The last two members of the product, an empty list and a flag, have no keys in the
        // expected body. What is sent is the id, name, code and master.
        QTest::newRow("products") << Call([] { return IProduct::addProducts({IProduct{s(""), s("Бууз"), s("PR-001"), s("IM1"), {}, true}}); })
                                  << QByteArray("POST") << s("products") << QString()
                                  << QByteArray(R"([{"oid":null,"name":"Бууз","code":"PR-001","masterId":"IM1"}])");
        QTest::newRow("product") << Call([] { return IProduct::deleteProduct(s("P1")); }) << QByteArray("DELETE")
                                 << s("product") << s("&productId=P1") << QByteArray();
        // A PUT that puts everything in the query and sends no body. The missing branch is left
        // empty here, unlike the balance and movement requests, which write null.
        QTest::newRow("prices") << Call([from, to] { return IProduct::setProductMaterialsPrice(s("IM1"), from, to); })
                                << QByteArray("PUT") << s("productMaterial/price")
                                << s("&masterId=IM1&branchId=&startDate=") + fromText + s("&endDate=") + toText << QByteArray();
        QTest::newRow("productMaterial") << Call([] { return IProductMaterial::getProductMaterial(s("P1")); })
                                         << QByteArray("GET") << s("productMaterial") << s("&productId=P1") << QByteArray();
        // The product id comes from the first argument and is put into the line as productId. The
        // price of 18000 is set on purpose: the expected body has no price key, which proves it is
        // not sent.
        QTest::newRow("productMaterials") << Call([] {
            IProductMaterial l;
            l.materialId = s("MT1");
            l.name = s("Мах");
            l.qty = 0.08;
            l.price = 18000;
            return IProductMaterial::addProductMaterials(s("P1"), {l});
        }) << QByteArray("POST") << s("productMaterials") << QString()
                                          << QByteArray(R"([{"oid":null,"productId":"P1","materialId":"MT1","measure":null,"name":"Мах","size":null,"qty":0.08,"color":null}])");
        // The update body is built by a static helper and handed on as it is. The size 2.0 is
        // written as 2 in JSON, whereas the same kind of number keeps its .0 in a query, as in the
        // movement row below with 750.0.
        QTest::newRow("edit productMaterial") << Call([] {
            return IProductMaterial::editProductMaterialWithCustomData(
                IProductMaterial::toUpdateItemJsonStatic(s("PM1"), 2.0, s("Хар")));
        }) << QByteArray("PUT") << s("productMaterial") << QString()
                                              << QByteArray(R"({"oid":"PM1","size":2,"color":"Хар","PropertiesToUpdate":["size","color"]})");
        QTest::newRow("delete productMaterial") << Call([] { return IProductMaterial::deleteProductMaterial(s("PM1")); })
                                                << QByteArray("DELETE") << s("productMaterial")
                                                << s("&productMaterialId=PM1") << QByteArray();
        // A sale is sent as type=2; the purchase in the next row appears as 1 in its body. The
        // numbers are part of the contract, so the enumeration can't be renumbered freely.
        QTest::newRow("invoices, no branch held")
            << Call([from, to] { return IInvoice::getInvoices(s("IM1"), std::nullopt, InvoiceType::sale, from, to); })
            << QByteArray("GET") << s("invoices")
            << s("&masterId=IM1&branchId=null&type=2&startDate=") + fromText + s("&endDate=") + toText << QByteArray();
        // The branch IB1 goes into the query while the document's own branchId, never set here,
        // stays null in the body. Neither the document nor its line writes an oid key.
        QTest::newRow("invoice") << Call([] {
            IInvoice doc;
            doc.masterId = s("IM1");
            doc.type = InvoiceType::purchase;
            doc.note = s("Татан авалт");
            doc.items = QList<IInvoiceItem>{invoiceLine()};
            return IInvoice::createInvoice(doc, s("IM1"), s("IB1"));
        }) << QByteArray("POST") << s("invoice") << s("&masterId=IM1&branchId=IB1")
                                 << QByteArray(R"({"masterId":"IM1","branchId":null,"memberId":null,"type":1,"note":"Татан авалт","items":[{"materialId":"MT1","materialName":"Сүү","measure":3,"qty":2,"price":0,"size":1,"color":null}]})");
        // The colour contains an ampersand, which would cut the value short if it were not written
        // as %26. The size keeps one decimal, so 750 is sent as 750.0.
        QTest::newRow("movements, colour encoded")
            << Call([from, to] {
                   return IInvoiceItemDetail::getInvoiceItemDetails(s("IM1"), s("IB1"), s("MT3"), s("Хар & цагаан"), 750.0,
                                                                    from, to);
               })
            << QByteArray("GET") << s("Invoice/item/detail")
            << s("masterId=IM1&branchId=IB1&materialId=MT3&color=%D0%A5%D0%B0%D1%80%20%26%20%D1%86%D0%B0%D0%B3%D0%B0%D0%B0%D0%BD&size=750.0&startDate=")
                   + fromText + s("&endDate=") + toText
            << QByteArray();
        // Three values are missing and are written in two ways within one query: the branch as the
        // word null, the colour and size as nothing after the equals sign.
        QTest::newRow("movements, no colour or size")
            << Call([from, to] {
                   return IInvoiceItemDetail::getInvoiceItemDetails(s("IM1"), std::nullopt, s("MT1"), std::nullopt,
                                                                    std::nullopt, from, to);
               })
            << QByteArray("GET") << s("Invoice/item/detail")
            << s("masterId=IM1&branchId=null&materialId=MT1&color=&size=&startDate=") + fromText + s("&endDate=") + toText
            << QByteArray();
    }

    // Makes the call of one row, waits for its result and then checks what the service recorded.
    // The request is examined after the result has proved good, so a failed call reports its own
    // message first.
    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        const auto r = await(call());
        QVERIFY(r);
        QVERIFY2(r->status, qPrintable(r->messageWS()));
        // The service is new for each row, so the count starts at zero and must be exactly one. An
        // extra request, such as a repeat, fails here, and it is this check that makes last()
        // certain to be the request under test.
        QCOMPARE(service->count(), 1);
        const RecordedRequest sent = service->last();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.path, path);
        // A row that expects a query needs the question mark to be there. For an empty query
        // either form of address is accepted, with or without a bare question mark.
        QVERIFY(sent.hasQueryMark || query.isEmpty());
        QCOMPARE(sent.rawQuery, query);
        // Compared as bytes, not as parsed JSON, so key order, number format and explicit nulls
        // all count.
        QCOMPARE(sent.body, body);
    }

    // The fixtures of every list read back through the records' readers.
    void fixturesReadBack()
    {
        // Turns a failed call into a null JSON value, so the check on the reader's result below
        // reports it. The task is taken by value and moved on because a QCoro task can't be
        // copied.
        auto read = [](QCoro::Task<MyResult> task) {
            auto r = await(std::move(task));
            return r && r->status ? r->data : QJsonValue();
        };
        // Shared by all the readers below; each check prints it as the reason when a record is
        // refused.
        QString why;
        const auto masters = IMaster::fromJsonList(read(IMaster::getDependentMasters()), &why);
        QVERIFY2(masters && masters->size() == 1, qPrintable(why));
        const auto branches = IBranch::fromJsonList(read(IBranch::getBranches(s("IM1"), true)), &why);
        QVERIFY2(branches && branches->size() == 2, qPrintable(why));
        // The employees are there because the branches were asked for with withEmployees set to
        // true.
        QCOMPARE(branches->at(0).employees.size(), 2);
        const auto groups = IGroup::fromListJson(read(IGroup::getAllGroups()), &why);
        QVERIFY2(groups && groups->size() == 3, qPrintable(why));
        const auto materials = IMaterial::fromListJson(read(IMaterial::getMaterials(s("IM1"))), &why);
        QVERIFY2(materials && materials->size() == 11, qPrintable(why));
        QCOMPARE(materials->at(2).items->size(), 2);
        // The live balance is a single object, so it goes through fromJson() and not through a
        // list reader like the other answers.
        const QJsonValue balance = read(IInventory::getInventory(s("IM1"), s("IB1")));
        const auto live = IInventory::fromJson(balance.toObject(), &why);
        QVERIFY2(live && live->items && live->items->size() == 3, qPrintable(why));
        const auto counts = IInventory::fromJsonList(read(IInventory::getInventories(s("IM1"), s("IB1"), local(2024, 5, 1), local(2024, 6, 1))), &why);
        QVERIFY2(counts && counts->size() == 1 && counts->at(0).isClosed == true, qPrintable(why));
        const auto products = IProduct::fromListJson(read(IProduct::getProducts(s("IM1"))), &why);
        QVERIFY2(products && products->at(0).productMaterials.at(0).price == 18000.0, qPrintable(why));
        const auto invoices = IInvoice::fromJsonList(read(IInvoice::getInvoices(s("IM1"), s("IB1"), InvoiceType::purchase, local(2024, 5, 1), local(2024, 6, 1))), &why);
        QVERIFY2(invoices && invoices->at(0).items->size() == 2, qPrintable(why));
        const auto details = IInvoiceItemDetail::fromJsonList(read(IInvoiceItemDetail::getInvoiceItemDetails(
                                                                  s("IM1"), s("IB1"), s("MT1"), std::nullopt, 1.0, local(2024, 5, 1), local(2024, 6, 1))),
                                                              &why);
        QVERIFY2(details && details->size() == 2, qPrintable(why));
        // QCOMPARE needs the same type on both sides, hence the expected values wrapped as
        // optionals. An absent value then fails the comparison instead of being dereferenced.
        QCOMPARE(details->at(1).qty, std::optional<double>(2.5));
        QCOMPARE(details->at(1).type, std::optional<InvoiceType>(InvoiceType::sale));
    }

    // The defects fall into three groups: a required key is missing, a number lies outside its
    // enumeration (permission 4, measure 5), or a value has the wrong type. The test can't tell
    // which defect caused the refusal, so a new row should have just one. The first column must be
    // a name that the chain in the test knows.
    void readersRefuseBrokenRecords_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("employee without permission") << s("IEmployee") << QByteArray(R"({"oid":"E1","name":"A"})");
        QTest::newRow("employee permission 4") << s("IEmployee") << QByteArray(R"({"oid":"E1","permissionType":4})");
        QTest::newRow("branch without employees") << s("IBranch") << QByteArray(R"({"oid":"B1","name":"A"})");
        QTest::newRow("master without code") << s("IMaster") << QByteArray(R"({"oid":"M1","name":"A"})");
        QTest::newRow("material measure 5") << s("IMaterial") << QByteArray(R"({"oid":"MT1","measure":5})");
        QTest::newRow("variant size not a number") << s("Imaterialitem") << QByteArray(R"({"oid":"MI1","size":"big"})");
        QTest::newRow("count closed as text") << s("IInventory") << QByteArray(R"({"oid":"I1","isClosed":"yes"})");
        QTest::newRow("count date not a date") << s("IInventory") << QByteArray(R"({"oid":"I1","startDate":"soon"})");
        QTest::newRow("product without masterId") << s("IProduct") << QByteArray(R"({"oid":"P1","name":"A","code":"C"})");
        QTest::newRow("document success as number") << s("IInvoice") << QByteArray(R"({"oid":"V1","isSuccess":1})");
        QTest::newRow("movement without type") << s("IInvoiceItemDetail") << QByteArray(R"({"name":"A","qty":1})");
    }

    // Picks the reader by the record name in the row, since each reader is a static function of
    // its own type. An unknown name fails the row rather than passing unnoticed.
    void readersRefuseBrokenRecords()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        // Text that doesn't parse yields an empty object, which a reader might refuse for a reason
        // of its own. This keeps a typing slip in the table from looking like a successful
        // refusal.
        QVERIFY(!o.isEmpty());
        QString why;
        // Starts as true, the failing value, so the row can pass only if a reader really ran and
        // refused the object.
        bool read = true;
        if (record == QLatin1String("IEmployee"))
            read = IEmployee::fromJson(o, &why).has_value();
        else if (record == QLatin1String("IBranch"))
            read = IBranch::fromJson(o, &why).has_value();
        else if (record == QLatin1String("IMaster"))
            read = IMaster::fromJson(o, &why).has_value();
        else if (record == QLatin1String("IMaterial"))
            read = IMaterial::fromJson(o, &why).has_value();
        else if (record == QLatin1String("Imaterialitem"))
            read = Imaterialitem::fromJson(o, &why).has_value();
        else if (record == QLatin1String("IInventory"))
            read = IInventory::fromJson(o, &why).has_value();
        else if (record == QLatin1String("IProduct"))
            read = IProduct::fromJson(o, &why).has_value();
        else if (record == QLatin1String("IInvoice"))
            read = IInvoice::fromJson(o, &why).has_value();
        else if (record == QLatin1String("IInvoiceItemDetail"))
            read = IInvoiceItemDetail::fromJson(o, &why).has_value();
        else
            QFAIL("unknown record");
        QVERIFY(!read);
        // A refusal must also say why, because callers show that text when a record can't be read.
        QVERIFY(!why.isEmpty());
    }

    // The records are written while the table is being built, which works because toJson() needs
    // no service.
    void idsWrittenAsNullOrText_data()
    {
        // An ordered type is needed here: QJsonObject sorts its keys, and the comparison is on the
        // exact text, with keys in the order the record writes them.
        QTest::addColumn<OrderedJson>("written");
        QTest::addColumn<QByteArray>("expected");
        // Fields that were never set are written as null and not left out, so each branch text has
        // all four keys.
        IBranch unsaved;
        unsaved.oid = s("");
        IBranch saved;
        saved.oid = s("IB1");
        QTest::newRow("branch with empty id") << unsaved.toJson() << QByteArray(R"({"oid":null,"name":null,"code":null,"masterId":null})");
        QTest::newRow("branch with id") << saved.toJson() << QByteArray(R"({"oid":"IB1","name":null,"code":null,"masterId":null})");
        QTest::newRow("category with empty id") << ICategory{s(""), std::nullopt, std::nullopt, s("A")}.toJson()
                                                << QByteArray(R"({"oid":null,"groupId":null,"name":"A"})");
        QTest::newRow("product with empty id") << IProduct{s(""), s("A"), s("C"), s("M"), {}, true}.toJson()
                                               << QByteArray(R"({"oid":null,"name":"A","code":"C","masterId":"M"})");
        ParentItemModel line;
        line.oid = s("a1");
        line.qty = 2.5;
        // A quantity update sends the id, the new quantity and the list naming qty, and nothing
        // else of the line.
        QTest::newRow("quantity update") << line.toUpdateQtyJson()
                                         << QByteArray(R"({"oid":"a1","qty":2.5,"PropertiesToUpdate":["qty"]})");
        // Unset numbers are not treated alike: the missing quantity is written as 0, while the
        // missing balance and size stay null.
        IInventoryItem counted;
        counted.materialId = s("MT1");
        QTest::newRow("count line without quantity")
            << counted.toJson()
            << QByteArray(R"({"oid":null,"materialId":"MT1","materialName":null,"size":null,"balance":null,"qty":0,"measure":null,"color":null})");
        // An absent list is written as null, which differs from the empty array that the request
        // for adding a material sends.
        IMaterial noList;
        noList.id = s("MT1");
        QTest::newRow("material without a variant list") << noList.toJson()
                                                         << QByteArray(R"({"oid":"MT1","categoryId":null,"name":null,"measure":null,"items":null})");
    }

    void idsWrittenAsNullOrText()
    {
        QFETCH(OrderedJson, written);
        QFETCH(QByteArray, expected);
        QCOMPARE(written.toJson(), expected);
    }

    // Each row gives one text to read and the three texts written back from it. The first two keep
    // the time and differ in the separator, T or a space; the short one has the date alone,
    // without leading zeros, so 2024-05-01 becomes 2024-5-1.
    void dateTexts_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("shortDate");
        QTest::newRow("UTC") << s("2024-05-01T09:05:03.120Z") << s("2024-05-01T09:05:03.120Z")
                             << s("2024-05-01 09:05:03.120Z") << s("2024-5-1");
        // An offset is converted, not kept: 23:30 at +08:00 is 15:30 UTC on the same day. The
        // missing fraction is filled up to .000.
        QTest::newRow("zone becomes UTC") << s("2024-12-31T23:30:00+08:00") << s("2024-12-31T15:30:00.000Z")
                                          << s("2024-12-31 15:30:00.000Z") << s("2024-12-31");
        // Without a zone the time is left unshifted and gets no Z. All six digits of the fraction
        // survive, more than the milliseconds a QDateTime can hold, so going through that type
        // would lose the last three.
        QTest::newRow("local with microseconds") << s("2024-03-05T14:30:15.123456") << s("2024-03-05T14:30:15.123456")
                                                 << s("2024-03-05 14:30:15.123456") << s("2024-3-5");
    }

    void dateTexts()
    {
        QFETCH(QString, read);
        QFETCH(QString, iso);
        QFETCH(QString, standard);
        QFETCH(QString, shortDate);
        const auto date = IsoDateTime::parse(read);
        QVERIFY(date);
        QCOMPARE(InventoryDates::isoText(*date), iso);
        QCOMPARE(InventoryDates::defaultText(*date), standard);
        // This one takes the optional itself, not the date inside it, because it also has to
        // answer for a missing date.
        QCOMPARE(InventoryDates::dateToString(date), shortDate);
    }

    void programDatesInQueries()
    {
        // Dates made by the program follow the same form as those read from text. Milliseconds are
        // padded to three digits, so 5 becomes .005, and the Z depends on whether the date is in
        // UTC.
        QCOMPARE(InventoryDates::defaultText(local(2024, 5, 1, 8, 0, 0, 5)), s("2024-05-01 08:00:00.005"));
        QCOMPARE(InventoryDates::defaultText(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC)), s("2024-05-01 08:00:00.000Z"));
        QCOMPARE(InventoryDates::dateToString(std::nullopt), QString(QLatin1String("")));
    }

    // The size is shown with at least one decimal, so 3 becomes 3.0. The colour part, with its
    // comma, appears only if there is a colour to show.
    void colorSizeSubTitle_data()
    {
        QTest::addColumn<std::optional<double>>("size");
        QTest::addColumn<std::optional<QString>>("color");
        QTest::addColumn<std::optional<IMeasureType>>("measure");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kilogram with colour") << std::optional<double>(2.5) << std::optional<QString>(s("Улаан"))
                                              << std::optional<IMeasureType>(IMeasureType::kilogram)
                                              << s("Хэмжээ: 2.5кг, Өнгө: Улаан");
        // The unit measure adds nothing after the number, whereas a missing measure, in the next
        // row, adds ш. The two cases look alike but must stay apart.
        QTest::newRow("unit without colour") << std::optional<double>(3) << std::optional<QString>()
                                             << std::optional<IMeasureType>(IMeasureType::unit) << s("Хэмжээ: 3.0");
        QTest::newRow("no measure, empty colour") << std::optional<double>(750) << std::optional<QString>(s(""))
                                                  << std::optional<IMeasureType>() << s("Хэмжээ: 750.0ш");
        QTest::newRow("millilitre") << std::optional<double>(0.5) << std::optional<QString>()
                                    << std::optional<IMeasureType>(IMeasureType::miloliter) << s("Хэмжээ: 0.5мл");
    }

    void colorSizeSubTitle()
    {
        QFETCH(std::optional<double>, size);
        QFETCH(std::optional<QString>, color);
        QFETCH(std::optional<IMeasureType>, measure);
        QFETCH(QString, expected);
        QCOMPARE(getColorSizeSubTitle(size, color, measure), expected);
    }

    // The difference is the balance minus the counted quantity: 10 held and 7 counted give +3.0,
    // 10 held and 12 counted give -2.0. A missing number counts as 0, so 4.5 held with nothing
    // counted gives +4.5. Positive and negative results each have their own colour and a plus sign
    // is written for positive ones.
    void countDifference_data()
    {
        QTest::addColumn<std::optional<double>>("balance");
        QTest::addColumn<std::optional<double>>("qty");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("more held than counted") << std::optional<double>(10) << std::optional<double>(7) << s("(+3.0)")
                                                << QColor::fromRgba(0xFF1D9577u);
        QTest::newRow("more counted than held") << std::optional<double>(10) << std::optional<double>(12) << s("(-2.0)")
                                                << QColor::fromRgba(0xFFED714Eu);
        // Zero has no sign, and its colour is a default QColor, which is invalid and so means that
        // no colour is set.
        QTest::newRow("even") << std::optional<double>(10) << std::optional<double>(10) << s("(0.0)") << QColor();
        QTest::newRow("nothing counted") << std::optional<double>(4.5) << std::optional<double>() << s("(+4.5)")
                                         << QColor::fromRgba(0xFF1D9577u);
        QTest::newRow("nothing held") << std::optional<double>() << std::optional<double>(1) << s("(-1.0)")
                                      << QColor::fromRgba(0xFFED714Eu);
    }

    void countDifference()
    {
        QFETCH(std::optional<double>, balance);
        QFETCH(std::optional<double>, qty);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        ParentItemModel line;
        line.balance = balance;
        line.qty = qty;
        QCOMPARE(line.countDifferenceText(), text);
        QCOMPARE(line.countDifferenceColor(), colour);
    }

    // For 3 and 800 the share is (72 * 3 + 172) / 800 = 388 / 800 = 0.485. For 20 the same sum
    // gives 1612 / 800 = 2.015, which is capped at 0.9. The minimum share is two thirds of the
    // full one, here about 0.323. The 72.0 keeps the arithmetic in floating point.
    void choiceSheetHeight()
    {
        QCOMPARE(choiceSheetHeightShare(3, 800), (72.0 * 3 + 172) / 800);
        QCOMPARE(choiceSheetHeightShare(20, 800), 0.9);
        QCOMPARE(choiceSheetMinShare(3, 800), (72.0 * 3 + 172) / 800 * 2 / 3);
    }

    void providerChoosesTheFirstBranchOnce()
    {
        InventoryProvider provider(nullptr);
        // Watches the model during all the list changes below and fails this test if a change
        // breaks the item model rules. It is declared after the provider, so it is destroyed
        // before it.
        QAbstractItemModelTester tester(provider.branchModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&provider, &InventoryProvider::changed);
        IBranch first;
        first.oid = s("IB1");
        IBranch second;
        second.oid = s("IB2");
        provider.setIBranches({first, second});
        // A single setIBranches() call on a fresh provider emits changed twice, so listeners must
        // expect more than one signal per call.
        QCOMPARE(changed.size(), 2);
        // The branches as a list model of choices.
        QCOMPARE(provider.branchModel()->rowCount(), 2);
        // Each entry of the model is a map whose "key" is the branch id.
        QCOMPARE(provider.branchModel()->get(1).toMap().value(s("key")).toString(), s("IB2"));
        QCOMPARE(provider.branchOid(), s("IB1"));
        QVERIFY(provider.chooseBranch(s("IB2")));
        // Setting the same list again must keep IB2. Falling back to the first branch would undo
        // the user's choice at every reload.
        provider.setIBranches({first, second});
        QCOMPARE(provider.branchOid(), s("IB2"));
        // A list without the chosen branch takes the choice away (and gives the first instead).
        provider.setIBranches({first});
        QCOMPARE(provider.branchOid(), s("IB1"));
        // With no branches left there is nothing to fall back to, so the choice is cleared and the
        // model is emptied.
        provider.setIBranches({});
        QCOMPARE(provider.branchOid(), QString());
        QCOMPARE(provider.branchModel()->rowCount(), 0);
    }

    // The chosen branch never outlives its restaurant: not a sign-out, not another restaurant.
    void providerForgetsTheBranchOfAnotherRestaurant_data()
    {
        // The flag decides whether reset() is called between the two restaurants. Both rows then
        // share the same checks, so the result must not depend on a sign-out having happened.
        QTest::addColumn<bool>("signOutFirst");
        QTest::newRow("sign-out, then another restaurant") << true;
        QTest::newRow("another restaurant straight away") << false;
    }

    void providerForgetsTheBranchOfAnotherRestaurant()
    {
        QFETCH(bool, signOutFirst);
        InventoryProvider provider(nullptr);
        IBranch a1;
        a1.oid = s("A-1");
        IBranch a2;
        a2.oid = s("A-2");
        IBranch b1;
        b1.oid = s("B-1");
        // The restaurant is set before its branches, because setting a different one clears the
        // list and the choice.
        provider.setMaster(IMaster{s("A"), s("Ресторан А"), s("CODEA"), {}});
        provider.setIBranches({a1, a2});
        // The second branch is chosen, not the one picked by default, so a leftover choice can be
        // told from a fresh default.
        QVERIFY(provider.chooseBranch(s("A-2")));
        if (signOutFirst) {
            provider.reset();
            QVERIFY(!provider.branch());
            QVERIFY(provider.iBranches().isEmpty());
        }
        // In the row without a sign-out this call alone has to clear the branch and the list,
        // before any branches of the new restaurant arrive. In the other row it must leave the
        // already empty state empty.
        provider.setMaster(IMaster{s("B"), s("Ресторан Б"), s("CODEB"), {}});
        QVERIFY(!provider.branch());
        QVERIFY(provider.iBranches().isEmpty());
        provider.setIBranches({b1});
        QCOMPARE(provider.branchOid(), s("B-1"));
        // Restaurant B without branches holds no choice at all.
        provider.setMaster(IMaster{s("A"), s("Ресторан А"), s("CODEA"), {}});
        // The provider still holds restaurant B's state from the checks above, so this also goes
        // back from B to A before a choice is made again.
        provider.setIBranches({a1, a2});
        QVERIFY(provider.chooseBranch(s("A-2")));
        provider.setMaster(IMaster{s("B"), s("Ресторан Б"), s("CODEB"), {}});
        // An empty list arriving for the new restaurant must not bring A-2 back, neither as the
        // choice nor in the model.
        provider.setIBranches({});
        QCOMPARE(provider.branchOid(), QString());
        QCOMPARE(provider.branchModel()->rowCount(), 0);
    }
};

// Gives the tests a QCoreApplication, whose event loop the awaited network calls need, without a
// display; QColor is a plain value type and works without a GUI application. The class with
// Q_OBJECT is defined in a source file, so the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestInventoryRecords)
#include "tst_inventoryRecords.moc"
