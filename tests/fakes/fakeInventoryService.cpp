/*
 * Imitates an inventory service for tests: it signs people in, hands out token pairs and answers
 * requests from in-memory JSON collections. Signing in or renewing goes through issuePair, and the
 * access token then has to come back in a Bearer header, which onGuarded checks before a handler
 * runs. installFixtures fills the collections and registers mostly simple answers.
 * installPeopleRules registers stricter ones for people and branches, which depend on the phone
 * remembered for each token and on the level in the employee record. Passwords are kept apart from
 * the employee records, so a record alone does not let anyone sign in.
 */
#include "fakeInventoryService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

FakeReply ok(const QJsonValue &data = QJsonValue(QJsonValue::Null))
{
    return FakeReply::envelope(data);
}

// The password is null in the record; the one that counts is held by addPerson. A permission of 3
// is what callerIsAdmin looks for.
QJsonObject employee(const char *oid, const char *name, const char *phone, int permission)
{
    return {{s("oid"), s(oid)}, {s("name"), s(name)}, {s("mail"), QJsonValue::Null}, {s("imageUrl"), QJsonValue::Null},
            {s("phone"), s(phone)}, {s("password"), QJsonValue::Null}, {s("permissionType"), permission}};
}

// A null colour pointer becomes JSON null. The link id is built from the oid, so MI1 gets
// MI1-link. The explicit QString matters when string concatenation yields a builder expression,
// which would not convert to a JSON value by itself.
QJsonObject item(const char *oid, const char *materialId, const char *color, double size)
{
    return {{s("oid"), s(oid)}, {s("materialId"), s(materialId)}, {s("masterMaterialItemId"), QString(s(oid) + s("-link"))},
            {s("name"), QJsonValue::Null}, {s("color"), color ? QJsonValue(s(color)) : QJsonValue::Null},
            {s("size"), size}};
}

// The category is referred to by id only, so it has to match an oid in the categories of the
// fixture groups.
QJsonObject material(const char *oid, const char *categoryId, const char *name, int measure, const QJsonArray &items)
{
    return {{s("oid"), s(oid)}, {s("categoryId"), s(categoryId)}, {s("name"), s(name)}, {s("code"), QJsonValue::Null},
            {s("masterMaterialId"), QString(s(oid) + s("-link"))}, {s("measure"), measure}, {s("isGlobal"), false},
            {s("items"), items}};
}

// The qty is a JSON value and not a double so that a balance line can leave it null while a line
// of a count carries a number.
QJsonObject balanceLine(const char *oid, const char *materialId, const char *name, int measure, double size,
                        const char *color, double balance, const QJsonValue &qty)
{
    return {{s("oid"), s(oid)}, {s("materialId"), s(materialId)}, {s("inventoryId"), QJsonValue::Null},
            {s("materialName"), s(name)}, {s("size"), size}, {s("balance"), balance}, {s("qty"), qty},
            {s("color"), color ? QJsonValue(s(color)) : QJsonValue::Null}, {s("measure"), measure}};
}

// Writes the price as a JSON number, while the fixture product keeps its price as text; readers of
// prices must cope with both.
QJsonObject invoiceLine(const char *oid, const char *materialId, const char *name, int measure, double size,
                        double qty, double price)
{
    return {{s("oid"), s(oid)}, {s("invoiceId"), QJsonValue::Null}, {s("code"), QJsonValue::Null},
            {s("color"), QJsonValue::Null}, {s("materialId"), s(materialId)}, {s("materialName"), s(name)},
            {s("size"), size}, {s("price"), price}, {s("qty"), qty}, {s("measure"), measure}, {s("att"), QJsonValue::Null}};
}
} // namespace

// The two token paths use plain on, without the guard, because a caller who needs a token has no
// live one to show.
FakeInventoryService::FakeInventoryService(QObject *parent)
    : FakeMainService(parent)
{
    on("POST", s("authenticate"), [this](const RecordedRequest &r) { return authenticate(r); });
    on("POST", s("refresh-token"), [this](const RecordedRequest &r) { return renew(r); });
}

// A phone that is already known gets the new password in place of the old one.
void FakeInventoryService::addPerson(const QString &phone, const QString &password)
{
    m_people.insert(phone, password);
}

void FakeInventoryService::onGuarded(const QByteArray &method, const QString &path, Handler handler)
{
    // The token is checked at each request and not at registration, so expiring tokens affects
    // handlers that are already in place. A refused request gets a 401 with an empty body and
    // never reaches the handler.
    on(method, path, [this, handler = std::move(handler)](const RecordedRequest &r) {
        if (!authorised(r))
            return FakeReply::raw(401, "");
        return handler(r);
    });
}

void FakeInventoryService::expireAccessTokens()
{
    // Only the access tokens are forgotten. Refresh tokens and the phones tied to them stay, so a
    // client can still renew and be recognised as the same person.
    m_accessIssued.clear();
}

bool FakeInventoryService::isLiveAccessToken(const QString &token) const
{
    const auto issued = m_accessIssued.constFind(token);
    if (issued == m_accessIssued.constEnd())
        return false;
    // A lifetime of zero or less means tokens do not age. With a lifetime of 1000 ms, a token
    // issued at 5000 is live at 5999 and no longer at 6000.
    return m_accessLifetimeMs <= 0 || QDateTime::currentMSecsSinceEpoch() - *issued < m_accessLifetimeMs;
}

bool FakeInventoryService::authorised(const RecordedRequest &request) const
{
    const QByteArray header = request.header("authorization");
    if (!header.startsWith("Bearer "))
        return false;
    // The prefix "Bearer " is 7 bytes long, blank included, and what follows it is the token.
    return isLiveAccessToken(QString::fromUtf8(header.mid(7)));
}

// Makes both tokens live but ties them to no phone; authenticate and renew do that afterwards. A
// pair taken straight from here therefore belongs to a caller without a name.
QPair<QString, QString> FakeInventoryService::issuePair()
{
    // Raised before use, so the first pair is inv-access-1 and inv-refresh-1, and no number is
    // given out twice.
    ++m_issued;
    m_lastAccess = s("inv-access-%1").arg(m_issued);
    m_lastRefresh = s("inv-refresh-%1").arg(m_issued);
    m_accessIssued.insert(m_lastAccess, QDateTime::currentMSecsSinceEpoch());
    m_liveRefresh.insert(m_lastRefresh);
    return {m_lastAccess, m_lastRefresh};
}

FakeReply FakeInventoryService::authenticate(const RecordedRequest &request)
{
    const QJsonObject body = request.json().toObject();
    const QString phone = body.value(s("phone")).toString();
    // The phone is looked up separately because an unknown phone reads as an empty password, which
    // would equal a password missing from the request.
    if (!m_people.contains(phone) || m_people.value(phone) != body.value(s("password")).toString())
        return FakeReply::failure(s("Утасны дугаар эсвэл нууц үг буруу байна."));
    const auto pair = issuePair();
    // Both tokens are tied to the phone: the access token to name the caller, the refresh token so
    // that renew can pass the phone on.
    m_tokenPhones.insert(pair.first, phone);
    m_tokenPhones.insert(pair.second, phone);
    return ok(QJsonObject{{s("token"), pair.first}, {s("refreshToken"), pair.second}});
}

FakeReply FakeInventoryService::renew(const RecordedRequest &request)
{
    const QString token = request.json().toObject().value(s("token")).toString();
    // Removing the token is also the test for it, so each refresh token works once and a second
    // try gets 401. The earlier access token is not withdrawn here.
    if (!m_liveRefresh.remove(token))
        return FakeReply::raw(401, "");
    const auto pair = issuePair();
    const QString phone = m_tokenPhones.value(token);
    // A pair issued without a phone is renewed without one, so its caller stays unnamed.
    if (!phone.isEmpty()) {
        m_tokenPhones.insert(pair.first, phone);
        m_tokenPhones.insert(pair.second, phone);
    }
    return ok(QJsonObject{{s("token"), pair.first}, {s("refreshToken"), pair.second}});
}

void FakeInventoryService::stopListening()
{
    // The list is held in a const local so that the loop neither detaches it nor runs over a
    // temporary. Closing ends the listening only; the collections and tokens are left alone.
    const auto listening = servers();
    for (QTcpServer *server : listening)
        server->close();
}

// Assigns whole collections, so calling it again throws away what requests have added to them.
// Tokens and sign-in passwords are not touched, and no fixture employee can sign in until
// addPerson is called for that phone.
void FakeInventoryService::installFixtures()
{
    QJsonObject master{{s("oid"), fixtureMasterId}, {s("name"), s("Демо ресторан")}, {s("code"), fixtureMasterCode}};
    // One employee for each of the levels 3, 2 and 1; only E1 passes callerIsAdmin.
    QJsonArray employees{employee("E1", "Болд", "99119911", 3), employee("E2", "Сараа", "88118811", 2),
                         employee("E3", "Тэмүүлэн", "95119511", 1)};
    // The branches hold copies of the employee objects. A later change in the employees collection
    // does not show up in them.
    QJsonArray branches{
        QJsonObject{{s("oid"), s("IB1")}, {s("name"), s("Төв салбар")}, {s("code"), s("B1")},
                    {s("masterId"), fixtureMasterId}, {s("employees"), QJsonArray{employees.at(1), employees.at(2)}}},
        QJsonObject{{s("oid"), s("IB2")}, {s("name"), s("Зайсан салбар")}, {s("code"), s("B2")},
                    {s("masterId"), fixtureMasterId}, {s("employees"), QJsonArray{employees.at(1)}}}};
    collection(s("masters")) = QJsonArray{master};
    collection(s("employees")) = employees;
    collection(s("branches")) = branches;

    const QJsonArray categories{
        QJsonObject{{s("oid"), s("C1")}, {s("groupId"), s("G1")}, {s("masterCategoryId"), s("C1-link")}, {s("name"), s("Мах")}, {s("code"), QJsonValue::Null}},
        QJsonObject{{s("oid"), s("C2")}, {s("groupId"), s("G1")}, {s("masterCategoryId"), s("C2-link")}, {s("name"), s("Сүү, цагаан идээ")}, {s("code"), QJsonValue::Null}}};
    // G1 has categories and a link id, while G2 has neither, so a client meets both the filled and
    // the empty form.
    const QJsonArray groups{
        QJsonObject{{s("oid"), s("G1")}, {s("masterGroupId"), s("G1-link")}, {s("name"), s("Хүнсний бүтээгдэхүүн")}, {s("code"), QJsonValue::Null}, {s("categories"), categories}},
        QJsonObject{{s("oid"), s("G2")}, {s("masterGroupId"), QJsonValue::Null}, {s("name"), s("Сав баглаа боодол")}, {s("code"), QJsonValue::Null}, {s("categories"), QJsonArray{}}}};
    // MT1 has a single item, MT2 two sizes without colour, and MT3 two items that differ in both
    // colour and size.
    const QJsonArray materials{
        material("MT1", "C1", "Үхрийн мах", 2, QJsonArray{item("MI1", "MT1", nullptr, 1.0)}),
        material("MT2", "C2", "Сүү", 3, QJsonArray{item("MI2", "MT2", nullptr, 1.0), item("MI3", "MT2", nullptr, 0.5)}),
        material("MT3", "C1", "Хоолны сав", 4, QJsonArray{item("MI4", "MT3", "Цагаан", 750), item("MI5", "MT3", "Хар", 500)})};
    collection(s("materials")) = materials;

    const QJsonArray balanceLines{
        balanceLine("BL1", "MT1", "Үхрийн мах", 2, 1.0, nullptr, 24.5, QJsonValue::Null),
        balanceLine("BL2", "MT2", "Сүү", 3, 1.0, nullptr, 40, QJsonValue::Null),
        balanceLine("BL3", "MT3", "Хоолны сав", 4, 750, "Цагаан", 120, QJsonValue::Null)};
    // The balance is no collection: its handler captures this object by value, so the answer stays
    // the same whatever counts or invoices are posted.
    const QJsonObject balance{{s("oid"), QJsonValue::Null}, {s("masterId"), fixtureMasterId}, {s("branchId"), s("IB1")},
                              {s("createdDate"), QJsonValue::Null}, {s("memberName"), QJsonValue::Null},
                              {s("code"), QJsonValue::Null}, {s("isSaled"), QJsonValue::Null},
                              {s("isPurchased"), QJsonValue::Null}, {s("isSuccess"), QJsonValue::Null},
                              {s("note"), QJsonValue::Null}, {s("isClosed"), QJsonValue::Null},
                              {s("startDate"), QJsonValue::Null}, {s("endDate"), QJsonValue::Null}, {s("items"), balanceLines}};
    // A copy, so the keys set below leave the balance untouched. Keys that are not set, such as
    // note and isSaled, remain null.
    QJsonObject count = balance;
    count.insert(s("oid"), s("INV1"));
    count.insert(s("code"), s("TX-0001"));
    count.insert(s("createdDate"), s("2024-05-01T09:00:00.000Z"));
    count.insert(s("startDate"), s("2024-05-01T09:00:00.000Z"));
    count.insert(s("endDate"), s("2024-05-01T18:00:00.000Z"));
    count.insert(s("isClosed"), true);
    count.insert(s("memberName"), s("Болд"));
    // The two lines differ from their balance in opposite directions: 22.0 against 24.5 is 2.5
    // short, 41.0 against 40 is 1 over.
    count.insert(s("items"), QJsonArray{balanceLine("CL1", "MT1", "Үхрийн мах", 2, 1.0, nullptr, 24.5, 22.0),
                                        balanceLine("CL2", "MT2", "Сүү", 3, 1.0, nullptr, 40, 41.0)});
    collection(s("inventories")) = QJsonArray{count};

    // The price is text here while size and qty are numbers, which gives clients both ways of
    // writing a number.
    const QJsonArray products{QJsonObject{
        {s("oid"), s("P1")}, {s("name"), s("Бууз")}, {s("code"), s("PR-001")}, {s("masterId"), fixtureMasterId},
        {s("productMaterials"),
         QJsonArray{QJsonObject{{s("oid"), s("PM1")}, {s("productId"), s("P1")}, {s("materialId"), s("MT1")},
                                {s("name"), s("Үхрийн мах")}, {s("price"), s("18000")}, {s("size"), 1.0}, {s("qty"), 0.08},
                                {s("color"), QJsonValue::Null}}}}}};
    collection(s("products")) = products;

    // Type 1 is what the price update takes for a purchase. With a period that covers this date,
    // MT1 comes out at 18000 and MT2 at 3200.
    const QJsonArray invoices{QJsonObject{
        {s("oid"), s("IV1")}, {s("masterId"), fixtureMasterId}, {s("branchId"), s("IB1")}, {s("memberName"), s("Болд")},
        {s("code"), s("ОР-0001")}, {s("type"), 1}, {s("note"), s("Долоо хоногийн татан авалт")}, {s("isSuccess"), true},
        {s("memberId"), s("E1")}, {s("created"), s("2024-05-02T10:15:00.000Z")}, {s("date"), s("2024-05-02T10:15:00.000Z")},
        {s("items"), QJsonArray{invoiceLine("IL1", "MT1", "Үхрийн мах", 2, 1.0, 10, 18000),
                                invoiceLine("IL2", "MT2", "Сүү", 3, 1.0, 20, 3200)}}}};
    collection(s("invoices")) = invoices;

    // Restaurants.
    on("GET", s("master/check"), [this](const RecordedRequest &r) {
        // This path is not guarded, so the question can be asked before signing in. It tells only
        // whether the code is known, not which restaurant has it.
        bool has = false;
        for (const QJsonValue &m : collection(s("masters")))
            has = has || m.toObject().value(s("code")).toString() == r.queryValue(s("code"));
        return ok(QJsonObject{{s("hasInventory"), has}});
    });
    onGuarded("GET", s("master"), [this](const RecordedRequest &r) {
        // The answer is an array even for a single match, and an empty one when no code matches.
        QJsonArray found;
        for (const QJsonValue &m : collection(s("masters"))) {
            if (m.toObject().value(s("code")).toString() == r.queryValue(s("code")))
                found.append(m);
        }
        return ok(found);
    });
    onGuarded("POST", s("master"), [this](const RecordedRequest &r) {
        QJsonObject m = r.json().toObject();
        // Numbered by the size before the append: with the one fixture restaurant stored, the new
        // one is IM2.
        m.insert(s("oid"), s("IM%1").arg(collection(s("masters")).size() + 1));
        // Branches sent along are not stored with the restaurant, because branches have their own
        // collection and point back through masterId.
        m.remove(s("branches"));
        collection(s("masters")).append(m);
        return ok(m);
    });
    onGuarded("GET", s("dependent/masters"), [this](const RecordedRequest &) { return ok(collection(s("masters"))); });
    // Branches and employees.
    onGuarded("GET", s("branches"), [this](const RecordedRequest &r) {
        QJsonArray out;
        for (const QJsonValue &b : collection(s("branches"))) {
            QJsonObject branch = b.toObject();
            if (branch.value(s("masterId")).toString() != r.queryValue(s("masterId")))
                continue;
            // Anything but the exact text "true" empties the employee list. The key stays in the
            // answer, and only the copy is changed, so the stored branch keeps its employees.
            if (r.queryValue(s("withEmployees")) != QLatin1String("true"))
                branch.insert(s("employees"), QJsonArray{});
            out.append(branch);
        }
        return ok(out);
    });
    onGuarded("POST", s("branches"), [this](const RecordedRequest &r) {
        for (const QJsonValue &b : r.json().toArray()) {
            QJsonObject branch = b.toObject();
            // The size is read again in each round because the collection grows; after the two
            // fixtures come IB3, IB4 and so on.
            branch.insert(s("oid"), s("IB%1").arg(collection(s("branches")).size() + 1));
            branch.insert(s("employees"), QJsonArray{});
            collection(s("branches")).append(branch);
        }
        return ok();
    });
    // This and the other handlers that answer with a bare ok accept the call without changing a
    // collection.
    onGuarded("DELETE", s("branch"), [](const RecordedRequest &) { return ok(); });
    onGuarded("POST", s("branch/employees"), [](const RecordedRequest &) { return ok(); });
    onGuarded("DELETE", s("branch/employee"), [](const RecordedRequest &) { return ok(); });
    onGuarded("GET", s("employees"), [this](const RecordedRequest &) { return ok(collection(s("employees"))); });
    onGuarded("GET", s("employee"), [this](const RecordedRequest &r) {
        // The signed-in person is known by the token; the fixtures' first employee stands for any.
        Q_UNUSED(r);
        return ok(collection(s("employees")).at(0));
    });
    onGuarded("POST", s("employee"), [this](const RecordedRequest &r) {
        QJsonObject e = r.json().toObject();
        e.insert(s("oid"), s("E%1").arg(collection(s("employees")).size() + 1));
        e.insert(s("password"), QJsonValue::Null);
        // The level is set to 2 whatever was sent. The handler in installPeopleRules keeps a level
        // that comes as a number.
        e.insert(s("permissionType"), 2);
        collection(s("employees")).append(e);
        return ok(e);
    });
    onGuarded("POST", s("employees"), [](const RecordedRequest &) { return ok(); });
    // Not guarded, since an administrator who registers has no token yet. Only the sign-in is
    // added here, with no employee record.
    on("POST", s("admin"), [this](const RecordedRequest &r) {
        const QJsonObject e = r.json().toObject();
        addPerson(e.value(s("phone")).toString(), e.value(s("password")).toString());
        return ok();
    });
    onGuarded("PUT", s("employee"), [](const RecordedRequest &r) {
        QJsonObject e = r.json().toObject();
        // Echoes the employee without the list of changed fields and stores nothing. JSON keys are
        // case-sensitive: employees use PropertiesToUpdate, while materials and their items use
        // propertiesToUpdate.
        e.remove(s("PropertiesToUpdate"));
        return ok(e);
    });
    onGuarded("DELETE", s("employee"), [](const RecordedRequest &) { return ok(); });
    onGuarded("PUT", s("employee/password"), [](const RecordedRequest &) { return ok(); });
    // Materials.
    onGuarded("GET", s("groups/all"), [groups](const RecordedRequest &) { return ok(groups); });
    // Only the first group, G1, but still wrapped in an array. The groups are captured by value
    // because the local array is gone once installFixtures returns.
    onGuarded("GET", s("groups"), [groups](const RecordedRequest &) { return ok(QJsonArray{groups.at(0)}); });
    onGuarded("GET", s("group"), [groups](const RecordedRequest &) { return ok(QJsonArray{groups.at(0)}); });
    onGuarded("POST", s("masterGroup"), [](const RecordedRequest &) { return ok(); });
    onGuarded("DELETE", s("MasterGroup"), [](const RecordedRequest &) { return ok(); });
    onGuarded("POST", s("category"), [](const RecordedRequest &) { return ok(); });
    onGuarded("DELETE", s("category"), [](const RecordedRequest &) { return ok(); });
    onGuarded("GET", s("materials"), [this](const RecordedRequest &) { return ok(collection(s("materials"))); });
    onGuarded("GET", s("materials/similar"), [this](const RecordedRequest &r) {
        QJsonArray out;
        for (const QJsonValue &m : collection(s("materials"))) {
            // The match ignores case and may lie anywhere in the name. An empty search text is
            // contained in every name, so it returns all materials.
            if (m.toObject().value(s("name")).toString().contains(r.queryValue(s("text")), Qt::CaseInsensitive))
                out.append(m);
        }
        return ok(out);
    });
    onGuarded("POST", s("material"), [this](const RecordedRequest &r) {
        QJsonObject m = r.json().toObject();
        m.insert(s("oid"), s("MT%1").arg(collection(s("materials")).size() + 1));
        // Has to follow the line above, because the link id is built from the new oid: with three
        // materials stored the new one is MT4 with MT4-link.
        m.insert(s("masterMaterialId"), QString(m.value(s("oid")).toString() + s("-link")));
        collection(s("materials")).append(m);
        return ok(m);
    });
    onGuarded("PUT", s("material"), [](const RecordedRequest &r) {
        QJsonObject m = r.json().toObject();
        m.remove(s("propertiesToUpdate"));
        return ok(m);
    });
    onGuarded("DELETE", s("material"), [](const RecordedRequest &) { return ok(); });
    onGuarded("POST", s("materialItem"), [](const RecordedRequest &r) {
        QJsonObject i = r.json().toObject();
        // An item sent with a null oid is taken as new and gets MI-new; one that brings an oid
        // keeps it. The link id below is built from the result, for instance MI-new-link.
        if (i.value(s("oid")).isNull())
            i.insert(s("oid"), s("MI-new"));
        i.insert(s("masterMaterialItemId"), QString(i.value(s("oid")).toString() + s("-link")));
        return ok(i);
    });
    onGuarded("PUT", s("materialItem"), [](const RecordedRequest &r) {
        QJsonObject i = r.json().toObject();
        i.remove(s("propertiesToUpdate"));
        return ok(i);
    });
    onGuarded("DELETE", s("materialItem"), [](const RecordedRequest &) { return ok(); });
    // Stock.
    onGuarded("GET", s("balance"), [balance](const RecordedRequest &) { return ok(balance); });
    onGuarded("GET", s("Inventories"), [this](const RecordedRequest &) { return ok(collection(s("inventories"))); });
    onGuarded("POST", s("Inventory"), [this](const RecordedRequest &r) {
        QJsonObject c = r.json().toObject();
        c.insert(s("oid"), s("INV%1").arg(collection(s("inventories")).size() + 1));
        // Padded with zeros to four digits. The size is still the one before the append, so oid
        // and code share a number: with one count stored they are INV2 and TX-0002.
        c.insert(s("code"), s("TX-%1").arg(collection(s("inventories")).size() + 1, 4, 10, QLatin1Char('0')));
        c.insert(s("isClosed"), false);
        collection(s("inventories")).append(c);
        return ok(c);
    });
    onGuarded("GET", s("Inventory/end"), [](const RecordedRequest &) { return ok(); });
    // From here to the price path the product calls read the whole list or the first product and
    // accept writes without storing them. installProductPaths has handlers for the same calls that
    // filter, check and store.
    onGuarded("GET", s("master/products"), [this](const RecordedRequest &) { return ok(collection(s("products"))); });
    onGuarded("POST", s("products"), [](const RecordedRequest &) { return ok(); });
    onGuarded("DELETE", s("product"), [](const RecordedRequest &) { return ok(); });
    onGuarded("GET", s("productMaterial"), [this](const RecordedRequest &) { return ok(collection(s("products")).at(0)); });
    onGuarded("POST", s("productMaterials"), [](const RecordedRequest &) { return ok(); });
    onGuarded("PUT", s("productMaterial"), [](const RecordedRequest &) { return ok(); });
    onGuarded("DELETE", s("productMaterial"), [](const RecordedRequest &) { return ok(); });
    onGuarded("PUT", s("productMaterial/price"), [](const RecordedRequest &) { return ok(); });
    onGuarded("GET", s("invoices"), [this](const RecordedRequest &) { return ok(collection(s("invoices"))); });
    onGuarded("POST", s("invoice"), [this](const RecordedRequest &r) {
        QJsonObject v = r.json().toObject();
        v.insert(s("oid"), s("IV%1").arg(collection(s("invoices")).size() + 1));
        v.insert(s("code"), s("ОР-%1").arg(collection(s("invoices")).size() + 1, 4, 10, QLatin1Char('0')));
        // The date is set to the present in UTC, replacing any that was sent, so the new invoice
        // falls into a price period only if that covers the moment of posting.
        v.insert(s("date"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        collection(s("invoices")).append(v);
        return ok(v);
    });
    onGuarded("GET", s("Invoice/item/detail"), [](const RecordedRequest &) {
        // The second entry writes size and qty as text, the first as numbers, so a client has to
        // read both forms. The answer is fixed and ignores the query.
        return ok(QJsonArray{
            QJsonObject{{s("name"), s("Үхрийн мах")}, {s("note"), s("Долоо хоногийн татан авалт")}, {s("color"), QJsonValue::Null},
                        {s("code"), s("ОР-0001")}, {s("memberName"), s("Болд")}, {s("size"), 1.0}, {s("qty"), 10},
                        {s("type"), 1}, {s("date"), s("2024-05-02T10:15:00.000Z")}},
            QJsonObject{{s("name"), s("Үхрийн мах")}, {s("note"), QJsonValue::Null}, {s("color"), QJsonValue::Null},
                        {s("code"), s("ЗА-0003")}, {s("memberName"), s("Сараа")}, {s("size"), s("1.0")}, {s("qty"), s("2.5")},
                        {s("type"), 2}, {s("date"), s("2024-05-03T13:40:00.000Z")}}});
    });
    // Called last, when the collections and the paths above are in place.
    installMaterialCatalogue();
}

// ---- People, levels and refusals ----

QString FakeInventoryService::callerPhone(const RecordedRequest &request) const
{
    // Does not ask whether the token is still live; in guarded handlers that has been settled
    // before. The result is empty when the header has another form or the token is tied to no
    // phone.
    const QByteArray header = request.header("authorization");
    return header.startsWith("Bearer ") ? m_tokenPhones.value(QString::fromUtf8(header.mid(7))) : QString();
}

bool FakeInventoryService::callerIsAdmin(const RecordedRequest &request) const
{
    const QString phone = callerPhone(request);
    // A caller the fake cannot name (a pair issued by hand) is let through.
    if (phone.isEmpty())
        return true;
    // The cast is there because collection is called on a non-const object; the loop only reads.
    // The level is looked up at each request, so a changed level counts from the next call on,
    // without a new sign-in.
    for (const QJsonValue &e : const_cast<FakeInventoryService *>(this)->collection(s("employees"))) {
        if (e.toObject().value(s("phone")).toString() == phone)
            return e.toObject().value(s("permissionType")).toInt() == 3;
    }
    // A phone that can sign in but has no employee record is not an administrator.
    return false;
}

// Registers the people and branch calls with their refusals. It fills no collection, so the
// employees whose levels decide must come from installFixtures or from requests.
void FakeInventoryService::installPeopleRules()
{
    const auto refused = [] {
        // A 403 with a full envelope, unlike the empty 401 of onGuarded, so a client can tell a
        // missing right from a dead token and show the message.
        return FakeReply::raw(403, QJsonDocument(QJsonObject{{s("status"), false}, {s("message"), refusalMessage}, {s("data"), QJsonValue::Null}})
                                       .toJson(QJsonDocument::Compact),
                              "application/json");
    };
    // Admin-only calls: refused to the others, otherwise as the fixtures answer them.
    const auto adminOnly = [this, refused](const QByteArray &method, const QString &path, Handler handler) {
        // Two checks in a row: onGuarded refuses a dead token with 401, then the level is tested
        // and may give 403. The inner handler and refused are captured by copy because they are
        // locals that end before any request comes.
        onGuarded(method, path, [this, refused, handler](const RecordedRequest &r) {
            if (!callerIsAdmin(r))
                return refused();
            return handler(r);
        });
    };
    adminOnly("GET", s("employees"), [this](const RecordedRequest &) { return ok(collection(s("employees"))); });
    adminOnly("POST", s("branches"), [this](const RecordedRequest &r) {
        for (const QJsonValue &b : r.json().toArray()) {
            QJsonObject branch = b.toObject();
            branch.insert(s("oid"), s("IB%1").arg(collection(s("branches")).size() + 1));
            branch.insert(s("employees"), QJsonArray{});
            collection(s("branches")).append(branch);
        }
        return ok();
    });
    adminOnly("DELETE", s("branch"), [this](const RecordedRequest &r) {
        QJsonArray &branches = collection(s("branches"));
        for (qsizetype i = 0; i < branches.size(); ++i) {
            if (branches.at(i).toObject().value(s("oid")).toString() == r.queryValue(s("branchId"))) {
                // The loop stops at once, since removing an element shifts the later ones down. An
                // unknown branch id changes nothing and is still answered with success.
                branches.removeAt(i);
                break;
            }
        }
        return ok();
    });
    adminOnly("POST", s("branch/employees"), [](const RecordedRequest &) { return ok(); });
    adminOnly("DELETE", s("branch/employee"), [](const RecordedRequest &) { return ok(); });
    adminOnly("POST", s("employee"), [this](const RecordedRequest &r) {
        QJsonObject e = r.json().toObject();
        e.insert(s("oid"), s("E%1").arg(collection(s("employees")).size() + 1));
        // The stored record and the reply carry no password, and none is handed to addPerson, so
        // the new employee cannot sign in through this call.
        e.insert(s("password"), QJsonValue::Null);
        // The level sent with the new employee; editAndDelete when none was.
        if (!e.value(s("permissionType")).isDouble())
            e.insert(s("permissionType"), 2);
        collection(s("employees")).append(e);
        return ok(e);
    });
    adminOnly("POST", s("employees"), [this](const RecordedRequest &r) {
        for (const QJsonValue &v : r.json().toArray()) {
            QJsonObject e = v.toObject();
            e.insert(s("oid"), s("E%1").arg(collection(s("employees")).size() + 1));
            e.insert(s("password"), QJsonValue::Null);
            // Decided for each employee separately: in one list, an entry with level 1 keeps it
            // while an entry without a level gets 2.
            if (!e.value(s("permissionType")).isDouble())
                e.insert(s("permissionType"), 2);
            collection(s("employees")).append(e);
        }
        return ok();
    });
    adminOnly("PUT", s("employee"), [this](const RecordedRequest &r) {
        QJsonObject e = r.json().toObject();
        e.remove(s("PropertiesToUpdate"));
        QJsonArray &employees = collection(s("employees"));
        for (qsizetype i = 0; i < employees.size(); ++i) {
            QJsonObject stored = employees.at(i).toObject();
            // An employee whose oid is not stored falls through to the end, where the sent object
            // is echoed and nothing is saved.
            if (stored.value(s("oid")) != e.value(s("oid")))
                continue;
            // Merges the sent keys over the stored record, so keys that were not sent survive. A
            // body with oid E3 and permissionType 2 changes the level and keeps name and phone.
            for (auto it = e.constBegin(); it != e.constEnd(); ++it)
                stored.insert(it.key(), it.value());
            employees.replace(i, stored);
            return ok(stored);
        }
        return ok(e);
    });
    adminOnly("DELETE", s("employee"), [this](const RecordedRequest &r) {
        QJsonArray &employees = collection(s("employees"));
        for (qsizetype i = 0; i < employees.size(); ++i) {
            if (employees.at(i).toObject().value(s("oid")).toString() == r.queryValue(s("memberId"))) {
                // Only the record goes. The phone and password stay known for signing in, but such
                // a caller no longer passes callerIsAdmin and finds no employee of their own.
                employees.removeAt(i);
                break;
            }
        }
        return ok();
    });
    // The signed-in employee: the one whose phone signed in (the first when the caller is unknown).
    onGuarded("GET", s("employee"), [this](const RecordedRequest &r) {
        const QString phone = callerPhone(r);
        const QJsonArray employees = collection(s("employees"));
        for (const QJsonValue &e : employees) {
            if (!phone.isEmpty() && e.toObject().value(s("phone")).toString() == phone)
                return ok(e);
        }
        // Falling back to the first employee is only for callers without a phone. A known phone
        // without a record is refused, so it is not shown as someone else, and the test for an
        // empty list guards the at(0) below.
        if (!phone.isEmpty() || employees.isEmpty())
            return FakeReply::failure(s("Ажилтан олдсонгүй."));
        return ok(employees.at(0));
    });
    // The administrator's registration: he can sign in and is the restaurant's administrator.
    on("POST", s("admin"), [this](const RecordedRequest &r) {
        QJsonObject e = r.json().toObject();
        const QString phone = e.value(s("phone")).toString();
        // Must come before addPerson, which would replace the password of the person already
        // registered.
        if (m_people.contains(phone))
            return FakeReply::failure(s("Хэрэглэгч бүртгэлтэй байна!"));
        addPerson(phone, e.value(s("password")).toString());
        e.insert(s("oid"), s("E%1").arg(collection(s("employees")).size() + 1));
        e.insert(s("password"), QJsonValue::Null);
        // With level 3 in the record, callerIsAdmin accepts this person as soon as they sign in
        // with the phone.
        e.insert(s("permissionType"), 3);
        collection(s("employees")).append(e);
        return ok();
    });
    // A password change needs the current password.
    onGuarded("PUT", s("employee/password"), [this](const RecordedRequest &r) {
        const QString phone = callerPhone(r);
        // Both passwords are read from the query and not from the body. A caller without a phone
        // skips the comparison and the change, and gets a plain success.
        if (!phone.isEmpty() && m_people.value(phone) != r.queryValue(s("oldPassword")))
            return FakeReply::failure(s("Хуучин нууц үг буруу байна."));
        // Only the password used at the next sign-in changes; tokens already issued keep working.
        if (!phone.isEmpty())
            m_people.insert(phone, r.queryValue(s("newPassword")));
        return ok();
    });
}
