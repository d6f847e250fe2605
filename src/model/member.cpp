/*
 * Signs a member in, remembers the sign-in, reads the member record and builds the account calls.
 * requestToken posts the password grant and hands a good token to setToken, which puts it in the
 * shared state and then, enciphered, in the preferences; getToken brings it back from there into
 * the state. isLoggedIn looks at the state alone, so after a start getToken has to run before a
 * remembered sign-in counts. The other calls wrap Utils::request and return its task, leaving the
 * reply for the caller to read.
 */
#include "member.h"

#include "appSettings.h"
#include "cipher.h"
#include "dialogs.h"
#include "isoDateText.h"
#include "jsonReader.h"
#include "lang.h"
#include "preferences.h"
#include "request.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMember, "vurn.model.member")

namespace {
// Opens the info dialog without waiting for it to be closed.
void showError(const QString &text)
{
    [[maybe_unused]] auto shown = Dialogs::instance().showInfoDialog(text);
}

// A required or optional ISO-8601 date-time text; nothing (and a failure of the reader) when
// the text does not parse.
std::optional<IsoDateTime> dateTime(JsonReader &reader, const QString &key, bool required)
{
    const QString text = required ? reader.text(key) : reader.optText(key);
    // An absent optional key ends here with no failure recorded; without this check the missing
    // text would go to the parser and be reported as a malformed date. A reader that has already
    // failed stops here too, so no second fault is added to the first.
    if (!reader.ok() || (!required && !reader.has(key)))
        return std::nullopt;
    auto parsed = IsoDateTime::parse(text);
    if (!parsed)
        reader.fail(QStringLiteral("\"%1\" is not an ISO-8601 date-time").arg(key));
    return parsed;
}

// An access token is a few hundred characters; one far longer is not a token to keep.
constexpr qsizetype maxTokenLength = 8 * 1024;

// Percent-encodes the UTF-8 bytes of one form value, so "a&b+c" becomes "a%26b%2Bc" and cannot be
// taken for a separator or a space. The result is plain ASCII, which is why the Latin-1
// conversions here and of the finished body lose nothing.
QString formValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

QJsonObject Ebarimt::toMap() const
{
    return {{QStringLiteral("customerNo"), customerNo}, {QStringLiteral("qrData"), qrData}};
}

std::optional<Member> Member::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Member"));
    Member m;
    m.id = r.text(QStringLiteral("id"));
    m.code = r.text(QStringLiteral("code"));
    m.name = r.text(QStringLiteral("name"));
    m.mail = r.text(QStringLiteral("mail"));
    // The date is kept in the parser's standard form, not as received. When the key is absent the
    // field keeps its default.
    if (const auto birth = dateTime(r, QStringLiteral("birthdate"), false))
        m.birthdate = birth->standardText();
    m.imageUrl = r.text(QStringLiteral("imageUrl"));
    m.phone = r.text(QStringLiteral("phone"));
    m.phoneConfirmed = r.boolean(QStringLiteral("phoneConfirmed"));
    m.ebarimtCode = r.text(QStringLiteral("ebarimtCode"));
    // A member who owns nothing may come without the flag.
    m.hasMaster = r.optBool(QStringLiteral("hasMaster"));
    m.role = r.index<MemberRole>(QStringLiteral("role"));
    // Read so that they can fail the read, then not kept.
    r.integer(QStringLiteral("gender"));
    r.text(QStringLiteral("topic"));
    dateTime(r, QStringLiteral("created"), true);
    // The fields above are read without a check after each one, so a failed read may leave m
    // partly filled; it is dropped here and never reaches the caller.
    if (!r.report(error))
        return std::nullopt;
    return m;
}

QString Member::toStoredText() const
{
    // The fields are told apart by position alone, so moving or inserting one changes the meaning
    // of texts already stored. The role goes in as the text of its index (index 2 as "2") and the
    // confirmation flag as "1" or "0". The phone and hasMaster are not part of the stored text.
    const QJsonArray items{id,
                           name,
                           code,
                           mail,
                           imageUrl,
                           QString::number(enumIndex(role)),
                           birthdate,
                           ebarimtCode,
                           phoneConfirmed ? QStringLiteral("1") : QStringLiteral("0")};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("member"), items}}).toJson(QJsonDocument::Compact));
}

bool Member::isLoggedIn() const
{
    // Tells only whether a token is held; the service is not asked, so a token it no longer
    // accepts still counts as signed in.
    return !Utils::state().userToken().isEmpty();
}

// The password grant.

QCoro::Task<MyResult> Member::requestToken(QString username, QString password)
{
    HttpCall call;
    call.url = myUrl(QStringLiteral("token"));
    call.verb = QByteArrayLiteral("POST");
    call.headers = {{QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")},
                    {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")},
                    {QByteArrayLiteral("lang"), Utils::state().langCode().toUtf8()}};
    // Each value is percent-encoded on its own, so "&", "=" and "+" in a password stay its own.
    call.body = (QStringLiteral("grant_type=password&username=") + formValue(username)
                 + QStringLiteral("&password=") + formValue(password))
                    .toLatin1();
    // The refusal's body carries its reason.
    call.readErrorBody = true;
    // Through the service's connection: its time-outs, never sent twice, the grant's reply limit.
    const HttpReply reply = co_await Connection::instance().sendPlain(std::move(call));

    // Only a call without a reply ends here. A refusal with an error status goes on, because its
    // body has yet to be read.
    if (!reply.replied()) {
        qCDebug(lcMember) << "the token request failed";
        co_return MyResult::failed(Connection::failureOf(reply).value_or(Failure{}));
    }
    const int status = reply.status;

    const Failure unreadable{FailureKind::unreadableReply, Lang::get(QStringLiteral("server_reply_unreadable"))};
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &parseError);
    // Tested before the status, so an HTML error page from a gateway is reported as unreadable and
    // not as a refused sign-in, which would wrongly blame the password.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        qCDebug(lcMember) << "unreadable token reply, status" << status;
        co_return MyResult::failed(unreadable);
    }
    const QJsonObject json = doc.object();

    if (status == 200) {
        const QJsonValue token = json.value(QStringLiteral("access_token"));
        // A missing key gives an undefined value, which is not a string either, so absent, null
        // and numeric tokens all leave here.
        if (!token.isString()) {
            qCDebug(lcMember) << "token reply without an access token";
            co_return MyResult::failed(unreadable);
        }
        // The limit is inclusive: 8192 characters are kept, 8193 are not. The test stands before
        // setToken, so an overlong token reaches neither the state nor the preferences.
        if (token.toString().size() > maxTokenLength) {
            qCWarning(lcMember).noquote()
                << QStringLiteral("The sign-in token is longer than %1 characters and was not kept.").arg(maxTokenLength);
            co_return MyResult::failed(unreadable);
        }
        setToken(token.toString());
        MyResult ok;
        ok.status = true;
        ok.code = 200;
        ok.data = token;
        co_return ok;
    }

    // Reached with any status other than 200 whose body is a JSON object. The code is set to 200
    // whatever the service answered, so a refusal sent as 400 also carries 200; callers tell it by
    // the false status and the refusedSignIn kind.
    MyResult refused;
    refused.status = false;
    refused.code = 200;
    refused.failureKind = FailureKind::refusedSignIn;
    const QJsonValue description = json.value(QStringLiteral("error_description"));
    // Without a textual description the message keeps its default, and the failure kind alone
    // tells what happened.
    if (description.isString())
        refused.message = description.toString();
    co_return refused;
}

// The remembered sign-in.

void Member::setToken(const QString &token)
{
    // The state is set before anything that can fail. If enciphering or writing fails below, the
    // person is told but stays signed in for this run; only the stored copy is not renewed.
    Utils::state().setTokenType(QStringLiteral("Bearer"));
    Utils::state().setUserToken(token);
    // The token is a secret: it is kept enciphered, like the remembered password.
    QString why;
    const auto sealed = Utils::encrypt(token, &why);
    if (!sealed) {
        showError(why);
        return;
    }
    if (!Preferences::instance().setString(tokenKey, *sealed))
        showError(QStringLiteral("The preferences cannot be written."));
}

QString Member::getToken()
{
    const QString stored = Preferences::instance().getString(tokenKey);
    QString why;
    auto token = Utils::decrypt(stored, &why);
    if (!token) {
        // A token that does not decipher (another key, or damaged) counts as none: the person
        // signs in again.
        qCInfo(lcMember) << "the stored token does not decipher and is ignored:" << why;
        token = QString(QLatin1String(""));
    }
    // Runs after a failed deciphering as well, so whatever token the state held before this call
    // is replaced in either case.
    Utils::state().setTokenType(QStringLiteral("Bearer"));
    Utils::state().setUserToken(*token);
    return *token;
}

QString Member::getSavedPhone()
{
    return Preferences::instance().getString(phoneKey, QString(QLatin1String("")));
}

QString Member::getSavedPassword()
{
    const QString stored = Preferences::instance().getString(passwordKey);
    QString why;
    const auto password = Utils::decrypt(stored, &why);
    if (!password) {
        // Unlike getToken, which only logs the reason, a password that does not decipher is
        // reported to the person. The shared state is not touched.
        showError(why);
        return QString(QLatin1String(""));
    }
    return *password;
}

// Request bodies.

QJsonObject Member::toMapSignup(const QString &phone, const QString &password, const QString &passwordAgain)
{
    // Both entries of the password travel as given; they are not compared here, nor in
    // toMapCreatePassword.
    return {{QStringLiteral("phone"), phone},
            {QStringLiteral("password"), password},
            {QStringLiteral("passwordAgain"), passwordAgain}};
}

QJsonObject Member::toMapPhoneApprove(const QString &phone, const QString &approveCode)
{
    return {{QStringLiteral("phone"), phone}, {QStringLiteral("approveCode"), approveCode}};
}

QJsonObject Member::toMapCreatePassword(const QString &phone, const QString &approveCode, const QString &password,
                                        const QString &passwordAgain)
{
    return {{QStringLiteral("phone"), phone},
            {QStringLiteral("approveCode"), approveCode},
            {QStringLiteral("password"), password},
            {QStringLiteral("passwordAgain"), passwordAgain}};
}

QJsonObject Member::toMapUpdatePassword(const QString &oldPassword, const QString &password)
{
    // The new password goes out once, with no repeated entry as in the sign-up body.
    return {{QStringLiteral("oldPassword"), oldPassword}, {QStringLiteral("password"), password}};
}

// The account calls: plain functions that hand back the request's task (its arguments are
// taken by value).

namespace {
RequestOptions post(const QJsonObject &body)
{
    // The options not named here keep their defaults, sentOnce among them; a post that must not be
    // repeated has to set it itself, as requestForgot does for its own call.
    return {.data = body, .requestType = HttpRequestType::post};
}
} // namespace

QCoro::Task<MyResult> Member::request(bool returnError)
{
    return Utils::request(myUrl(QStringLiteral("member")), {.returnError = returnError});
}

QCoro::Task<MyResult> Member::requestSignup(QString phone, QString password, QString passwordAgain)
{
    // The body is complete before the task is returned, so nothing in it refers to the parameters,
    // which end with this call.
    return Utils::request(myUrl(QStringLiteral("member/signup")),
                                      post(toMapSignup(phone, password, passwordAgain)));
}

QCoro::Task<MyResult> Member::requestPhoneApprove(QString phone, QString approveCode)
{
    return Utils::request(myUrl(QStringLiteral("member/phone/approve")),
                                      post(toMapPhoneApprove(phone, approveCode)));
}

QCoro::Task<MyResult> Member::requestForgot(QString phone)
{
    // The service sends a code to the phone: never asked twice by one tap.
    return Utils::request(myUrl(QStringLiteral("member/forgot"), queryOf({{QStringLiteral("phone"), phone}})),
                          {.sentOnce = true});
}

QCoro::Task<MyResult> Member::requestPassword(QString phone, QString approveCode, QString password, QString passwordAgain)
{
    // The approval code stands where requestUpdatePassword sends the old password, so this call
    // serves a person who cannot give the old one.
    return Utils::request(myUrl(QStringLiteral("member/password")),
                                      post(toMapCreatePassword(phone, approveCode, password, passwordAgain)));
}

QCoro::Task<MyResult> Member::requestUpdatePassword(QString oldPassword, QString password)
{
    return Utils::request(myUrl(QStringLiteral("member/password/update")),
                                      post(toMapUpdatePassword(oldPassword, password)));
}

QCoro::Task<MyResult> Member::requestUpdateMail(QString mail)
{
    return Utils::request(
        myUrl(QStringLiteral("member/mail/update"), queryOf({{QStringLiteral("mail"), mail}})));
}

QCoro::Task<MyResult> Member::requestUpdateName(QString name)
{
    return Utils::request(
        myUrl(QStringLiteral("member/name/update"), queryOf({{QStringLiteral("name"), name}})));
}

QCoro::Task<MyResult> Member::requestImageChange(QString imageBase64)
{
    // The picture goes in the JSON body, where the "+", "/" and "=" of Base64 need no escaping, as
    // they could in a query.
    return Utils::request(myUrl(QStringLiteral("member/image")),
                                      post({{QStringLiteral("imageBase64"), imageBase64}}));
}

QCoro::Task<MyResult> Member::requestDelete(QString password)
{
    // The path is the one request uses; the request type makes this a deletion. Neither the token
    // in the state nor the stored one is cleared here, so isLoggedIn stays true until the caller
    // clears the state.
    return Utils::request(myUrl(QStringLiteral("member"), queryOf({{QStringLiteral("password"), password}})),
                                      {.requestType = HttpRequestType::delete_});
}

QCoro::Task<MyResult> Member::requestWalletBalance(QString masterId)
{
    return Utils::request(
        myUrl(QStringLiteral("member/wallet/balance"), queryOf({{QStringLiteral("masterId"), masterId}})));
}

QCoro::Task<MyResult> Member::ebarimtGetProfile(QString customerNo, QString phoneNum)
{
    return Utils::request(myUrl(QStringLiteral("ebarimt/getprofile"),
                                            queryOf({{QStringLiteral("customerNo"), customerNo},
                                                     {QStringLiteral("phoneNum"), phoneNum}})));
}

QCoro::Task<MyResult> Member::ebarimtApproveQr(Ebarimt ebarimt)
{
    return Utils::request(myUrl(QStringLiteral("ebarimt/approveQr")), post(ebarimt.toMap()));
}
