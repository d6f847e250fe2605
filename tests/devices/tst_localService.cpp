/*
 * Runs the paying, printing, settlement, version and restart calls of LocalService against a
 * FakeLocalService that records the requests it gets and plays back scripted replies. Simple tests
 * block on these coroutines with await, while tests of overlapping calls start several tasks and
 * spin the event loop with the QTRY macros. LocalService keeps its process pointer and restart
 * count between tests, so init() registers a new process and cleanup() waits for payments to end
 * before taking it away. The last test carries printing on through ReceiptPrinting, PaymentHub and
 * the stored record of printed receipts.
 */
#include "appSettings.h"
#include "fakeLocalService.h"
#include "localService.h"
#include "localServiceProcess.h"
#include "memberSale.h"
#include "paymentHub.h"
#include "preferences.h"
#include "receiptPrinting.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using TestSupport::await;

namespace {
using Headers = LocalService::Headers;

// The id can be chosen so that several receipts, or the same one asked for twice, can be told
// apart. The number 42 comes back as the text "42" in the printed record.
MemberSale kioskOrder(const QString &id = QStringLiteral("sale-1"))
{
    MemberSale o;
    o.id = id;
    o.no = 42;
    o.tableNo.reset(); // a kiosk order has no table
    o.pricePaid = 15000;
    return o;
}

// The order of this list matters: requestsCarryTheirHeaders expects the headers on the wire in the
// same order. The sale and the amount agree with kioskOrder().
Headers golomtHeaders()
{
    return {{"Content-Type", "application/json"}, {"purchaseGolomt", "yes"}, {"username", "kiosk1"},
            {"password", "pw"}, {"terminalId", "T-9"}, {"amount", "15000.0"}, {"saleId", "sale-1"},
            {"token", "tok"}, {"paymentType", "16"}};
}

QList<QByteArray> namesOf(const RecordedRequest &r)
{
    QList<QByteArray> out;
    for (const auto &[name, value] : r.headers)
        out << name;
    return out;
}

// The header names a request carried among the expected ones, in the order sent.
QList<QByteArray> orderOf(const RecordedRequest &r, const Headers &expected)
{
    // Wanted names are lowered but the recorded ones are compared as they stand, so this relies on
    // the fake recording names in lower case.
    QList<QByteArray> wanted;
    for (const auto &[name, value] : expected)
        wanted << name.toLower();
    // Headers the HTTP client adds by itself are skipped. A wanted header sent twice is listed
    // twice, so it shows up as a difference in the caller's comparison.
    QList<QByteArray> out;
    for (const QByteArray &name : namesOf(r)) {
        if (wanted.contains(name))
            out << name;
    }
    return out;
}

// Kept in order of arrival and with repeats, so comparing the list proves both the sequence and
// that nothing extra was sent.
QList<QByteArray> operationsOf(const FakeLocalService &local)
{
    QList<QByteArray> out;
    for (const RecordedRequest &r : local.requests())
        out << FakeLocalService::operationOf(r);
    return out;
}
} // namespace

class TestLocalService : public QObject
{
    Q_OBJECT

    FakeLocalService *local = nullptr;
    // Registered with LocalService from init() to cleanup(); both pointers are valid only in that
    // span.
    LocalServiceProcess *process = nullptr;
    // The setting as it was before the tests, put back by cleanupTestCase().
    int receiveTimeout = 0;

    // The paying or printing call named by a test row ("print", "pay", else the settlement),
    // and the local service's header it is sent to.
    static QByteArray headerOf(const QString &operation)
    {
        // A word other than "print" and "pay" falls through to the settlement, here and in
        // runOperation(), so the two must be changed together.
        return operation == QLatin1String("print") ? FakeLocalService::print
               : operation == QLatin1String("pay") ? FakeLocalService::purchaseGolomt
                                                   : FakeLocalService::settlementGolomt;
    }
    // The optional is empty when await brings no result, which is why callers verify it before
    // looking inside.
    std::optional<MyResult> runOperation(const QString &operation)
    {
        if (operation == QLatin1String("print"))
            return await(LocalService::print(kioskOrder(), QStringLiteral("POS-80")));
        if (operation == QLatin1String("pay"))
            return await(LocalService::pay(golomtHeaders()));
        return await(LocalService::settlementGolomt(QStringLiteral("T-9")));
    }

private slots:
    void initTestCase()
    {
        // The restarts here have no program to start; their complaints are expected.
        QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
        // receiptsCountAsPrintedOnlyWhenConfirmed switches to a file for its own use and returns
        // to this mode at its end.
        Preferences::useMemory();
        receiveTimeout = AppSettings::instance().receiveTimeoutMs;
        // Must stay above the longest scripted delay, 500 ms in noRestartWhileAPaymentRuns, or a
        // slow answer would turn into a failure.
        AppSettings::instance().receiveTimeoutMs = 2000;
    }

    void cleanupTestCase() { AppSettings::instance().receiveTimeoutMs = receiveTimeout; }

    void init()
    {
        local = new FakeLocalService(this);
        QVERIFY(local->start());
        local->useInSettings();
        process = new LocalServiceProcess(this); // no program: a restart is only counted
        process->setGraceMs(0);
        LocalService::setProcess(process);
    }

    void cleanup()
    {
        // Let every queued operation finish before the next test.
        QTRY_VERIFY(!LocalService::paymentInProgress());
        // LocalService still holds the pointer given in init(), so it is cleared before the object
        // is deleted.
        LocalService::setProcess(nullptr);
        delete process;
        process = nullptr;
        delete local;
        local = nullptr;
    }

    // For a purchase the row's list is both what is handed to pay() and what is expected on the
    // wire. For the receipt and the settlement it is only the expectation, as LocalService builds
    // those headers itself.
    void requestsCarryTheirHeaders_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Headers>("expected");
        QTest::newRow("print") << "print" << Headers{{"Content-Type", "application/json"}, {"Print", "POS-80"}};
        QTest::newRow("purchase golomt") << "pay" << golomtHeaders();
        // Goes through the same pay() as the row before it; only the headers differ.
        QTest::newRow("purchase khaan")
            << "pay"
            << Headers{{"Content-Type", "application/json"}, {"saleNo", "42"}, {"purchaseKhaan", "42"},
                       {"username", "kiosk1"}, {"password", "pw"}, {"terminalId", "T-9"}, {"port", "COM3"},
                       {"amount", "15000.0"}, {"saleId", "sale-1"}, {"paymentType", "24"}};
        QTest::newRow("settlement")
            << "settlement"
            << Headers{{"Content-Type", "application/json"}, {"settlementGolomt", "settlement"}, {"terminalId", "T-9"}};
    }

    void requestsCarryTheirHeaders()
    {
        QFETCH(QString, operation);
        QFETCH(Headers, expected);
        std::optional<MyResult> result;
        // runOperation() is not used here because its purchase has fixed headers, while this one
        // must send the row's own.
        if (operation == QLatin1String("print"))
            result = await(LocalService::print(kioskOrder(), QStringLiteral("POS-80")));
        else if (operation == QLatin1String("pay"))
            result = await(LocalService::pay(expected));
        else
            result = await(LocalService::settlementGolomt(QStringLiteral("T-9")));
        QVERIFY(result);
        QVERIFY2(result->status, qPrintable(result->messageWS()));

        // More than one request may have arrived: a receipt can be preceded by a version query, as
        // operationsTakeTurns shows. The operation itself is the last one.
        QVERIFY(local->count() >= 1);
        const RecordedRequest sent = local->last();
        // An empty path for each operation: the headers, not a route, say what is asked.
        QCOMPARE(sent.path, QString());
        QCOMPARE(sent.method, operation == QLatin1String("print") ? QByteArray("POST") : QByteArray("GET"));
        for (const auto &[name, value] : expected)
            QCOMPARE(sent.header(name), value);
        QList<QByteArray> names;
        for (const auto &[name, value] : expected)
            names << name.toLower();
        // Values were compared by name above; this compares the sequence, which a lookup by name
        // can't show.
        QCOMPARE(orderOf(sent, expected), names);
        if (operation == QLatin1String("print")) {
            // The receipt record, without a table number for a kiosk order.
            const QJsonObject body = sent.json().toObject();
            QCOMPARE(body.value("Number").toString(), QStringLiteral("42"));
            // toString() also gives an empty string for a null or absent value, so the type has to
            // be checked separately.
            QVERIFY(body.value("TableNumber").isString());
            QCOMPARE(body.value("TableNumber").toString(), QString());
            QCOMPARE(body.value("CashierName").toString(), QStringLiteral("Киоск"));
        }
    }

    // An empty message means that the exact words are left open. The test then asks for some text
    // that differs from LocalService::noServiceMessage.
    void failuresAreTold_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::addColumn<FailureKind>("kind");
        const QString noService = QStringLiteral("Сервистэй холбогдож чадсангүй!");
        // Three operations with two statuses each make six rows. The operation is part of the row
        // name to keep the names distinct.
        for (const char *op : {"print", "pay", "settlement"}) {
            QTest::addRow("%s, status 500", op) << op << "500" << QStringLiteral("Алдаа гарлаа 500") << FailureKind::serverStatus;
            QTest::addRow("%s, status 404", op) << op << "404" << QStringLiteral("Алдаа гарлаа 404") << FailureKind::serverStatus;
        }
        QTest::newRow("print, no service") << "print" << "refuse" << noService << FailureKind::noConnection;
        QTest::newRow("pay, no service") << "pay" << "refuse" << noService << FailureKind::noConnection;
        // A settlement tells the transport's own words.
        QTest::newRow("settlement, no service") << "settlement" << "refuse" << QString() << FailureKind::noConnection;
        // There is no such row for a receipt: its answer isn't required to be an envelope, and
        // operationsTakeTurns has an empty body with status 200 count as success.
        QTest::newRow("pay, unreadable") << "pay" << "garbage" << QString() << FailureKind::unreadableReply;
        QTest::newRow("settlement, unreadable") << "settlement" << "garbage" << QString() << FailureKind::unreadableReply;
        // Valid JSON, but "status" holds the text "yes" where an envelope has a boolean. Parsing
        // succeeds and the reply must still be rejected.
        QTest::newRow("pay, not an envelope") << "pay" << "shapeless" << QString() << FailureKind::unreadableReply;
        QTest::newRow("pay, refused") << "pay" << "refused" << QStringLiteral("Карт уншсангүй") << FailureKind::refusedByService;
    }

    void failuresAreTold()
    {
        QFETCH(QString, operation);
        QFETCH(QString, how);
        QFETCH(QString, message);
        // The reply is scripted for this one header, so a version query sent ahead of a receipt
        // doesn't use it up. "refuse" is different: it affects the whole fake. Any word not named
        // below is read as a status number, such as "500".
        const QByteArray header = headerOf(operation);
        if (how == QLatin1String("refuse"))
            local->refuse();
        else if (how == QLatin1String("garbage"))
            local->script(header, FakeReply::raw(200, "<html>", "text/html"));
        else if (how == QLatin1String("shapeless"))
            local->script(header, FakeReply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("yes")}}));
        else if (how == QLatin1String("refused"))
            local->script(header, FakeReply::failure(QStringLiteral("Карт уншсангүй")));
        else
            local->script(header, FakeReply::raw(how.toInt(), "oops"));

        const std::optional<MyResult> result = runOperation(operation);
        QVERIFY(result);
        QVERIFY(!result->status);
        QFETCH(FailureKind, kind);
        QCOMPARE(result->kind(), kind);
        // An envelope the program sent keeps its code; one made here has none.
        QCOMPARE(result->code, kind == FailureKind::refusedByService ? 200 : 0);
        if (!message.isEmpty()) {
            QCOMPARE(result->messageWS(), message);
        } else {
            // The text comes from the transport or the parser and isn't fixed, but it must not be
            // empty or blame a missing service.
            QVERIFY(!result->messageWS().isEmpty());
            QVERIFY(result->messageWS() != LocalService::noServiceMessage);
        }
    }

    // A purchase, a settlement or a receipt whose connection is cut after the program read it
    // is never sent again: the card is charged once, the receipt printed once.
    void cutConnectionSendsOnlyOnce_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("purchase") << "pay";
        QTest::newRow("settlement") << "settlement";
        QTest::newRow("receipt") << "print";
    }

    void cutConnectionSendsOnlyOnce()
    {
        QFETCH(QString, operation);
        const QByteArray header = headerOf(operation);
        FakeReply cut;
        cut.drop = true;
        // The first three attempts are cut and a fourth would succeed. One or two resends are
        // caught by the request count at the end, three or more already by the status.
        for (int i = 0; i < 3; ++i)
            local->script(header, cut);
        // A request sent again would be answered as a success.
        local->script(header, FakeReply::envelope(QJsonObject{}, true, QStringLiteral("success")));
        const std::optional<MyResult> result = runOperation(operation);
        QVERIFY(result);
        QVERIFY(!result->status);
        QCOMPARE(result->kind(), FailureKind::noConnection);
        // Counted by header, so a version query made along the way doesn't disturb the number.
        QCOMPARE(local->requestsFor(header).size(), 1);
    }

    // Callers that ask for a restart while one runs wait for it and share it.
    void callersShareARestartAlreadyRunning()
    {
        // A real program is needed because the test asks isRunning(). Systems without this command
        // skip the test.
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        if (sleep.isEmpty())
            QSKIP("no sleep program to stand in for the local service program");
        process->setProgram(sleep);
        // Long enough to be still running when the three callers come back; it is stopped
        // explicitly at the end.
        process->setArguments({QStringLiteral("30")});
        process->setGraceMs(300);
        // The count runs on across tests, so only the difference to this value says anything.
        const int before = LocalService::restartCount();
        int done = 0;
        // Starts true and is combined with each caller's finding, so a single caller that returns
        // too early makes it false for good.
        bool runningWhenDone = true;
        // The coroutine uses the lambda's captures after it has been suspended. The lambda and the
        // locals it refers to must therefore outlive it, which waiting for done to reach 3
        // ensures.
        auto restartTask = [&]() -> QCoro::Task<> {
            co_await LocalService::restart();
            runningWhenDone = runningWhenDone && process->isRunning();
            ++done;
        };
        // A task runs at once up to its first suspension, and dropping the returned Task doesn't
        // cancel it. All three requests are thus made before the event loop turns again.
        restartTask();
        restartTask();
        restartTask();
        QTRY_COMPARE(done, 3);
        QCOMPARE(LocalService::restartCount() - before, 1);
        QCOMPARE(process->startCount(), 1);
        // None came back before the program was started.
        QVERIFY(runningWhenDone);
        // Ends the sleeping program before cleanup() deletes the process object.
        QVERIFY(await(process->stop()));
    }

    void operationsTakeTurns()
    {
        // The receipt's answer is slow; the purchase asked meanwhile waits for it.
        FakeReply slow = FakeReply::raw(200, QByteArray());
        slow.delayMs = 300;
        local->script(FakeLocalService::print, slow);
        std::optional<MyResult> printed, paid;
        auto printTask = [&]() -> QCoro::Task<> { printed = co_await LocalService::print(kioskOrder(), QStringLiteral("P")); };
        auto payTask = [&]() -> QCoro::Task<> { paid = co_await LocalService::pay(golomtHeaders()); };
        // The receipt is asked for first and takes the turn; the purchase is asked for before the
        // event loop has run.
        printTask();
        payTask();
        QTRY_VERIFY(printed && paid);
        QVERIFY(printed->status);
        QVERIFY(paid->status);
        // The version query belongs to the receipt and comes before it. The purchase appears last
        // although it was asked for long before the receipt's 300 ms were over.
        QCOMPARE(operationsOf(*local),
                 (QList<QByteArray>{FakeLocalService::getVersion, FakeLocalService::print, FakeLocalService::purchaseGolomt}));
    }

    // Three receipts and three version queries, started alternately, meet a service that refuses
    // connections. The six failures must lead to one restart between them.
    void aProgramDownIsRestartedOnce()
    {
        local->refuse();
        const int before = LocalService::restartCount();
        QList<MyResult> results;
        // The id is taken by value so that it lives in the coroutine's frame; a reference to the
        // temporary passed below would dangle after the first suspension.
        auto printTask = [&](QString id) -> QCoro::Task<> {
            results << co_await LocalService::print(kioskOrder(id), QStringLiteral("P"));
        };
        QList<QString> versions;
        auto versionTask = [&]() -> QCoro::Task<> { versions << co_await LocalService::getVersion(); };
        for (int i = 0; i < 3; ++i) {
            printTask(QStringLiteral("sale-%1").arg(i));
            versionTask();
        }
        QTRY_COMPARE(results.size(), 3);
        QTRY_COMPARE(versions.size(), 3);
        // A version query that fails yields an empty string, not an error.
        QCOMPARE(versions, (QList<QString>{QString(), QString(), QString()}));
        QCOMPARE(LocalService::restartCount() - before, 1);
        QCOMPARE(process->startCount(), 1);
        for (const MyResult &r : results)
            QCOMPARE(r.messageWS(), LocalService::noServiceMessage);
    }

    void noRestartWhileAPaymentRuns()
    {
        FakeReply slow = FakeReply::envelope(QJsonObject{}, true, QStringLiteral("success"));
        slow.delayMs = 500;
        local->script(FakeLocalService::purchaseGolomt, slow);
        std::optional<MyResult> paid;
        auto payTask = [&]() -> QCoro::Task<> { paid = co_await LocalService::pay(golomtHeaders()); };
        payTask();
        // The restart below must fall inside the 500 ms of the slow purchase, so the test first
        // waits until the payment is known to be under way.
        QTRY_VERIFY(LocalService::paymentInProgress());
        const int before = LocalService::restartCount();
        // The call still comes back to its caller, but neither the restart count nor the start
        // count moves.
        QVERIFY(await(LocalService::restart()));
        QCOMPARE(LocalService::restartCount(), before);
        QCOMPARE(process->startCount(), 0);
        QTRY_VERIFY(paid);
        QVERIFY(paid->status);
        QVERIFY(!LocalService::paymentInProgress());
        // Afterwards a restart runs again.
        QVERIFY(await(LocalService::restart()));
        QCOMPARE(LocalService::restartCount(), before + 1);
    }

    void receiptsCountAsPrintedOnlyWhenConfirmed()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("preferences.ini"));
        Preferences::useFile(file);
        // The hub isn't connected to a server here; the test emits its printReceipt signal
        // directly.
        PaymentHub hub(QUrl(QStringLiteral("http://127.0.0.1:1/paymentHub")));
        ReceiptPrinting printing(&hub, [] { return QStringLiteral("POS-80"); });
        // Spies record only what is emitted after they are made, so both come before the first
        // print.
        QSignalSpy finished(&printing, &ReceiptPrinting::finished);
        QSignalSpy failed(&hub, &PaymentHub::printFailed);

        // A failed print: reported, not recorded; printed when the hub asks again (a later run).
        local->script(FakeLocalService::print, FakeReply::raw(500, "oops"));
        emit hub.printReceipt(kioskOrder(QStringLiteral("sale-A")));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(1).toBool(), false);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("Алдаа гарлаа 500"));
        QVERIFY(!PrintedReceipts::contains(QStringLiteral("sale-A")));

        // The scripted failure was used up by the first attempt, so this one gets the fake's
        // default answer, which confirms the print.
        emit hub.printReceipt(kioskOrder(QStringLiteral("sale-A")));
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(finished.last().at(1).toBool(), true);
        // Two requests for the same order: the failed attempt didn't mark it as printed, and so
        // didn't block the second.
        QCOMPARE(local->requestsFor(FakeLocalService::print).size(), 2);
        QCOMPARE(local->requestsFor(FakeLocalService::print).last().header("Print"), QByteArray("POS-80"));
        QVERIFY(PrintedReceipts::contains(QStringLiteral("sale-A")));
        QCOMPARE(hub.printLogs().size(), 1);
        QVERIFY(hub.printLogs().first().printed);

        // The next run of the program reads the record back: the hub knows the order printed.
        Preferences::useFile(file);
        QCOMPARE(PrintedReceipts::ids(), QStringList{QStringLiteral("sale-A")});
        PaymentHub next(QUrl(QStringLiteral("http://127.0.0.1:1/paymentHub")));
        ReceiptPrinting nextPrinting(&next, [] { return QStringLiteral("POS-80"); });
        QCOMPARE(next.printLogs().size(), 1);
        QCOMPARE(next.printLogs().first().id, QStringLiteral("sale-A"));
        QVERIFY(next.printLogs().first().printed);
        // Lets go of the file before dir, declared first and so destroyed last, removes the
        // folder.
        Preferences::useMemory();
    }
};

QTEST_GUILESS_MAIN(TestLocalService)
#include "tst_localService.moc"
