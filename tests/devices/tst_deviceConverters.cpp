/*
 * Checks the functions that turn a service result into roles, kitchen orders, devices or a
 * section, all through one data table. A row names a converter, gives its JSON payload and states
 * the expected outcome; converters() wraps the payload in a successful result and convert()
 * flattens whatever was read into a short text. That text lets five different return types share
 * one column of expectations. A missing or null payload must give the default value, while a wrong
 * shape must give nothing together with a reason.
 */
#include "deviceConverters.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {
// Takes the type as a plain number, so a row can also pass one that no role has, such as 5.
QJsonObject roleJson(const QString &id, int memberType)
{
    return {{"id", id},       {"branchId", "B1"},         {"memberId", "m-1"}, {"deviceId", "D1"},
            {"name", QJsonValue::Null}, {"memberType", memberType}, {"lang", "mn"},      {"pin", "1234"}};
}

// Without roles the branchMembers key is left out altogether, not sent as an empty array. There is
// no version key either, and the code follows from the id: D1 gives c-D1.
QJsonObject deviceJson(const QString &id, const QJsonArray &roles = {})
{
    QJsonObject out{{"id", id},     {"name", "KIOSK-01"}, {"userName", "Касс 1"},  {"branchName", "Төв"},
                    {"auth", "123456"}, {"code", "c-" + id}, {"platform", 3},       {"hasSpeaker", true},
                    {"useSearch", false}, {"newOrderSpeaker", true}};
    if (!roles.isEmpty())
        out.insert("branchMembers", roles);
    return out;
}

// Has no products key, so the section reads with a product count of 0.
QJsonObject sectionJson()
{
    return {{"id", "S1"},         {"branchId", "B1"}, {"branchMemberId", "R1"}, {"floorNo", 2},
            {"name", "Гал тогоо"}, {"hint", ""},       {"isPrint", true},        {"printerName", "POS-80"}};
}

// One row stands for one order line. Rows with the same no belong to one order and get the same
// sale id; itemId tells the lines apart.
QJsonObject rowJson(const QString &no, const QString &itemId)
{
    return {{"no", no},           {"dayNo", 12},           {"orderType", 3},         {"deviceType", 1},
            {"memberSaleId", "sale-" + no}, {"memberId", "m-1"}, {"date", "2026-03-14T10:15:00.000Z"},
            {"name", "Бууз"},     {"qty", 2.0},            {"orderStatus", 5},       {"toTake", false},
            {"memberSaleItemId", itemId}, {"arrivalTime", "01:30:00"}};
}

// The result itself reports success, so a failure in these tests can only come from the payload.
MyResult withData(const QJsonValue &data)
{
    MyResult r = MyResult::success();
    r.data = data;
    return r;
}

// Converts with the named converter and describes what came out in a short text, or gives
// nothing (with the reason in *error) when the conversion fails.
std::optional<QString> convert(const QString &converter, const MyResult &result, QString *error)
{
    if (converter == QLatin1String("branchMembers")) {
        const auto roles = dataToBranchMembers(result, error);
        if (!roles)
            return std::nullopt;
        // Each role becomes id:type, as in R1:2, so both the order and the types are compared.
        QStringList ids;
        for (const BranchMember &role : *roles)
            ids << role.id + QLatin1Char(':') + QString::number(int(role.memberType));
        return ids.join(QLatin1Char(','));
    }
    if (converter == QLatin1String("chefOrders")) {
        const auto orders = dataToChefOrders(result, error);
        if (!orders)
            return std::nullopt;
        // An order reads as its number followed by its line ids in brackets, such as A[a1 a2]. A
        // line put into the wrong order or place changes the text.
        QStringList out;
        for (const ChefOrder &order : *orders) {
            QStringList lines;
            for (const ChefOrderItem &item : order.items)
                lines << item.memberSaleItemId;
            out << order.no + QLatin1Char('[') + lines.join(QLatin1Char(' ')) + QLatin1Char(']');
        }
        return out.join(QLatin1Char(','));
    }
    if (converter == QLatin1String("device")) {
        const auto device = dataToDevice(result, error);
        if (!device)
            return std::nullopt;
        // Ten parts joined by bars: seven texts, the platform number, the three flags as digits
        // and the number of roles. Speaker on, search off and new order speaker on give 101.
        return QStringList{device->id, device->name, device->userName, device->branchName, device->auth, device->code,
                           device->version, QString::number(int(device->platform)),
                           QString::number(device->hasSpeaker) + QString::number(device->useSearch)
                               + QString::number(device->newOrderSpeaker),
                           QString::number(device->branchMembers.size())}
            .join(QLatin1Char('|'));
    }
    if (converter == QLatin1String("devices")) {
        const auto devices = dataToDevices(result, error);
        if (!devices)
            return std::nullopt;
        QStringList ids;
        for (const Device &device : *devices)
            ids << device.id + QLatin1Char(':') + QString::number(device.branchMembers.size());
        return ids.join(QLatin1Char(','));
    }
    if (converter == QLatin1String("section")) {
        const auto section = dataToSection(result, error);
        if (!section)
            return std::nullopt;
        return QStringList{section->id, section->branchId, section->branchMemberId, QString::number(section->floorNo),
                           section->name, section->hint, QString::number(section->isPrint), section->printerName,
                           QString::number(section->products.size())}
            .join(QLatin1Char('|'));
    }
    // A misspelled converter name stops the whole run. Returning nothing instead would let a row
    // that expects a failure pass without calling a converter.
    qFatal("unknown converter %s", qPrintable(converter));
}
} // namespace

class TestDeviceConverters : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Qt Test picks this function by name and runs it once, before the first init(), wherever it
    // stands in the class.
    void initTestCase() { TestSupport::isolate(); }

    void converters_data()
    {
        QTest::addColumn<QString>("converter");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("read");

        // An absent field and an explicit null are different QJsonValue states, so both are tried
        // with every converter.
        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        // Seven empty texts, each followed by a bar, then platform 5, three flags that are off and
        // no roles.
        const QString emptyDevice = QStringLiteral("|||||||5|000|0");
        // Three empty ids, floor 0, empty name and hint, isPrint off, an empty printer name and no
        // products.
        const QString emptySection = QStringLiteral("|||0|||0||0");

        // Missing payload: the converter's default, never a failure.
        for (const QJsonValue &none : {missing, null}) {
            const char *how = none.isNull() ? "null" : "missing";
            QTest::addRow("branchMembers %s: empty", how) << "branchMembers" << none << true << "";
            QTest::addRow("chefOrders %s: empty", how) << "chefOrders" << none << true << "";
            QTest::addRow("device %s: empty device, platform other", how) << "device" << none << true << emptyDevice;
            QTest::addRow("devices %s: empty", how) << "devices" << none << true << "";
            QTest::addRow("section %s: empty section, floor 0", how) << "section" << none << true << emptySection;
        }

        // Good payloads.
        QTest::newRow("branchMembers in order")
            << "branchMembers" << QJsonValue(QJsonArray{roleJson("R1", 2), roleJson("R2", 0)}) << true << "R1:2,R2:0";
        QTest::newRow("branchMembers empty array") << "branchMembers" << QJsonValue(QJsonArray{}) << true << "";
        // Five rows become three orders. A and B come back later in the list, yet their later
        // lines join the order that the first row opened, so the result keeps the sequence A, B,
        // C.
        QTest::newRow("chefOrders grouped by no, first-row order, lines in row order")
            << "chefOrders"
            << QJsonValue(QJsonArray{rowJson("A", "a1"), rowJson("B", "b1"), rowJson("A", "a2"), rowJson("C", "c1"),
                                     rowJson("B", "b2")})
            << true << "A[a1 a2],B[b1 b2],C[c1]";
        // The empty part between c-D1 and 3 is the version, which the payload does not contain.
        QTest::newRow("device with its roles")
            << "device" << QJsonValue(deviceJson("D1", {roleJson("R1", 2)})) << true
            << "D1|KIOSK-01|Касс 1|Төв|123456|c-D1||3|101|1";
        QTest::newRow("devices in order")
            << "devices" << QJsonValue(QJsonArray{deviceJson("D1"), deviceJson("D2", {roleJson("R1", 0), roleJson("R2", 2)})})
            << true << "D1:0,D2:2";
        QTest::newRow("section") << "section" << QJsonValue(sectionJson()) << true << "S1|B1|R1|2|Гал тогоо||1|POS-80|0";

        // Wrong shapes fail, they never give a partial value.
        QTest::newRow("branchMembers from an object") << "branchMembers" << QJsonValue(roleJson("R1", 2)) << false << "";
        // The first element is good, but one bad element makes the whole list fail.
        QTest::newRow("branchMembers with a text element")
            << "branchMembers" << QJsonValue(QJsonArray{roleJson("R1", 2), "R2"}) << false << "";
        QTest::newRow("branchMembers with an unknown type")
            << "branchMembers" << QJsonValue(QJsonArray{roleJson("R1", 5)}) << false << "";
        QTest::newRow("chefOrders from an object") << "chefOrders" << QJsonValue(rowJson("A", "a1")) << false << "";
        QTest::newRow("chefOrders with a row that does not read")
            << "chefOrders" << QJsonValue(QJsonArray{rowJson("A", "a1"), QJsonObject{{"no", "B"}}}) << false << "";
        // The lambda is called on the spot. It changes one field of an otherwise good row, so
        // nothing else can cause the failure.
        QTest::newRow("chefOrders with a bad arrival time")
            << "chefOrders" << QJsonValue(QJsonArray{[] { auto r = rowJson("A", "a1"); r["arrivalTime"] = "soon"; return r; }()})
            << false << "";
        // A single device wrapped in an array is refused, not unwrapped.
        QTest::newRow("device from an array") << "device" << QJsonValue(QJsonArray{deviceJson("D1")}) << false << "";
        QTest::newRow("device from a text") << "device" << QJsonValue("D1") << false << "";
        QTest::newRow("device with platform as text")
            << "device" << QJsonValue([] { auto d = deviceJson("D1"); d["platform"] = "windows"; return d; }()) << false << "";
        QTest::newRow("device with a role that does not read")
            << "device" << QJsonValue(deviceJson("D1", {QJsonObject{{"id", "R1"}}})) << false << "";
        QTest::newRow("devices from an object") << "devices" << QJsonValue(deviceJson("D1")) << false << "";
        QTest::newRow("devices with a number element") << "devices" << QJsonValue(QJsonArray{deviceJson("D1"), 7}) << false << "";
        QTest::newRow("section from an array") << "section" << QJsonValue(QJsonArray{sectionJson()}) << false << "";
        // Numbers have to arrive as numbers: the text "2" is not converted to floor 2.
        QTest::newRow("section with floor as text")
            << "section" << QJsonValue([] { auto s = sectionJson(); s["floorNo"] = "2"; return s; }()) << false << "";
    }

    void converters()
    {
        QFETCH(QString, converter);
        QFETCH(QJsonValue, data);
        QFETCH(bool, ok);
        QFETCH(QString, read);

        QString error;
        const auto got = convert(converter, withData(data), &error);
        // Presence is compared first. QCOMPARE leaves the function on a mismatch, so *got below is
        // read only when there is a value.
        QCOMPARE(got.has_value(), ok);
        if (ok) {
            QCOMPARE(*got, read);
            QVERIFY(error.isEmpty());
        } else {
            // For rows that fail, the read column is ignored and just the presence of a reason is
            // checked, not its wording.
            QVERIFY2(!error.isEmpty(), "a failed conversion says why");
        }
    }

    // The kitchen rows' pickup time is read as a duration.
    void chefOrderArrivalTime()
    {
        // The time 01:30:00 has three parts, hours first, so it is 90 minutes. The text from
        // convert() does not contain this field, hence a test of its own.
        const auto orders = dataToChefOrders(withData(QJsonArray{rowJson("A", "a1")}));
        QVERIFY(orders && orders->size() == 1);
        QCOMPARE(orders->first().arrivalTime, Duration(std::chrono::minutes(90)));
    }
};

// Conversion needs no window, so a core application object is enough.
QTEST_GUILESS_MAIN(TestDeviceConverters)
#include "tst_deviceConverters.moc"
