/*
 * Drives DtbLinkNet over HTTP against a fake card processor on this machine and checks both ends:
 * the request as the processor recorded it and the response handed back to the caller. One
 * processor serves the whole run, and the shared settings point at it as the staging host. A test
 * stores the init data and token it needs, may queue a scripted reply, sends one sale through
 * send() and compares. Settings, storage and the network object are singletons that outlive a
 * test, so what init() does not reset, such as a changed host, has to be put back by the test that
 * changed it.
 */
#include "dtbLinkCrypto.h"
#include "dtbLinkNet.h"
#include "dtbLinkSettings.h"
#include "dtbLinkStorage.h"
#include "fakeCardProcessor.h"
#include "preferences.h"
#include "testSupport.h"

#include <QJsonDocument>
#include <QSysInfo>
#include <QTcpServer>
#include <QLoggingCategory>
#include <QtTest>

namespace {
// The clock for the whole run. Stored receipt times are measured against it, so a token received
// at 10:00:00 is exactly 1800 seconds old and the limits can be tested to the second.
const QDateTime fixedNow(QDate(2026, 12, 14), QTime(10, 30, 0));

// Keeps the order and any repeats of the recorded headers, because defaultHeadersInOrder compares
// the sequence and not just the set.
QList<QByteArray> headerNames(const RecordedRequest &request)
{
    QList<QByteArray> out;
    for (const auto &header : request.headers)
        out << header.first;
    return out;
}
} // namespace

class TestDtbLinkNet : public QObject
{
    Q_OBJECT

    FakeCardProcessor *processor = nullptr;
    // A reference to the shared instance, so the clock put into it by initTestCase stays in force
    // for the later tests.
    DtbLinkNet &net = DtbLinkNet::instance();

    // Init data with the processor's account, enciphered as the terminal's initialisation
    // leaves it.
    void storeInitData(const QString &terminalId = QStringLiteral("T-100"))
    {
        DataInitRet init;
        // The account is stored enciphered but must reach the processor in clear:
        // renewalGrantsAndStoresTheToken compares the grant's form with the plain username and
        // password.
        init.authUser = DtbLinkCrypto::encrypt(processor->username);
        init.authPass = DtbLinkCrypto::encrypt(processor->password);
        init.terminalId = terminalId;
        init.merchantId = QStringLiteral("M-1");
        // Written straight to the preference key as JSON text, so the tests control exactly what
        // the code under test reads back.
        Preferences::instance().setString(DtbLinkStorage::keyInitData, init.toRawJson());
    }

    // Passing nullopt for the time or the lifetime leaves that field unset in the stored token.
    // Leaving the lifetime argument out is different: it gives 3600 seconds.
    void storeToken(const QString &access, std::optional<QString> time, std::optional<qint64> expiresIn = 3600)
    {
        AuthResp token;
        token.accessToken = access;
        token.tokenTime = time;
        token.expiresIn = expiresIn;
        DtbLinkStorage::instance().saveAuthResp(token);
    }

    // Sends the same sale body to the same path each time and waits for the end, so tests differ
    // by stored state, options and scripted reply. It returns a response by value and keeps
    // nothing between calls.
    DtbLinkNet::Response send(DtbLinkNet::Options options = {})
    {
        auto result = TestSupport::await(net.request(QStringLiteral(R"({"amount":"1000"})"), QStringLiteral("/v1/sale"),
                                                     QStringLiteral("sale tran"), std::move(options)));
        // A request that does not end is turned into a failure response, so callers can read the
        // result without first checking for an empty optional.
        if (!result)
            return DtbLinkNet::Response::failure(QStringLiteral("test"), QStringLiteral("did not end"));
        return *result;
    }

private slots:
    void initTestCase()
    {
        processor = new FakeCardProcessor(this);
        QVERIFY(processor->start());
        DtbLinkSettings &settings = DtbLinkSettings::instance();
        settings.scheme = QStringLiteral("http");
        settings.stagingHost = processor->host();
        // Not the fake processor's address, so a request that wrongly chose production would not
        // be recorded as a staging one. environmentFlagPicksTheHost replaces it for a while.
        settings.productionHost = QStringLiteral("127.0.0.1:1");
        settings.appVersion = QStringLiteral(VURN_APP_VERSION);
        settings.buildNumber = QStringLiteral("7");
        // The processor is told the client credentials the settings already hold, so that a grant
        // sent by the code under test matches what it expects.
        processor->clientId = settings.clientId;
        processor->clientSecret = settings.clientSecret;
        // Replaces the clock before the first request. Token age, the stored receipt time and the
        // terminal-datetime header all follow from it.
        net.now = [] { return fixedNow; };
    }

    // Runs before each test and each data row. The empty in-memory preferences drop init data,
    // token and reader id left by the test before. Saving nullopt as the init type counts as
    // choosing staging, whereas clearing it leaves no environment at all, as the last tests show.
    void init()
    {
        Preferences::useMemory();
        // The staging environment, chosen.
        DtbLinkStorage::instance().saveDtbInitType(std::nullopt);
        processor->clearRequests();
        // This and the two limits below are changed by single tests, which rely on being reset
        // here instead of restoring the values themselves.
        processor->expiresIn = 3600;
        DtbLinkSettings::instance().requestTimeoutMs = 20000;
        DtbLinkSettings::instance().maxReplyBytes = 1024 * 1024;
    }

    // Pins the full default header set: names, order and values. The token is 1800 seconds old
    // with a lifetime of 3600, so the sale goes out alone and the recorded count is one.
    void defaultHeadersInOrder()
    {
        storeInitData();
        storeToken(QStringLiteral("stored-token"), QStringLiteral("2026-12-14 10:00:00"));
        const auto response = send({.fromJson = &EncApiRet::fromJson});
        QCOMPARE(response.statusCode, std::optional<QString>(QStringLiteral("ok")));
        QVERIFY(response.ret);
        QCOMPARE(response.ret->isoData1, std::optional<QString>(QStringLiteral("iso:v1/sale")));
        QCOMPARE(response.msg->code, std::optional<QString>(QStringLiteral("000")));

        QCOMPARE(processor->count(), 1);
        const RecordedRequest r = processor->last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QStringLiteral("v1/sale"));
        QCOMPARE(r.body, QByteArray(R"({"amount":"1000"})"));
        // The expected order, with names in lower case. authorization and terminal-id come last
        // and are the two that depend on init data.
        const QList<QByteArray> ours{"user-agent", "appname", "model", "operating-system", "term-app-name",
                                     "app-version", "dtbversion", "backend-address", "version", "readerid",
                                     "terminal-datetime", "content-type", "authorization", "terminal-id"};
        QList<QByteArray> sent = headerNames(r);
        // The HTTP layer adds headers of its own, such as Host. Removing the foreign names leaves
        // the others in place, so the order can still be compared.
        sent.removeIf([&](const QByteArray &name) { return !ours.contains(name); });
        QCOMPARE(sent, ours);

        // The expected text is built from the same system facts at run time, so the test holds on
        // any machine. With type windows, version 11 and kernel 10.0 it starts
        // DtbLink/0.1.23+44(windows(11)/10.0)/ and goes on with the host name and the product
        // name, its spaces turned into underscores.
        QString marketing = QSysInfo::prettyProductName();
        marketing.replace(' ', '_');
        const QString suffix = QSysInfo::productType() + '(' + QSysInfo::productVersion() + ")/" + QSysInfo::kernelVersion()
            + ")/" + QSysInfo::machineHostName() + '/' + marketing;
        QCOMPARE(QString::fromUtf8(r.header("user-agent")), QStringLiteral("DtbLink/0.1.23+44(") + suffix);
        QCOMPARE(r.header("appname"), QByteArray("DtbLink"));
        QCOMPARE(r.header("model"), QByteArray("DtbLink"));
        QCOMPARE(r.header("operating-system"), QByteArray("windows"));
        QCOMPARE(r.header("term-app-name"), QByteArray("DtbLink"));
        // Version and build number joined by a dot. The 7 is the build number set in initTestCase.
        QCOMPARE(r.header("app-version"), QByteArray(VURN_APP_VERSION ".7"));
        QCOMPARE(r.header("dtbversion"), QByteArray("DtbLink/" VURN_APP_VERSION ".7(windows)"));
        QCOMPARE(QString::fromUtf8(r.header("backend-address")), processor->host());
        QCOMPARE(r.header("version"), QByteArray("7"));
        // With no reader id stored the header is still sent, carrying the word null.
        QCOMPARE(r.header("readerid"), QByteArray("null"));
        // The fixed clock written as year, month, day, hour, minute and second without separators.
        QCOMPARE(r.header("terminal-datetime"), QByteArray("20261214103000"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer stored-token"));
        QCOMPARE(r.header("terminal-id"), QByteArray("T-100"));
        QCOMPARE(processor->tokensIssued(), 0);
    }

    // Needs no init data: the reader id header does not depend on the terminal being initialised.
    void readerIdIsSent()
    {
        Preferences::instance().setString(DtbLinkStorage::keyReaderId, QStringLiteral("RD-9"));
        send();
        QCOMPARE(processor->last().header("readerid"), QByteArray("RD-9"));
    }

    // The rows sit on both sides of each limit. The columns hold plain types, so an empty text and
    // -1 stand for a missing value and tokenValidity() turns them back into nullopt.
    void tokenValidity_data()
    {
        QTest::addColumn<QString>("tokenTime");  // "" for none
        QTest::addColumn<qint64>("expiresIn");   // -1 for none
        QTest::addColumn<bool>("renewed");
        // From 09:30:01 to 10:30:00 is 3599 seconds, still below 3600. The next row is exactly
        // 3600 seconds old and is renewed, so a token is valid only while its age is strictly less
        // than its lifetime.
        QTest::newRow("age below lifetime") << "2026-12-14 09:30:01" << qint64(3600) << false;
        QTest::newRow("age equals lifetime") << "2026-12-14 09:30:00" << qint64(3600) << true;
        QTest::newRow("age past lifetime") << "2026-12-13 10:30:00" << qint64(3600) << true;
        QTest::newRow("no receipt time") << "" << qint64(3600) << true;
        // Without a stated lifetime the limit is 36000 seconds: 00:30:01 gives an age of 35999 and
        // the token is kept, 00:30:00 gives 36000 and it is renewed.
        QTest::newRow("default lifetime kept") << "2026-12-14 00:30:01" << qint64(-1) << false;
        QTest::newRow("default lifetime ends") << "2026-12-14 00:30:00" << qint64(-1) << true;
        // A time that cannot be read gives no age, and the token is then treated like one without
        // a receipt time.
        QTest::newRow("unreadable receipt time") << "yesterday" << qint64(3600) << true;
    }

    void tokenValidity()
    {
        QFETCH(QString, tokenTime);
        QFETCH(qint64, expiresIn);
        QFETCH(bool, renewed);
        storeInitData();
        storeToken(QStringLiteral("old"), tokenTime.isEmpty() ? std::nullopt : std::optional<QString>(tokenTime),
                   expiresIn < 0 ? std::nullopt : std::optional<qint64>(expiresIn));
        // The number of grants is taken as a difference, so those made for earlier rows do not
        // count.
        const int before = processor->tokensIssued();
        const auto response = send();
        QVERIFY(response.isOk());
        QCOMPARE(processor->tokensIssued() - before, renewed ? 1 : 0);
        const QByteArray expected = renewed ? ("Bearer " + processor->lastToken().toUtf8()) : QByteArray("Bearer old");
        QCOMPARE(processor->last().header("authorization"), expected);
    }

    // Starts with init data and no token at all, which leads to a grant before the sale. The grant
    // is a form post, unlike the JSON sale.
    void renewalGrantsAndStoresTheToken()
    {
        storeInitData();
        // The grant reply then states no lifetime. The stored token must keep that gap as nullopt,
        // and the second send below falls back on the default lifetime.
        processor->expiresIn = std::nullopt;
        QVERIFY(send().isOk());
        const auto grants = processor->requestsTo(QStringLiteral("v1/access_token"));
        QCOMPARE(grants.size(), 1);
        const RecordedRequest grant = grants.first();
        QCOMPARE(grant.method, QByteArray("POST"));
        QCOMPARE(grant.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // A list of pairs is compared, so the order of the form fields matters as well as their
        // values.
        QCOMPARE(grant.form(), (QList<QPair<QString, QString>>{{"username", processor->username},
                                                               {"password", processor->password},
                                                               {"client_id", processor->clientId},
                                                               {"client_secret", processor->clientSecret},
                                                               {"grant_type", "password"}}));
        const auto stored = DtbLinkStorage::instance().authResp();
        QVERIFY(stored);
        QCOMPARE(stored->accessToken, std::optional<QString>(processor->lastToken()));
        // The receipt time comes from the replaced clock, in the same text form that the validity
        // check reads back.
        QCOMPARE(stored->tokenTime, std::optional<QString>(QStringLiteral("2026-12-14 10:30:00")));
        QCOMPARE(stored->expiresIn, std::nullopt);
        QCOMPARE(processor->last().header("authorization"), "Bearer " + processor->lastToken().toUtf8());

        // The renewed token serves the next request (its default lifetime has not run out).
        const int issued = processor->tokensIssued();
        QVERIFY(send().isOk());
        QCOMPARE(processor->tokensIssued(), issued);
    }

    // A refused grant does not stop the sale. It goes out without authorization and terminal-id,
    // and the stored token is left as it was.
    void refusedRenewalSendsWithoutToken()
    {
        storeInitData();
        storeToken(QStringLiteral("expired"), QStringLiteral("2026-01-01 00:00:00"));
        const QString saved = processor->password;
        // The change is made on the processor's side, so the password in the stored init data no
        // longer matches.
        processor->password = QStringLiteral("changed");
        const auto response = send();
        // Restored before the checks, because a failing QVERIFY or QCOMPARE returns at once and
        // would leave the wrong password for later tests.
        processor->password = saved;
        QVERIFY(response.isOk());
        QCOMPARE(processor->requestsTo(QStringLiteral("v1/access_token")).size(), 1);
        QVERIFY(!processor->last().hasHeader("authorization"));
        QVERIFY(!processor->last().hasHeader("terminal-id"));
        // The old token stays stored.
        QCOMPARE(DtbLinkStorage::instance().authResp()->accessToken, std::optional<QString>(QStringLiteral("expired")));
    }

    // The stored token is 1800 seconds old and would be valid, but without init data it is not
    // used. The sale goes out with the remaining headers and no grant is tried.
    void withoutInitDataNoTokenIsAsked()
    {
        storeToken(QStringLiteral("valid"), QStringLiteral("2026-12-14 10:00:00"));
        QVERIFY(send().isOk());
        QCOMPARE(processor->count(), 1);
        QVERIFY(!processor->last().hasHeader("authorization"));
        QVERIFY(!processor->last().hasHeader("terminal-id"));
        QVERIFY(processor->last().hasHeader("content-type"));
    }

    // Init data that exists but holds no account is handled differently from missing init data:
    // the request ends with code 005 before anything, grant or sale, reaches the processor.
    void unreadableSecretsFailTheRequest()
    {
        DataInitRet init;
        init.terminalId = QStringLiteral("T");
        Preferences::instance().setString(DtbLinkStorage::keyInitData, init.toRawJson());
        const auto response = send();
        QCOMPARE(response.statusCode, std::optional<QString>(QStringLiteral("ng")));
        QCOMPARE(response.msg->code, std::optional<QString>(QStringLiteral("005")));
        QCOMPARE(processor->count(), 0);
    }

    // Headers given in the options replace the default set, token included. No token is stored
    // here, yet the count stays at one, so none was asked for.
    void ownHeadersGetTheRequestUserAgent()
    {
        storeInitData();
        const auto response = send({.headers = DtbHeaders{{"content-type", "application/json"}, {"X-Own", "1"}}});
        QVERIFY(response.isOk());
        QCOMPARE(processor->count(), 1);
        const RecordedRequest r = processor->last();
        QCOMPARE(r.header("x-own"), QByteArray("1"));
        QVERIFY(!r.hasHeader("authorization"));
        QVERIFY(!r.hasHeader("appname"));
        // The user agent is still added to the caller's headers. It carries the application
        // version and build, unlike the one in the default set, which starts with
        // DtbLink/0.1.23+44.
        QVERIFY(r.header("user-agent").startsWith("DtbLink/" VURN_APP_VERSION ".7("));
        QCOMPARE(QString::fromUtf8(r.header("user-agent")), DtbLinkNet::requestUserAgent());
    }

    // Each row is a scripted reply, whether the caller asks for ret to be read, and the expected
    // result. The code tells the failures apart: 005 for a body that is not JSON, error for JSON
    // of the wrong shape, 300 for a lost connection, otherwise the code from the envelope.
    void replies_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("readRet");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("headersSeen");

        QTest::newRow("ok without reader") << FakeCardProcessor::envelope("ok", "000", "fine") << false << "ok" << "000" << true;
        QTest::newRow("ok with reader") << FakeCardProcessor::envelope("ok", "000", "fine", {{"iso_data_1", "Z"}}) << true
                                        << "ok" << "000" << true;
        QTest::newRow("200 ng") << FakeCardProcessor::envelope("ng", "116", "no funds") << true << "ng" << "116" << false;
        // The HTTP status outranks the envelope: status_code says ok, but with a 500 the result is
        // ng. The code 909 is still taken from the envelope's msg.
        QTest::newRow("500 with envelope") << FakeCardProcessor::envelope("ok", "909", "fail", {}, 500) << true << "ng"
                                           << "909" << false;
        QTest::newRow("500 not json") << FakeReply::raw(500, "Internal error") << true << "ng" << "005" << false;
        QTest::newRow("200 not json") << FakeReply::raw(200, "<html>") << true << "ng" << "005" << false;
        // Valid JSON but not an object, so it gets the code error and not 005.
        QTest::newRow("json list") << FakeReply::json(QJsonArray{1}) << true << "ng" << "error" << false;
        QTest::newRow("no msg") << FakeReply::json(QJsonObject{{"status_code", "ok"}}) << false << "ng" << "error" << false;
        QTest::newRow("number status") << FakeReply::json(QJsonObject{{"status_code", 1}, {"msg", QJsonObject{}}}) << false
                                       << "ng" << "error" << false;
        // ret is required only when the caller gives a reader. The same reply without a reader is
        // the first row and is ok. The header callback has already run by the time ret is found
        // missing, hence true in the last column.
        QTest::newRow("ok without ret") << FakeCardProcessor::envelope("ok", "000", "fine") << true << "ng" << "error" << true;
        QTest::newRow("ok, ret unreadable") << FakeCardProcessor::envelope("ok", "000", "fine", {{"iso_data_1", 5}}) << true
                                            << "ng" << "error" << true;
        // A reply that closes the connection instead of answering.
        FakeReply dropped;
        dropped.drop = true;
        QTest::newRow("dropped") << dropped << false << "ng" << "300" << false;
    }

    void replies()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, readRet);
        QFETCH(QString, status);
        QFETCH(QString, code);
        QFETCH(bool, headersSeen);
        // Added to every row's reply, so that the callback has a known header to find whenever it
        // is called.
        reply.headers.append(qMakePair(QByteArray("X-Trace"), QByteArray("tr-1")));
        processor->script("POST", QStringLiteral("v1/sale"), reply);
        bool seen = false;
        QByteArray trace;
        DtbLinkNet::Options options;
        options.onRespHeader = [&](const DtbLinkNet::ResponseHeaders &headers) {
            seen = true;
            for (const auto &[name, value] : headers) {
                // The reply spells the name X-Trace, but the callback receives names in lower
                // case.
                if (name == "x-trace")
                    trace = value;
            }
        };
        // Left unset otherwise, and then ret stays empty even in an ok response.
        if (readRet)
            options.fromJson = &EncApiRet::fromJson;
        const auto response = send(options);
        QCOMPARE(response.statusCode, std::optional<QString>(status));
        QVERIFY(response.msg);
        QCOMPARE(response.msg->code, std::optional<QString>(code));
        QCOMPARE(seen, headersSeen);
        if (seen)
            QCOMPARE(trace, QByteArray("tr-1"));
        if (status == "ok")
            QCOMPARE(response.ret.has_value(), readRet);
        // Whatever the failure, the request went out once.
        QCOMPARE(processor->requestsTo(QStringLiteral("v1/sale")).size(), 1);
    }

    // The processor takes the request and stays silent. The limit of 300 milliseconds keeps the
    // test short, and the result is code 396, apart from the 300 of a connection that fails.
    void noReplyInTime()
    {
        DtbLinkSettings::instance().requestTimeoutMs = 300;
        FakeReply stall;
        stall.stall = true;
        processor->script("POST", QStringLiteral("v1/sale"), stall);
        const auto response = send();
        QCOMPARE(response.msg->code, std::optional<QString>(QStringLiteral("396")));
        QCOMPARE(response.msg->body, std::optional<QString>(QStringLiteral("Сервер хариу өгсөнгүй")));
    }

    void refusedConnection()
    {
        // Listening lets the system pick a free port, and closing it again gives an address on
        // which nothing answers.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        DtbLinkSettings::instance().stagingHost = QStringLiteral("127.0.0.1:%1").arg(port);
        const auto response = send();
        // Put back before the checks, since init() does not reset the hosts and a failed check
        // would leave later tests without a processor.
        DtbLinkSettings::instance().stagingHost = processor->host();
        QCOMPARE(response.statusCode, std::optional<QString>(QStringLiteral("ng")));
        QCOMPARE(response.msg->code, std::optional<QString>(QStringLiteral("300")));
        QCOMPARE(response.msg->body, std::optional<QString>(QStringLiteral("No Internet connection")));
    }

    void oversizedReplyIsRefused()
    {
        DtbLinkSettings::instance().maxReplyBytes = 1024;
        // Well-formed and marked ok, so the code 005 can come only from its size: the 4096
        // characters of the body alone exceed the limit of 1024 bytes.
        QJsonObject big{{"status_code", "ok"}, {"msg", QJsonObject{{"code", "000"}, {"body", QString(4096, 'x')}}}};
        processor->script("POST", QStringLiteral("v1/sale"), FakeReply::json(big));
        const auto response = send();
        QCOMPARE(response.msg->code, std::optional<QString>(QStringLiteral("005")));
    }

    // A second processor stands at the redirect's target and must record nothing. The stored token
    // is valid, so a followed redirect could have carried it to another host.
    void redirectIsNotFollowed()
    {
        FakeCardProcessor elsewhere;
        QVERIFY(elsewhere.start());
        storeInitData();
        storeToken(QStringLiteral("secret-token"), QStringLiteral("2026-12-14 10:00:00"));
        // 307 asks for the same method and body at the new address, so a client that followed it
        // would repeat the sale there.
        FakeReply redirect = FakeReply::raw(307, "");
        redirect.headers.append(qMakePair(QByteArray("Location"), "http://" + elsewhere.host().toUtf8() + "/v1/sale"));
        processor->script("POST", QStringLiteral("v1/sale"), redirect);
        const auto response = send();
        QCOMPARE(response.statusCode, std::optional<QString>(QStringLiteral("ng")));
        QCOMPARE(elsewhere.count(), 0);
    }

    // The environment is looked up for each request: the same network object changes host as soon
    // as the init type is saved, and the backend-address header changes with it.
    void environmentFlagPicksTheHost()
    {
        FakeCardProcessor production;
        QVERIFY(production.start());
        DtbLinkSettings::instance().productionHost = production.host();
        QCOMPARE(net.backendHost(), processor->host());
        QVERIFY(send().isOk());
        QCOMPARE(processor->count(), 1);
        DtbLinkStorage::instance().saveDtbInitType(InitType::production);
        QVERIFY(send().isOk());
        QCOMPARE(production.count(), 1);
        QCOMPARE(QString::fromUtf8(production.last().header("backend-address")), production.host());
        // init() does not reset this host, so the unused address is restored here.
        DtbLinkSettings::instance().productionHost = QStringLiteral("127.0.0.1:1");
    }

    void nothingSecretIsLogged()
    {
        storeInitData();
        QStringList lines;
        // A message handler is a plain function pointer, so the lambda cannot capture the local
        // list and reaches it through a static pointer. It is set to null afterwards, before the
        // list goes out of scope.
        static QStringList *sink = nullptr;
        sink = &lines;
        QLoggingCategory::setFilterRules(QStringLiteral("vurn.cardlink*=true"));
        const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            if (sink)
                sink->append(text);
        });
        // A failing sale is used so that the error path is logged too. With no token stored, a
        // grant comes before it.
        processor->script("POST", QStringLiteral("v1/sale"), FakeReply::raw(500, "x"));
        send();
        qInstallMessageHandler(previous);
        sink = nullptr;
        const QString all = lines.join('\n');
        QVERIFY(!all.contains(processor->password));
        // Every text contains the empty string, so the check would fail wrongly if no token had
        // been issued.
        QVERIFY(!all.contains(processor->lastToken()) || processor->lastToken().isEmpty());
        QVERIFY(!all.contains(processor->clientSecret));
    }

    // clearDtbInitType undoes the choice made by init(). The request then ends with the message
    // for a missing environment, and neither a grant nor a sale is sent.
    void withoutAnEnvironmentNothingIsSent()
    {
        DtbLinkStorage::instance().clearDtbInitType();
        storeInitData();
        const auto response = send();
        QCOMPARE(response.statusCode, std::optional<QString>(QStringLiteral("ng")));
        QVERIFY(response.msg);
        QCOMPARE(response.msg->body, std::optional<QString>(DtbLinkNet::noEnvironmentMessage));
        // The grant is also called directly, to show that it refuses by itself. Its result then
        // holds a failure and no token.
        const auto grant = TestSupport::await(net.newToken(processor->password, processor->username));
        QVERIFY(grant);
        QVERIFY(!grant->token);
        QVERIFY(grant->failure);
        QCOMPARE(grant->failure->body, std::optional<QString>(DtbLinkNet::noEnvironmentMessage));
        QCOMPARE(processor->count(), 0);
    }

    // A request that brings its own headers asks for no token; without an environment it is
    // not sent either.
    void withoutAnEnvironmentNoRequestOfItsOwnHeadersIsSent()
    {
        DtbLinkStorage::instance().clearDtbInitType();
        storeInitData();
        const auto response = send({.headers = DtbHeaders{{"content-type", "application/json"}}});
        QCOMPARE(response.statusCode, std::optional<QString>(QStringLiteral("ng")));
        QVERIFY(response.msg);
        QCOMPARE(response.msg->body, std::optional<QString>(DtbLinkNet::noEnvironmentMessage));
        QCOMPARE(processor->count(), 0);
    }

    void noSecretIsLogged()
    {
        // Static because the handler below cannot capture. It is cleared first, since a static
        // list keeps its contents between calls.
        static QStringList captured;
        captured.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        // The program's own lines; the HTTP server under the fake processor prints what it receives.
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (!context.category || !QByteArray(context.category).startsWith("qt."))
                captured << text;
        });
        storeInitData();
        storeToken(QStringLiteral("expired"), QStringLiteral("2026-01-01 00:00:00"));
        // A renewal and a sale, a refused grant, a grant whose reply does not read, and a sale
        // that fails on the way.
        const bool renewedAndSold = send().isOk();
        // The renewal just made stored a fresh token. Without an expired one in its place the next
        // send would ask for no grant.
        storeToken(QStringLiteral("expired"), QStringLiteral("2026-01-01 00:00:00"));
        const QString saved = processor->password;
        processor->password = QStringLiteral("changed");
        send();
        processor->password = saved;
        // The closing brace is missing, so the reply cannot be parsed, yet it holds a token text
        // that would show up if the raw reply were logged.
        processor->script("POST", QStringLiteral("v1/access_token"), FakeReply::raw(200, "{\"access_token\": \"leaked-token\"", "application/json"));
        storeToken(QStringLiteral("expired"), QStringLiteral("2026-01-01 00:00:00"));
        send();
        const QString issued = processor->lastToken();
        // Handler and filter rules go back before the first check, because a failed check leaves
        // the function. That is also why the first result was kept in a variable.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());

        QVERIFY(renewedAndSold);
        // An empty log would pass the search below without proving anything.
        QVERIFY(!captured.isEmpty());
        const DtbLinkSettings &settings = DtbLinkSettings::instance();
        // The key is searched for in hex and in Base64, the two text forms in which its bytes
        // could be printed.
        const QStringList secrets{settings.clientId, settings.clientSecret, settings.salt, processor->password,
                                  issued, QStringLiteral("leaked-token"),
                                  QString::fromLatin1(DtbLinkCrypto::generateKey().toHex()),
                                  QString::fromLatin1(DtbLinkCrypto::generateKey().toBase64())};
        const QString log = captured.join(QLatin1Char('\n'));
        // A failure names the position in the list and not the value, so the test's own output
        // does not print the secret. Empty entries are skipped, as every text contains them.
        for (int i = 0; i < secrets.size(); ++i) {
            if (!secrets.at(i).isEmpty())
                QVERIFY2(!log.contains(secrets.at(i)), qPrintable(QStringLiteral("secret %1 reached the log").arg(i)));
        }
    }
};

// Gives a main with a core application and no GUI, which Qt's networking needs for its event loop.
// The moc include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDtbLinkNet)
#include "tst_dtbLinkNet.moc"
