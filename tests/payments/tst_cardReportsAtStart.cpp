/*
 * Seeds the sale journal with one answered and one pending card sale, then installs the
 * application root and reads what reaches the fake main service. The order matters: the service
 * runs first, and both replies and both journal entries are in place before the install that sets
 * the reporting off. The posted bodies are then told apart by their sale id, so the order of
 * arrival is free.
 */
#include "appRoot.h"
#include "cardSaleReports.h"
#include "dtbSaleJournal.h"
#include "methodChannelDtbLink.h"
#include "preferences.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QtTest>

// The program's start reports the card sales a previous run kept: an answered one as it is,
// and one left waiting for the processor's reply as in doubt, each once.
class TestCardReportsAtStart : public QObject
{
    Q_OBJECT

    MainServiceFixture service;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        Preferences::useMemory();
        QVERIFY(service.start());
    }

    void keptSalesAreReportedAtStart()
    {
        // One scripted reply for each report expected.
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope());
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope());
        const QJsonObject sale{{"trace_no", "000042"}, {"amount", "150000"}, {"resp_code", "000"}, {"rrn", "RRN-1"},
                               {"terminal_id", "T-100"}, {"merchant_id", "M-1"}};
        DtbSaleJournal &journal = DtbSaleJournal::instance();
        QVERIFY(journal.add(DtbSaleJournal::readerPayment, QStringLiteral("order-answered"), sale, true));
        // The previous run ended while this one waited for the processor: nothing holds it now.
        const auto waiting = journal.addPending(DtbSaleJournal::readerPayment, QStringLiteral("order-waiting"),
                                                QJsonObject{{"trace_no", "000043"}, {"amount", "250000"}},
                                                QStringLiteral("pending"));
        QVERIFY(waiting);
        journal.release(*waiting);

        AppRoot::install();
        // Reporting runs on the event loop, so the test waits up to ten seconds for the pending
        // count to reach zero.
        QTRY_COMPARE_WITH_TIMEOUT(CardSaleReports::instance().pendingCount(), 0, 10000);
        const auto posted = service->requestsTo(QStringLiteral("databank/bt"));
        // The exact count must come before the hash is filled, since a second report of one sale
        // would overwrite the first there and go unnoticed.
        QCOMPARE(posted.size(), 2);
        QHash<QString, QJsonObject> bySale;
        for (const RecordedRequest &request : posted)
            bySale.insert(request.json().toObject().value("memberSaleId").toString(), request.json().toObject());
        QVERIFY(bySale.contains(QStringLiteral("order-answered")));
        QVERIFY(bySale.contains(QStringLiteral("order-waiting")));
        QCOMPARE(bySale.value(QStringLiteral("order-answered")).value("status_code").toString(), QStringLiteral("true"));
        const QJsonObject doubtful = bySale.value(QStringLiteral("order-waiting"));
        QCOMPARE(doubtful.value("status_code").toString(), QStringLiteral("false"));
        QCOMPARE(doubtful.value("note").toString(), MethodChannelDtbLink::inDoubtBody);
        // The journal keeps the amount in hundredths as text, and the report carries it as a
        // number: "250000" becomes 2500.0.
        QCOMPARE(doubtful.value("amount").toDouble(), 2500.0);
    }
};

QTEST_MAIN(TestCardReportsAtStart)
#include "tst_cardReportsAtStart.moc"
