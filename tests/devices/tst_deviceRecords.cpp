/*
 * Tests how device, role, kiosk and section records are read, written and sent to the main
 * service. Small builders make the JSON that a test feeds to fromJson() or scripts as a reply of a
 * local fake service. The wire tests are table driven: calls_data() lists a call with the request
 * expected from it, and calls() runs one row. The sign-in test goes further and drives the shared
 * DeviceHub through loading roles, asking for a token and keeping or giving up a role. Service and
 * preferences are set up anew before a row, while singletons such as AppSettings and DeviceHub
 * live through the whole run.
 */
#include "appSettings.h"
#include "branchMember.h"
#include "dataProvider.h"
#include "device.h"
#include "deviceHub.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "kiosk.h"
#include "member.h"
#include "preferences.h"
#include "recordCall.h"
#include "section.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"
#include "wireCheck.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

using TestSupport::await;

namespace {
// Works on code points, not on QChars: an emoji takes two QChars, and swapping its surrogate
// halves would give invalid text. "кассир😀1" becomes "1😀риссак" with the emoji whole.
QString reversedText(const QString &text)
{
    QList<uint> points = text.toUcs4();
    std::reverse(points.begin(), points.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

QString base64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// Builds the login text of a role the way fromJson() expects it. User name and password are
// reversed, PIN and flag stay as they are, and "|1|" stands between the parts. keyOf("user", "pw",
// "0852", "0") encodes "resu|1|wp|1|0852|1|0".
QString keyOf(const QString &user, const QString &password, const QString &pin, const QString &flag)
{
    return base64(reversedText(user) + QStringLiteral("|1|") + reversedText(password) + QStringLiteral("|1|") + pin
                  + QStringLiteral("|1|") + flag);
}

// Has no "key" entry, so a role made from it takes its PIN from "pin" and "hasPin". Tests that
// need a login add the key through with().
QJsonObject roleJson(const QString &id, int type, const QString &memberId = QStringLiteral("member-1"))
{
    return {{"id", id},          {"branchId", "branch-1"}, {"memberId", memberId}, {"deviceId", "device-1"},
            {"name", QJsonValue::Null}, {"memberType", type}, {"lang", "mn"},      {"pin", "1234"},
            {"hasPin", true}};
}

// Takes the base by value, so the caller's object stays unchanged. A name already present is
// replaced, and a null value is stored as null; with() can't drop a name, which is why the row
// without a PIN calls remove() itself.
QJsonObject with(QJsonObject base, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

QJsonObject memberJson(const QString &id)
{
    return {{"id", id},           {"code", "C-1"},     {"name", "Киоск"},   {"mail", ""},
            {"imageUrl", ""},     {"phone", "99119911"}, {"phoneConfirmed", true}, {"ebarimtCode", ""},
            {"hasMaster", false}, {"role", 0},           {"gender", 0},         {"topic", ""},
            {"created", "2024-01-01T00:00:00"}};
}

QJsonObject deviceJson(const QString &code)
{
    return {{"id", "device-1"}, {"name", "KIOSK-01"}, {"userName", "Касс 1"}, {"branchName", "Төв"},
            {"auth", "A1B2C3"},   {"code", code},       {"platform", 3},         {"hasSpeaker", true},
            {"useSearch", false}, {"newOrderSpeaker", true}};
}

using Call = std::function<QCoro::Task<MyResult>()>;

// A call that answers a record, as an envelope for the wire check.
template <typename T>
Call asEnvelope(std::function<QCoro::Task<Result<T>>()> call)
{
    // T can't be deduced from a lambda, so callers name it, as in asEnvelope<Device>. The capture
    // lives in the lambda object and not in the coroutine frame; it is used up before the
    // co_await, and code added after that point should not rely on it unless the Call is known to
    // outlive the task.
    return [call]() -> QCoro::Task<MyResult> {
        QCoro::Task<Result<T>> task = call();
        const Result<T> result = co_await std::move(task);
        co_return Utils::envelopeOf(result);
    };
}
} // namespace

// Lets a Call be a column of the table in calls_data() and be fetched in calls(). The macro has to
// stand at global scope, outside the unnamed namespace that holds the alias.
Q_DECLARE_METATYPE(Call)

class TestDeviceRecords : public QObject
{
    Q_OBJECT

    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Qt Test runs init() and cleanup() around each data row, not just around each test function.
    // Replies scripted and preferences written by one row therefore have to be set up again in the
    // next.
    void init()
    {
        TestSupport::freshState();
        Preferences::useMemory();
        QVERIFY(service.start());
    }

    void cleanup() { service.stop(); }

    // ---- the role's "key" ----

    void roleKey_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<bool>("unreadable");
        // username|password|pin|hasPin
        QTest::addColumn<QString>("login");

        // The plain fields hold PIN "1234" with hasPin true, while the readable keys below carry
        // "0852". The login column thus shows which source was used.
        const QJsonObject base = roleJson(QStringLiteral("role-1"), 2);
        QTest::newRow("Cyrillic user name reverses by code point")
            << with(base, {{"key", keyOf("кассир😀1", "нууц𝄞үг", "0852", "1")}}) << true << false
            << QStringLiteral("кассир😀1|нууц𝄞үг|0852|1");
        QTest::newRow("no PIN asked") << with(base, {{"key", keyOf("user", "pw", "0852", "0")}}) << true << false
                                      << "user|pw|0852|0";
        // The flag is optional: with three parts the PIN is still taken, and hasPin comes out
        // false although the plain field says true.
        QTest::newRow("without the flag part") << with(base, {{"key", base64("resu|1|wp|1|0852")}}) << true << false
                                               << "user|pw|0852|0";
        QTest::newRow("not Base64 fails closed") << with(base, {{"key", "%%% not base64 %%%"}}) << true << true << "|||0";
        QTest::newRow("not ASCII fails closed") << with(base, {{"key", "ключ"}}) << true << true << "|||0";
        QTest::newRow("not UTF-8 fails closed")
            << with(base, {{"key", QString::fromLatin1(QByteArray("\xff\xfe|1|").toBase64())}}) << true << true << "|||0";
        // The PIN part is required. With user name and password alone the whole key counts as
        // unreadable, and the two parts that could be read are dropped as well, giving "|||0".
        QTest::newRow("without the PIN part fails closed")
            << with(base, {{"key", base64("resu|1|wp")}}) << true << true << "|||0";
        QTest::newRow("empty key fails closed") << with(base, {{"key", ""}}) << true << true << "|||0";
        // A missing or null key is a different case from a broken one: the plain "pin" and
        // "hasPin" are used and the role is readable. An empty string is a key that is present, so
        // it does not get this fallback.
        QTest::newRow("no key: pin and hasPin") << base << true << false << "||1234|1";
        QTest::newRow("null key: pin and hasPin") << with(base, {{"key", QJsonValue::Null}}) << true << false << "||1234|1";
        QJsonObject noPin = base;
        noPin.remove("pin");
        QTest::newRow("no key and no PIN fails the read") << noPin << false << false << QString();
        QTest::newRow("a key that is not text fails the read") << with(base, {{"key", 7}}) << false << false << QString();
    }

    void roleKey()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, reads);
        QFETCH(bool, unreadable);
        QFETCH(QString, login);
        const auto role = BranchMember::fromJson(json);
        QCOMPARE(role.has_value(), reads);
        // Rows that must fail the read stop here, because an optional without a value must not be
        // dereferenced below.
        if (!reads)
            return;
        QCOMPARE(role->keyUnreadable, unreadable);
        // The first arg() call fills %1 to %3 in one pass, so a percent sign in a name or password
        // is not taken for a placeholder. The flag then fills %4 as 0 or 1, giving for example
        // "user|pw|0852|0".
        QCOMPARE(QStringLiteral("%1|%2|%3|%4").arg(role->username, role->password, role->pin).arg(int(role->hasPin)), login);
        if (unreadable) {
            // Fails closed: the gate is asked and nothing opens it, the built-in PIN least of all.
            QVERIFY(role->needsPin());
            QVERIFY(!role->pinOpens(BranchMember::defaultPin));
            // An unreadable role has an empty PIN, so a plain comparison would accept an empty
            // entry. It also has hasPin false while needsPin() is true, so callers have to ask
            // needsPin() and not read the field.
            QVERIFY(!role->pinOpens(QString()));
            QVERIFY(!role->canSignIn());
        } else {
            QCOMPARE(role->needsPin(), role->hasPin);
            QCOMPARE(role->pinOpens(role->pin), true);
            // The entry must match as a whole: for PIN "0852" the longer "08520" begins correctly
            // and is still turned down.
            QVERIFY(!role->pinOpens(role->pin + QLatin1Char('0')));
        }
    }

    void unreadableKeyIsLoggedWithoutTheKey()
    {
        const QString key = QStringLiteral("c2WgspU2XMnfdK70QDt6");  // "secret-key-text": no PIN part
        // The message rules have to be in place before fromJson(), which writes the warning while
        // it reads. ignoreMessage() also demands the warning: the test fails if none of this form
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^the login of role \"role-9\" could not be read")));
        QTest::failOnWarning(QRegularExpression(QRegularExpression::escape(key)));
        const auto role = BranchMember::fromJson(with(roleJson(QStringLiteral("role-9"), 2), {{"key", key}}));
        QVERIFY(role && role->keyUnreadable);
    }

    void newRolesGetThePinOfTheSettings()
    {
        QCOMPARE(AppSettings::instance().newRolePin, QStringLiteral("3691"));
        QCOMPARE(BranchMember::onlyType(BranchMemberType::kiosk).pin, QStringLiteral("3691"));
        // AppSettings is shared by the whole run, and writers() expects "3691" in its role. The
        // old value is put back before the comparisons, because a failing QCOMPARE leaves the
        // function at once and would otherwise carry "8024" into later tests.
        const QString kept = AppSettings::instance().newRolePin;
        AppSettings::instance().newRolePin = QStringLiteral("8024");
        const BranchMember role = BranchMember::onlyType(BranchMemberType::chef);
        AppSettings::instance().newRolePin = kept;
        QCOMPARE(role.pin, QStringLiteral("8024"));
        QVERIFY(!role.hasPin && !role.isSaved && !role.isNotified);
        QCOMPARE(role.lang, QStringLiteral("mn"));
    }

    // ---- writers ----

    void writers()
    {
        // Object comparison is exact, so an extra name fails as surely as a missing one. memberId,
        // username and password are filled in to show that toMap() leaves them out; isNotified is
        // set to true so that its value differs from the one onlyType() gives.
        BranchMember role = BranchMember::onlyType(BranchMemberType::waiter);
        role.id = "r-1";
        role.branchId = "b-1";
        role.memberId = "m-1";
        role.deviceId = "d-1";
        role.username = "login";
        role.password = "secret";
        role.isNotified = true;
        QCOMPARE(role.toMap(), (QJsonObject{{"id", "r-1"}, {"branchId", "b-1"}, {"deviceId", "d-1"}, {"memberType", 3},
                                            {"lang", "mn"}, {"pin", "3691"}, {"hasPin", false}, {"isNotified", true}}));

        // terminalId and paymentMethods are set but must not appear in the map. host and port are
        // left unset and must still be written, as null.
        Kiosk kiosk;
        kiosk.id = "k-1";
        kiosk.branchId = "b-1";
        kiosk.branchMemberId = "r-1";
        kiosk.floorNo = 2;
        kiosk.terminalId = "T-77";
        kiosk.devport = "COM3";
        kiosk.isPrint = true;
        kiosk.printerName = "POS-80";
        kiosk.isKass = true;
        kiosk.paymentMethods = {PaymentMethod{"pm-1", "k-1", "QPay", true, false}};
        QCOMPARE(kiosk.toMap(), (QJsonObject{{"id", "k-1"}, {"branchId", "b-1"}, {"branchMemberId", "r-1"}, {"floorNo", 2},
                                             {"devport", "COM3"}, {"host", QJsonValue::Null}, {"port", QJsonValue::Null},
                                             {"isPrint", true}, {"printerName", "POS-80"}, {"isNoVat", false},
                                             {"isKass", true}}));
        // A payment method is sent as a bare link between its own id and the kiosk; its name and
        // its two flags stay behind.
        QCOMPARE(kiosk.paymentMethods.first().toMap(), (QJsonObject{{"id", "pm-1"}, {"kioskId", "k-1"}}));

        // The list of products is not part of the section's map, and the unset hint goes out as an
        // empty text. A product in turn sends its two ids without name or price.
        Section section;
        section.id = "s-1";
        section.branchId = "b-1";
        section.branchMemberId = "r-1";
        section.floorNo = 1;
        section.name = "Халуун";
        section.printerName = "K-1";
        SectionProduct product;
        product.sectionId = "s-1";
        product.productId = "p-1";
        product.name = "Бууз";
        product.price = 4500;
        section.products = {product};
        QCOMPARE(section.toMap(), (QJsonObject{{"id", "s-1"}, {"branchId", "b-1"}, {"branchMemberId", "r-1"}, {"floorNo", 1},
                                               {"name", "Халуун"}, {"hint", ""}, {"isPrint", false}, {"printerName", "K-1"}}));
        QCOMPARE(product.toMap(), (QJsonObject{{"sectionId", "s-1"}, {"productId", "p-1"}}));
    }

    void rolePlaceholders()
    {
        auto device = Device::fromJson(with(deviceJson("c"), {{"branchMembers", QJsonArray{roleJson("r-chef", 0)}}}));
        QVERIFY(device);
        QCOMPARE(device->chef().id, QStringLiteral("r-chef"));
        QCOMPARE(device->branchMembers.size(), 1);
        // chef() finds the role that was read and leaves the list at one entry, while
        // kioskMember() finds none and appends an unsaved one. The reference points into
        // branchMembers, so a later append may invalidate it.
        BranchMember &kiosk = device->kioskMember();
        QCOMPARE(kiosk.memberType, BranchMemberType::kiosk);
        QVERIFY(!kiosk.isSaved);
        QCOMPARE(device->branchMembers.size(), 2);
        // Comparing addresses proves that the second call returns the entry added by the first,
        // not a copy or another placeholder.
        QCOMPARE(&device->kioskMember(), &device->branchMembers[1]);
        QCOMPARE(device->branchMembers.size(), 2);
    }

    void qrIsTheCodeInBase64()
    {
        Device device;
        device.code = QStringLiteral("ÿþ-kiosk?");
        // The code is encoded as UTF-8 first: "ÿþ" becomes the bytes C3 BF C3 BE, and the first
        // three give "w7/D". The slash and the closing "=" pin the standard alphabet with padding,
        // as opposed to the variant for URLs.
        QCOMPARE(device.qr(), QStringLiteral("w7/Dvi1raW9zaz8="));
        device.code = QStringLiteral("0f1e2d3c");
        QCOMPARE(QByteArray::fromBase64(device.qr().toLatin1()), QByteArray("0f1e2d3c"));
    }

    // ---- calls on the wire ----

    void calls_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<TestSupport::Query>("query");
        QTest::addColumn<QJsonValue>("body");

        Device device;
        device.id = "d-1";
        device.name = "KIOSK-01";
        device.userName = "Касс 1";
        device.code = "c-1";
        device.branchName = "never sent";
        device.auth = "never sent";
        // The body expected from both register and update. branchName and auth are filled above
        // yet absent here, while fields left unset, such as version, are still written with their
        // defaults.
        const QJsonObject deviceMap{{"id", "d-1"},      {"name", "KIOSK-01"}, {"userName", "Касс 1"}, {"code", "c-1"},
                                    {"version", ""},    {"platform", 5},      {"hasSpeaker", false},  {"useSearch", false},
                                    {"newOrderSpeaker", false}};
        BranchMember role = BranchMember::onlyType(BranchMemberType::kiosk);
        role.id = "r-1";
        Kiosk kiosk;
        kiosk.id = "k-1";
        Section section;
        section.id = "s-1";
        const PaymentMethod method{"pm-1", "k-1", "QPay", false, false};
        SectionProduct product;
        product.sectionId = "s-1";
        product.productId = "p+1/2";
        // The Base64 device code carries "+", "/" and "=".
        const QString qr = QStringLiteral("ab+c/d==");
        // An undefined value is distinct from a JSON null, so it can mark the rows that expect no
        // body.
        const QJsonValue none(QJsonValue::Undefined);

        // The rows capture their records by value, because the whole table is built first and the
        // locals of this function are gone by the time calls() runs a row.
        QTest::newRow("register") << Call([device] { return Device::register_(device); }) << QByteArray("POST")
                                  << "device" << TestSupport::Query{} << QJsonValue(deviceMap);
        QTest::newRow("members") << asEnvelope<QList<BranchMember>>([] { return Device::requestMembers("c+1/="); }) << QByteArray("POST")
                                 << "device/members" << TestSupport::Query{} << QJsonValue(QJsonObject{{"code", "c+1/="}});
        QTest::newRow("device by qr")
            << asEnvelope<Device>([qr] { return Device::requestQr(qr); }) << QByteArray("GET") << "device"
            << TestSupport::Query{{"qr", qr}} << none;
        QTest::newRow("devices of a branch")
            << asEnvelope<QList<Device>>([] { return Device::requestItems(QStringLiteral("B 1"), QStringLiteral("M&1")); })
            << QByteArray("GET") << "devices" << TestSupport::Query{{"masterId", "M&1"}, {"branchId", "B 1"}} << none;
        // A missing branch is still sent, as the text "null"; the parameter is not dropped from
        // the query.
        QTest::newRow("devices without a branch")
            << asEnvelope<QList<Device>>([] { return Device::requestItems(std::nullopt, QStringLiteral("M1")); })
            << QByteArray("GET") << "devices" << TestSupport::Query{{"masterId", "M1"}, {"branchId", "null"}} << none;
        // An update sends the whole record and names the changed field in the query. The role,
        // kiosk and section updates below follow the same pattern.
        QTest::newRow("device update") << Call([device] { return device.requestUpdate("userName"); }) << QByteArray("PUT")
                                       << "device" << TestSupport::Query{{"field", "userName"}} << QJsonValue(deviceMap);
        QTest::newRow("roles to a branch") << Call([] { return Device::requestMembersBranchChange("d-1", "b 2"); })
                                           << QByteArray("PUT") << "device/members/branch"
                                           << TestSupport::Query{{"deviceId", "d-1"}, {"branchId", "b 2"}} << none;
        QTest::newRow("settlement") << Call([] { return Device::requestPosSettlement("T-1", "b-1"); }) << QByteArray("GET")
                                    << "pos/raises" << TestSupport::Query{{"terminalId", "T-1"}, {"branchId", "b-1"}} << none;
        // The body is compared with the role's own toMap(), so this row checks that the map is
        // sent and how. What the map contains is pinned in writers().
        QTest::newRow("role create") << Call([role] { return role.requestCreate(); }) << QByteArray("POST") << "branch/member"
                                     << TestSupport::Query{} << QJsonValue(role.toMap());
        QTest::newRow("role update") << Call([role] { return role.requestUpdate("deviceId"); }) << QByteArray("PUT")
                                     << "branch/member" << TestSupport::Query{{"field", "deviceId"}} << QJsonValue(role.toMap());
        QTest::newRow("role delete") << Call([role] { return role.requestDelete(); }) << QByteArray("DELETE")
                                     << "branch/member" << TestSupport::Query{{"id", "r-1"}} << none;
        QTest::newRow("kiosk update") << Call([kiosk] { return kiosk.requestUpdate("isKass"); }) << QByteArray("PUT") << "kiosk"
                                      << TestSupport::Query{{"field", "isKass"}} << QJsonValue(kiosk.toMap());
        QTest::newRow("section update") << Call([section] { return section.requestUpdate("name"); }) << QByteArray("PUT")
                                        << "section" << TestSupport::Query{{"field", "name"}} << QJsonValue(section.toMap());
        QTest::newRow("payment method add") << Call([method] { return method.requestAdd(); }) << QByteArray("POST")
                                            << "kiosk/paymentMethod" << TestSupport::Query{}
                                            << QJsonValue(QJsonObject{{"id", "pm-1"}, {"kioskId", "k-1"}});
        // Removing a link sends both ids in the body of the DELETE, unlike the deletion of a role,
        // which puts its id in the query.
        QTest::newRow("payment method remove") << Call([method] { return method.requestRemove(); }) << QByteArray("DELETE")
                                               << "kiosk/paymentMethod" << TestSupport::Query{}
                                               << QJsonValue(QJsonObject{{"id", "pm-1"}, {"kioskId", "k-1"}});
        QTest::newRow("section product add") << Call([product] { return product.requestAdd(); }) << QByteArray("POST")
                                             << "section/product" << TestSupport::Query{}
                                             << QJsonValue(QJsonObject{{"sectionId", "s-1"}, {"productId", "p+1/2"}});
        QTest::newRow("section product remove") << Call([product] { return product.requestRemove(); }) << QByteArray("DELETE")
                                                << "section/product" << TestSupport::Query{}
                                                << QJsonValue(QJsonObject{{"sectionId", "s-1"}, {"productId", "p+1/2"}});
        // Adding and removing all products share one GET path, and the flag travels as the text
        // "true" or "false".
        QTest::newRow("all products added")
            << Call([] { return SectionProduct::requestAllProductsAddOrDelete("s-1", "b-1", true); }) << QByteArray("GET")
            << "section/product" << TestSupport::Query{{"sectionId", "s-1"}, {"branchId", "b-1"}, {"isAdd", "true"}} << none;
        QTest::newRow("all products removed")
            << Call([] { return SectionProduct::requestAllProductsAddOrDelete("s-1", "b-1", false); }) << QByteArray("GET")
            << "section/product" << TestSupport::Query{{"sectionId", "s-1"}, {"branchId", "b-1"}, {"isAdd", "false"}} << none;
    }

    void calls()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(TestSupport::Query, query);
        QFETCH(QJsonValue, body);
        // Record calls are answered with data that reads.
        FakeReply reply = FakeReply::envelope(QJsonObject{{"ok", true}});
        // The reply is chosen by the row's name, so renaming a row can change its answer.
        // "devices" covers both list rows and needs an array, "device by" needs a single device,
        // and "device update" matches neither and keeps the plain object.
        if (QByteArray(QTest::currentDataTag()).startsWith("devices"))
            reply = FakeReply::envelope(QJsonArray{deviceJson("c-1")});
        else if (QByteArray(QTest::currentDataTag()).startsWith("device by"))
            reply = FakeReply::envelope(deviceJson("c-1"));
        else if (QByteArray(QTest::currentDataTag()) == "members")
            reply = FakeReply::envelope(QJsonArray{});
        QVERIFY(TestSupport::verifyCall(*service, call, method, path, query, body, reply));
    }

    void deviceLookupsById_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::newRow("device") << false;
        QTest::newRow("detail") << true;
    }

    void deviceLookupsById()
    {
        QFETCH(bool, detail);
        const QString path = detail ? QStringLiteral("device/detail") : QStringLiteral("device");
        // Both lookups get the same device with one role, and only path and function differ. The
        // id "d 1" has a space to show that it is escaped, as "d%201".
        service->script("GET", path,
                        FakeReply::envelope(with(deviceJson("c-1"), {{"branchMembers", QJsonArray{roleJson("r-1", 2)}}})));
        auto task = detail ? Device::requestDetail(QStringLiteral("d 1")) : Device::requestItem(QStringLiteral("d 1"));
        const auto result = await(std::move(task));
        QVERIFY(result && result->ok());
        QCOMPARE(result->value().branchMembers.size(), 1);
        const RecordedRequest sent = service->last();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.path, path);
        // The query starts with "&", as the service has always been asked.
        QCOMPARE(sent.rawQuery, QStringLiteral("&id=d%201"));

        // A device that does not read is a failure of its own kind.
        service->script("GET", path, FakeReply::envelope(QJsonObject{{"id", "d-1"}}));
        auto again = detail ? Device::requestDetail(QStringLiteral("d-1")) : Device::requestItem(QStringLiteral("d-1"));
        const auto bad = await(std::move(again));
        QVERIFY(bad && !bad->ok());
        QCOMPARE(bad->kind(), FailureKind::unreadableReply);
    }

    // ---- window preferences ----

    void verticalPreference()
    {
        // getVertical() reads the stored preference and refreshes the value that isVertical()
        // returns. After saveVertical(true), writing false straight to the preferences leaves
        // isVertical() at true until getVertical() is called again.
        QCOMPARE(Device::getVertical(), false);
        QVERIFY(!Device::isVertical());
        Device::saveVertical(true);
        QVERIFY(Device::isVertical());
        QCOMPARE(Preferences::instance().getBool(QStringLiteral("isVertical")), true);
        Preferences::instance().setBool(QStringLiteral("isVertical"), false);
        QVERIFY(Device::isVertical());
        QCOMPARE(Device::getVertical(), false);
        QVERIFY(!Device::isVertical());
    }

    // ---- sign-in with a role's login ----

    void setMember_data()
    {
        QTest::addColumn<QString>("heldToken");
        QTest::addColumn<QString>("heldMember");   // the member GET "member" answers for the held token
        QTest::addColumn<bool>("keyReadable");
        QTest::addColumn<bool>("accountExists");
        // Counts the requests sent to "token", successful or not: a refused login still counts as
        // 1, while an unreadable key gives 0 because nothing is sent.
        QTest::addColumn<int>("grants");
        QTest::addColumn<bool>("kept");

        QTest::newRow("token of the same member: kept, no grant") << "held" << "member-1" << true << true << 0 << true;
        QTest::newRow("token of another member: signs in") << "held" << "member-2" << true << true << 1 << true;
        QTest::newRow("no token: signs in") << "" << "" << true << true << 1 << true;
        QTest::newRow("refused login: role given up") << "" << "" << true << false << 1 << false;
        QTest::newRow("unreadable key: no grant, role given up") << "" << "" << false << true << 0 << false;
    }

    void setMember()
    {
        QFETCH(QString, heldToken);
        QFETCH(QString, heldMember);
        QFETCH(bool, keyReadable);
        QFETCH(bool, accountExists);
        QFETCH(int, grants);
        QFETCH(bool, kept);

        FakeDeviceInfo info;
        DeviceHub *hub = DeviceHub::instance();
        const QString key = keyReadable ? keyOf(QStringLiteral("99119911"), QStringLiteral("Нууц1234"), QStringLiteral("1234"), QStringLiteral("1"))
                                        : QStringLiteral("broken");
        // Has to come before reqMembers(), since the warning is raised while the roles of the
        // reply are read.
        if (!keyReadable)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
        // The second role has no key and is not signed in. It shows that giving up the first role
        // leaves the others of the device in place.
        const QJsonArray roles{with(roleJson("r-kiosk", 2, "member-1"), {{"key", key}}), roleJson("r-chef", 0)};
        service->script("POST", QStringLiteral("device/members"), FakeReply::envelope(roles));
        const auto loaded = await(hub->reqMembers());
        QVERIFY(loaded && loaded->status);
        QCOMPARE(hub->branchMembers().size(), 2);
        if (accountExists)
            service->addAccount(QStringLiteral("99119911"), QStringLiteral("Нууц1234"));

        Utils::state().setUserToken(heldToken);
        if (!heldMember.isEmpty())
            service->script("GET", QStringLiteral("member"), FakeReply::envelope(memberJson(heldMember)));
        // Answers the member request once the scripted reply is used up. In the "member-2" row the
        // held token must first resolve to another member, and after the new sign-in the member
        // has to be "member-1".
        service->on("GET", QStringLiteral("member"), [](const RecordedRequest &) { return FakeReply::envelope(memberJson("member-1")); });

        // Taken by value, because in two of the rows setMember() makes the hub drop this very
        // role, and a reference into its list would not survive that.
        const BranchMember role = hub->branchMembers().first();
        QVERIFY(await(role.setMember()));

        QCOMPARE(service->requestsTo(QStringLiteral("token")).size(), grants);
        const QStringList ids = [&] {
            QStringList out;
            for (const BranchMember &r : hub->branchMembers())
                out << r.id;
            return out;
        }();
        if (kept) {
            QCOMPARE(ids, (QStringList{"r-kiosk", "r-chef"}));
            QCOMPARE(DataProvider::instance()->member().id, QStringLiteral("member-1"));
            if (grants > 0) {
                QCOMPARE(Utils::state().userToken(), service->lastIssuedToken());
                // The password is kept, enciphered.
                const QString stored = Preferences::instance().getString(Member::passwordKey);
                QVERIFY(!stored.isEmpty());
                QVERIFY(!stored.contains(QStringLiteral("Нууц1234")));
                QCOMPARE(Member::getSavedPassword(), QStringLiteral("Нууц1234"));
            } else {
                QCOMPARE(Utils::state().userToken(), heldToken);
            }
        } else {
            // Giving up the role goes together with an empty token and no current member, so no
            // half-finished sign-in remains.
            QCOMPARE(ids, QStringList{"r-chef"});
            QVERIFY(Utils::state().userToken().isEmpty());
            QVERIFY(DataProvider::instance()->member().id.isEmpty());
        }
        // Leave the shared hub as it was found.
        await(hub->removeDeviceMember(hub->branchMembers().last()));
        // A kept role leaves two entries and a given-up one leaves a single entry. The removal
        // above takes the last, "r-chef", so this one runs for "r-kiosk" and is skipped when the
        // list is already empty.
        if (!hub->branchMembers().isEmpty())
            await(hub->removeDeviceMember(hub->branchMembers().first()));
    }
};

// Creates a main() with a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDeviceRecords)
#include "tst_deviceRecords.moc"
