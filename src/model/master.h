#pragma once

#include "branch.h"
#include "bussinessType.h"
#include "enums.h"
#include "masterEnums.h"
#include "product.h"
#include "myResult.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

// A restaurant account: its identity, review state, tax identity, payout bank account, logo,
// menu appearance and branches. A record made on this device holds the values below.
struct Master
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 currency MEMBER currency)
    Q_PROPERTY(bool giveVat MEMBER giveVat)
    Q_PROPERTY(MasterEnums::MasterStatus status MEMBER status)
    Q_PROPERTY(QString statusNoteText READ statusNoteText)
    Q_PROPERTY(MasterEnums::EntityType entityType MEMBER entityType)
    Q_PROPERTY(QString entityCode MEMBER entityCode)
    Q_PROPERTY(QString entityName MEMBER entityName)
    Q_PROPERTY(bool isVatPayer MEMBER isVatPayer)
    Q_PROPERTY(bool isCityPayer MEMBER isCityPayer)
    Q_PROPERTY(QString bankNameText READ bankNameText)
    Q_PROPERTY(QString bankAccountText READ bankAccountText)
    Q_PROPERTY(QString bankAccountNameText READ bankAccountNameText)
    Q_PROPERTY(QString logoUrl MEMBER logoUrl)
    Q_PROPERTY(bool isDefault MEMBER isDefault)
    Q_PROPERTY(QString defaultColor MEMBER defaultColor)
    Q_PROPERTY(QString backgroundColor MEMBER backgroundColor)
    Q_PROPERTY(QString textColor MEMBER textColor)
    Q_PROPERTY(Enums::MenuModel productModel MEMBER productModel)
    Q_PROPERTY(double productPadding MEMBER productPadding)
    Q_PROPERTY(double productRadius MEMBER productRadius)
    Q_PROPERTY(Enums::MenuGroupModel groupModel MEMBER groupModel)
    Q_PROPERTY(Enums::MenuGroupModel kioskGroupModel MEMBER kioskGroupModel)
    Q_PROPERTY(double groupPadding MEMBER groupPadding)
    Q_PROPERTY(double groupRadius MEMBER groupRadius)
    Q_PROPERTY(QString groupIconColor MEMBER groupIconColor)
    Q_PROPERTY(QString lang MEMBER lang)
    Q_PROPERTY(int branchLength READ branchLength)
    Q_PROPERTY(QString statusName READ statusName)
    Q_PROPERTY(QColor statusColor READ statusColor)

public:
    QString id;
    QString code;
    QString name;
    std::optional<QString> vipProductId{std::in_place};
    qint64 currency = 0;
    // The restaurant issues VAT receipts.
    bool giveVat = false;
    MasterStatus status = MasterStatus::addForReview;
    // The reviewer's note.
    std::optional<QString> statusNote;
    EntityType entityType = EntityType::organization;
    // The taxpayer's register number and name.
    QString entityCode;
    QString entityName;
    bool isVatPayer = false;
    // Pays the city tax.
    bool isCityPayer = false;
    // The payout bank account.
    std::optional<QString> bankId{std::in_place};
    std::optional<QString> bankName{std::in_place};
    std::optional<QString> bankCode{std::in_place};
    std::optional<QString> bankAccount{std::in_place};
    std::optional<QString> bankAccountName{std::in_place};
    QString logoUrl;
    // Base64 of a logo picked on this device; never read or sent with the record.
    QString logoBase64;
    // Fields of the creation form, sent only by create.
    std::optional<QString> emergencyContact;
    std::optional<QString> mail;
    std::optional<QString> businessName;
    std::optional<BussinessType> bussinessType;
    // The path of the picture file picked on this device; local only.
    std::optional<QString> logoFile;
    // The member's default restaurant.
    bool isDefault = false;
    // The menu appearance, restaurant-wide. Colours are "#" and six hex digits.
    QString defaultColor;
    QString backgroundColor;
    QString textColor;
    MenuModel productModel = MenuModel::r2W1H1;
    double productPadding = 0;
    double productRadius = 0;
    MenuGroupModel groupModel = MenuGroupModel::gridText;
    MenuGroupModel kioskGroupModel = MenuGroupModel::listText;
    // The group whose product layout is being set; empty for the whole restaurant. Not read.
    QString groupId;
    double groupPadding = 0;
    double groupRadius = 0;
    QString groupIconColor;
    // The owner's account password, set only to confirm a bank-account change. Never read;
    // requestUpdate sends it with the "bankInfo" update alone and clears it as that request
    // leaves.
    QString password;
    // The language code.
    QString lang = QStringLiteral("mn");
    QList<Branch> branches;

    // Required: the texts "id", "code", "name", "defaultColor", "backgroundColor", "textColor",
    // "groupIconColor", the integer "currency", the booleans "giveVat", "isVatPayer",
    // "isCityPayer", "isDefault", the reals "productPadding", "productRadius", "groupPadding",
    // "groupRadius" and the indexes "status", "entityType", "productModel", "groupModel",
    // "kioskGroupModel". Optional: "vipProductId", "statusNote", the five bank texts (none when
    // absent), "entityCode", "entityName", "logoUrl" (empty), "lang" ("mn") and "branches".
    static std::optional<Master> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The body of every partial update, keys in mapKeys() order. It never carries the status,
    // the status note, the bank's name and code, the creation fields or the branches.
    QJsonObject toMap() const;
    static const QStringList &mapKeys();
    // The creation body: {"name": businessName, "lang", "bussinessType" (object or null),
    // "emergencyContact", "mail"}.
    QJsonObject toMapCreate() const;
    static const QStringList &createKeys();
    // {"id", "status": index}.
    QJsonObject toStatusMap(MasterStatus status) const;
    // {"imageBase64": text}.
    static QJsonObject toMapLogoBase64(const QString &base64);

    QString statusNoteText() const { return statusNote.value_or(QString()); }
    QString bankNameText() const { return bankName.value_or(QString()); }
    QString bankAccountText() const { return bankAccount.value_or(QString()); }
    QString bankAccountNameText() const { return bankAccountName.value_or(QString()); }

    int branchLength() const { return int(branches.size()); }
    // The translation of the status value's name.
    QString statusName() const;
    // Pending and in review: orange; rejected: the error red; the others the theme's outline.
    QColor statusColor() const;

    // The fields named in a partial update; the whole record travels and the service applies
    // the named field or group.
    struct Field {
        static inline const QString bankInfo = QStringLiteral("bankInfo");     // the bank fields and password
        static inline const QString giveVat = QStringLiteral("giveVat");
        static inline const QString entityInfo = QStringLiteral("entityInfo"); // the tax identity
        static inline const QString defaultColor = QStringLiteral("defaultColor");
        static inline const QString backgroundColor = QStringLiteral("backgroundColor");
        static inline const QString textColor = QStringLiteral("textColor");
        static inline const QString groupIconColor = QStringLiteral("groupIconColor");
        static inline const QString productPadding = QStringLiteral("productPadding");
        static inline const QString productRadius = QStringLiteral("productRadius");
        static inline const QString groupPadding = QStringLiteral("groupPadding");
        static inline const QString groupRadius = QStringLiteral("groupRadius");
        static inline const QString groupModel = QStringLiteral("groupModel");
        // productModel with an empty groupId: the whole restaurant.
        static inline const QString productModel = QStringLiteral("productModel");
        // productModel with groupId set: one product group's own layout.
        static inline const QString productGroupModel = QStringLiteral("productGroupModel");
        static inline const QString status = QStringLiteral("status");
    };

    // The restaurant calls; each returns the reply envelope unchanged.
    // GET "masters": the signed-in member's restaurants.
    static QCoro::Task<MyResult> requestMasters();
    // POST "master" with toMapCreate; the reply holds the created restaurant.
    QCoro::Task<MyResult> requestCreate() const;
    // PUT "master?field=" with toMap; the reply holds the updated restaurant. The password goes
    // only with the "bankInfo" update (every other update sends it empty), and the record's
    // password is cleared whatever the field, before the reply arrives and whether or not the
    // request succeeds.
    QCoro::Task<MyResult> requestUpdate(const QString &field);
    // PUT "master/name?id=&name=".
    static QCoro::Task<MyResult> requestUpdateName(const QString &id, const QString &name);
    // POST "master/logo?masterId=" with toMapLogoBase64; the reply holds the stored image.
    static QCoro::Task<MyResult> requestLogoChange(const QString &masterId, const QString &base64);
    // PUT "master/isDefault?id=".
    static QCoro::Task<MyResult> requestSetIsDefault(const QString &id);
    // POST "master/duplicate?id=".
    QCoro::Task<MyResult> requestDuplicate() const;
    // DELETE "master/delete?id=&password=", the owner's password as typed.
    QCoro::Task<MyResult> requestDelete(const QString &password) const;
    // PUT "master?field=status" with toStatusMap(pending): submits the restaurant for review.
    QCoro::Task<MyResult> requestPending() const;
    // PUT "master?field=status" with toStatusMap(addForReview): takes a submission back.
    QCoro::Task<MyResult> requestCancelStatus() const;
    // GET "products?masterId=&branchId=": the catalogue of a restaurant or of one branch.
    static QCoro::Task<MyResult> requestProducts(const QString &masterId, const QString &branchId);
    // The same call, read into the products.
    static QCoro::Task<Result<QList<Product>>> requestProductList(const QString &masterId, const QString &branchId);
};
