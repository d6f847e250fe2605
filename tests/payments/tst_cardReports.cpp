/*
 * Follows a card sale from the terminal's answer to the service. DatabankPosSale reads the Android
 * terminal's answer, FlDroidConnection fetches it, and DtbSaleJournal keeps finished and
 * unfinished sales in the preferences. CardSaleReports builds a body from a kept entry, posts it
 * to databank/bt and lets the entry go once the service accepts it. The journal and the
 * preferences are shared by the whole process, so each test starts from the in-memory store that
 * init selects.
 */
#include "cardSaleReports.h"
#include "databankPosSale.h"
#include "dtbSaleJournal.h"
#include "dtbLinkSettings.h"
#include "fakeAndroidTerminal.h"
#include "paymentAmount.h"
#include "flDroidConnection.h"
#include "preferences.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using TestSupport::await;

namespace {
// A card reader's answer, all values as text. The amount is in hundredths: "150000" is reported as
// 1500.0. This differs from the Android terminal's answer, whose "15000" goes out unchanged.
QJsonObject readerSale(const QString &resp = QStringLiteral("000"))
{
    return {{"trace_no", "000042"}, {"amount", "150000"},  {"auth_code", "AUTH-1"}, {"masked_pan", "400000******0001"},
            {"rrn", "RRN-1"},       {"resp_code", resp},   {"terminal_id", "T-100"}, {"merchant_id", "M-1"},
            {"mongo_id", "MONGO-1"}, {"db_ref_no", "DB-77"}, {"request_id", ""}};
}
} // namespace

// Card payment reports: their bodies, the Android terminal bridge, and the journal's reports to
// the service through refusals and restarts.
class TestCardReports : public QObject
{
    Q_OBJECT

    MainServiceFixture service;

    // Every report that reached the service, the refused ones included, so its size counts
    // attempts and not successes.
    QList<RecordedRequest> posted() const { return service->requestsTo(QStringLiteral("databank/bt")); }

private slots:
    // The service is started anew for each test, so the request counts below begin at zero.
    void init()
    {
        TestSupport::freshState();
        Preferences::useMemory();
        QVERIFY(service.start());
    }

    void posSaleReportBody()
    {
        // The terminal wraps its sale in an outer object; only the part under "ret" is read as the
        // sale.
        const QJsonObject answer = FakeAndroidTerminal::approved(QStringLiteral("15000"));
        QString why;
        const auto sale = DatabankPosSale::fromJson(answer.value("ret").toObject(), &why);
        QVERIFY2(sale, qPrintable(why));
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope());
        const auto r = await(DatabankPosSale::requestDtbPos(*sale, QStringLiteral("sale-24")));
        QVERIFY(r && r->status);
        // The whole object is compared, so an extra key fails as well as a missing one. The sale's
        // id and the payment type 24 are added by the request; both amounts stay the same text,
        // with no division by 100.
        const QJsonObject expected{
            {"memberSaleId", "sale-24"}, {"paymentType", 24}, {"status_code", "true"}, {"trace_no", "000777"},
            {"note", "Approved"}, {"enc_track", "DBR-1"}, {"amount", "15000"}, {"amount2", "15000"},
            {"auth_code", "AUTH-7"}, {"date", "20261215"}, {"time", "101500"}, {"masked_pan", "400000******0001"},
            {"merchant_id", "M-24"}, {"mongo_id", "DBPOS"}, {"resp_code", "000"}, {"rrn", "RRN-7"}, {"terminal_id", "T-24"}};
        QCOMPARE(service->last().json().toObject(), expected);
    }

    void posSaleReader_data()
    {
        QTest::addColumn<QJsonObject>("source");
        QTest::addColumn<bool>("ok");
        // No key is required: an empty object still reads as a sale. Only a value of the wrong
        // type makes the reader refuse.
        QTest::newRow("empty") << QJsonObject{} << true;
        QTest::newRow("number amount") << QJsonObject{{"amount", 15000}} << false;
        // "batch_no" does not appear in the report body, yet its type is checked like that of the
        // others.
        QTest::newRow("dropped key with a number") << QJsonObject{{"batch_no", 1}} << false;
        // A null counts as a missing value and not as a wrong type.
        QTest::newRow("null field") << QJsonObject{{"rrn", QJsonValue()}} << true;
    }

    void posSaleReader()
    {
        QFETCH(QJsonObject, source);
        QFETCH(bool, ok);
        QString why;
        QCOMPARE(DatabankPosSale::fromJson(source, &why).has_value(), ok);
    }

    // Goes through the bridge's outcomes in turn: unavailable with no terminal app, answered with
    // a text, answered without one, and timedOut. The order matters, since the terminal double
    // must not exist during the first call.
    void androidTerminal()
    {
        FlDroidConnection bridge;
        {
            // The desktop's default: no terminal app.
            const auto answer = await(bridge.sale(FlDroidConnectionRequest{QStringLiteral("15000")}.toRawJson()));
            QVERIFY(answer);
            QCOMPARE(answer->outcome, FlDroidConnection::Answer::Outcome::unavailable);
        }
        FakeAndroidTerminal terminal;
        terminal.answer = QString::fromUtf8(QJsonDocument(FakeAndroidTerminal::approved("15000")).toJson(QJsonDocument::Compact));
        const auto answer = await(bridge.sale(FlDroidConnectionRequest{QStringLiteral("15000")}.toRawJson()));
        QVERIFY(answer);
        QCOMPARE(answer->outcome, FlDroidConnection::Answer::Outcome::answered);
        QCOMPARE(terminal.methods, QStringList{QStringLiteral("mn.databank.ac.SALE")});
        // The request text itself is the argument.
        QCOMPARE(terminal.requests.first(), QJsonValue(QStringLiteral("{\"amount\":\"15000\"}")));
        QVERIFY(answer->text);

        // The app came back but brought no text. That is still "answered", and a caller has to
        // look at the text separately.
        terminal.answer.reset();
        const auto empty = await(bridge.sale(QStringLiteral("{\"amount\":\"1\"}")));
        QVERIFY(empty);
        QCOMPARE(empty->outcome, FlDroidConnection::Answer::Outcome::answered);
        QVERIFY(!empty->text);

        terminal.never = true;
        // Shortens the wait for an app that stays silent, so the test need not sit through the
        // usual limit.
        DtbLinkSettings::instance().terminalSaleTimeoutMs = 200;
        const auto silent = await(bridge.sale(QStringLiteral("{\"amount\":\"1\"}")));
        QVERIFY(silent);
        QCOMPARE(silent->outcome, FlDroidConnection::Answer::Outcome::timedOut);
    }

    // The terminal app is never handed a sale for an amount nobody can pay.
    void terminalSaleAmountIsChecked_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("asked");
        QTest::newRow("-1500") << QStringLiteral("-1500") << false;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("NaN") << QStringLiteral("nan") << false;
        QTest::newRow("inf") << QStringLiteral("inf") << false;
        QTest::newRow("-inf") << QStringLiteral("-inf") << false;
        QTest::newRow("1e17") << QStringLiteral("100000000000000000") << false;
        // Format 'f' with no decimals writes plain digits. The default format could give an
        // exponent, and the row would then test the notation instead of the limit.
        QTest::newRow("max+1") << QString::number(PaymentAmount::maximum() + 1, 'f', 0) << false;
        QTest::newRow("not a number") << QStringLiteral("fifteen") << false;
        QTest::newRow("15000") << QStringLiteral("15000") << true;
    }

    void terminalSaleAmountIsChecked()
    {
        QFETCH(QString, amount);
        QFETCH(bool, asked);
        FakeAndroidTerminal terminal;
        // The double would approve any of these amounts, so a refusal can only come from the
        // bridge itself.
        terminal.answer = QString::fromUtf8(QJsonDocument(FakeAndroidTerminal::approved(amount)).toJson(QJsonDocument::Compact));
        FlDroidConnection bridge;
        const auto answer = await(bridge.sale(FlDroidConnectionRequest{amount}.toRawJson()));
        QVERIFY(answer);
        // A refused amount has the same outcome as a missing terminal app; the empty list of calls
        // below shows that the app was not reached.
        QCOMPARE(answer->outcome, asked ? FlDroidConnection::Answer::Outcome::answered : FlDroidConnection::Answer::Outcome::unavailable);
        QCOMPARE(terminal.methods.size(), asked ? 1 : 0);
    }

    void unfinishedReaderSaleIsReportedAsNotApproved()
    {
        // The false marks the sale as unfinished, and the text after it becomes the report's note.
        // The reader's own answer says "000", so the status must come from the journal's flag and
        // not from resp_code.
        auto id = DtbSaleJournal::instance().add(DtbSaleJournal::readerPayment, QStringLiteral("order-1"), readerSale(), false,
                                                 QStringLiteral("register: unfinished"));
        QVERIFY(id);
        QString why;
        const auto body = CardSaleReports::bodyOf(*id, &why);
        QVERIFY2(body, qPrintable(why));
        QCOMPARE(body->value("status_code").toString(), QStringLiteral("false"));
        QCOMPARE(body->value("note").toString(), QStringLiteral("register: unfinished"));
        // 150000 hundredths become the number 1500.0, while "amount2" keeps the reader's text as
        // it came.
        QCOMPARE(body->value("amount").toDouble(), 1500.0);
        QCOMPARE(body->value("amount2").toString(), QStringLiteral("150000"));
        // Once the entry is finished and its own note is cleared, the same id gives an approved
        // body with the standard text for approval.
        DtbSaleJournal::instance().update(*id, true, QString());
        const auto finished = CardSaleReports::bodyOf(*id);
        QVERIFY(finished);
        QCOMPARE(finished->value("status_code").toString(), QStringLiteral("true"));
        QCOMPARE(finished->value("note").toString(), QStringLiteral("Гүйлгээ зөвшөөрөгдсөн."));
    }

    // The service refuses the report: the sale stays kept, goes again, and leaves only once
    // the service has it; asking twice while a report is on its way sends one.
    void refusedReportStaysUntilAccepted()
    {
        CardSaleReports reports;
        auto id = DtbSaleJournal::instance().add(DtbSaleJournal::readerPayment, QStringLiteral("order-1"), readerSale(), true);
        QVERIFY(id);
        // The service answers, but with a false status. Such a reply must keep the entry just as a
        // lost connection would.
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope(QJsonValue(), false, QStringLiteral("refused")));
        const auto refused = await(reports.report(*id));
        QVERIFY(refused && !refused->status);
        QCOMPARE(reports.pendingCount(), 1);

        FakeReply slow = FakeReply::envelope();
        // Keeps the first report on its way while the second is asked for.
        slow.delayMs = 300;
        service->script("POST", QStringLiteral("databank/bt"), slow);
        std::optional<MyResult> first;
        std::optional<MyResult> second;
        // QCoro tasks start when they are called, so both reports are under way before the event
        // loop runs again.
        QCoro::Task<MyResult> a = reports.report(*id);
        QCoro::Task<MyResult> b = reports.report(*id);
        QCoro::connect(std::move(a), this, [&first](const MyResult &r) { first = r; });
        QCoro::connect(std::move(b), this, [&second](const MyResult &r) { second = r; });
        // The callbacks write to locals of this test, so both answers are awaited before it goes
        // on.
        QTRY_VERIFY(first && second);
        QVERIFY(first->status);
        QVERIFY(second->status);
        // The refused report and one shared by both callers. Had each caller sent its own, there
        // would be three.
        QCOMPARE(posted().size(), 2);
        QCOMPARE(reports.pendingCount(), 0);
        // Nothing left: another round sends nothing.
        QCOMPARE(await(reports.reportAll()), std::optional<int>(0));
        QCOMPARE(posted().size(), 2);
    }

    void androidSaleIsKeptUntilReported()
    {
        CardSaleReports reports;
        const auto id = reports.keepPosSale(QStringLiteral("order-24"), FakeAndroidTerminal::approved("15000").value("ret").toObject());
        QVERIFY(id);
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::failure(QStringLiteral("down")));
        // The result is the number of sales still waiting: 1 after the failure, 0 once the second
        // round is accepted.
        QVERIFY(await(reports.reportAll()) == std::optional<int>(1));
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope());
        QVERIFY(await(reports.reportAll()) == std::optional<int>(0));
        QCOMPARE(posted().size(), 2);
        QCOMPARE(posted().last().json().toObject().value("amount").toString(), QStringLiteral("15000"));
    }

    // The program restarts before the report went out: the kept sale is read back from the
    // preference file and reported once.
    void restartBeforeTheReport()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("prefs.ini"));
        // From here on the journal writes to this file, which outlives the switch of stores below
        // as a real file outlives the program.
        Preferences::useFile(file);
        QVERIFY(DtbSaleJournal::instance().add(DtbSaleJournal::readerPayment, QStringLiteral("order-9"), readerSale(), true));
        // The next run.
        Preferences::useMemory();
        // An empty journal here shows that entries come from the current store and not from a copy
        // in memory, so the entry found next was really read from the file.
        QCOMPARE(DtbSaleJournal::instance().entries().size(), 0);
        Preferences::useFile(file);
        QCOMPARE(DtbSaleJournal::instance().entries().size(), 1);
        CardSaleReports reports;
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope());
        // A short interval, so the first round comes soon. Nothing calls report() here: the
        // retrying alone must find the entry.
        reports.startRetrying(100);
        QTRY_COMPARE(reports.pendingCount(), 0);
        QCOMPARE(posted().size(), 1);
        QCOMPARE(posted().first().json().toObject().value("memberSaleId").toString(), QStringLiteral("order-9"));
        // Lets go of the file before the temporary directory is removed at the end of the test.
        Preferences::useMemory();
    }
};

QTEST_GUILESS_MAIN(TestCardReports)
#include "tst_cardReports.moc"
