/*
 * Checks the shape rules for typed or scanned ids, and that a request given a malformed id fails
 * before anything reaches the service. The first table feeds texts of each kind to
 * IdShape::matches and IdShape::check. The second holds calls of MemberSale, Giftcard and Branch,
 * wrapped in std::function so that nothing is sent while the table is being built.
 * malformedIdsSendNothing then runs each call against its own FakeMainService, looks at the failed
 * result and counts the requests that arrived.
 */
#include "branch.h"
#include "fakeMainService.h"
#include "giftcard.h"
#include "idShape.h"
#include "lang.h"
#include "memberSale.h"
#include "testSupport.h"

#include <QtTest>
#include <functional>

using TestSupport::await;
using Call = std::function<QCoro::Task<MyResult>()>;
// QTest::addColumn and QFETCH carry values in QVariant, so a column type has to be known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(IdShape::Kind)

// Ids that people type or scan are checked for their shape before a request carries them.
class TestIdShape : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void shapes_data()
    {
        QTest::addColumn<IdShape::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        using K = IdShape::Kind;

        QTest::newRow("object id: hex object id") << K::objectId << QStringLiteral("65a1f0c2e4b0a1b2c3d4e5f6") << true;
        QTest::newRow("object id: uuid") << K::objectId << QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e") << true;
        QTest::newRow("object id: short") << K::objectId << QStringLiteral("B1") << true;
        QTest::newRow("object id: underscore") << K::objectId << QStringLiteral("sale_7") << true;
        QTest::newRow("object id: 64 characters") << K::objectId << QString(64, QLatin1Char('a')) << true;
        // With the row above this fixes the upper bound: 64 characters pass and 65 do not. The
        // empty row fixes the lower bound at one character.
        QTest::newRow("object id: 65 characters") << K::objectId << QString(65, QLatin1Char('a')) << false;
        QTest::newRow("object id: empty") << K::objectId << QString() << false;
        QTest::newRow("object id: space and newline") << K::objectId << QStringLiteral("12 ab\n") << false;
        QTest::newRow("object id: query") << K::objectId << QStringLiteral("AB&x=1 ../") << false;
        QTest::newRow("object id: path") << K::objectId << QStringLiteral("../../admin?x=\t") << false;
        QTest::newRow("object id: leading dash") << K::objectId << QStringLiteral("-rf") << false;
        // The Cyrillic letter and the Arabic-Indic digits count as letters and digits for QChar,
        // so a rule built on QChar::isLetterOrNumber() would let them through. These two rows hold
        // the rule to ASCII.
        QTest::newRow("object id: other letters") << K::objectId << QStringLiteral("Б1") << false;
        QTest::newRow("object id: other digits") << K::objectId << QStringLiteral("١٢") << false;

        QTest::newRow("employee code: digits") << K::employeeCode << QStringLiteral("1234") << true;
        // The code is matched as text, so leading zeros are kept and count towards the 12 digits.
        QTest::newRow("employee code: leading zeros") << K::employeeCode << QStringLiteral("000123") << true;
        QTest::newRow("employee code: 12 digits") << K::employeeCode << QStringLiteral("123456789012") << true;
        QTest::newRow("employee code: 13 digits") << K::employeeCode << QStringLiteral("1234567890123") << false;
        QTest::newRow("employee code: space") << K::employeeCode << QStringLiteral("12 ab\n") << false;
        QTest::newRow("employee code: plus") << K::employeeCode << QStringLiteral("12+34") << false;
        QTest::newRow("employee code: empty") << K::employeeCode << QString() << false;

        QTest::newRow("gift card: code pad") << K::giftCardCode << QStringLiteral("AB12CK") << true;
        QTest::newRow("gift card: printed code") << K::giftCardCode << QStringLiteral("GIFT-0001") << true;
        // Inside a URL the & would start a new query parameter, here x=1, if the text were pasted
        // in unescaped.
        QTest::newRow("gift card: query") << K::giftCardCode << QStringLiteral("AB&x=1 ../") << false;
        QTest::newRow("gift card: spaces") << K::giftCardCode << QStringLiteral(" ab 12&qr=x ") << false;
        QTest::newRow("gift card: 33 characters") << K::giftCardCode << QString(33, QLatin1Char('A')) << false;
        QTest::newRow("gift card: empty") << K::giftCardCode << QString() << false;

        QTest::newRow("table: one digit") << K::tableNo << QStringLiteral("7") << true;
        QTest::newRow("table: QR table number") << K::tableNo << QStringLiteral("007") << true;
        QTest::newRow("table: letters") << K::tableNo << QStringLiteral("12 ab\n") << false;
        QTest::newRow("table: negative") << K::tableNo << QStringLiteral("-1") << false;
        QTest::newRow("table: seven digits") << K::tableNo << QStringLiteral("1234567") << false;
        QTest::newRow("table: empty") << K::tableNo << QString() << false;
    }

    void shapes()
    {
        QFETCH(IdShape::Kind, kind);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(IdShape::matches(kind, text), accepted);
        // check() takes a list of kind and text pairs and holds a value only when it objects, so
        // it is the reverse of matches(). For "B1" matches() gives true and check() gives an empty
        // result.
        QCOMPARE(IdShape::check({{kind, text}}).has_value(), !accepted);
    }

    void tableNumbers()
    {
        // The numeric form accepts 0 to 999999, both included, which agrees with the text rows:
        // six digits at most and no sign. 1000000 and -1 are the first values outside on either
        // side.
        QVERIFY(IdShape::isTableNo(qint64(0)));
        QVERIFY(IdShape::isTableNo(qint64(999999)));
        QVERIFY(!IdShape::isTableNo(qint64(1000000)));
        QVERIFY(!IdShape::isTableNo(qint64(-1)));
    }

    void malformedIdsSendNothing_data()
    {
        QTest::addColumn<Call>("call");
        const QString spaced = QStringLiteral("12 ab\n");
        const QString query = QStringLiteral("AB&x=1 ../");
        const QString path = QStringLiteral("../../admin?x=\t");
        // This id is well formed. Calls with two ids pair it with a malformed one, so a failure
        // can be traced to the argument that the row is named after.
        const QString sale = QStringLiteral("65a1f0c2e4b0a1b2c3d4e5f6");

        // The lambdas run after this function has returned, so they copy the strings; capturing by
        // reference would leave them dangling.
        QTest::newRow("employee code") << Call([=] { return MemberSale::requestUseEmployeeCode(sale, spaced); });
        QTest::newRow("employee code's order") << Call([=] { return MemberSale::requestUseEmployeeCode(path, QStringLiteral("1234")); });
        QTest::newRow("gift-card code") << Call([=] { return Giftcard::requestUse(query, sale); });
        QTest::newRow("gift card's order") << Call([=] { return Giftcard::requestUse(QStringLiteral("AB12CK"), path); });
        QTest::newRow("order from a QR code") << Call([=] { return MemberSale::requestGet(path); });
        QTest::newRow("order cancel") << Call([=] { return MemberSale::requestCancel(query); });
        QTest::newRow("branch from a QR code") << Call([=] { return Branch::request(query); });
        QTest::newRow("branch id with a newline") << Call([=] { return Branch::request(spaced); });
        QTest::newRow("table number of an order") << Call([=] { return MemberSale::requestUpdateTableNo(spaced, 7); });
        QTest::newRow("negative table number") << Call([=] { return MemberSale::requestUpdateTableNo(sale, -3); });
        QTest::newRow("table change") << Call([=] { return MemberSale::requestTableChange(sale, 10000000); });
        // The malformed id comes second in the list, so looking at the first one alone would not
        // be enough to pass.
        QTest::newRow("combine") << Call([=] { return MemberSale::requestCombine({sale, path}, 4); });
        QTest::newRow("e-receipt again") << Call([=] { return MemberSale::requestEbarimtTakeAgain(query); });
        QTest::newRow("add lines") << Call([=] { return MemberSale::requestAddSaleItems(path, {}); });
    }

    void malformedIdsSendNothing()
    {
        QFETCH(Call, call);
        FakeMainService service;
        QVERIFY(service.start());
        TestSupport::useBaseUrl(service.baseUrl());

        const auto result = await(call());
        QVERIFY(result);
        QVERIFY(!result->status);
        QCOMPARE(result->messageWS(), Lang::get(QStringLiteral("invalid_id")));
        // Both sides of the comparison above look up the same key, so it would also hold if the
        // key had no text. This line rules that out.
        QVERIFY(result->messageWS() != Lang::missingText);
        QCOMPARE(service.count(), 0);

        // The fake answers at all: a well-formed call on the same service is recorded.
        service.script("GET", QStringLiteral("branch"), FakeReply::envelope(QJsonObject{}));
        const auto sent = await(Branch::request(QStringLiteral("B1")));
        QVERIFY(sent);
        // A request from the refused call that arrived late would make this 2.
        QCOMPARE(service.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestIdShape)
#include "tst_idShape.moc"
