// A service call that fails on the wire under the loading overlay: the spinner always turns
// into an error with its text and close button (or the overlay closes), never keeps spinning.
#include "appSettings.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "member.h"
#include "overlayBridge.h"
#include "overlayDialogs.h"
#include "request.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

using TestSupport::await;

namespace {
// Stands in for the window's overlay host: counts what it was asked to open and close.
class CountingHost : public QObject
{
public:
    // Both connections have this object as their context, so deleting the host ends them and the
    // next test's host does not count twice.
    CountingHost()
    {
        connect(OverlayBridge::instance(), &OverlayBridge::openRequested, this,
                [this](int id, const QString &, const QVariantMap &, bool) { opened.append(id); });
        // A close request is answered at once with a null string, in place of a real window that
        // would first close its popup.
        connect(OverlayBridge::instance(), &OverlayBridge::closeRequested, this,
                [](int id) { OverlayBridge::instance()->answer(id, QString()); });
    }
    QList<int> opened;
};

// The two kinds of service call under test: an ordinary GET and the POST that asks for a token.
enum class Call { request, grant };
} // namespace
// Needed for the enum to be a column type in the data table; the macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class TestLoadingFaults : public QObject
{
    Q_OBJECT

private:
    CountingHost *host = nullptr;
    MainServiceFixture service;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        OverlayDialogs::install();
    }

    void init()
    {
        TestSupport::freshState();
        host = new CountingHost;
        QVERIFY(service.start());
        // Short delays keep the many rows fast.
        loadingTimings() = {.closeDelayMs = 20, .cancelButtonDelayMs = 400, .cardStartDelayMs = 40};
        Loading::instance()->clear();
        Utils::state().setUserToken({});
        AppSettings::instance().connectTimeoutMs = 60000;
        // The stalled row depends on this limit: no answer comes, so the call must give up after
        // 300 ms, well inside the 5000 ms the test waits.
        AppSettings::instance().receiveTimeoutMs = 300;
    }

    void cleanup()
    {
        // Overlays still open after a failed check are answered here, while the host exists, so
        // that they do not reach the next row.
        for (int id : OverlayBridge::instance()->openIds())
            OverlayBridge::instance()->answer(id, QString());
        delete host;
        host = nullptr;
        service.stop();
    }

    void aFailedCallEndsTheSpinner_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("refused");
        FakeReply stall;
        stall.stall = true;
        FakeReply reset = FakeReply::envelope(QString(300, QLatin1Char('x')));
        // The payload alone is 300 characters, so a reset after 120 bytes always cuts the reply
        // short.
        reset.resetAfterBytes = 120;
        const FakeReply html = FakeReply::raw(500, "<html><body>Internal error</body></html>", "text/html");
        const FakeReply truncated = FakeReply::raw(200, "{\"status\":true,\"data\":[1", "application/json");
        const FakeReply empty = FakeReply::raw(200, "", "application/json");
        // Crosses the two calls with six faults, which gives twelve rows with names such as
        // "grant: stalled".
        for (const auto &[call, name] : {std::pair{Call::request, "request"}, std::pair{Call::grant, "grant"}}) {
            const auto row = [name](const char *fault) { return QByteArray(name) + ": " + fault; };
            QTest::newRow(row("refused").constData()) << call << FakeReply() << true;
            QTest::newRow(row("stalled").constData()) << call << stall << false;
            QTest::newRow(row("reset mid-body").constData()) << call << reset << false;
            QTest::newRow(row("500 with HTML").constData()) << call << html << false;
            QTest::newRow(row("truncated JSON").constData()) << call << truncated << false;
            QTest::newRow(row("empty body").constData()) << call << empty << false;
        }
    }

    void aFailedCallEndsTheSpinner()
    {
        QFETCH(Call, call);
        QFETCH(FakeReply, reply);
        QFETCH(bool, refused);
        const QString path = call == Call::grant ? QStringLiteral("token") : QStringLiteral("products");
        if (refused) {
            // Listening without a port number makes the system pick a free one. The port must be
            // read before close, since a closed server reports 0; afterwards nothing listens there
            // and the connection is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            const quint16 port = probe.serverPort();
            probe.close();
            TestSupport::useBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        } else {
            service->script(call == Call::grant ? "POST" : "GET", path, reply);
        }
        RequestCall request;
        if (call == Call::grant)
            request = [] { return Member::requestToken(QStringLiteral("99112233"), QStringLiteral("secret")); };
        else
            request = [] { return Utils::request(myUrl(QStringLiteral("products"))); };

        // The result has two layers: the outer one is empty if the wait ran out, the inner one if
        // the call ended without a value. A correct failure has the outer and lacks the inner.
        const auto result = await(showLoadingWithRequest(request), 5000);
        QVERIFY2(result, "the overlay's call never ended");
        QVERIFY(!result->has_value());
        QCOMPARE(host->opened.size(), 1);
        QVERIFY(Loading::instance()->type() != LoadingType::loading);
        // The overlay may have closed by itself, which is a valid end too. If it is still open,
        // the user needs a message and a way out.
        if (OverlayBridge::instance()->isOpen(host->opened.first())) {
            QCOMPARE(Loading::instance()->type(), LoadingType::error);
            QVERIFY(!Loading::instance()->text().isEmpty());
            QVERIFY(Loading::instance()->closeButton());
        }
    }
};

QTEST_GUILESS_MAIN(TestLoadingFaults)
#include "tst_loadingFaults.moc"
