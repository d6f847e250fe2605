/*
 * Reads order records from the service into MemberSale, derives the texts, colours and sums shown
 * for them, and sends the order calls. Incoming JSON passes through one JsonReader that carries
 * any failure to the end of fromJson, so a caller gets a whole order or none. Outgoing bodies come
 * from the toMap functions, which the request functions hand to Utils::request or
 * Utils::requestRecord. Calls that put an id in the query first check its shape and answer with a
 * refusal instead of sending. Some of the derived values also depend on the shared state from
 * Utils::state(), so the same order can give different answers as the app mode or order type
 * changes.
 */
#include "memberSale.h"

#include "idShape.h"

#include "jsonReader.h"
#include "lang.h"
#include "paymentCodes.h"
#include "recordTime.h"
#include "converters.h"
#include "recordCall.h"
#include "request.h"
#include "smallUtils.h"
#include "themeColors.h"
#include "voucher.h"

#include <cmath>

namespace {
// A coordinate sent as decimal text; missing or null gives the fallback text. A value of another
// type, or text that is no decimal number, fails the read.
double readCoordinate(JsonReader &r, const QString &key, const QString &fallback)
{
    const QString text = r.maybeText(key).value_or(fallback);
    // Stops before parsing when the reader has already failed, so the returned 0 is a placeholder
    // that fromJson discards along with the rest of the order.
    if (!r.ok())
        return 0;
    const auto value = Utils::readReal(text);
    // The finite check is separate because text such as "inf" or "nan" can count as a real number
    // for a parser, yet is no usable coordinate.
    if (!value || !std::isfinite(*value)) {
        r.fail(QStringLiteral("\"%1\" is not a decimal number").arg(key));
        return 0;
    }
    return *value;
}

// The statuses that count as paid for both printing and the e-receipt; isCanPrint and isBuildVat
// share it, so a status added here changes both.
bool isSettled(OrderStatus status)
{
    return status == OrderStatus::paid || status == OrderStatus::ready || status == OrderStatus::completed;
}
} // namespace

// Fields are read one after another without checks in between: the reader remembers a failure and
// report decides at the end. Until then the order may hold placeholder values, so nothing here
// should act on a field already read.
std::optional<MemberSale> MemberSale::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("MemberSale"));
    MemberSale s;
    s.id = r.text(QStringLiteral("id"));
    s.no = r.integer(QStringLiteral("no"));
    s.dayNo = r.integer(QStringLiteral("dayNo"));
    s.tableNo = r.maybeText(QStringLiteral("tableNo"));
    s.saleDeviceType = int(r.integer(QStringLiteral("saleDeviceType")));
    s.printCount = r.integer(QStringLiteral("printCount"));
    s.masterName = r.maybeText(QStringLiteral("masterName"));
    s.masterLogoUrl = r.maybeText(QStringLiteral("masterLogoUrl"));
    s.branchId = r.text(QStringLiteral("branchId"));
    s.branchName = r.maybeText(QStringLiteral("branchName"));
    s.memberAddressName = r.maybeText(QStringLiteral("memberAddressName"));
    s.date = RecordTime::readDateTime(r, QStringLiteral("date"));
    s.arrivalTime = RecordTime::readDuration(r, QStringLiteral("arrivalTime"));
    s.orderType = r.index<OrderType>(QStringLiteral("orderType"));
    s.price = r.money(QStringLiteral("price"));
    s.priceService = r.optMoney(QStringLiteral("priceService"));
    s.voucherPercent = r.optReal(QStringLiteral("voucherPercent"));
    s.pricePay = r.money(QStringLiteral("pricePay"));
    s.pricePaid = r.money(QStringLiteral("pricePaid"));
    s.orderStatus = r.index<OrderStatus>(QStringLiteral("orderStatus"));
    s.isPrint = r.optBool(QStringLiteral("isPrint"));
    s.posApiBillType = r.optIndex<EbarimtType>(QStringLiteral("posApiBillType"), EbarimtType::person);
    s.posApiCustomerName = r.maybeText(QStringLiteral("posApiCustomerName"));
    s.posApiCustomerNo = r.maybeText(QStringLiteral("posApiCustomerNo"));
    // Both coordinates hold a value after every successful read, because the fallback text is
    // parsed like a sent one. They stay unset only on an order made on this device.
    s.latitude = readCoordinate(r, QStringLiteral("latitude"), defaultLatitude);
    s.longitude = readCoordinate(r, QStringLiteral("longitude"), defaultLongitude);
    // Called only for the type check: the results are dropped, but a value of the wrong type still
    // fails the whole read.
    for (const char *key : {"memberId", "memberAddress", "serviceEmployeeId", "contactName", "contactPhone", "voucherId"})
        r.maybeText(QString::fromLatin1(key));
    if (r.has(QStringLiteral("voucher"))) {
        const QJsonObject voucher = r.object(QStringLiteral("voucher"));
        QString why;
        // The voucher is parsed only to validate it. Its own reason is passed on with a prefix, so
        // a reason "x" is reported as "voucher: x".
        if (r.ok() && !Voucher::fromJson(voucher, &why))
            r.fail(QStringLiteral("voucher: %1").arg(why));
    }
    s.items = r.list<MemberSaleItem>(QStringLiteral("items"), &MemberSaleItem::fromJson);
    s.paymentMethods = r.list<MemberSalePaymentMethod>(QStringLiteral("paymentMethods"), &MemberSalePaymentMethod::fromJson);
    s.payments = r.list<MemberSalePayment>(QStringLiteral("payments"), &MemberSalePayment::fromJson);
    s.posapis = r.list<MemberSalePosApi>(QStringLiteral("posapis"), &MemberSalePosApi::fromJson);
    // The single exit for every failure above; the partly filled order is dropped here.
    if (!r.report(error))
        return std::nullopt;
    return s;
}

// Built once and shared by later calls. The order matters, since toMap pairs each key with the
// value at the same position.
const QStringList &MemberSale::mapKeys()
{
    static const QStringList keys{
        QStringLiteral("id"), QStringLiteral("branchId"), QStringLiteral("tableNo"), QStringLiteral("orderType"),
        QStringLiteral("arrivalTime"), QStringLiteral("posApiBillType"), QStringLiteral("posApiCustomerNo"),
        QStringLiteral("posApiCustomerName"), QStringLiteral("items")};
    return keys;
}

QJsonObject MemberSale::toMap() const
{
    // Must follow the order of mapKeys: position 3, for example, pairs "orderType" with its index.
    // A field added or moved here needs the same change there.
    const QJsonValue values[] = {
        id,
        branchId,
        orNull(tableNo),
        enumIndex(orderType),
        arrivalTime ? Utils::durationToString(*arrivalTime) : QStringLiteral("00:00:00"),
        enumIndex(posApiBillType),
        orNull(posApiCustomerNo),
        orNull(posApiCustomerName),
        toMapItems(items)};
    // Checks the number of values only. The loop below runs over the keys, so there must never be
    // more keys than values, and a swapped pair would go unnoticed by the compiler.
    static_assert(std::size(values) == 9);
    QJsonObject out;
    const QStringList &keys = mapKeys();
    for (qsizetype i = 0; i < keys.size(); ++i)
        out.insert(keys.at(i), values[i]);
    return out;
}

// Shared by toMap and requestAddSaleItems, so lines look the same in a new order and in an
// addition to one. No lines give an empty array.
QJsonArray MemberSale::toMapItems(const QList<MemberSaleItem> &lines)
{
    QJsonArray out;
    for (const MemberSaleItem &line : lines)
        out.append(line.toMapItem());
    return out;
}

QJsonObject MemberSale::toMapPay(const QString &memberSaleId, const QString &branchId, int paymentType, double price)
{
    return {{QStringLiteral("memberSaleId"), memberSaleId},
            {QStringLiteral("branchId"), branchId},
            {QStringLiteral("price"), price},
            {QStringLiteral("paymentType"), paymentType}};
}

QJsonObject MemberSale::toMapUpdateEbarimtInfo(const QString &id, EbarimtType type, const QString &name,
                                               const QString &no)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("type"), enumIndex(type)},
            {QStringLiteral("name"), name},
            {QStringLiteral("no"), no}};
}

QString MemberSale::statusName() const
{
    // The enumerator's own name is the translation key, so renaming an OrderStatus value also
    // changes the text that is looked up.
    return Lang::get(enumName(orderStatus));
}

QString MemberSale::typeName() const
{
    // Has no default case, which lets the compiler warn when an order type is added. The value
    // none, and a number outside the enum, reach the return after the switch.
    switch (orderType) {
    case OrderType::restaurant: return Lang::get(QStringLiteral("eat_here"));
    case OrderType::delivery: return Lang::get(QStringLiteral("delivery"));
    case OrderType::pickup: return Lang::get(QStringLiteral("pickup"));
    case OrderType::vip: return Lang::get(QStringLiteral("vip_sale"));
    case OrderType::none: break;
    }
    return Lang::get(QStringLiteral("none"));
}

QColor MemberSale::statusColor() const
{
    const ThemeColors &theme = ThemeColors::current();
    switch (orderStatus) {
    case OrderStatus::cancelled:
    case OrderStatus::returned: return theme.error;
    case OrderStatus::under_payment: return theme.secondary;
    default: return theme.foreground();
    }
}

bool MemberSale::isCanPrint() const
{
    // The app mode is read at each call, so the answer for one order can change when the mode
    // does.
    return isSettled(orderStatus) && isPrint && Utils::state().appMode() == AppMode::kiosk;
}

bool MemberSale::isBuildVat() const
{
    // No attempts give true, a failed attempt followed by a successful one gives true, and failed
    // attempts alone give false.
    return isSettled(orderStatus) && (posapis.isEmpty() || firstPosApi().has_value());
}

std::optional<MemberSalePosApi> MemberSale::firstPosApi() const
{
    // Takes the attempts in list order and returns a copy, so the result stays valid after the
    // list changes.
    for (const MemberSalePosApi &p : posapis)
        if (p.success)
            return p;
    return std::nullopt;
}

bool MemberSale::isNewVip() const
{
    // An empty id marks an order the service has not created. The type comes from the shared state
    // and not from this order's own orderType, which may differ.
    return id.isEmpty() && Utils::state().orderType() == OrderType::vip;
}

// With payments of 5000 in cash, 3000 by another method and 2000 by employee code, this gives
// 5000, nonCashAmount also 5000 (3000 + 2000) and getDiscountedPrice 8000 (5000 + 3000). Without
// payments all three are 0.
double MemberSale::cashAmount() const
{
    double sum = 0;
    for (const MemberSalePayment &p : payments)
        if (p.paymentType == PaymentType::cash)
            sum += p.price;
    return sum;
}

double MemberSale::nonCashAmount() const
{
    double sum = 0;
    // An employee-code payment counts here, so this sum and cashAmount together cover every
    // payment.
    for (const MemberSalePayment &p : payments)
        if (p.paymentType != PaymentType::cash)
            sum += p.price;
    return sum;
}

double MemberSale::getDiscountedPrice() const
{
    double sum = 0;
    // Leaves out the employee-code part and keeps cash, so this is not a subset of nonCashAmount.
    for (const MemberSalePayment &p : payments)
        if (p.paymentType != PaymentType::employeeCode)
            sum += p.price;
    return sum;
}

// ---- Calls ----

QCoro::Task<MyResult> MemberSale::requestCreate(const MemberSale &sale)
{
    // A plain function that returns the task rather than a coroutine: the body is built from the
    // order before the task is handed back, so the order is read only during this call.
    return Utils::request(myUrl(QStringLiteral("member/sale/create")),
                          {.data = sale.toMap(), .requestType = HttpRequestType::post});
}

QCoro::Task<Result<std::optional<MemberSale>>> MemberSale::requestCreated(const MemberSale &sale)
{
    // dataToMemberSale turns the reply's data into the order, sparing the caller from unpacking
    // the envelope that requestCreate gives.
    return Utils::requestRecord<std::optional<MemberSale>>(
        myUrl(QStringLiteral("member/sale/create")), {.data = sale.toMap(), .requestType = HttpRequestType::post},
        &dataToMemberSale);
}

QCoro::Task<MyResult> MemberSale::requestGet(const QString &id)
{
    // An id of the wrong shape ends here with the refusal as the reply, so callers handle it like
    // any other envelope and no request goes out.
    if (auto refused = IdShape::check({{IdShape::Kind::objectId, id}}))
        return IdShape::done(*refused);
    return Utils::request(myUrl(QStringLiteral("member/sale/get"), queryOf({{QStringLiteral("id"), id}})));
}

QCoro::Task<MyResult> MemberSale::requestPay(const QJsonObject &body)
{
    // Marked sentOnce because a payment that is sent again could be counted twice.
    return Utils::request(myUrl(QStringLiteral("member/sale/pay")), {.data = body, .requestType = HttpRequestType::post, .sentOnce = true});
}

QCoro::Task<MyResult> MemberSale::requestUseEmployeeCode(const QString &saleId, const QString &code)
{
    // Both values are checked in one call, each against its own kind, before either enters the
    // query.
    if (auto refused = IdShape::check({{IdShape::Kind::objectId, saleId}, {IdShape::Kind::employeeCode, code}}))
        return IdShape::done(*refused);
    return Utils::request(myUrl(QStringLiteral("member/sale/employee/code/use"),
                                queryOf({{QStringLiteral("saleId"), saleId}, {QStringLiteral("code"), code}})),
                          {.sentOnce = true});
}

QCoro::Task<MyResult> MemberSale::requestCancel(const QString &id)
{
    if (auto refused = IdShape::check({{IdShape::Kind::objectId, id}}))
        return IdShape::done(*refused);
    // Changes the order although no request type is set, hence sentOnce, which the plain read in
    // requestGet does without.
    return Utils::request(myUrl(QStringLiteral("member/sale/cancel"), queryOf({{QStringLiteral("id"), id}})),
                          {.sentOnce = true});
}

QCoro::Task<MyResult> MemberSale::requestUpdateTableNo(const QString &id, qint64 tableNo)
{
    if (auto refused = IdShape::check({{IdShape::Kind::objectId, id}}))
        return IdShape::done(*refused);
    // The table number is an integer and has its own range test, so its refusal is made here
    // instead of coming from check.
    if (!IdShape::isTableNo(tableNo))
        return IdShape::done(IdShape::refusal());
    return Utils::request(
        myUrl(QStringLiteral("member/sale/update/tableNo"),
              queryOf({{QStringLiteral("id"), id}, {QStringLiteral("tableNo"), QString::number(tableNo)}})),
        {.sentOnce = true});
}

QCoro::Task<MyResult> MemberSale::requestEbarimtTakeAgain(const QString &saleId)
{
    if (auto refused = IdShape::check({{IdShape::Kind::objectId, saleId}}))
        return IdShape::done(*refused);
    return Utils::request(
        myUrl(QStringLiteral("member/sale/ebarimt/take/again"), queryOf({{QStringLiteral("saleId"), saleId}})),
        {.sentOnce = true});
}

QCoro::Task<MyResult> MemberSale::requestUpdateEbarimtInfo(const QString &id, EbarimtType type, const QString &name,
                                                           const QString &no)
{
    return Utils::request(myUrl(QStringLiteral("member/sale/update/ebarimt/info")),
                          {.data = toMapUpdateEbarimtInfo(id, type, name, no), .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> MemberSale::requestCombine(const QStringList &saleIds, qint64 tableNo)
{
    // The first malformed id refuses the whole combination, so no part of the list is sent. An
    // empty list passes this loop.
    for (const QString &saleId : saleIds) {
        if (auto refused = IdShape::check({{IdShape::Kind::objectId, saleId}}))
            return IdShape::done(*refused);
    }
    if (!IdShape::isTableNo(tableNo))
        return IdShape::done(IdShape::refusal());
    // The target table travels in the query and the orders to join in the body.
    return Utils::request(
        myUrl(QStringLiteral("member/sale/combine"), queryOf({{QStringLiteral("tableNo"), QString::number(tableNo)}})),
        {.data = QJsonObject{{QStringLiteral("saleIds"), QJsonArray::fromStringList(saleIds)}},
         .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> MemberSale::requestTableChange(const QString &saleId, qint64 tableNo)
{
    if (auto refused = IdShape::check({{IdShape::Kind::objectId, saleId}}))
        return IdShape::done(*refused);
    if (!IdShape::isTableNo(tableNo))
        return IdShape::done(IdShape::refusal());
    // A POST without a body: both values are in the query.
    return Utils::request(myUrl(QStringLiteral("member/sale/tableChange"),
                                queryOf({{QStringLiteral("saleId"), saleId},
                                         {QStringLiteral("tableNo"), QString::number(tableNo)}})),
                          {.requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> MemberSale::requestAddSaleItems(const QString &saleId, const QList<MemberSaleItem> &lines)
{
    if (auto refused = IdShape::check({{IdShape::Kind::objectId, saleId}}))
        return IdShape::done(*refused);
    // The body is a JSON array at the top level, unlike the objects sent by the other calls; the
    // order it belongs to is named only in the query.
    return Utils::request(myUrl(QStringLiteral("member/sale/add/items"), queryOf({{QStringLiteral("saleId"), saleId}})),
                          {.data = toMapItems(lines), .requestType = HttpRequestType::post});
}
