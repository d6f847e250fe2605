/*
 * Checks how restaurant, bank and public-list records are read from JSON, written back as request
 * bodies, turned into display text and colours, and sent to a fake service. The reader tests start
 * from one small accepted record and change a key at a time, so a refusal can be traced to that
 * key. The call tests store deferred calls in table rows and compare the request that reaches the
 * fake with the expected method, path, query and body. The last tests script replies or install
 * demo data and run several calls in sequence, where a later step depends on what an earlier one
 * left behind.
 */
#include "bank.h"
#include "bankIban.h"
#include "fixedClock.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "lang.h"
#include "master.h"
#include "masterPublicPaging.h"
#include "request.h"
#include "testSupport.h"
#include "wireCheck.h"
#include "themeColors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <functional>

using TestSupport::await;
using Query = QList<QPair<QString, QString>>;
using Call = std::function<QCoro::Task<MyResult>()>;
// QTest::addColumn and QFETCH carry values through QVariant, so the std::function type has to be
// known to the meta-type system. The macro must stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(Call)

using namespace std::chrono_literals;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }
// Stands for absence in two roles: as the value of a key the refused-record rows call missing, and
// as the expected body of requests that carry none.
const QJsonValue missing(QJsonValue::Undefined);

// Holds the same 21 keys that refusedRecords_data() takes out one at a time, so a new required key
// belongs in both places. Several values differ on purpose from those of a fresh Master, for
// example status 4 against addForReview, which lets a test tell a value that was read from a
// default left standing.
QJsonObject minimalMaster()
{
    return {{s("id"), s("M1")},           {s("code"), s("DEMO")},          {s("name"), s("Демо")},
            {s("currency"), 0},           {s("giveVat"), true},            {s("status"), 4},
            {s("entityType"), 1},         {s("isVatPayer"), false},        {s("isCityPayer"), true},
            {s("isDefault"), true},       {s("defaultColor"), s("#f4841a")}, {s("backgroundColor"), s("#ffffff")},
            {s("textColor"), s("#00394d")}, {s("productModel"), 12},       {s("productPadding"), 8},
            {s("productRadius"), 4.5},    {s("groupModel"), 2},            {s("kioskGroupModel"), 1},
            {s("groupPadding"), 6},       {s("groupRadius"), 3},           {s("groupIconColor"), s("#00394d")}};
}

// Gives back a changed record and takes the source by const reference, so one base object can
// serve a whole loop of variations.
QJsonObject with(const QJsonObject &object, const QString &key, const QJsonValue &value)
{
    return TestSupport::withKey(object, key, value);
}

// Dereferences the result unchecked, so minimalMaster() must stay a record that fromJson()
// accepts. minimalRecordReads() tests that and prints the reader's error if it stops being true.
Master readMaster()
{
    return *Master::fromJson(minimalMaster());
}

// The date is fixed because the opening-hour rows vary the time of day alone.
QDateTime today(int h, int m, int sec = 0)
{
    return QDateTime(QDate(2024, 3, 5), QTime(h, m, sec));
}
} // namespace

// QtTest runs the private slots as tests and pairs a slot with the one of the same name plus
// "_data". Renaming one without the other leaves QFETCH without its columns.
class TestMasters : public QObject
{
    Q_OBJECT

private:
    // Started and stopped around each data row. Dereferencing it gives the fake service on which
    // replies are scripted and the last request is looked up.
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Runs before each data row, not once per test function. A failing check here keeps the row's
    // test body from running, so no call is made against a service that did not start.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        // The current theme is shared state, and statusLabelsAndColors() leaves the dark one set
        // when it ends.
        ThemeColors::setCurrent(ThemeColors::light());
    }

    // Also runs after a row whose check failed and returned early, so the tests need no stopping
    // code of their own.
    void cleanup()
    {
        service.stop();
    }

    // ---- Readers ----

    void newRecordHoldsItsDefaults()
    {
        const Master m;
        // A fresh record holds an empty text here, not an absent value. Comparing with a filled
        // optional keeps the two apart; minimalRecordReads() expects the absent form after reading
        // a record without these keys.
        QCOMPARE(m.vipProductId, std::optional(QString()));
        QCOMPARE(m.bankAccount, std::optional(QString()));
        QVERIFY(!m.statusNote);
        QVERIFY(!m.bussinessType && !m.businessName && !m.mail && !m.emergencyContact && !m.logoFile);
        QCOMPARE(m.status, MasterStatus::addForReview);
        QCOMPARE(m.entityType, EntityType::organization);
        QCOMPARE(m.productModel, MenuModel::r2W1H1);
        QCOMPARE(m.groupModel, MenuGroupModel::gridText);
        QCOMPARE(m.kioskGroupModel, MenuGroupModel::listText);
        QCOMPARE(m.lang, s("mn"));
        QCOMPARE(m.password, QString());
    }

    void minimalRecordReads()
    {
        QString error;
        const auto m = Master::fromJson(minimalMaster(), &error);
        QVERIFY2(m, qPrintable(error));
        // An absent key has three outcomes: these plain texts become empty, lang falls back to
        // "mn", and the optional fields below hold no value.
        QCOMPARE(m->entityCode, QString());
        QCOMPARE(m->entityName, QString());
        QCOMPARE(m->logoUrl, QString());
        QCOMPARE(m->lang, s("mn"));
        QVERIFY(!m->statusNote);
        QVERIFY(!m->vipProductId);
        QVERIFY(!m->bankId && !m->bankName && !m->bankCode && !m->bankAccount && !m->bankAccountName);
        QVERIFY(m->branches.isEmpty());
        // The numbers in the JSON become enumerators: status 4 is readyForSale, entityType 1 is
        // individual, productModel 12 is staggered, groupModel 2 is grid and kioskGroupModel 1 is
        // listText.
        QCOMPARE(m->status, MasterStatus::readyForSale);
        QCOMPARE(m->entityType, EntityType::individual);
        QCOMPARE(m->productModel, MenuModel::staggered);
        QCOMPARE(m->groupModel, MenuGroupModel::grid);
        QCOMPARE(m->kioskGroupModel, MenuGroupModel::listText);
        QCOMPARE(m->productRadius, 4.5);
        QCOMPARE(m->isCityPayer, true);
    }

    void fullRecordReads()
    {
        // Adds optional keys on top of the accepted record, plus two that the reader has to pass
        // over without refusing the record.
        QJsonObject json = minimalMaster();
        json.insert(s("vipProductId"), s("P9"));
        json.insert(s("statusNote"), s("Лого дутуу"));
        json.insert(s("entityCode"), s("5317878"));
        json.insert(s("bankName"), s("Хаан банк"));
        json.insert(s("bankAccount"), s("5000123456"));
        json.insert(s("logoUrl"), s("https://cdn.example/l.png"));
        json.insert(s("lang"), s("en"));
        json.insert(s("groupId"), s("G1"));        // not read
        json.insert(s("password"), s("leaked"));   // not read
        json.insert(s("branches"), QJsonArray{QJsonObject{{s("id"), s("B1")}, {s("name"), s("Төв")}, {s("masterId"), s("M1")}},
                                              QJsonObject{{s("id"), s("B2")}, {s("name"), s("Зайсан")}, {s("masterId"), s("M1")}}});
        QString error;
        const auto m = Master::fromJson(json, &error);
        QVERIFY2(m, qPrintable(error));
        QCOMPARE(m->vipProductId, std::optional(s("P9")));
        QCOMPARE(m->statusNoteText(), s("Лого дутуу"));
        QCOMPARE(m->bankNameText(), s("Хаан банк"));
        QCOMPARE(m->lang, s("en"));
        // Both keys are in the JSON, yet the fields stay empty. These two travel outwards only:
        // updateBody() finds them among the written keys.
        QCOMPARE(m->groupId, QString());
        QCOMPARE(m->password, QString());
        QCOMPARE(m->branchLength(), 2);
        // Index 1 is the second branch of the list, so this also shows that the order of the JSON
        // array is kept.
        QCOMPARE(m->branches.at(1).name, s("Зайсан"));
    }

    // Each row spoils one key of a record that is otherwise accepted, so the refusal can have no
    // other cause.
    void refusedRecords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        // The list repeats the keys of minimalMaster(). addRow() is used because it formats the
        // key into the row name, which newRow() does not.
        for (const char *key : {"id", "code", "name", "currency", "giveVat", "status", "entityType", "isVatPayer",
                                "isCityPayer", "isDefault", "defaultColor", "backgroundColor", "textColor",
                                "productModel", "productPadding", "productRadius", "groupModel", "kioskGroupModel",
                                "groupPadding", "groupRadius", "groupIconColor"})
            QTest::addRow("%s missing", key) << s(key) << missing;
        // Enum numbers are checked against their range before they are converted. Status 4 and
        // entityType 1 are read from the minimal record, while 5 and 2, one higher, are refused.
        QTest::newRow("status out of range") << s("status") << QJsonValue(5);
        QTest::newRow("entityType out of range") << s("entityType") << QJsonValue(2);
        QTest::newRow("productModel out of range") << s("productModel") << QJsonValue(14);
        QTest::newRow("groupModel out of range") << s("groupModel") << QJsonValue(7);
        // Values are not coerced: a fraction is no integer, and the texts "true" and "8" are no
        // boolean and no number. A fraction is fine where the field allows it, as with
        // productRadius 4.5.
        QTest::newRow("currency fraction") << s("currency") << QJsonValue(0.5);
        QTest::newRow("giveVat text") << s("giveVat") << QJsonValue(s("true"));
        QTest::newRow("productPadding text") << s("productPadding") << QJsonValue(s("8"));
        // An optional key may be left out, but once present it must have the right type; it does
        // not fall back to its default.
        QTest::newRow("statusNote number") << s("statusNote") << QJsonValue(1);
        QTest::newRow("lang number") << s("lang") << QJsonValue(1);
        QTest::newRow("branches not a list") << s("branches") << QJsonValue(s("B1"));
        // The fault sits one level down, in a branch that has an id and a masterId but no name.
        // One unreadable branch refuses the whole record.
        QTest::newRow("branch without name")
            << s("branches") << QJsonValue(QJsonArray{QJsonObject{{s("id"), s("B1")}, {s("masterId"), s("M1")}}});
    }

    void refusedRecords()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QString error;
        QVERIFY(!Master::fromJson(with(minimalMaster(), key, value), &error));
        // A refusal has to come with a reason, because callers such as minimalRecordReads() print
        // this text when reading fails.
        QVERIFY(!error.isEmpty());
    }

    void smallRecordReaders()
    {
        const QJsonObject bank{{s("id"), s("BK1")}, {s("name"), s("Хаан")}, {s("code"), s("050000")}, {s("bankType"), 0}};
        const auto b = Bank::fromJson(bank);
        QVERIFY(b);
        QCOMPARE(b->code, s("050000"));
        // The four keys are all required. The key itself is passed as the failure message, since
        // the loop has no row name to show which one was accepted.
        for (const char *key : {"id", "name", "code", "bankType"})
            QVERIFY2(!Bank::fromJson(with(bank, s(key), missing)), key);
        // The type is not kept but still checked.
        QVERIFY(!Bank::fromJson(with(bank, s("bankType"), s("0"))));

        // QCOMPARE needs the same type on both sides, hence the optional around the expected
        // value.
        QCOMPARE(BankIban::fromJson({{s("iban"), s("MN12")}, {s("name"), s("Бат")}}), std::optional(BankIban{s("MN12"), s("Бат")}));
        QVERIFY(!BankIban::fromJson({{s("iban"), s("MN12")}}));
        QVERIFY(!BankIban::fromJson({{s("name"), s("Бат")}, {s("iban"), 12}}));

        // No key is required here, so an empty object gives a valid record. Absent hours become
        // zero for opening and closing alike, the equal-hours case that publicOpeningLine_data()
        // covers.
        auto p = MasterPublic::fromJson({});
        QVERIFY(p);
        QVERIFY(!p->id && !p->name && !p->hint && !p->logoUrl);
        QCOMPARE(p->openHour, Duration(0));
        p = MasterPublic::fromJson({{s("id"), s("M1")}, {s("openHour"), s("09:30:00")}, {s("closeHour"), s("22:00:00")}});
        QVERIFY(p);
        QCOMPARE(p->openHour, Duration(9h + 30min));
        QCOMPARE(p->closeHour, Duration(22h));
        // Absent hours are accepted but unreadable ones are not: a bad text refuses the record
        // instead of turning into zero.
        QVERIFY(!MasterPublic::fromJson({{s("openHour"), s("nine")}}));
        QVERIFY(!MasterPublic::fromJson({{s("name"), 5}}));

        const QJsonObject page{{s("totalItems"), 1}, {s("pageSize"), 20}, {s("currentPage"), 1}, {s("totalPages"), 1}};
        // The single item is an empty object, which counts as an item because a public record
        // needs no keys.
        auto paged = MasterPublicPaging::fromJson({{s("paging"), page}, {s("items"), QJsonArray{QJsonObject{}}}});
        QVERIFY(paged);
        QCOMPARE(paged->items.size(), 1);
        // A page may come without items but not without its paging block. The last check shows
        // that one bad item, here a number as hint, refuses the whole page.
        QVERIFY(MasterPublicPaging::fromJson({{s("paging"), page}}));
        QVERIFY(!MasterPublicPaging::fromJson({{s("items"), QJsonArray{}}}));
        QVERIFY(!MasterPublicPaging::fromJson({{s("paging"), page}, {s("items"), QJsonArray{QJsonObject{{s("hint"), 1}}}}}));
    }

    // ---- Writers ----

    void updateBody()
    {
        // Fills fields that belong in the update body next to some that must stay out of it, such
        // as the status note and the bank's name and code, so that their absence below means
        // something.
        Master m = readMaster();
        m.groupId = s("G1");
        m.password = s("Secret123");
        m.statusNote = s("note");
        m.bankName = s("Хаан");
        m.bankCode = s("050000");
        m.businessName = s("Шинэ");
        const QJsonObject map = m.toMap();
        const QStringList expectedOrder{
            s("id"), s("name"), s("code"), s("isDefault"), s("vipProductId"), s("currency"), s("giveVat"),
            s("entityType"), s("entityCode"), s("entityName"), s("isVatPayer"), s("isCityPayer"), s("bankId"),
            s("bankAccount"), s("bankAccountName"), s("logoUrl"), s("defaultColor"), s("backgroundColor"),
            s("textColor"), s("productModel"), s("productPadding"), s("productRadius"), s("kioskGroupModel"),
            s("groupModel"), s("groupId"), s("groupPadding"), s("groupRadius"), s("groupIconColor"), s("password"),
            s("lang")};
        QCOMPARE(Master::mapKeys(), expectedOrder);
        // QJsonObject returns its keys sorted, so the map cannot show the intended order. The
        // order is therefore checked on mapKeys(), and the map is compared with a sorted copy,
        // which still catches an extra or a lost key.
        QStringList sorted = expectedOrder;
        sorted.sort();
        QCOMPARE(map.keys(), sorted);
        for (const char *absent : {"status", "statusNote", "bankName", "bankCode", "branches", "bussinessType", "mail",
                                   "emergencyContact"})
            QVERIFY2(!map.contains(s(absent)), absent);
        // Optional fields without a value are written as null and not left out, so the set of keys
        // is the same for a sparse record as for a full one.
        QCOMPARE(map.value(s("vipProductId")), QJsonValue(QJsonValue::Null));
        QCOMPARE(map.value(s("bankId")), QJsonValue(QJsonValue::Null));
        // Enums go out as the numbers they were read from: 1, 12, 1 and 2 are the values in
        // minimalMaster().
        QCOMPARE(map.value(s("entityType")), QJsonValue(1));
        QCOMPARE(map.value(s("productModel")), QJsonValue(12));
        QCOMPARE(map.value(s("kioskGroupModel")), QJsonValue(1));
        QCOMPARE(map.value(s("groupModel")), QJsonValue(2));
        QCOMPARE(map.value(s("groupId")), QJsonValue(s("G1")));
        QCOMPARE(map.value(s("productRadius")), QJsonValue(4.5));
        QCOMPARE(map.value(s("lang")), QJsonValue(s("mn")));
    }

    void creationAndStatusBodies()
    {
        Master m;
        m.businessName = s("Шинэ ресторан");
        m.mail = s("owner@example.com");
        QCOMPARE(Master::createKeys(),
                 (QStringList{s("name"), s("lang"), s("bussinessType"), s("emergencyContact"), s("mail")}));
        // The body's "name" is taken from businessName, not from the record's own name, which is
        // not set here. The business type and emergency contact have no value and are sent as
        // null.
        QCOMPARE(m.toMapCreate(), (QJsonObject{{s("name"), s("Шинэ ресторан")}, {s("lang"), s("mn")},
                                               {s("bussinessType"), QJsonValue::Null},
                                               {s("emergencyContact"), QJsonValue::Null},
                                               {s("mail"), s("owner@example.com")}}));
        m.bussinessType = BussinessType{s("T1"), s("Ресторан")};
        QCOMPARE(m.toMapCreate().value(s("bussinessType")),
                 QJsonValue(QJsonObject{{s("id"), s("T1")}, {s("name"), s("Ресторан")}}));

        m.id = s("M1");
        // The status comes from the argument and not from the record: m still holds addForReview,
        // yet pending is written as 1. The record's status is thus not changed just to ask for a
        // new one.
        QCOMPARE(m.toStatusMap(MasterStatus::pending), (QJsonObject{{s("id"), s("M1")}, {s("status"), 1}}));
        QCOMPARE(Master::toMapLogoBase64(s("iVBOR")), (QJsonObject{{s("imageBase64"), s("iVBOR")}}));
    }

    // ---- Derived values ----

    void statusLabelsAndColors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint32>("argb"); // 0: the theme's outline
        QTest::newRow("addForReview") << 0 << s("addForReview") << 0u;
        QTest::newRow("pending") << 1 << s("pending") << 0xFFF4841Au;
        QTest::newRow("inReview") << 2 << s("inReview") << 0xFFF4841Au;
        // The leading DD is the alpha part, so this colour is partly transparent, unlike the FF
        // rows above it.
        QTest::newRow("rejected") << 3 << s("rejected") << 0xDDD10606u;
        QTest::newRow("readyForSale") << 4 << s("readyForSale") << 0u;
    }

    void statusLabelsAndColors()
    {
        QFETCH(int, status);
        QFETCH(QString, key);
        QFETCH(quint32, argb);
        Master m;
        m.status = MasterStatus(status);
        QCOMPARE(m.statusName(), Lang::get(key));
        // If the key had no text, both sides of the comparison above could hold the same
        // placeholder and agree. This check rules that out.
        QVERIFY(m.statusName() != Lang::missingText);
        // The outline colour depends on the theme, so statusColor() has to consult the current
        // theme on each call. The rows with a fixed colour must give the same result under both
        // themes.
        for (const ThemeColors &theme : {ThemeColors::light(), ThemeColors::dark()}) {
            ThemeColors::setCurrent(theme);
            // fromRgba() keeps the alpha part, which the plain QColor constructor from a QRgb
            // ignores; the rejected row would not match without it.
            QCOMPARE(m.statusColor(), argb ? QColor::fromRgba(argb) : theme.outline);
        }
    }

    void publicOpeningLine_data()
    {
        QTest::addColumn<Duration>("open");
        QTest::addColumn<Duration>("close");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        const QString open = Lang::get(s("open"));
        const QString closed = Lang::get(s("closed"));
        // The second name means ten in the evening, 22:00.
        const Duration nine = 9h, ten = 22h;
        // The closing minute still counts as open. At 22:00:00 and 22:00:59 the time cuts down to
        // 22:00, which is not past closing; 22:01 is.
        QTest::newRow("at closing time") << nine << ten << today(22, 0) << open + s(" | 09:00-22:00");
        QTest::newRow("seconds are cut off") << nine << ten << today(22, 0, 59) << open + s(" | 09:00-22:00");
        QTest::newRow("one minute after closing") << nine << ten << today(22, 1) << closed + s(" | 09:00-22:00");
        QTest::newRow("at opening time") << nine << ten << today(9, 0) << open + s(" | 09:00-22:00");
        // Seconds are cut and not rounded: 08:59:59 becomes 08:59, one minute short of 09:00, so
        // the place is closed.
        QTest::newRow("before opening") << nine << ten << today(8, 59, 59) << closed + s(" | 09:00-22:00");
        // Equal hours mean open around the clock, so 03:00 is open and no range is shown. The next
        // row has 08:00:00 and 08:00:30, which are equal once cut to the minute and give the same
        // line.
        QTest::newRow("equal hours") << Duration(8h) << Duration(8h) << today(3, 0) << open;
        QTest::newRow("hours equal to the minute") << Duration(8h) << Duration(8h + 30s) << today(3, 0) << open;
        // A closing hour before the opening hour is open across midnight.
        const Duration six = 18h, two = 2h;
        // With 18:00-02:00 it is enough to be at or after opening, or at or before closing: 23:00
        // passes the first test and 01:59 the second. 02:01 and 17:59 pass neither and are closed.
        QTest::newRow("across midnight, evening") << six << two << today(23, 0) << open + s(" | 18:00-02:00");
        QTest::newRow("across midnight, after midnight") << six << two << today(1, 59) << open + s(" | 18:00-02:00");
        QTest::newRow("across midnight, at closing") << six << two << today(2, 0) << open + s(" | 18:00-02:00");
        QTest::newRow("across midnight, after closing") << six << two << today(2, 1) << closed + s(" | 18:00-02:00");
        QTest::newRow("across midnight, before opening") << six << two << today(17, 59) << closed + s(" | 18:00-02:00");
        QTest::newRow("across midnight, at opening") << six << two << today(18, 0) << open + s(" | 18:00-02:00");
    }

    void publicOpeningLine()
    {
        QFETCH(Duration, open);
        QFETCH(Duration, close);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        // times() takes no argument for the moment, so the row's time reaches it through this
        // clock, which has to exist before the call and stay in scope during it.
        FixedClock clock(now);
        MasterPublic p;
        p.openHour = open;
        p.closeHour = close;
        QCOMPARE(p.times(), expected);
    }

    // The public list's hours come as "HH:mm": two parts are hours and minutes, three parts
    // read as duration texts, as every other record's hours do.
    void publicHoursRead_data()
    {
        QTest::addColumn<QString>("openText");
        QTest::addColumn<QString>("closeText");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<Duration>("open");
        QTest::addColumn<Duration>("close");
        QTest::addColumn<QString>("line");
        const QString open = Lang::get(s("open"));
        const QString closed = Lang::get(s("closed"));
        // publicHoursRead() fixes the clock at 12:00, which decides the label: 09:00-22:00 is open
        // at noon, while 08:30-11:45 in the next row has already closed.
        QTest::newRow("HH:mm") << s("09:00") << s("22:00") << true << Duration(9h) << Duration(22h) << open + s(" | 09:00-22:00");
        QTest::newRow("HH:mm with minutes") << s("08:30") << s("11:45") << true << Duration(8h + 30min) << Duration(11h + 45min)
                                            << closed + s(" | 08:30-11:45");
        // One digit is accepted for the hour when reading, and the line pads it to 09:05.
        QTest::newRow("one-digit hour") << s("9:05") << s("23:59") << true << Duration(9h + 5min) << Duration(23h + 59min)
                                        << open + s(" | 09:05-23:59");
        QTest::newRow("HH:mm:ss") << s("09:30:00") << s("22:00:00") << true << Duration(9h + 30min) << Duration(22h)
                                  << open + s(" | 09:30-22:00");
        // The fraction is kept in the value, 30500 ms being 30.5 seconds, but the line stops at
        // the minute and shows 21:15.
        QTest::newRow("duration text") << s("9:00:00.000000") << s("21:15:30.500000") << true << Duration(9h)
                                       << Duration(21h + 15min + 30500ms) << open + s(" | 09:00-21:15");
        // The durations and the line of the refused rows are fillers, as the test returns before
        // it compares them.
        QTest::newRow("minutes past 59") << s("09:60") << s("22:00") << false << Duration(0) << Duration(0) << QString();
        QTest::newRow("not a number") << s("09:x0") << s("22:00") << false << Duration(0) << Duration(0) << QString();
        QTest::newRow("negative hour") << s("-1:00") << s("22:00") << false << Duration(0) << Duration(0) << QString();
    }

    void publicHoursRead()
    {
        QFETCH(QString, openText);
        QFETCH(QString, closeText);
        QFETCH(bool, reads);
        QFETCH(Duration, open);
        QFETCH(Duration, close);
        QFETCH(QString, line);
        FixedClock clock(today(12, 0));
        const auto p = MasterPublic::fromJson({{s("openHour"), openText}, {s("closeHour"), closeText}});
        // The outcome is compared in both directions before anything is dereferenced, so the
        // refused rows end here without touching an empty result.
        QCOMPARE(bool(p), reads);
        if (!reads)
            return;
        QCOMPARE(p->openHour, open);
        QCOMPARE(p->closeHour, close);
        QCOMPARE(p->times(), line);
    }

    // ---- Calls ----

    void calls_data()
    {
        // The rows hold functions and not running tasks because QtTest fills the table before
        // init() has started the service. The request is made later, inside calls().
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Query>("query");
        QTest::addColumn<QJsonValue>("body");

        // The lambdas capture this record by value, since it is gone by the time the rows run.
        Master m = readMaster();
        m.businessName = s("Шинэ");
        const QJsonValue whole(m.toMap());

        QTest::newRow("masters") << Call([] { return Master::requestMasters(); }) << QByteArray("GET") << s("masters")
                                 << Query{} << missing;
        QTest::newRow("create") << Call([m] { return m.requestCreate(); }) << QByteArray("POST") << s("master")
                                << Query{} << QJsonValue(m.toMapCreate());
        // The ampersand has to arrive inside the name's value and must not start another query
        // pair, so this row fails if the text is put into the address unescaped.
        QTest::newRow("rename") << Call([] { return Master::requestUpdateName(s("M1"), s("Шинэ & нэр")); })
                                << QByteArray("PUT") << s("master/name")
                                << Query{{s("id"), s("M1")}, {s("name"), s("Шинэ & нэр")}} << missing;
        QTest::newRow("logo") << Call([] { return Master::requestLogoChange(s("M1"), s("iVBOR")); })
                              << QByteArray("POST") << s("master/logo") << Query{{s("masterId"), s("M1")}}
                              << QJsonValue(QJsonObject{{s("imageBase64"), s("iVBOR")}});
        QTest::newRow("default") << Call([] { return Master::requestSetIsDefault(s("M1")); }) << QByteArray("PUT")
                                 << s("master/isDefault") << Query{{s("id"), s("M1")}} << missing;
        QTest::newRow("duplicate") << Call([m] { return m.requestDuplicate(); }) << QByteArray("POST")
                                   << s("master/duplicate") << Query{{s("id"), s("M1")}} << missing;
        // An unescaped # would end the query and begin a fragment, cutting the password short.
        QTest::newRow("delete") << Call([m] { return m.requestDelete(s("Pass#1")); }) << QByteArray("DELETE")
                                << s("master/delete") << Query{{s("id"), s("M1")}, {s("password"), s("Pass#1")}}
                                << missing;
        // Sends toStatusMap() and not the full record, with field=status in the query. Submitting
        // writes 1 for pending; taking the submission back, in the next row, writes 0 for
        // addForReview.
        QTest::newRow("submit for review") << Call([m] { return m.requestPending(); }) << QByteArray("PUT") << s("master")
                                           << Query{{s("field"), s("status")}}
                                           << QJsonValue(QJsonObject{{s("id"), s("M1")}, {s("status"), 1}});
        QTest::newRow("take submission back") << Call([m] { return m.requestCancelStatus(); }) << QByteArray("PUT")
                                              << s("master") << Query{{s("field"), s("status")}}
                                              << QJsonValue(QJsonObject{{s("id"), s("M1")}, {s("status"), 0}});
        // An empty branch id is still sent as a pair with an empty value and is not dropped from
        // the query.
        QTest::newRow("products") << Call([] { return Master::requestProducts(s("M1"), s("")); }) << QByteArray("GET")
                                  << s("products") << Query{{s("masterId"), s("M1")}, {s("branchId"), s("")}} << missing;
        // The caller gives just the page and the search text; the count of 20 is added by the
        // request itself. A null search text goes out as an empty value.
        QTest::newRow("public page") << Call([] { return MasterPublicPaging::request(2, QString()); })
                                     << QByteArray("GET") << s("masters/paging")
                                     << Query{{s("page"), s("2")}, {s("count"), s("20")}, {s("search"), s("")}} << missing;
        QTest::newRow("public search") << Call([] { return MasterPublicPaging::request(1, s("пицца?")); })
                                       << QByteArray("GET") << s("masters/paging")
                                       << Query{{s("page"), s("1")}, {s("count"), s("20")}, {s("search"), s("пицца?")}}
                                       << missing;
        QTest::newRow("banks") << Call([] { return Bank::requestItems(); }) << QByteArray("GET") << s("banks") << Query{}
                               << missing;
        QTest::newRow("account holder") << Call([] { return Bank::requestAccountName(s("5000123456"), s("050000")); })
                                        << QByteArray("GET") << s("account/name")
                                        << Query{{s("account"), s("5000123456")}, {s("bankCode"), s("050000")}} << missing;

        const QStringList fields{Master::Field::giveVat, Master::Field::entityInfo, Master::Field::defaultColor,
                                 Master::Field::backgroundColor, Master::Field::textColor, Master::Field::groupIconColor,
                                 Master::Field::productPadding, Master::Field::productRadius, Master::Field::groupPadding,
                                 Master::Field::groupRadius, Master::Field::groupModel, Master::Field::productModel,
                                 Master::Field::productGroupModel, Master::Field::bankInfo};
        // Must match the list above in order and length, since the loop pairs them by index. The
        // texts are spelled out again so that a changed constant shows up as a failure and does
        // not silently change both sides.
        const QStringList wire{s("giveVat"), s("entityInfo"), s("defaultColor"), s("backgroundColor"), s("textColor"),
                               s("groupIconColor"), s("productPadding"), s("productRadius"), s("groupPadding"),
                               s("groupRadius"), s("groupModel"), s("productModel"), s("productGroupModel"), s("bankInfo")};
        // Whatever field is named, the body is the whole record; the query alone says which part
        // is being updated. The lambda is mutable because requestUpdate() clears the password of
        // the record it is called on, and a captured copy would otherwise be const.
        for (qsizetype i = 0; i < fields.size(); ++i)
            QTest::addRow("update %s", qPrintable(wire.at(i)))
                << Call([m, field = fields.at(i)]() mutable { return m.requestUpdate(field); }) << QByteArray("PUT")
                << s("master") << Query{{s("field"), wire.at(i)}} << whole;
    }

    void calls()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(Query, query);
        QFETCH(QJsonValue, body);
        QVERIFY(TestSupport::verifyCall(*service, call, method, path, query, body));
    }

    // ---- The owner's password travels with the bank change alone ----

    void passwordGoesWithTheBankChangeOnly_data()
    {
        // An update without the password still has the key in its body, with an empty text. Both
        // kinds of update are run with an accepted and a refused reply, since clearing must not
        // depend on the outcome.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("sent");
        QTest::newRow("bank change, accepted") << Master::Field::bankInfo << true << s("Secret#123");
        QTest::newRow("bank change, refused") << Master::Field::bankInfo << false << s("Secret#123");
        QTest::newRow("other update, accepted") << Master::Field::giveVat << true << QString();
        QTest::newRow("other update, refused") << Master::Field::entityInfo << false << QString();
    }

    void passwordGoesWithTheBankChangeOnly()
    {
        QFETCH(QString, field);
        QFETCH(bool, succeeds);
        QFETCH(QString, sent);
        Master m = readMaster();
        m.bankId = s("BK2");
        m.bankAccount = s("1500123456");
        m.password = s("Secret#123");
        // The refused case is a bare 500 whose body is not JSON. It still has to come back as a
        // result whose status is false, not as an empty one.
        service->script("PUT", s("master"), succeeds ? FakeReply::envelope(QJsonObject{}) : FakeReply::raw(500, "boom"));
        // A QCoro task runs at once up to its first suspension, so the request has been prepared
        // here although nothing was awaited. That is why the password can be checked before the
        // reply is handled.
        auto task = m.requestUpdate(field);
        // Cleared as the request leaves, before any reply.
        QCOMPARE(m.password, QString());
        const auto result = await(std::move(task));
        QVERIFY(result);
        QCOMPARE(result->status, succeeds);
        // The body keeps the password although the field is already empty, so requestUpdate() has
        // to build the body before it clears the field. For other fields it clears the password
        // without sending it.
        QCOMPARE(service->last().json().toObject().value(s("password")), QJsonValue(sent));
        QCOMPARE(m.password, QString());

        // The next update carries no password, whatever it is.
        service->script("PUT", s("master"), FakeReply::envelope(QJsonObject{}));
        QVERIFY(await(m.requestUpdate(Master::Field::bankInfo)));
        QCOMPARE(service->last().json().toObject().value(s("password")), QJsonValue(QString()));
    }

    // ---- The fake's demo restaurants ----

    void demoRestaurantsReadAndChange()
    {
        // The steps below build on each other: the list supplies the record, the record is
        // changed, and the changed record is then submitted.
        DemoOrders::installDemoData(*service);
        auto r = await(Master::requestMasters());
        QVERIFY(r && r->status);
        const QJsonArray list = r->data.toArray();
        QCOMPARE(list.size(), 1);
        QString error;
        auto master = Master::fromJson(list.first().toObject(), &error);
        QVERIFY2(master, qPrintable(error));
        QCOMPARE(master->branchLength(), 2);

        r = await(Bank::requestItems());
        QVERIFY(r && r->status);
        QCOMPARE(r->data.toArray().size(), 3);
        for (const QJsonValue &v : r->data.toArray())
            QVERIFY(Bank::fromJson(v.toObject()));
        r = await(Bank::requestAccountName(s("1500123456"), s("150000")));
        QVERIFY(r && r->status);
        QVERIFY(BankIban::fromJson(r->data.toObject()));

        // A bank change without the password is refused by the service; with it, it is applied.
        master->bankId = s("BK2");
        master->bankAccount = s("1500123456");
        // The password is empty at this point because fromJson() does not fill it. The refusal
        // arrives as a result with a false status, so the record can be completed and sent again.
        r = await(master->requestUpdate(Master::Field::bankInfo));
        QVERIFY(r);
        QVERIFY(!r->status);
        master->password = s("Demo1234");
        r = await(master->requestUpdate(Master::Field::bankInfo));
        QVERIFY(r && r->status);
        // Reads the reply and not the edited record. The update body holds the bank id but no bank
        // name, so the name checked below must have been filled in by the service.
        const auto changed = Master::fromJson(r->data.toObject());
        QVERIFY(changed);
        QCOMPARE(changed->bankNameText(), s("Голомт банк"));
        QCOMPARE(changed->bankAccountText(), s("1500123456"));

        r = await(changed->requestPending());
        QVERIFY(r && r->status);
        // requestPending() is called on a const record and cannot update it, so the new status has
        // to be taken from the reply.
        QCOMPARE(Master::fromJson(r->data.toObject())->status, MasterStatus::pending);

        r = await(MasterPublicPaging::request(1, s("пицца")));
        QVERIFY(r && r->status);
        const auto page = MasterPublicPaging::fromJson(r->data.toObject());
        QVERIFY(page);
        QCOMPARE(page->items.size(), 1);
        // No clock is fixed in this test, so the expected line must not depend on the time of day.
        // The bare label without a range is what times() gives for hours that are equal to the
        // minute.
        QCOMPARE(page->items.first().times(), Lang::get(s("open")));
    }
};

QTEST_GUILESS_MAIN(TestMasters)
#include "tst_masters.moc"
