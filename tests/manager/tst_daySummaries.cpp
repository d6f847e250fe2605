#include "daySummaries.h"
#include "fixedClock.h"
#include "lang.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

QJsonObject payment(const char *name, double price, int type = 1)
{
    return {{"paymentType", type}, {"name", s(name)}, {"price", price}};
}

QJsonObject sold(const char *name, double qty, const char *category = nullptr)
{
    QJsonObject row{{"productId", "P1"}, {"name", s(name)}, {"qty", qty}};
    if (category)
        row.insert("categoryName", s(category));
    return row;
}
} // namespace

// The two day summaries: what they ask, their rows and totals, and how a change of day, a late
// reply and a failure show.
class TestDaySummaries : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    FixedClock clock{QDateTime(QDate(2026, 12, 16), QTime(10, 30))};

    QList<RecordedRequest> asks(const char *path) const { return service->requestsTo(s(path)); }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        clock.install();
        QVERIFY(service.start());
    }

    void cleanup() { service.stop(); }

    // Each screen asks for the chosen day only; rows, totals and the strip by screen.
    void revenueRowsAndTotal()
    {
        ManagerSalePaymentsModel payments;
        QCOMPARE(payments.title(), Lang::get(s("sales_revenue")).toUpper());
        QCOMPARE(payments.stripDays(), 100);
        QCOMPARE(payments.stripStart().date(), QDate(2026, 12, 19));
        service->script("GET", s("branch/member/sale/payments"),
                        FakeReply::envelope(QJsonArray{payment("Бэлэн", 1234.5), payment("Карт", 250000, 2)}));
        payments.refresh();
        QTRY_VERIFY(payments.busy() == false);
        QCOMPARE(asks("branch/member/sale/payments").size(), 1);
        QCOMPARE(asks("branch/member/sale/payments").first().rawQuery, s("date=2026-12-16"));
        QCOMPARE(payments.count(), 2);
        QCOMPARE(payments.rowList().at(0).title, s("Бэлэн"));
        QCOMPARE(payments.rowList().at(0).trailing, s("1,234.5₮"));
        QCOMPARE(payments.rowList().at(1).trailing, s("250,000₮"));
        QCOMPARE(payments.totalText(), Lang::get(s("total_amount")) + s(": 251,234.5₮"));
        QVERIFY(payments.error().isEmpty());
    }

    void productRowsAndTotals()
    {
        ManagerSaleProductsModel products;
        QCOMPARE(products.title(), Lang::get(s("sales_product")).toUpper());
        QCOMPARE(products.stripDays(), 62);
        QCOMPARE(products.stripStart().date(), QDate(2026, 12, 16));
        service->script("GET", s("branch/member/sale/products"),
                        FakeReply::envelope(QJsonArray{sold("Бууз", 12, "Монгол хоол"), sold("Ус", 3.25)}));
        products.refresh();
        QTRY_VERIFY(products.busy() == false);
        QCOMPARE(asks("branch/member/sale/products").first().rawQuery, s("date=2026-12-16"));
        QCOMPARE(products.rowList().at(0).subtitle, s("Монгол хоол"));
        QCOMPARE(products.rowList().at(0).trailing, s("12 ш"));
        // A record without a category has an empty subtitle.
        QCOMPARE(products.rowList().at(1).subtitle, QString());
        QCOMPARE(products.rowList().at(1).trailing, s("3.25 ш"));
        QCOMPARE(products.countText(), s("2 ") + Lang::get(s("type")).toLower());
        QCOMPARE(products.totalText(), Lang::get(s("total_quantity")) + s(": 15.25"));
    }

    // A day without sales: no rows, totals of 0.
    void emptyDay_data()
    {
        QTest::addColumn<bool>("revenue");
        QTest::newRow("revenue") << true;
        QTest::newRow("products") << false;
    }

    void emptyDay()
    {
        QFETCH(bool, revenue);
        std::unique_ptr<DaySummaryModel> model;
        if (revenue)
            model = std::make_unique<ManagerSalePaymentsModel>();
        else
            model = std::make_unique<ManagerSaleProductsModel>();
        service->script("GET", revenue ? s("branch/member/sale/payments") : s("branch/member/sale/products"),
                        FakeReply::envelope(QJsonArray{}));
        model->refresh();
        QTRY_VERIFY(model->busy() == false);
        QCOMPARE(model->count(), 0);
        QCOMPARE(model->total(), 0.0);
        if (revenue) {
            QCOMPARE(model->totalText(), Lang::get(s("total_amount")) + s(": 0₮"));
        } else {
            QCOMPARE(model->countText(), s("0 ") + Lang::get(s("type")).toLower());
            QCOMPARE(model->totalText(), Lang::get(s("total_quantity")) + s(": 0"));
        }
    }

    // Choosing another day clears the rows at once and asks for that day; a day past today on
    // the revenue strip is asked like any other.
    void dayChangeClearsRows()
    {
        ManagerSalePaymentsModel payments;
        service->script("GET", s("branch/member/sale/payments"), FakeReply::envelope(QJsonArray{payment("Бэлэн", 500)}));
        payments.refresh();
        QTRY_VERIFY(payments.busy() == false);
        QCOMPARE(payments.count(), 1);
        FakeReply slow = FakeReply::envelope(QJsonArray{});
        slow.delayMs = 300;
        service->script("GET", s("branch/member/sale/payments"), slow);
        payments.chooseDay(QDateTime(QDate(2026, 12, 19), QTime(0, 0)));
        QCOMPARE(payments.count(), 0);
        QCOMPARE(payments.totalText(), Lang::get(s("total_amount")) + s(": 0₮"));
        QTRY_COMPARE(asks("branch/member/sale/payments").size(), 2);
        QCOMPARE(asks("branch/member/sale/payments").last().rawQuery, s("date=2026-12-19"));
        QTRY_VERIFY(!payments.busy());
        QCOMPARE(payments.count(), 0);
    }

    // A reply for a day picked before comes after the reply of the day picked last: it is dropped.
    void staleReplyIgnored()
    {
        ManagerSaleProductsModel products;
        FakeReply late = FakeReply::envelope(QJsonArray{sold("Хуучин өдөр", 9)});
        late.delayMs = 600;
        service->script("GET", s("branch/member/sale/products"), late);
        service->script("GET", s("branch/member/sale/products"), FakeReply::envelope(QJsonArray{sold("Шинэ өдөр", 4)}));
        products.chooseDay(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        products.chooseDay(QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        QTRY_COMPARE(asks("branch/member/sale/products").size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!products.busy(), 5000);
        QCOMPARE(products.count(), 1);
        QCOMPARE(products.rowList().first().title, s("Шинэ өдөр"));
        QCOMPARE(products.day().date(), QDate(2026, 12, 15));
    }

    // A refusal or an unreadable reply is told; the rows stay as the day change left them.
    void failureShown_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << FakeReply::failure(s("Тайлан гаргах эрхгүй.")) << s("Тайлан гаргах эрхгүй.");
        QTest::newRow("unreadable") << FakeReply::envelope(QJsonObject{{"name", 1}})
                                    << Lang::get(s("server_reply_unreadable"));
    }

    void failureShown()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        ManagerSalePaymentsModel payments;
        service->script("GET", s("branch/member/sale/payments"), reply);
        QSignalSpy errors(&payments, &ViewModel::errorChanged);
        payments.refresh();
        QTRY_VERIFY(payments.busy() == false);
        QVERIFY2(payments.error().startsWith(message), qPrintable(payments.error()));
        QCOMPARE(payments.count(), 0);
        // The next successful load clears the message.
        service->script("GET", s("branch/member/sale/payments"), FakeReply::envelope(QJsonArray{payment("Карт", 10)}));
        payments.refresh();
        QTRY_VERIFY(payments.busy() == false);
        QVERIFY(payments.error().isEmpty());
        QCOMPARE(payments.count(), 1);
    }
};

QTEST_MAIN(TestDaySummaries)
#include "tst_daySummaries.moc"
