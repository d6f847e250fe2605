/*
 * Converts Master records between JSON and C++, gives the label and colour of their status, and
 * builds the service calls for them. Reading runs through one JsonReader and yields a whole record
 * or none. The update and creation bodies are each made by pairing a fixed key list with an array
 * of values by position, so the two must be edited together. The calls hand such bodies, or values
 * in the query, to Utils. requestUpdate() also changes the record, as it clears the password.
 */
#include "master.h"

#include "jsonReader.h"
#include "lang.h"
#include "converters.h"
#include "recordCall.h"
#include "request.h"
#include "themeColors.h"

namespace {
// Pairs by index: the first key gets values[0], the second values[1]. The array arrives as a bare
// pointer without a length and the loop runs over the keys, so the caller must supply at least as
// many values as keys. QJsonObject sorts its keys, so the list's order decides the pairing and not
// the order in the text sent.
QJsonObject ordered(const QStringList &keys, const QJsonValue *values)
{
    QJsonObject out;
    for (qsizetype i = 0; i < keys.size(); ++i)
        out.insert(keys.at(i), values[i]);
    return out;
}
} // namespace

std::optional<Master> Master::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Master"));
    Master m;
    m.id = r.text(QStringLiteral("id"));
    m.code = r.text(QStringLiteral("code"));
    m.name = r.text(QStringLiteral("name"));
    // Members read with maybeText can be without a value; those of them that toMap() sends go
    // through orNull, while the optText members are sent as plain texts.
    m.vipProductId = r.maybeText(QStringLiteral("vipProductId"));
    m.currency = r.integer(QStringLiteral("currency"));
    m.giveVat = r.boolean(QStringLiteral("giveVat"));
    m.status = r.index<MasterStatus>(QStringLiteral("status"));
    m.statusNote = r.maybeText(QStringLiteral("statusNote"));
    m.entityType = r.index<EntityType>(QStringLiteral("entityType"));
    m.entityCode = r.optText(QStringLiteral("entityCode"));
    m.entityName = r.optText(QStringLiteral("entityName"));
    m.isVatPayer = r.boolean(QStringLiteral("isVatPayer"));
    m.isCityPayer = r.boolean(QStringLiteral("isCityPayer"));
    m.bankId = r.maybeText(QStringLiteral("bankId"));
    m.bankName = r.maybeText(QStringLiteral("bankName"));
    m.bankCode = r.maybeText(QStringLiteral("bankCode"));
    m.bankAccount = r.maybeText(QStringLiteral("bankAccount"));
    m.bankAccountName = r.maybeText(QStringLiteral("bankAccountName"));
    m.logoUrl = r.optText(QStringLiteral("logoUrl"));
    m.isDefault = r.boolean(QStringLiteral("isDefault"));
    m.defaultColor = r.text(QStringLiteral("defaultColor"));
    m.backgroundColor = r.text(QStringLiteral("backgroundColor"));
    m.textColor = r.text(QStringLiteral("textColor"));
    m.productModel = r.index<MenuModel>(QStringLiteral("productModel"));
    m.productPadding = r.real(QStringLiteral("productPadding"));
    m.productRadius = r.real(QStringLiteral("productRadius"));
    m.groupModel = r.index<MenuGroupModel>(QStringLiteral("groupModel"));
    m.kioskGroupModel = r.index<MenuGroupModel>(QStringLiteral("kioskGroupModel"));
    m.groupPadding = r.real(QStringLiteral("groupPadding"));
    m.groupRadius = r.real(QStringLiteral("groupRadius"));
    m.groupIconColor = r.text(QStringLiteral("groupIconColor"));
    // "mn" is the fallback handed to the reader for the language; the other optText calls name
    // none.
    m.lang = r.optText(QStringLiteral("lang"), QStringLiteral("mn"));
    m.branches = r.list<Branch>(QStringLiteral("branches"), &Branch::fromJson);
    if (!r.report(error))
        return std::nullopt;
    // The password, groupId and the members used only for creation, such as businessName and mail,
    // are not read, so they keep their defaults in a record that comes from JSON.
    return m;
}

// The order must match the values in toMap() entry for entry. Swapping two keys still compiles and
// passes both count checks, but sends values under the wrong names. A new field goes in the same
// place in both lists, and both counts of 30 rise with it.
const QStringList &Master::mapKeys()
{
    static const QStringList keys{
        QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("code"), QStringLiteral("isDefault"),
        QStringLiteral("vipProductId"), QStringLiteral("currency"), QStringLiteral("giveVat"),
        QStringLiteral("entityType"), QStringLiteral("entityCode"), QStringLiteral("entityName"),
        QStringLiteral("isVatPayer"), QStringLiteral("isCityPayer"), QStringLiteral("bankId"),
        QStringLiteral("bankAccount"), QStringLiteral("bankAccountName"), QStringLiteral("logoUrl"),
        QStringLiteral("defaultColor"), QStringLiteral("backgroundColor"), QStringLiteral("textColor"),
        QStringLiteral("productModel"), QStringLiteral("productPadding"), QStringLiteral("productRadius"),
        QStringLiteral("kioskGroupModel"), QStringLiteral("groupModel"), QStringLiteral("groupId"),
        QStringLiteral("groupPadding"), QStringLiteral("groupRadius"), QStringLiteral("groupIconColor"),
        QStringLiteral("password"), QStringLiteral("lang")};
    return keys;
}

// The status, its note, the bank's name and code and the branches are read by fromJson but not
// sent here; a status change has its own body in toStatusMap().
QJsonObject Master::toMap() const
{
    const QJsonValue values[] = {
        id, name, code, isDefault, orNull(vipProductId), currency, giveVat,
        enumIndex(entityType), entityCode, entityName, isVatPayer, isCityPayer, orNull(bankId),
        orNull(bankAccount), orNull(bankAccountName), logoUrl,
        defaultColor, backgroundColor, textColor,
        enumIndex(productModel), productPadding, productRadius,
        enumIndex(kioskGroupModel), enumIndex(groupModel), groupId,
        groupPadding, groupRadius, groupIconColor,
        password, lang};
    // The array's size is known at compile time, the key list's only at run time, hence two kinds
    // of check. Q_ASSERT is normally compiled out of release builds, so a surplus key, which would
    // make ordered() read past the array, shows up only in a debug run.
    static_assert(std::size(values) == 30);
    Q_ASSERT(mapKeys().size() == 30);
    return ordered(mapKeys(), values);
}

// Keys of the creation body, paired by position with the five values in toMapCreate(). The texts
// are sent exactly as spelled here.
const QStringList &Master::createKeys()
{
    static const QStringList keys{QStringLiteral("name"), QStringLiteral("lang"), QStringLiteral("bussinessType"),
                                  QStringLiteral("emergencyContact"), QStringLiteral("mail")};
    return keys;
}

QJsonObject Master::toMapCreate() const
{
    // The key "name" carries businessName here, whereas toMap() sends the name member under that
    // key. Parts without a value stay in the body as null.
    const QJsonValue values[] = {
        orNull(businessName), lang,
        bussinessType ? QJsonValue(bussinessType->toMap()) : QJsonValue(QJsonValue::Null),
        orNull(emergencyContact), orNull(mail)};
    static_assert(std::size(values) == 5);
    return ordered(createKeys(), values);
}

// The status to send is an argument and the record's own status is left alone, so a failed request
// leaves nothing to undo.
QJsonObject Master::toStatusMap(MasterStatus status) const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("status"), enumIndex(status)}};
}

QJsonObject Master::toMapLogoBase64(const QString &base64)
{
    return {{QStringLiteral("imageBase64"), base64}};
}

QString Master::statusName() const
{
    // The enum's name doubles as the translation key.
    return Lang::get(enumName(status));
}

QColor Master::statusColor() const
{
    // There is no default, so a compiler can warn about a state that is not listed. States that
    // break out take the theme's foreground, asked for at the time of the call.
    switch (status) {
    case MasterStatus::pending:
    case MasterStatus::inReview: return QColor::fromRgba(0xFFF4841A);
    case MasterStatus::rejected: return QColor::fromRgba(0xDDD10606);
    case MasterStatus::addForReview:
    case MasterStatus::readyForSale: break;
    }
    return ThemeColors::current().foreground();
}

// ---- Calls ----

QCoro::Task<MyResult> Master::requestMasters()
{
    return Utils::request(myUrl(QStringLiteral("masters")));
}

QCoro::Task<MyResult> Master::requestCreate() const
{
    return Utils::request(myUrl(QStringLiteral("master")), {.data = toMapCreate(), .requestType = HttpRequestType::post});
}

// Sends the whole record and names the changed field in the query. For a field other than bankInfo
// the password's key stays in the body, but insert() replaces its value with an empty text.
QCoro::Task<MyResult> Master::requestUpdate(const QString &field)
{
    // The body must be built before the password is cleared: it takes its own copy, and clearing
    // first would send an empty password with a bank change.
    QJsonObject body = toMap();
    // The owner's password confirms a bank-account change and nothing else; it leaves the
    // record with the one request that carries it.
    if (field != Field::bankInfo)
        body.insert(QStringLiteral("password"), QString());
    // This happens on each call, whatever the field, and before the reply is known. To repeat a
    // failed bank change, the password has to be set on the record again.
    password.clear();
    return Utils::request(myUrl(QStringLiteral("master"), queryOf({{QStringLiteral("field"), field}})),
                          {.data = body, .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> Master::requestUpdateName(const QString &id, const QString &name)
{
    // Both values travel in the query and no body is set, so a rename needs no loaded record.
    return Utils::request(
        myUrl(QStringLiteral("master/name"), queryOf({{QStringLiteral("id"), id}, {QStringLiteral("name"), name}})),
        {.requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> Master::requestLogoChange(const QString &masterId, const QString &base64)
{
    return Utils::request(myUrl(QStringLiteral("master/logo"), queryOf({{QStringLiteral("masterId"), masterId}})),
                          {.data = toMapLogoBase64(base64), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> Master::requestSetIsDefault(const QString &id)
{
    return Utils::request(myUrl(QStringLiteral("master/isDefault"), queryOf({{QStringLiteral("id"), id}})),
                          {.requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> Master::requestDuplicate() const
{
    // Only the id is sent; edits made to this record in memory and not yet stored are not part of
    // the request.
    return Utils::request(myUrl(QStringLiteral("master/duplicate"), queryOf({{QStringLiteral("id"), id}})),
                          {.requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> Master::requestDelete(const QString &password) const
{
    // The password comes from the argument and not from the member that requestUpdate() sends and
    // clears.
    return Utils::request(
        myUrl(QStringLiteral("master/delete"), queryOf({{QStringLiteral("id"), id}, {QStringLiteral("password"), password}})),
        {.requestType = HttpRequestType::delete_});
}

QCoro::Task<MyResult> Master::requestPending() const
{
    // Uses the same address as requestUpdate(), but with the status field named and a body of just
    // id and status, so no other edits in the record go along.
    return Utils::request(myUrl(QStringLiteral("master"), queryOf({{QStringLiteral("field"), Field::status}})),
                          {.data = toStatusMap(MasterStatus::pending), .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> Master::requestCancelStatus() const
{
    // The counterpart of requestPending(): the same address and body form, with addForReview as
    // the status.
    return Utils::request(myUrl(QStringLiteral("master"), queryOf({{QStringLiteral("field"), Field::status}})),
                          {.data = toStatusMap(MasterStatus::addForReview), .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> Master::requestProducts(const QString &masterId, const QString &branchId)
{
    return Utils::request(myUrl(QStringLiteral("products"), queryOf({{QStringLiteral("masterId"), masterId},
                                                                     {QStringLiteral("branchId"), branchId}})));
}

QCoro::Task<Result<QList<Product>>> Master::requestProductList(const QString &masterId, const QString &branchId)
{
    // Asks the same address with the same query as requestProducts(), but passes dataToProducts
    // along to convert the reply, so the caller receives a typed product list in a Result. The
    // empty braces leave the request options at their defaults.
    return Utils::requestRecord<QList<Product>>(
        myUrl(QStringLiteral("products"),
              queryOf({{QStringLiteral("masterId"), masterId}, {QStringLiteral("branchId"), branchId}})),
        {}, &dataToProducts);
}
