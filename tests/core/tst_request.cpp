/*
 * Sends requests through Utils::request and checks both ends: what the fake service received, and
 * what MyResult, the log and the screen text say of the reply. A reply has to be scripted on the
 * service before call(), because call() blocks until the request is over; the recorded requests
 * are read afterwards. init() sets the token, language and two time-outs again before each test,
 * so a test may change them freely. Tests that need a refused, jammed or raw connection point the
 * base URL at a socket of their own. The last tests cover message texts and paging, which need no
 * request.
 */
#include "countingTokenRepair.h"
#include "appSettings.h"
#include "fakeMainService.h"
#include "logCapture.h"
#include "serviceFixture.h"
#include "lang.h"
#include "myResult.h"
#include "paging.h"
#include "request.h"
#include "requestLog.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

using TestSupport::await;

class TestRequest : public QObject
{
    Q_OBJECT

private:
    // Usable between init(), which starts it, and cleanup(), which stops it. Its arrow reaches the
    // fake service that takes the scripts and keeps the requests it got.
    MainServiceFixture service;

    // Turns the asynchronous request into a plain value by waiting for it. If the wait ends
    // without a result, qFatal stops the whole run: there is nothing to return, and QVERIFY cannot
    // be used here since it returns without a value.
    MyResult call(const QString &path, RequestOptions options = {}, const QString &query = QString())
    {
        auto r = await(Utils::request(myUrl(path, query), options));
        if (!r)
            qFatal("request to %s did not finish", qPrintable(path));
        return *r;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
    }

    // Runs before each test and each data row. The state is made fresh first, and the values the
    // tests count on are set after it, so that they are the ones in force when the test begins.
    void init()
    {
        TestSupport::freshState();
        // A failed start ends init(), and Qt Test then skips the test itself, so no test runs
        // against a service that is not there.
        QVERIFY(service.start());
        Utils::state().userToken().clear();
        Utils::state().setLangCode(QStringLiteral("mn"));
        // Long enough not to interfere with ordinary tests. The time-out tests lower one of the
        // two to some hundred milliseconds, and the next init() puts it back.
        AppSettings::instance().connectTimeoutMs = 60000;
        AppSettings::instance().receiveTimeoutMs = 30000;
    }

    // Qt Test also calls this after a failed check has left the test early, so the service is
    // stopped then too.
    void cleanup()
    {
        service.stop();
    }

    // The question mark is part of the address even when the query is empty: "svgs" becomes the
    // base URL followed by "svgs?".
    void addressIsBasePathMarkQuery()
    {
        QCOMPARE(myUrl(QStringLiteral("svgs")).toString(), service->baseUrl() + QStringLiteral("svgs?"));
        QCOMPARE(myUrl(QStringLiteral("branch/menu"), QStringLiteral("branchId=B&role=0")).toString(),
                 service->baseUrl() + QStringLiteral("branch/menu?branchId=B&role=0"));
    }

    void queryValuesAreEncodedOneByOne()
    {
        // The first value holds "&" and blanks. Were the query encoded as a whole, that "&" would
        // pass for a separator and the service would count more than three pairs.
        const QString q = queryOf({{QStringLiteral("name"), QStringLiteral("Хуушуур & цай")},
                                   {QStringLiteral("date"), QStringLiteral("2026-12-14 10:00")},
                                   {QStringLiteral("page"), QStringLiteral("1")}});
        QVERIFY(!q.contains(QLatin1Char(' ')));
        service->script("GET", QStringLiteral("products"), FakeReply::envelope(QJsonArray{}));
        call(QStringLiteral("products"), {}, q);
        const auto r = service->last();
        QCOMPARE(r.query.size(), 3);
        // The pairs are compared as the service decoded them, in the order given, so encoding and
        // decoding must cancel out for Cyrillic letters, blanks and "&".
        QCOMPARE(r.query.at(0), qMakePair(QStringLiteral("name"), QStringLiteral("Хуушуур & цай")));
        QCOMPARE(r.query.at(1), qMakePair(QStringLiteral("date"), QStringLiteral("2026-12-14 10:00")));
        QCOMPARE(r.query.at(2), qMakePair(QStringLiteral("page"), QStringLiteral("1")));
    }

    void headersCarryTokenAndLanguage_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("authorization");
        // The expected value has no blank after "Bearer" because the header parser trims it. The
        // blank itself is checked on the raw bytes in signedOutAuthorizationKeepsItsBlank.
        QTest::newRow("signed out") << QString() << QStringLiteral("mn") << QByteArray("Bearer");
        QTest::newRow("signed in") << QStringLiteral("abc.def") << QStringLiteral("en") << QByteArray("Bearer abc.def");
    }

    void headersCarryTokenAndLanguage()
    {
        QFETCH(QString, token);
        QFETCH(QString, lang);
        QFETCH(QByteArray, authorization);
        Utils::state().setUserToken(token);
        Utils::state().setLangCode(lang);
        service->script("GET", QStringLiteral("helps"), FakeReply::envelope());
        call(QStringLiteral("helps"));
        const auto r = service->last();
        QCOMPARE(r.header("authorization"), authorization);
        QCOMPARE(r.header("lang"), lang.toUtf8());
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        // This call passes no query, yet the question mark must still reach the service.
        QVERIFY(r.hasQueryMark);
    }

    // Data given to a GET is dropped without an error, while POST, PUT and DELETE send it as JSON.
    void bodyRules()
    {
        const QJsonObject body{{QStringLiteral("a"), 1}};
        service->script("GET", QStringLiteral("x"), FakeReply::envelope());
        call(QStringLiteral("x"), {.data = body});
        QVERIFY(service->last().body.isEmpty());

        for (auto [type, verb] : {std::pair{HttpRequestType::post, QByteArray("POST")},
                                  std::pair{HttpRequestType::put, QByteArray("PUT")},
                                  std::pair{HttpRequestType::delete_, QByteArray("DELETE")}}) {
            service->script(verb, QStringLiteral("x"), FakeReply::envelope());
            const MyResult r = call(QStringLiteral("x"), {.data = body, .requestType = type});
            QVERIFY(r.status);
            QCOMPARE(service->last().method, verb);
            // Compared as parsed JSON, so key order and spacing in the body do not matter.
            QCOMPARE(service->last().json().toObject(), body);
        }
        service->script("POST", QStringLiteral("x"), FakeReply::envelope());
        // The body need not be an object: a list is sent as the top-level value.
        call(QStringLiteral("x"), {.data = QJsonArray{1, 2}, .requestType = HttpRequestType::post});
        QCOMPARE(service->last().json().toArray(), (QJsonArray{1, 2}));
    }

    void envelopeIsRead()
    {
        service->script("GET", QStringLiteral("e"),
                        FakeReply::json(QJsonObject{{QStringLiteral("status"), true},
                                                    {QStringLiteral("error"), QJsonValue::Null},
                                                    {QStringLiteral("message"), QStringLiteral("ok")},
                                                    {QStringLiteral("data"), QJsonArray{1}}}));
        const MyResult r = call(QStringLiteral("e"));
        QVERIFY(r.status);
        // The envelope has no code of its own. A reply that was read carries 200, whereas one that
        // could not be read carries 0 (see unreadableRepliesFailCleanly).
        QCOMPARE(r.code, 200);
        QCOMPARE(r.message, std::optional<QString>(QStringLiteral("ok")));
        QCOMPARE(r.data.toArray(), QJsonArray{1});
    }

    void failureMapping_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        // Qt Test calls a data function before the init() of its rows, so this text comes in the
        // language the state holds at that moment. It must be the "mn" that init() sets, or the
        // rows will not match.
        const QString status = Lang::get(QStringLiteral("failure_server_status"));
        // A 2xx status is not enough for success: 201 and 204 fail like the error codes, with the
        // status text and the code in brackets.
        QTest::newRow("201 created") << FakeReply::raw(201, "{}", "application/json") << status + QStringLiteral(" (201)")
                                     << QStringLiteral("Created");
        QTest::newRow("204 no content") << FakeReply::raw(204, "") << status + QStringLiteral(" (204)") << QStringLiteral("No Content");
        // A null message is replaced by a text built from the code, here 200. An empty message, as
        // in the next row, is taken as given, so the screen text can be empty. The empty last
        // column means that the log is not checked.
        QTest::newRow("status false, null message")
            << FakeReply::envelope(QJsonValue::Null, false) << QStringLiteral("200-статустай алдаа гарлаа.") << QString();
        QTest::newRow("empty message stays empty") << FakeReply::envelope(QJsonValue::Null, false, QString()) << QString() << QString();
        // The body is a well-formed envelope with a message, but with status 500 the screen gets
        // the status text instead of that message.
        QTest::newRow("500 body not read")
            << FakeReply::json(QJsonObject{{QStringLiteral("status"), false}, {QStringLiteral("message"), QStringLiteral("secret body")}}, 500)
            << status + QStringLiteral(" (500)") << QStringLiteral("The server answered with status 500 (Internal Server Error).");
        QTest::newRow("404") << FakeReply::raw(404, "nope") << status + QStringLiteral(" (404)")
                             << QStringLiteral("The server answered with status 404 (Not Found).");
    }

    void failureMapping()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        service->script("GET", QStringLiteral("f"), reply);
        // Created before the call, so that what is logged during the request is captured.
        LogCapture log;
        const MyResult r = call(QStringLiteral("f"));
        QVERIFY(!r.status);
        QCOMPARE(r.messageWS(), message);
        if (!logged.isEmpty())
            QVERIFY2(log.contains(logged), qPrintable(log.messages().join(QLatin1Char('\n'))));
    }

    // What the transport says of a failure is the log's; the envelope carries the Mongolian
    // text of the failure's kind.
    void failuresReachTheScreenTranslated_data()
    {
        // The fault is a key that the test turns into a setup. A name it does not compare with,
        // such as "status 503", falls through to the 503 reply.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<FailureKind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("refused connection") << QStringLiteral("refused") << FailureKind::noConnection
                                            << QStringLiteral("Сервертэй холбогдож чадсангүй. Дахин оролдоно уу.")
                                            << QStringLiteral("Connection refused");
        QTest::newRow("dropped connection") << QStringLiteral("dropped") << FailureKind::noConnection
                                            << QStringLiteral("Сервертэй холбогдож чадсангүй. Дахин оролдоно уу.")
                                            << QStringLiteral("The connection was closed before the server answered.");
        // The 0.3 s in the logged text is the 300 ms receive time-out set in the test; the two
        // have to change together.
        QTest::newRow("time-out") << QStringLiteral("stalled") << FailureKind::timeout
                                  << QStringLiteral("Сервер хугацаандаа хариу өгсөнгүй. Дахин оролдоно уу.")
                                  << QStringLiteral("The reply timed out: the server sent nothing for 0.3 s.");
        // The 1024 bytes are the limit set in the test, and the reply built there carries 4096
        // letters, so it goes over.
        QTest::newRow("reply over the limit") << QStringLiteral("oversized") << FailureKind::unreadableReply
                                              << QStringLiteral("Серверийн хариуг уншиж чадсангүй")
                                              << QStringLiteral("The reply is larger than the allowed 1024 bytes and was not read.");
        QTest::newRow("server error") << QStringLiteral("status 503") << FailureKind::serverStatus
                                      << QStringLiteral("Сервер алдаатай хариу өглөө (503)")
                                      << QStringLiteral("The server answered with status 503 (Service Unavailable).");
    }

    void failuresReachTheScreenTranslated()
    {
        QFETCH(QString, fault);
        QFETCH(FailureKind, kind);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        AppSettings::instance().receiveTimeoutMs = 300;
        // init() does not set this limit itself, so the test keeps the old value to put back.
        const qint64 savedLimit = AppSettings::instance().maxReplyBytes;
        AppSettings::instance().maxReplyBytes = 1024;
        QTcpServer probe;
        if (fault == QLatin1String("refused")) {
            // Listening picks a free port and closing gives it up again, so the address is well
            // formed but nobody answers there and the connection is refused.
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            const quint16 port = probe.serverPort();
            probe.close();
            TestSupport::useBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        } else {
            FakeReply reply;
            if (fault == QLatin1String("dropped"))
                reply.drop = true;
            else if (fault == QLatin1String("stalled"))
                reply.stall = true;
            else if (fault == QLatin1String("oversized"))
                reply = FakeReply::envelope(QString(4096, QLatin1Char('x')));
            else
                reply = FakeReply::raw(503, "down for maintenance");
            // A GET may be tried again by the HTTP client after a drop: every try meets the fault.
            for (int i = 0; i < 3; ++i)
                service->script("GET", QStringLiteral("fault"), reply);
        }
        LogCapture log;
        const MyResult r = call(QStringLiteral("fault"));
        // Restored before the checks, since a failing QVERIFY or QCOMPARE returns at once and
        // would leave later tests with a limit of 1024 bytes.
        AppSettings::instance().maxReplyBytes = savedLimit;
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), kind);
        QCOMPARE(r.messageWS(), message);
        QVERIFY2(log.contains(logged), qPrintable(log.messages().join(QLatin1Char('\n'))));
    }

    // The same texts in the language chosen.
    void failureTextsFollowTheLanguage()
    {
        Utils::state().setLangCode(QStringLiteral("en"));
        FakeReply stall;
        stall.stall = true;
        AppSettings::instance().receiveTimeoutMs = 300;
        service->script("GET", QStringLiteral("slow"), stall);
        const MyResult r = call(QStringLiteral("slow"));
        // The kind is the same as in the Mongolian "time-out" row; the language changes just the
        // text. Code that has to tell failures apart should therefore use the kind.
        QCOMPARE(r.kind(), FailureKind::timeout);
        QCOMPARE(r.messageWS(), QStringLiteral("The server did not answer in time. Please try again."));
    }

    // The last rows but one show that a single field of the wrong type spoils the reply: a message
    // that is a number, or an error that is an object, fails it even though status is true. The
    // text "true" does not count as a status either.
    void unreadableRepliesFailCleanly_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not json") << QByteArray("<html>oops</html>");
        QTest::newRow("truncated") << QByteArray("{\"status\": tru");
        QTest::newRow("list") << QByteArray("[1,2]");
        QTest::newRow("no status") << QByteArray("{\"data\": 1}");
        QTest::newRow("status text") << QByteArray("{\"status\": \"true\"}");
        QTest::newRow("message number") << QByteArray("{\"status\": true, \"message\": 5}");
        QTest::newRow("error object") << QByteArray("{\"status\": true, \"error\": {}}");
        QTest::newRow("empty") << QByteArray();
    }

    void unreadableRepliesFailCleanly()
    {
        QFETCH(QByteArray, body);
        service->script("GET", QStringLiteral("u"), FakeReply::raw(200, body, "application/json"));
        const MyResult r = call(QStringLiteral("u"));
        QVERIFY(!r.status);
        // The service answered with HTTP status 200, but the result carries 0, so the code cannot
        // be mistaken for that of a reply that was read.
        QCOMPARE(r.code, 0);
        // Just the start is compared, which leaves room for details after the translated text.
        QVERIFY(r.messageWS().startsWith(Lang::get(QStringLiteral("server_reply_unreadable"))));
    }

    // With returnError set, a 401 goes straight back to the caller: the repairer is in place but
    // is not asked, and no token is requested.
    void unauthorizedWithReturnErrorAsksNoToken()
    {
        CountingTokenRepair repairer;
        Utils::state().setUserToken(QStringLiteral("old"));
        service->script("GET", QStringLiteral("p"), FakeReply::raw(401, ""));
        const MyResult r = call(QStringLiteral("p"), {.returnError = true});
        QVERIFY(!r.status);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("failure_unauthorised")));
        QCOMPARE(repairer.repairs, 0);
        QCOMPARE(service->requestsTo(QStringLiteral("token")).size(), 0);
    }

    void unauthorizedGoesToTheRepair()
    {
        // Creating the repairer is enough to have it asked on a 401; nothing else here hands it
        // over. It has to exist before the call.
        CountingTokenRepair repairer;
        repairer.sendAgain = true;
        service->script("GET", QStringLiteral("p"), FakeReply::raw(401, ""));
        // Replies for the same path are used in the order scripted: the first request meets the
        // 401, the repairer says to send again, and the second request gets this envelope.
        service->script("GET", QStringLiteral("p"), FakeReply::envelope(QStringLiteral("again")));
        const MyResult r = call(QStringLiteral("p"));
        QVERIFY(r.status);
        QCOMPARE(r.data.toString(), QStringLiteral("again"));
        QCOMPARE(repairer.repairs, 1);
        // The repairer is told which address failed and with what text, so both are checked along
        // with the number of repairs.
        QCOMPARE(repairer.lastUrl.path(), QStringLiteral("/p"));
        QCOMPARE(repairer.lastFailure, Lang::get(QStringLiteral("failure_unauthorised")));
        QCOMPARE(service->requestsTo(QStringLiteral("p")).size(), 2);
    }

    // No repairer is created here, so the 401 becomes the result itself, although returnError is
    // not set.
    void unauthorizedWithoutRepairFailsPlainly()
    {
        service->script("GET", QStringLiteral("p"), FakeReply::raw(401, ""));
        LogCapture log;
        const MyResult r = call(QStringLiteral("p"));
        QVERIFY(!r.status);
        QCOMPARE(r.kind(), FailureKind::unauthorised);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("failure_unauthorised")));
        QVERIFY(log.contains(QStringLiteral("status 401")));
    }

    void unresolvableHostAsksToCheckTheConnection()
    {
        // The ".invalid" domain is reserved and does not resolve, so the failure comes from the
        // name lookup and not from a connection.
        TestSupport::useBaseUrl(QStringLiteral("http://no-such-host.invalid/"));
        const MyResult r = call(QStringLiteral("x"));
        QVERIFY(!r.status);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("check_your_internet_connection")));
        // If the key had no text, both sides of the comparison above could be the same
        // missing-text mark and agree; this check rules that out.
        QVERIFY(r.messageWS() != Lang::missingText);
    }

    void receiveTimeout()
    {
        AppSettings::instance().receiveTimeoutMs = 300;
        FakeReply stall;
        stall.stall = true;
        service->script("GET", QStringLiteral("slow"), stall);
        // Has to be alive during the call: it counts turns of the event loop while the request is
        // waiting.
        TestSupport::LoopTicker ticker;
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        const MyResult r = call(QStringLiteral("slow"));
        QVERIFY(!r.status);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("failure_timeout")));
        QVERIFY(log.contains(QStringLiteral("timed out")));
        // The lower bound shows that the time-out was really waited for, with 50 ms of slack for
        // coarse timers. The upper one is far below the 30 s default, so it shows that the 300 ms
        // setting was used.
        QVERIFY(clock.elapsed() >= 250);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(ticker.ticks() > 5); // the event loop kept turning
    }

    void slowDripWithinTheReceiveTimeoutSucceeds()
    {
        AppSettings::instance().receiveTimeoutMs = 400;
        FakeReply drip = FakeReply::envelope(QStringLiteral("slow but steady"));
        // Eight bytes come every 20 ms, a twentieth of the 400 ms limit. The time-out measures
        // silence from the server, so each piece that arrives keeps the request alive.
        drip.dripBytes = 8;
        drip.dripIntervalMs = 20;
        service->script("GET", QStringLiteral("drip"), drip);
        const MyResult r = call(QStringLiteral("drip"));
        QVERIFY2(r.status, qPrintable(r.messageWS()));
        QCOMPARE(r.data.toString(), QStringLiteral("slow but steady"));
    }

    void connectTimeout()
    {
        // A loopback listener that never accepts, with its backlog filled: the connect hangs.
        QTcpServer jammed;
        jammed.setListenBacklogSize(0);
        QVERIFY(jammed.listen(QHostAddress::LocalHost));
        // Keeps the server from taking connections out of the queue, which would free a place for
        // the request under test.
        jammed.pauseAccepting();
        QList<QTcpSocket *> fillers;
        for (int i = 0; i < 4; ++i) {
            // The test object is the parent, so the sockets are still deleted in the end if a
            // check returns before qDeleteAll.
            auto *s = new QTcpSocket(this);
            s->connectToHost(QHostAddress::LocalHost, jammed.serverPort());
            fillers << s;
        }
        // The one place of the queue is taken; the other fillers wait for a place that never comes.
        QVERIFY(QTest::qWaitFor([&fillers] {
            return std::any_of(fillers.begin(), fillers.end(),
                               [](QTcpSocket *f) { return f->state() == QAbstractSocket::ConnectedState; });
        }, 3000));
        AppSettings::instance().connectTimeoutMs = 300;
        TestSupport::useBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(jammed.serverPort()));
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        const MyResult r = call(QStringLiteral("x"));
        QVERIFY(!r.status);
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(r.kind(), FailureKind::timeout);
        QCOMPARE(r.messageWS(), Lang::get(QStringLiteral("failure_timeout")));
        // A connect time-out and a receive time-out share their kind and screen text; the log is
        // where they can be told apart.
        QVERIFY2(log.contains(QStringLiteral("connection timed out")), qPrintable(log.messages().join(QLatin1Char('\n'))));
        qDeleteAll(fillers);
    }

    void signedOutAuthorizationKeepsItsBlank()
    {
        // Header parsers trim blanks, so read the raw request off the socket.
        QTcpServer raw;
        QVERIFY(raw.listen(QHostAddress::LocalHost));
        QByteArray received;
        connect(&raw, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *s = raw.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [s, &received] {
                // The request may arrive in several pieces, so they are gathered until the blank
                // line that ends the headers. A GET has no body, so the request is complete there.
                received += s->readAll();
                if (received.contains("\r\n\r\n")) {
                    // Content-Length has to match the body exactly: {"status":true} is 15 bytes. A
                    // larger number would leave the client waiting for more.
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: 15\r\nConnection: close\r\n\r\n{\"status\":true}");
                    s->disconnectFromHost();
                }
            });
        });
        TestSupport::useBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(raw.serverPort()));
        Utils::state().setUserToken({});
        const MyResult r = call(QStringLiteral("x"));
        QVERIFY(r.status);
        // The blank between "Bearer" and the line end is what is being checked; it stays even
        // though there is no token to follow it.
        QVERIFY2(received.contains("Authorization: Bearer \r\n"), received.constData());
    }

    // After a drop the client cannot know whether the server acted on the request. Sending a POST
    // such as this one again could carry it out twice, so it has to fail instead.
    void droppedConnectionIsNeverResent()
    {
        FakeReply drop;
        drop.drop = true;
        service->script("POST", QStringLiteral("member/sale/create"), drop);
        // A second drop is scripted so that a resend would find a reply too; the count of one
        // request below shows that there was none.
        service->script("POST", QStringLiteral("member/sale/create"), drop);
        const MyResult r = call(QStringLiteral("member/sale/create"),
                                {.data = QJsonObject{}, .requestType = HttpRequestType::post});
        QVERIFY(!r.status);
        QVERIFY(!r.messageWS().isEmpty());
        QCOMPARE(service->requestsTo(QStringLiteral("member/sale/create")).size(), 1);
    }

    void faultsEndInAClearFailure_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("contains");
        FakeReply reset = FakeReply::envelope(QStringLiteral("a long enough payload to cut in the middle"));
        reset.resetAfterBytes = 100;
        // The empty text is contained in any message, so this row asks just for a failure with
        // some message and leaves the wording open.
        QTest::newRow("reset mid-body") << reset << QString();
        QTest::newRow("500 with an HTML page")
            << FakeReply::raw(500, "<html><body>Internal error</body></html>", "text/html")
            << Lang::get(QStringLiteral("failure_server_status")) + QStringLiteral(" (500)");
        QTest::newRow("truncated JSON")
            << FakeReply::raw(200, "{\"status\":true,\"data\":[1,2", "application/json")
            << Lang::get(QStringLiteral("server_reply_unreadable"));
        QTest::newRow("wrong shape")
            << FakeReply::raw(200, "{\"status\":{\"ok\":1}}", "application/json")
            << Lang::get(QStringLiteral("server_reply_unreadable"));
        QTest::newRow("empty body") << FakeReply::raw(200, "", "application/json")
                                    << Lang::get(QStringLiteral("server_reply_unreadable"));
        // Over the service's reply limit (32 MB by default): stopped, not read.
        QByteArray huge(50 * 1024 * 1024, 'x');
        // Unlike the "oversized" row of failuresReachTheScreenTranslated, this one does not lower
        // the limit: 52,428,800 bytes go over the one already in force.
        QTest::newRow("50 MB of garbage") << FakeReply::raw(200, huge, "application/json")
                                          << Lang::get(QStringLiteral("server_reply_unreadable"));
    }

    void faultsEndInAClearFailure()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, contains);
        service->script("GET", QStringLiteral("fault"), reply);
        TestSupport::LoopTicker ticker;
        const MyResult r = call(QStringLiteral("fault"));
        QVERIFY(!r.status);
        QVERIFY(!r.messageWS().isEmpty());
        QVERIFY2(r.messageWS().contains(contains), qPrintable(r.messageWS()));
        // Only a GET that failed mid-reply is tried again by the HTTP client (at most twice more);
        // bodies of other methods cannot be sent again (see droppedConnectionIsNeverResent).
        QVERIFY(service->requestsTo(QStringLiteral("fault")).size() <= 3);
    }

    void requestLogIsSentWithoutToken()
    {
        // A token is set so that the missing header means something: the log request leaves it out
        // even when the user is signed in.
        Utils::state().setUserToken(QStringLiteral("secret-token"));
        service->script("POST", QStringLiteral("log"), FakeReply::envelope());
        RequestLog log{QStringLiteral("PaymentHub: 42"), QStringLiteral("success"), QStringLiteral("paymentSocket")};
        QVERIFY(await(log.requestLogCreate()));
        // Polled for a while rather than compared at once, so the check does not depend on the
        // service having recorded the request by the time the await ends.
        QTRY_COMPARE(service->requestsTo(QStringLiteral("log")).size(), 1);
        const auto r = service->requestsTo(QStringLiteral("log")).first();
        QVERIFY(!r.hasHeader("authorization"));
        QVERIFY(!r.hasHeader("lang"));
        // Differs from the plain "application/json" that Utils::request sends, as
        // headersCarryTokenAndLanguage shows.
        QCOMPARE(r.header("content-type"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(r.json().toObject(), log.toMap());
    }

    void messageWS()
    {
        // An error without a message gets a text built from its code, which is 0 here. A success
        // without one gives an empty text instead.
        QCOMPARE(MyResult::error(QString()).messageWS(), QStringLiteral("0-статустай алдаа гарлаа."));
        QCOMPARE(MyResult::error(QStringLiteral("x")).messageWS(), QStringLiteral("x"));
        QCOMPARE(MyResult::success().messageWS(), QString());
        QCOMPARE(MyResult::success().code, 200);
    }

    // The window holds up to five pages with the current one in the middle: page 4 of 10 gives 2
    // to 6. Near an end it shifts instead of shrinking, so page 9 gives 6 to 10 and not 7 to 11.
    // With fewer than five pages it shows them all, with none it shows page 1, and a current page
    // past the last is treated like the last.
    void pagingWindow_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("no pages") << 1 << 0 << QList<int>{1};
        QTest::newRow("2 of 3") << 2 << 3 << QList<int>{1, 2, 3};
        QTest::newRow("2 of 10") << 2 << 10 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("4 of 10") << 4 << 10 << QList<int>{2, 3, 4, 5, 6};
        QTest::newRow("6 of 10") << 6 << 10 << QList<int>{4, 5, 6, 7, 8};
        QTest::newRow("9 of 10") << 9 << 10 << QList<int>{6, 7, 8, 9, 10};
        QTest::newRow("10 of 10") << 10 << 10 << QList<int>{6, 7, 8, 9, 10};
        QTest::newRow("past the last") << 14 << 10 << QList<int>{6, 7, 8, 9, 10};
    }

    void pagingWindow()
    {
        QFETCH(int, current);
        QFETCH(int, total);
        QFETCH(QList<int>, pages);
        Paging p;
        p.currentPage = current;
        p.totalPages = total;
        QCOMPARE(p.pages(), pages);
    }

    void pagingReader()
    {
        const QJsonObject ok{{QStringLiteral("totalItems"), 12}, {QStringLiteral("pageSize"), 5},
                             {QStringLiteral("currentPage"), 2}, {QStringLiteral("totalPages"), 3}};
        const auto p = Paging::fromJson(ok);
        // Checked before the arrow is used below; on failure QVERIFY returns, so an empty result
        // is not dereferenced.
        QVERIFY(p);
        QCOMPARE(p->totalItems, 12);
        QCOMPARE(p->currentPage, 2);
        QJsonObject missing = ok;
        missing.remove(QStringLiteral("pageSize"));
        QVERIFY(!Paging::fromJson(missing));
        // JSON does not separate integers from fractions, so 2.5 has to be refused explicitly
        // rather than cut to 2. As with the missing key, one bad field fails the whole object.
        QJsonObject fraction = ok;
        fraction.insert(QStringLiteral("totalPages"), 2.5);
        QVERIFY(!Paging::fromJson(fraction));
        // A Paging that was not read from JSON stands for one empty page: no items, page 1 of 1,
        // five to a page.
        const Paging none;
        QCOMPARE(none.totalItems, 0);
        QCOMPARE(none.pageSize, 5);
        QCOMPARE(none.currentPage, 1);
        QCOMPARE(none.totalPages, 1);
    }
};


// Gives the tests an application with an event loop, which the sockets and timers need, but
// without a display. The include after it is required because the class with Q_OBJECT is defined
// in a .cpp file.
QTEST_GUILESS_MAIN(TestRequest)
#include "tst_request.moc"
