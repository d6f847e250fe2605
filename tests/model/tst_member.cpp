/*
 * Checks the Member model against a fake local service: reading a member record from JSON, writing
 * it out, the password grant, the stored token and password, and the account requests. QtTest
 * calls init before each test row, which resets the state, switches preferences to memory and
 * starts the service, and cleanup undoes this. A network test scripts the fake's reply or adds an
 * account first, then runs the request to its end with await, then inspects both the result and
 * the request the fake recorded. The token lives both in Utils::state() and, enciphered, in
 * Preferences, so several tests clear one to prove the other is used.
 */
#include "countingTokenRepair.h"
#include "appSettings.h"
#include "cipher.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "folders.h"
#include "member.h"
#include "preferences.h"
#include "request.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using TestSupport::await;

namespace {
// A complete record that Member::fromJson accepts. Tests take a copy and change or remove one key,
// so a failure can only come from that key. Keep it valid: a bad value here would let the rows of
// readFailures pass for the wrong reason or trip their check on the key's name.
QJsonObject validMember()
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("m-1")},
                       {QStringLiteral("code"), QStringLiteral("C001")},
                       {QStringLiteral("name"), QStringLiteral("Болд")},
                       {QStringLiteral("mail"), QStringLiteral("bold@example.mn")},
                       {QStringLiteral("birthdate"), QStringLiteral("1990-05-01T00:00:00")},
                       {QStringLiteral("imageUrl"), QStringLiteral("https://img/1.png")},
                       {QStringLiteral("phone"), QStringLiteral("99112233")},
                       {QStringLiteral("phoneConfirmed"), true},
                       {QStringLiteral("ebarimtCode"), QStringLiteral("EB12")},
                       {QStringLiteral("hasMaster"), true},
                       {QStringLiteral("role"), 4},
                       {QStringLiteral("gender"), 1},
                       {QStringLiteral("topic"), QStringLiteral("news")},
                       {QStringLiteral("created"), QStringLiteral("2024-01-02T03:04:05.678Z")}};
}

using Query = QList<QPair<QString, QString>>;

// One row of the account call table: the request to make and what the fake must have received for
// it. The request sits behind a function, so nothing is sent until accountCalls has scripted the
// reply and runs it.
struct Call
{
    const char *name;
    std::function<QCoro::Task<MyResult>()> run;
    QByteArray method;
    QString path;
    Query query;
    QJsonValue body; // Undefined: no body
};

// Undefined has to be asked for, because a default QJsonValue is Null, and accountCalls tests
// isUndefined() to tell "no body" from a body to compare.
const QJsonValue noBody(QJsonValue::Undefined);

// Decodes as UTF-8, so the Cyrillic literals in this file reach the model intact.
QString s(const char *text) { return QString::fromUtf8(text); }

// Shared by accountCalls_data, which hands out indexes, and accountCalls, which looks them up. The
// static list is built once and lives until exit, so the references taken into it stay valid.
const QList<Call> &calls()
{
    // Query values are written decoded, as the fake reports them. Several hold characters with a
    // meaning in a URL: in "+976 9911&x=1" an unescaped "+" could come back as a space and the "&"
    // would split off a second pair x=1. Pairs are compared as a list, so their order counts; the
    // JSON bodies are objects, where order does not matter.
    static const QList<Call> list{
        {"member", [] { return Member::request(); }, "GET", s("member"), {}, noBody},
        {"signup", [] { return Member::requestSignup(s("99112233"), s("p&ss"), s("p&ss")); }, "POST", s("member/signup"), {},
         QJsonObject{{s("phone"), s("99112233")}, {s("password"), s("p&ss")}, {s("passwordAgain"), s("p&ss")}}},
        {"phone approve", [] { return Member::requestPhoneApprove(s("99112233"), s("1234")); }, "POST",
         s("member/phone/approve"), {}, QJsonObject{{s("phone"), s("99112233")}, {s("approveCode"), s("1234")}}},
        {"forgot", [] { return Member::requestForgot(s("+976 9911&x=1")); }, "GET", s("member/forgot"),
         {{s("phone"), s("+976 9911&x=1")}}, noBody},
        {"password", [] { return Member::requestPassword(s("99112233"), s("1234"), s("new"), s("new2")); }, "POST",
         s("member/password"), {},
         QJsonObject{{s("phone"), s("99112233")}, {s("approveCode"), s("1234")}, {s("password"), s("new")},
                     {s("passwordAgain"), s("new2")}}},
        {"update password", [] { return Member::requestUpdatePassword(s("old"), s("new")); }, "POST",
         s("member/password/update"), {}, QJsonObject{{s("oldPassword"), s("old")}, {s("password"), s("new")}}},
        {"update mail", [] { return Member::requestUpdateMail(s("a+b@x.mn")); }, "GET", s("member/mail/update"),
         {{s("mail"), s("a+b@x.mn")}}, noBody},
        {"update name", [] { return Member::requestUpdateName(s("Бат & Дорж")); }, "GET", s("member/name/update"),
         {{s("name"), s("Бат & Дорж")}}, noBody},
        {"image", [] { return Member::requestImageChange(s("iVBORw0KGgo=")); }, "POST", s("member/image"), {},
         QJsonObject{{s("imageBase64"), s("iVBORw0KGgo=")}}},
        {"delete", [] { return Member::requestDelete(s("p&ss=word+")); }, "DELETE", s("member"),
         {{s("password"), s("p&ss=word+")}}, noBody},
        {"wallet balance", [] { return Member::requestWalletBalance(s("master-7")); }, "GET", s("member/wallet/balance"),
         {{s("masterId"), s("master-7")}}, noBody},
        {"ebarimt profile", [] { return Member::ebarimtGetProfile(s("CN01"), s("99112233")); }, "GET",
         s("ebarimt/getprofile"), {{s("customerNo"), s("CN01")}, {s("phoneNum"), s("99112233")}}, noBody},
        {"ebarimt approve", [] { return Member::ebarimtApproveQr(Ebarimt{s("CN01"), s("QR:123")}); }, "POST",
         s("ebarimt/approveQr"), {}, QJsonObject{{s("customerNo"), s("CN01")}, {s("qrData"), s("QR:123")}}},
    };
    return list;
}

// Permission bits of a file, without the file type: a regular file with st_mode 0100600 gives
// 0600. A file that cannot be examined gives -1, which equals no real mode, so a missing file
// fails the comparison.
int mode(const QString &file)
{
    struct stat st {};
    if (stat(QFile::encodeName(file).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}
} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name without that ending, which then runs once for each row.
class TestMember : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    // Owned by the fixture and replaced for each test row, so the counts of infos start from
    // nothing. Tests read infos to see whether a message was shown.
    TestSupport::RecordingDialogs *dialogs = nullptr;

    // Runs the password grant to its end and returns the result. A grant that does not finish
    // aborts the whole run with qFatal, since QVERIFY leaves by a plain return and so cannot be
    // used in a function that returns a value.
    MyResult grant(const QString &user, const QString &password)
    {
        auto r = await(Member::requestToken(user, password));
        if (!r)
            qFatal("the grant did not finish");
        return *r;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // The token and language are set here because they live in shared state that outlasts a single
    // test; without this a token from one test could show up in the next one's requests.
    void init()
    {
        TestSupport::freshState();
        Preferences::useMemory();
        QVERIFY(service.start());
        dialogs = new TestSupport::RecordingDialogs;
        Utils::state().setUserToken({});
        Utils::state().setLangCode(QStringLiteral("mn"));
    }

    void cleanup()
    {
        // The pointer is cleared so that, should init stop at a service that does not start, a
        // following cleanup deletes null, which does nothing, rather than the same object twice.
        delete dialogs;
        dialogs = nullptr;
        service.stop();
    }

    // The reader.

    void readsTheServiceRecord()
    {
        QString why;
        const auto m = Member::fromJson(validMember(), &why);
        QVERIFY2(m, qPrintable(why));
        QCOMPARE(m->id, QStringLiteral("m-1"));
        QCOMPARE(m->code, QStringLiteral("C001"));
        QCOMPARE(m->name, QStringLiteral("Болд"));
        QCOMPARE(m->mail, QStringLiteral("bold@example.mn"));
        // The birthdate is rewritten, not copied: the "T" becomes a space and milliseconds are
        // filled in. The birthdate rows below cover the other forms.
        QCOMPARE(m->birthdate, QStringLiteral("1990-05-01 00:00:00.000"));
        QCOMPARE(m->imageUrl, QStringLiteral("https://img/1.png"));
        QCOMPARE(m->phone, QStringLiteral("99112233"));
        // The record has no password key, and the reader leaves the field empty.
        QCOMPARE(m->password, QString());
        QVERIFY(m->phoneConfirmed);
        QCOMPARE(m->ebarimtCode, QStringLiteral("EB12"));
        QVERIFY(m->hasMaster);
        QCOMPARE(m->role, MemberRole::waiter);
    }

    void emptyMember()
    {
        // A member built without a record has the lowest role and no flags set, so code holding
        // one before sign-in sees an ordinary user.
        const Member m;
        QVERIFY(m.id.isEmpty() && m.name.isEmpty() && m.birthdate.isEmpty() && m.ebarimtCode.isEmpty());
        QVERIFY(!m.phoneConfirmed);
        QVERIFY(!m.hasMaster);
        QCOMPARE(m.role, MemberRole::user);
    }

    // Missing and null both read as an empty birthdate. A time without a zone keeps its clock
    // reading and gets no suffix; one with "Z" or an offset is given in UTC with a final "Z".
    void birthdate_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
        QTest::newRow("date only") << QJsonValue(s("1990-05-01")) << s("1990-05-01 00:00:00.000");
        QTest::newRow("local time") << QJsonValue(s("1990-05-01T13:45:10")) << s("1990-05-01 13:45:10.000");
        QTest::newRow("UTC") << QJsonValue(s("1990-05-01T13:45:10Z")) << s("1990-05-01 13:45:10.000Z");
        // 08:00 at +08:00 is 00:00 UTC on the same day.
        QTest::newRow("offset goes to UTC") << QJsonValue(s("1990-05-01T08:00:00+08:00")) << s("1990-05-01 00:00:00.000Z");
        // A negative offset is added back: 22:30 plus two hours is 00:30 of the next day, which
        // here also moves the year from 1990 to 1991.
        QTest::newRow("negative offset over midnight") << QJsonValue(s("1990-12-31T22:30:00-02:00"))
                                                       << s("1991-01-01 00:30:00.000Z");
        // The fraction is padded to three digits, so .7 becomes .700. With more than three digits,
        // six are kept, as the next row shows.
        QTest::newRow("milliseconds") << QJsonValue(s("2001-02-03T04:05:06.7")) << s("2001-02-03 04:05:06.700");
        QTest::newRow("microseconds") << QJsonValue(s("2001-02-03T04:05:06.789123")) << s("2001-02-03 04:05:06.789123");
        // The seventh digit is cut, not rounded: .1234567 gives .123456, where rounding would give
        // .123457.
        QTest::newRow("space and seven digits") << QJsonValue(s("2001-02-03 04:05:06.1234567"))
                                                << s("2001-02-03 04:05:06.123456");
        QTest::newRow("compact") << QJsonValue(s("20010203T040506Z")) << s("2001-02-03 04:05:06.000Z");
    }

    void birthdate()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QJsonObject json = validMember();
        // An Undefined value stands for an absent key, which is a different case from a key that
        // is present with null.
        if (value.isUndefined())
            json.remove(s("birthdate"));
        else
            json.insert(s("birthdate"), value);
        QString why;
        const auto m = Member::fromJson(json, &why);
        QVERIFY2(m, qPrintable(why));
        QCOMPARE(m->birthdate, expected);
    }

    // The reader must refuse the whole record for each of these rows and name the key at fault in
    // its reason.
    void readFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined: the key is removed
        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        // Each key here is required, so both its absence and null are refused. birthdate and
        // hasMaster are left out because the reader accepts them missing or null; only a wrong
        // type or an unreadable date fails for them.
        for (const char *key : {"id", "code", "name", "mail", "imageUrl", "phone", "phoneConfirmed", "ebarimtCode",
                                "role", "gender", "topic", "created"}) {
            QTest::addRow("%s missing", key) << s(key) << missing;
            QTest::addRow("%s null", key) << s(key) << null;
        }
        QTest::newRow("id a number") << s("id") << QJsonValue(1);
        QTest::newRow("phoneConfirmed a text") << s("phoneConfirmed") << QJsonValue(s("true"));
        QTest::newRow("hasMaster a number") << s("hasMaster") << QJsonValue(1);
        QTest::newRow("role a text") << s("role") << QJsonValue(s("1"));
        // Roles run from 0 to 4, so 5 and -1 are the nearest values outside the range. 1.5 checks
        // that a fraction is refused and not cut down to role 1.
        QTest::newRow("role 5") << s("role") << QJsonValue(5);
        QTest::newRow("role -1") << s("role") << QJsonValue(-1);
        QTest::newRow("role 1.5") << s("role") << QJsonValue(1.5);
        QTest::newRow("gender a text") << s("gender") << QJsonValue(s("1"));
        QTest::newRow("topic a number") << s("topic") << QJsonValue(3);
        QTest::newRow("created not a date") << s("created") << QJsonValue(s("yesterday"));
        QTest::newRow("created a number") << s("created") << QJsonValue(1700000000);
        QTest::newRow("birthdate not a date") << s("birthdate") << QJsonValue(s("01/05/1990"));
        QTest::newRow("birthdate empty") << s("birthdate") << QJsonValue(s(""));
        // Dates must be text: a number is refused even when its digits look like a compact date.
        QTest::newRow("birthdate a number") << s("birthdate") << QJsonValue(19900501);
    }

    void readFailures()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject json = validMember();
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        QString why;
        QVERIFY(!Member::fromJson(json, &why));
        // The reason has to contain the key, so a record refused because of some other field does
        // not count as a pass.
        QVERIFY2(why.contains(key), qPrintable(why));
    }

    // A member who owns nothing may come without the owner's flag.
    void hasMasterMissingOrNullIsNotAnOwner()
    {
        for (const QJsonValue &value : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null)}) {
            QJsonObject json = validMember();
            json.insert(s("hasMaster"), true);
            if (value.isUndefined())
                json.remove(s("hasMaster"));
            else
                json.insert(s("hasMaster"), value);
            QString why;
            const auto m = Member::fromJson(json, &why);
            QVERIFY2(m, qPrintable(why));
            QVERIFY(!m->hasMaster);
        }
        // The counterpart to the loop: with the flag present and true the reader does report an
        // owner, so the false results above come from the missing or null value.
        QJsonObject owner = validMember();
        owner.insert(s("hasMaster"), true);
        QVERIFY(Member::fromJson(owner)->hasMaster);
    }

    void everyRoleReads()
    {
        // Goes through the numbers 0 to 4 and checks that each becomes the enum value of the same
        // number. Reordering MemberRole would keep this loop green but break the waiter check in
        // readsTheServiceRecord.
        for (int i = 0; i < 5; ++i) {
            QJsonObject json = validMember();
            json.insert(s("role"), i);
            QCOMPARE(int(Member::fromJson(json)->role), i);
        }
        QCOMPARE(enumName(MemberRole::kiosk), s("kiosk"));
    }

    void writers()
    {
        Member m = *Member::fromJson(validMember());
        // Set so that the exact comparison below proves the stored text leaves the password out.
        m.password = s("never stored here");
        // The stored form is a list, so each value is known only by its position: id, name, code,
        // mail, imageUrl, role, birthdate, ebarimtCode, phoneConfirmed. All are texts, with the
        // role as its number and the flag as "1" or "0". Changing the order changes the meaning of
        // text already saved.
        QCOMPARE(m.toStoredText(),
                 s("{\"member\":[\"m-1\",\"Болд\",\"C001\",\"bold@example.mn\",\"https://img/1.png\",\"4\","
                   "\"1990-05-01 00:00:00.000\",\"EB12\",\"1\"]}"));
        m.phoneConfirmed = false;
        m.role = MemberRole::user;
        QVERIFY(m.toStoredText().endsWith(s("\"EB12\",\"0\"]}")));
        // Matching the start of the birthdate as well ties this "0" to the role's position; the
        // confirmation flag at the end is also "0" by now.
        QVERIFY(m.toStoredText().contains(s(",\"0\",\"1990")));

        QCOMPARE(Ebarimt({s("CN"), s("QR")}).toMap(), (QJsonObject{{s("customerNo"), s("CN")}, {s("qrData"), s("QR")}}));
        // QJsonObject returns its keys sorted, so this list is alphabetical whatever order
        // toMapSignup inserts them in.
        QCOMPARE(Member::toMapSignup(s("p"), s("a"), s("b")).keys(), (QStringList{s("password"), s("passwordAgain"), s("phone")}));
    }

    // The password grant.

    void grantSendsExactlyTheFormAndHeaders()
    {
        // Each odd character tests the form encoding: a bare "+" would decode as a space, "&"
        // would end the field, "=" separates name from value, "%" starts an escape, and "ü" takes
        // more than one byte in UTF-8.
        const QString password = s("p+ss&w=rd ü%");
        service->addAccount(s("99112233"), password);
        Utils::state().setUserToken(s("an old token that must not be sent"));
        Utils::state().setLangCode(s("en"));

        const MyResult r = grant(s("99112233"), password);
        QVERIFY(r.status);

        const auto requests = service->requestsTo(s("token"));
        QCOMPARE(requests.size(), 1);
        const RecordedRequest &req = requests.first();
        QCOMPARE(req.method, QByteArray("POST"));
        // The credentials belong in the form body, so the address must carry no query; a lone "?"
        // with nothing after it is tolerated.
        QVERIFY(!req.hasQueryMark || req.rawQuery.isEmpty());
        QCOMPARE(req.header("accept"), QByteArray("application/json"));
        QCOMPARE(req.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(req.header("lang"), QByteArray("en"));
        QVERIFY(!req.hasHeader("authorization"));
        // Compared as a list, so the fields must come in this order, with none added.
        const Query expected{{s("grant_type"), s("password")}, {s("username"), s("99112233")}, {s("password"), password}};
        QCOMPARE(req.form(), expected);
    }

    void grantSuccessStoresTheToken()
    {
        service->addAccount(s("99112233"), s("secret"));
        const MyResult r = grant(s("99112233"), s("secret"));
        QVERIFY(r.status);
        QCOMPARE(r.code, 200);
        // One token has to agree in three places: the result's data, the shared state and,
        // enciphered, the preference.
        QCOMPARE(r.data.toString(), service->lastIssuedToken());
        QCOMPARE(Utils::state().userToken(), service->lastIssuedToken());
        QVERIFY(Member().isLoggedIn());

        // "token" holds the same token, enciphered.
        const QString stored = Preferences::instance().getString(Member::tokenKey);
        QVERIFY(!stored.contains(service->lastIssuedToken()));
        QCOMPARE(Utils::decrypt(stored), std::optional<QString>(service->lastIssuedToken()));
        // Emptying the state forces getToken to read and decipher the preference. It also puts the
        // token back into the state, which the line after it checks.
        Utils::state().setUserToken({});
        QCOMPARE(Member::getToken(), service->lastIssuedToken());
        QCOMPARE(Utils::state().userToken(), service->lastIssuedToken());
        QVERIFY(dialogs->infos.isEmpty());
    }

    // A JSON object that carries an error counts as the service's answer, whatever the HTTP
    // status: the 500 row is treated like the 400 ones. The description becomes the message, and
    // without one the message stays unset instead of getting a general text.
    void grantRefusal_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::newRow("with a description") << FakeReply::json(QJsonObject{{s("error"), s("invalid_grant")},
                                                                           {s("error_description"), s("Нууц үг буруу.")}},
                                                               400)
                                            << std::optional<QString>(s("Нууц үг буруу."));
        QTest::newRow("without a description") << FakeReply::json(QJsonObject{{s("error"), s("invalid_grant")}}, 400)
                                               << std::optional<QString>();
        QTest::newRow("a server error in JSON") << FakeReply::json(QJsonObject{{s("error_description"), s("down")}}, 500)
                                                << std::optional<QString>(s("down"));
    }

    void grantRefusal()
    {
        QFETCH(FakeReply, reply);
        QFETCH(std::optional<QString>, message);
        // A token from an earlier sign-in, to show that a refused grant leaves it in place.
        Member::setToken(s("kept"));
        service->script("POST", s("token"), reply);
        const MyResult r = grant(s("99112233"), s("wrong"));
        QVERIFY(!r.status);
        // This is not the HTTP status, which was 400 or 500. A code of 200 with a false status
        // means the service answered and said no; grantNotAnswered expects 0 for the other case.
        QCOMPARE(r.code, 200);
        QCOMPARE(r.message, message);
        QCOMPARE(Member::getToken(), s("kept"));
    }

    void grantRefusalFromTheFake()
    {
        // The fake's own answer to a wrong password has the service's shape.
        service->addAccount(s("99112233"), s("secret"));
        const MyResult r = grant(s("99112233"), s("wrong"));
        QVERIFY(!r.status);
        QCOMPARE(r.code, 200);
        QVERIFY(r.message && !r.message->isEmpty());
    }

    // None of these is an answer the grant can use: two are not JSON, one is an object with
    // neither a token nor an error, and one is JSON but a list. Even an HTTP 200 does not help
    // without access_token.
    void grantNotAnswered_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("not JSON") << FakeReply::raw(502, "<html>bad gateway</html>", "text/html");
        QTest::newRow("200 not JSON") << FakeReply::raw(200, "token", "text/plain");
        QTest::newRow("200 without access_token") << FakeReply::json(QJsonObject{{s("token_type"), s("bearer")}});
        QTest::newRow("a JSON list") << FakeReply::json(QJsonArray{1, 2}, 400);
    }

    void grantNotAnswered()
    {
        // Not a refusal of the password: the code tells callers the grant got no answer.
        QFETCH(FakeReply, reply);
        service->script("POST", s("token"), reply);
        const MyResult r = grant(s("99112233"), s("secret"));
        QVERIFY(!r.status);
        QCOMPARE(r.code, 0);
        QVERIFY(r.message && !r.message->isEmpty());
        QVERIFY(Utils::state().userToken().isEmpty());
    }

    void grantWithoutAConnection()
    {
        // Listening makes the system pick a free port, and closing gives it up again, so the
        // address is valid but nobody answers there. The connection is then refused at once,
        // without waiting for a timeout.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        TestSupport::useBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        const MyResult r = grant(s("99112233"), s("secret"));
        QVERIFY(!r.status);
        QCOMPARE(r.code, 0);
        QVERIFY(r.message && !r.message->isEmpty());
    }

    // The remembered sign-in.

    void tokenPreferenceRoundTripIsEnciphered()
    {
        Member::setToken(s("abc.def.ghi"));
        QCOMPARE(Utils::state().userToken(), s("abc.def.ghi"));
        const QString stored = Preferences::instance().getString(s("token"));
        // The enciphered text has a colon in it, and a value without one cannot be read back, as
        // unreadableSavedPasswordShowsTheReason shows.
        QVERIFY(stored.contains(QLatin1Char(':')));
        QVERIFY(!stored.contains(s("abc")));
        Utils::state().setUserToken({});
        QCOMPARE(Member::getToken(), s("abc.def.ghi"));
        QCOMPARE(Utils::state().userToken(), s("abc.def.ghi"));

        // Sign-out stores the empty text.
        Member::setToken(QString());
        // The fallback "missing" would come back if the key had been removed, so this proves that
        // sign-out keeps the key with an empty text.
        QCOMPARE(Preferences::instance().getString(s("token"), s("missing")), QString());
        QCOMPARE(Member::getToken(), QString());
        QVERIFY(!Member().isLoggedIn());
    }

    // Two ways to fail: the first text has no colon at all, the second has the colon but does not
    // decipher.
    void storedTokenThatDoesNotDecipherReadsAsEmpty_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("a token in the clear") << s("eyJhbGciOiJIUzI1NiJ9.e30.sig");
        QTest::newRow("damaged") << s("AAAA:BBBB");
    }

    void storedTokenThatDoesNotDecipherReadsAsEmpty()
    {
        QFETCH(QString, stored);
        Preferences::instance().setString(s("token"), stored);
        // getToken must overwrite this value. If it left the state alone on a failed read,
        // requests would go on sending the stale token.
        Utils::state().setUserToken(s("stale"));
        QCOMPARE(Member::getToken(), QString());
        QVERIFY(Utils::state().userToken().isEmpty());
        // Missing altogether.
        Preferences::instance().remove(s("token"));
        QCOMPARE(Member::getToken(), QString());
    }

    // The phone is kept as plain text and the password enciphered, so only the password goes
    // through Utils::encrypt here. A missing or empty password reads as empty and shows no
    // message, unlike one that is present but unreadable.
    void savedPhoneAndPassword()
    {
        QCOMPARE(Member::getSavedPhone(), QString());
        QCOMPARE(Member::getSavedPassword(), QString());
        Preferences::instance().setString(s("phone"), s("99112233"));
        Preferences::instance().setString(s("password"), *Utils::encrypt(s("нууц")));
        QCOMPARE(Member::getSavedPhone(), s("99112233"));
        QCOMPARE(Member::getSavedPassword(), s("нууц"));
        Preferences::instance().setString(s("password"), QString());
        QCOMPARE(Member::getSavedPassword(), QString());
        QVERIFY(dialogs->infos.isEmpty());
    }

    void unreadableSavedPasswordShowsTheReason()
    {
        Preferences::instance().setString(s("password"), s("no colon here"));
        QCOMPARE(Member::getSavedPassword(), QString());
        QCOMPARE(dialogs->infos.size(), 1);
        QVERIFY(!dialogs->infos.first().isEmpty());
    }

    void preferenceFileIsPrivateAndSurvivesAFailedWrite()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(s("preferences.ini"));
        // Replaces the memory store that init chose, since permissions and failed writes can only
        // be seen on a real file.
        Preferences::useFile(file);
        Member::setToken(s("first-token"));
        QCOMPARE(mode(file), 0600);

        // A write that cannot reach its end leaves the previous file as it was. The limit is
        // above the old file's size, so the write is attempted and cut.
        QVERIFY(QFileInfo(file).size() < 4096);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default this signal ends the process when a write passes the size limit. Ignored, it
        // lets the write fail with an error that the program can handle.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = saved;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        low.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &low);
        // At 5000 characters the token is longer than the 4096 bytes allowed, so the new file
        // cannot be completed.
        Member::setToken(QString(5000, QLatin1Char('t')));
        // The limit and the signal handler belong to the whole process and are restored before the
        // next comparison, because a failed QCOMPARE returns at once and would leave them in force
        // for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        // setToken returns nothing to check, so the failed write is seen through the one message
        // it shows.
        QCOMPARE(dialogs->infos.size(), 1);

        // The file on disk still holds the first token, whole. (Read as text: a second settings
        // object on the file would share, and write, the pending change.)
        QFile onDisk(file);
        QVERIFY(onDisk.open(QIODevice::ReadOnly));
        QString stored;
        for (const QByteArray &line : onDisk.readAll().split('\n')) {
            // "token=" is six characters, so mid(6) is the value. The settings file may put quotes
            // around it, and they are removed before deciphering.
            if (line.startsWith("token="))
                stored = QString::fromLatin1(line.mid(6)).remove(QLatin1Char('"'));
        }
        QCOMPARE(Utils::decrypt(stored), std::optional<QString>(s("first-token")));
        QCOMPARE(mode(file), 0600);
        // Moves off the file before the temporary directory is deleted at the end of this
        // function.
        Preferences::useMemory();
    }

    // The account calls.

    void accountCalls_data()
    {
        QTest::addColumn<int>("index");
        // The row carries only the index; the expected request is looked up in calls() by the test
        // itself.
        for (int i = 0; i < calls().size(); ++i)
            QTest::newRow(calls().at(i).name) << i;
    }

    void accountCalls()
    {
        QFETCH(int, index);
        const Call &call = calls().at(index);
        // The path is put into the reply so that each row expects different data, and a result
        // from another call would not match.
        const QJsonObject data{{s("echo"), call.path}};
        service->script(call.method, call.path, FakeReply::envelope(data, true, s("done")));
        Utils::state().setUserToken(s("tok"));

        const auto r = await(call.run());
        QVERIFY(r);
        // The envelope comes back unchanged.
        QVERIFY(r->status);
        QCOMPARE(r->message, std::optional<QString>(s("done")));
        QCOMPARE(r->data.toObject(), data);

        // Exactly one request: a retry or an extra call would make last() describe something other
        // than the call under test.
        QCOMPARE(service->count(), 1);
        const RecordedRequest req = service->last();
        QCOMPARE(req.method, call.method);
        QCOMPARE(req.path, call.path);
        QCOMPARE(req.query, call.query);
        QCOMPARE(req.header("authorization"), QByteArray("Bearer tok"));
        // A call without a body must send no bytes at all, not an empty JSON object or null.
        if (call.body.isUndefined())
            QVERIFY(req.body.isEmpty());
        else
            QCOMPARE(req.json(), call.body);
    }

    // Covers the argument of Member::request: with true, a 401 comes straight back as an error;
    // without it, the repair runs once and its result is what the caller gets.
    void memberRequestPassesReturnErrorOn()
    {
        CountingTokenRepair repairer(MyResult::error(s("repaired")));
        // One 401 for each of the two requests below.
        service->script("GET", s("member"), FakeReply::json(QJsonObject{}, 401));
        service->script("GET", s("member"), FakeReply::json(QJsonObject{}, 401));

        const auto plain = await(Member::request(true));
        QVERIFY(plain && !plain->status);
        QCOMPARE(repairer.repairs, 0);
        const auto repaired = await(Member::request());
        QVERIFY(repaired && !repaired->status);
        QCOMPARE(repairer.repairs, 1);
        QCOMPARE(repaired->message, std::optional<QString>(s("repaired")));
    }
};

// Runs with a QCoreApplication, so the tests need no display. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMember)
#include "tst_member.moc"
