#pragma once

#include "enums.h"
#include "memberSaleItem.h"
#include "memberSalePayment.h"
#include "memberSalePaymentMethod.h"
#include "memberSalePosApi.h"
#include "myResult.h"
#include "utils.h"

#include <QColor>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// An order: what a kiosk, a waiter or a customer creates from the cart and then pays. A new
// order (made on this device, before it is sent) holds the values below.
struct MemberSale
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(qint64 no MEMBER no)
    Q_PROPERTY(qint64 dayNo MEMBER dayNo)
    Q_PROPERTY(QString tableNoText READ tableNoText)
    Q_PROPERTY(int saleDeviceType MEMBER saleDeviceType)
    Q_PROPERTY(qint64 printCount MEMBER printCount)
    Q_PROPERTY(QString masterNameText READ masterNameText)
    Q_PROPERTY(QString masterLogoUrlText READ masterLogoUrlText)
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(QString branchNameText READ branchNameText)
    Q_PROPERTY(QString memberAddressNameText READ memberAddressNameText)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(Enums::OrderType orderType MEMBER orderType)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(double priceService MEMBER priceService)
    Q_PROPERTY(double voucherPercent MEMBER voucherPercent)
    Q_PROPERTY(double pricePay MEMBER pricePay)
    Q_PROPERTY(double pricePaid MEMBER pricePaid)
    Q_PROPERTY(Enums::OrderStatus orderStatus MEMBER orderStatus)
    Q_PROPERTY(bool isPrint MEMBER isPrint)
    Q_PROPERTY(Enums::EbarimtType posApiBillType MEMBER posApiBillType)
    Q_PROPERTY(QString statusName READ statusName)
    Q_PROPERTY(QString typeName READ typeName)
    Q_PROPERTY(QColor statusColor READ statusColor)
    Q_PROPERTY(bool isCanPrint READ isCanPrint)
    Q_PROPERTY(bool isBuildVat READ isBuildVat)
    Q_PROPERTY(bool isNewVip READ isNewVip)
    Q_PROPERTY(double cashAmount READ cashAmount)
    Q_PROPERTY(double nonCashAmount READ nonCashAmount)
    Q_PROPERTY(double discountedPrice READ getDiscountedPrice)

public:
    // The location an order reads when the service sends none.
    static inline const QString defaultLatitude = QStringLiteral("47.918814770915816");
    static inline const QString defaultLongitude = QStringLiteral("106.91757972896728");

    QString id;
    // The order number, and the number of the order within its day.
    qint64 no = 0;
    qint64 dayNo = 0;
    // The table or pager number.
    std::optional<QString> tableNo{std::in_place};
    // The index of the SaleDeviceType that placed the order (enumIndex(SaleDeviceType::mobile)
    // 0, desktop 1). Kept as the integer the service sends: a kind this program does not know
    // still reads.
    int saleDeviceType = enumIndex(SaleDeviceType::mobile);
    qint64 printCount = 1;
    // The restaurant's name and logo.
    std::optional<QString> masterName{std::in_place};
    std::optional<QString> masterLogoUrl{std::in_place};
    QString branchId;
    std::optional<QString> branchName{std::in_place};
    // The customer's delivery address.
    std::optional<QString> memberAddressName{std::in_place};
    // Invalid on a new order.
    QDateTime date;
    // The pickup time of day; none on a new order, zero on a read order without one.
    std::optional<Duration> arrivalTime;
    OrderType orderType = OrderType::restaurant;
    double price = 0;
    double priceService = 0;
    double voucherPercent = 0;
    // The amount to pay, and the amount paid so far.
    double pricePay = 0;
    double pricePaid = 0;
    OrderStatus orderStatus = OrderStatus::pending;
    // A printed receipt is asked for.
    bool isPrint = false;
    // The e-receipt's type and customer.
    EbarimtType posApiBillType = EbarimtType::person;
    std::optional<QString> posApiCustomerName{std::in_place};
    std::optional<QString> posApiCustomerNo{std::in_place};
    std::optional<double> latitude;
    std::optional<double> longitude;
    QList<MemberSaleItem> items;
    QList<MemberSalePaymentMethod> paymentMethods;
    QList<MemberSalePayment> payments;
    QList<MemberSalePosApi> posapis;

    bool operator==(const MemberSale &) const = default;

    // Required: the texts "id", "branchId", the integers "no", "dayNo", "saleDeviceType",
    // "printCount", the numbers "price", "pricePay", "pricePaid", the indexes "orderType",
    // "orderStatus" and the ISO-8601 text "date". Optional: the texts "tableNo", "masterName",
    // "masterLogoUrl", "branchName", "memberAddressName", "posApiCustomerName",
    // "posApiCustomerNo"; "arrivalTime" (duration text, zero when absent); "priceService" and
    // "voucherPercent" (0), "isPrint" (false), "posApiBillType" (person); "latitude" and
    // "longitude" (decimal texts, the default location when absent); the lists "items",
    // "paymentMethods", "payments", "posapis". The optional texts "memberId", "memberAddress",
    // "serviceEmployeeId", "contactName", "contactPhone", "voucherId" and the object "voucher"
    // (a voucher record) are checked and not kept.
    static std::optional<MemberSale> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The body of create: "id", "branchId", "tableNo", "orderType" (index), "arrivalTime"
    // ("HH:mm:ss", "00:00:00" without one), "posApiBillType" (index), "posApiCustomerNo",
    // "posApiCustomerName", "items" (toMapItems).
    QJsonObject toMap() const;
    // The keys of toMap in their order.
    static const QStringList &mapKeys();
    static QJsonArray toMapItems(const QList<MemberSaleItem> &lines);
    // {"memberSaleId", "branchId", "price", "paymentType"}.
    static QJsonObject toMapPay(const QString &memberSaleId, const QString &branchId, int paymentType, double price);
    // {"id", "type" (index), "name", "no"}.
    static QJsonObject toMapUpdateEbarimtInfo(const QString &id, EbarimtType type, const QString &name,
                                              const QString &no);

    QString tableNoText() const { return tableNo.value_or(QString()); }
    QString masterNameText() const { return masterName.value_or(QString()); }
    QString masterLogoUrlText() const { return masterLogoUrl.value_or(QString()); }
    QString branchNameText() const { return branchName.value_or(QString()); }
    QString memberAddressNameText() const { return memberAddressName.value_or(QString()); }

    // The translation of the status value's name.
    QString statusName() const;
    // The translation of "eat_here", "delivery", "pickup", "vip_sale" or "none".
    QString typeName() const;
    // Cancelled and returned: the theme's error colour; under payment: its secondary colour;
    // every other status: its foreground colour.
    QColor statusColor() const;
    // Paid, ready or completed, a printed receipt asked for, and the program in kiosk mode.
    bool isCanPrint() const;
    // Paid, ready or completed, and either no e-receipt attempt or a successful one.
    bool isBuildVat() const;
    // The first successful e-receipt attempt.
    std::optional<MemberSalePosApi> firstPosApi() const;
    // Not yet sent, and the order type in effect is vip.
    bool isNewVip() const;
    // The sum of the cash payments.
    double cashAmount() const;
    // The sum of the payments other than cash.
    double nonCashAmount() const;
    // The sum of the payments other than the employee-code payment.
    double getDiscountedPrice() const;

    // Resets the ordering state after an order, or when a sale is abandoned: the order's
    // process-wide values (selected group, e-receipt customer and type, table number, arrival
    // time) are emptied; with paymentCancelled the current order's number becomes 0, otherwise
    // a new order and an empty cart are started; then the shared state emits orderCleared()
    // (the application root leaves the payment hub).
    static QCoro::Task<> clear(bool paymentCancelled = false);

    // The order calls; each returns the reply envelope unchanged.
    // POST "member/sale/create" with toMap; the reply holds the created order.
    static QCoro::Task<MyResult> requestCreate(const MemberSale &sale);
    // The same call, read into the created order (none when the reply carries none).
    static QCoro::Task<Result<std::optional<MemberSale>>> requestCreated(const MemberSale &sale);
    // GET "member/sale/get?id=": one order.
    static QCoro::Task<MyResult> requestGet(const QString &id);
    // POST "member/sale/pay" with a toMapPay body.
    static QCoro::Task<MyResult> requestPay(const QJsonObject &body);
    // GET "member/sale/employee/code/use?saleId=&code=".
    static QCoro::Task<MyResult> requestUseEmployeeCode(const QString &saleId, const QString &code);
    // GET "member/sale/cancel?id=".
    static QCoro::Task<MyResult> requestCancel(const QString &id);
    // GET "member/sale/update/tableNo?id=&tableNo=".
    static QCoro::Task<MyResult> requestUpdateTableNo(const QString &id, qint64 tableNo);
    // GET "member/sale/ebarimt/take/again?saleId=".
    static QCoro::Task<MyResult> requestEbarimtTakeAgain(const QString &saleId);
    // PUT "member/sale/update/ebarimt/info" with toMapUpdateEbarimtInfo.
    static QCoro::Task<MyResult> requestUpdateEbarimtInfo(const QString &id, EbarimtType type, const QString &name,
                                                          const QString &no);
    // POST "member/sale/combine?tableNo=" with {"saleIds": [...]}.
    static QCoro::Task<MyResult> requestCombine(const QStringList &saleIds, qint64 tableNo);
    // POST "member/sale/tableChange?saleId=&tableNo=".
    static QCoro::Task<MyResult> requestTableChange(const QString &saleId, qint64 tableNo);
    // POST "member/sale/add/items?saleId=" with toMapItems(lines), a JSON list.
    static QCoro::Task<MyResult> requestAddSaleItems(const QString &saleId, const QList<MemberSaleItem> &lines);
};
