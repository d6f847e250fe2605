#pragma once

#include "enums.h"
#include "memberSaleItem.h"
#include "myResult.h"
#include "productIngred.h"
#include "productType.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// A product of a restaurant's catalogue, inside a category of a group.
struct Product
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString subTitle MEMBER subTitle)
    Q_PROPERTY(QString categoryId MEMBER categoryId)
    Q_PROPERTY(QString categoryName MEMBER categoryName)
    Q_PROPERTY(QString groupIdText READ groupIdText)
    Q_PROPERTY(QString groupNameText READ groupNameText)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(QString imageUrlText READ imageUrlText)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(bool isActive MEMBER isActive)
    Q_PROPERTY(bool isService MEMBER isService)
    Q_PROPERTY(bool toTake MEMBER toTake)
    Q_PROPERTY(ProductType productType MEMBER productType)
    Q_PROPERTY(bool isPackage MEMBER isPackage)
    Q_PROPERTY(qint64 packageQty MEMBER packageQty)
    Q_PROPERTY(qint64 packageInQty MEMBER packageInQty)
    Q_PROPERTY(MenuModel model MEMBER model)
    Q_PROPERTY(qint64 calories MEMBER calories)
    Q_PROPERTY(qint64 order MEMBER order)
    Q_PROPERTY(qint64 soldQty MEMBER soldQty)
    Q_PROPERTY(qint64 saleQty MEMBER saleQty)
    Q_PROPERTY(QString portion MEMBER portion)
    Q_PROPERTY(double discountPercent MEMBER discountPercent)
    Q_PROPERTY(double discountedPrice MEMBER discountedPrice)
    Q_PROPERTY(double refundAmount MEMBER refundAmount)
    Q_PROPERTY(bool isNoImage READ isNoImage)
    Q_PROPERTY(QString noteOrSubtitle READ getNoteOrSubtitle)

public:
    QString id;
    std::optional<QString> masterId{std::in_place};
    QString code;
    QString name;
    QString subTitle;
    QString categoryId;
    QString categoryName;
    std::optional<QString> groupId{std::in_place};
    std::optional<QString> groupName{std::in_place};
    double price = 0;
    QString imageId;
    std::optional<QString> imageUrl{std::in_place};
    // A picture chosen on this device (a local file path); the editor puts its Base64 text in
    // imageBase64 before sending.
    std::optional<QString> imageFile;
    std::optional<QString> imageBase64;
    QString note;
    bool isActive = true;
    bool isService = false;
    // A take-away portion in the cart.
    bool toTake = false;
    ProductType productType = ProductType::food;
    // The product is itself a take-away container.
    bool isPackage = false;
    // The container a take-away portion needs, how many of them, and how many portions fit in.
    std::optional<QString> packageId{std::in_place};
    qint64 packageQty = 0;
    qint64 packageInQty = 0;
    MenuModel model = MenuModel::r1W1H1;
    qint64 calories = 0;
    // The place in the branch's product order.
    qint64 order = 0;
    // The daily plan's line, planned quantity and sold quantity.
    std::optional<QString> planItemId{std::in_place};
    qint64 soldQty = 0;
    qint64 saleQty = 0;
    QString portion;
    std::optional<QDateTime> modified;
    double discountPercent = 0;
    // The unit price the cart charges.
    double discountedPrice = 0;
    double refundAmount = 0;
    QList<ProductIngred> ingreds;

    // Reads a product. The layout is not read in kiosk, waiter and manager modes (every product
    // is then `staggered`); `toTake` is set when the order type in effect is pickup. A reply
    // without "discountedPrice" charges the product's "price". "price" and "discountedPrice" are
    // money and "packageQty" and "packageInQty" whole counts (JsonReader's ranges): a product
    // with a price or count outside them cannot be read.
    static std::optional<Product> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The body of create and update: "id", "masterId", "code", "name", "subTitle", "categoryId",
    // "groupId", "price", "imageId", "imageBase64", "note", "isActive", "productType" (index),
    // "isService", "isPackage", "packageId", "packageQty", "packageInQty", "model" (index),
    // "calories", "order", "portion", "discountPercent", "discountedPrice", "ingred".
    QJsonObject toMap() const;
    // The keys of toMap in their order.
    static const QStringList &mapKeys();
    // Each icon as its size, "---", its name and ",", in icon order: "s---salt,m---pepper,".
    QString ingredsToString() const;

    // ---- in the cart ----
    // The quantity of the product's first line in the cart, truncated to a whole number; 0 when
    // the cart has no line of it. Without an argument: the shared cart (DataProvider).
    int qty(const QList<MemberSaleItem> &cart) const;
    Q_INVOKABLE int qty() const;
    // Sold in a take-away container: packageId set and not empty.
    Q_INVOKABLE bool isPackaged() const { return packageId && !packageId->isEmpty(); }
    // The containers a quantity needs: ceiling(quantity * packageQty / packageInQty), 0 when
    // packageInQty or the quantity is not above 0, and at most JsonReader::maxCount.
    int containersFor(int quantity) const;
    // The containers of the product's cart quantity.
    int totalPackage(const QList<MemberSaleItem> &cart) const { return containersFor(qty(cart)); }
    Q_INVOKABLE int totalPackage() const { return containersFor(qty()); }
    // A new cart line of the product: its ids and prices, its cart quantity (1 when it has none
    // in the cart), take-away as the product, status none. Nothing for a product without a
    // group, which cannot go into the cart.
    std::optional<MemberSaleItem> toSaleItem(const QList<MemberSaleItem> &cart) const;
    std::optional<MemberSaleItem> toSaleItem() const;

    bool isNoImage() const { return !imageUrl || imageUrl->isEmpty(); }
    QString getNoteOrSubtitle() const { return note.isEmpty() ? subTitle : note; }
    QString groupIdText() const { return groupId.value_or(QString()); }
    QString groupNameText() const { return groupName.value_or(QString()); }
    QString imageUrlText() const { return imageUrl.value_or(QString()); }

    // The fields that callers pass to requestUpdate: the whole product, the active switch, the order.
    static inline const QString updateAll = QString();
    static inline const QString updateIsActive = QStringLiteral("isActive");
    static inline const QString updateOrder = QStringLiteral("order");

    // POST "product" with toMap.
    QCoro::Task<MyResult> requestCreate() const;
    // PUT "product?field=<field>" with toMap.
    QCoro::Task<MyResult> requestUpdate(const QString &field) const;
    // DELETE "product?id=<id>".
    QCoro::Task<MyResult> requestDelete() const;
    // PUT "product/image/change?productId=<id>" with {"id": imageId, "imageBase64"}; the reply
    // carries the new image as {"name", "url"}.
    QCoro::Task<MyResult> requestImageChange() const;
    // DELETE "product/image?productId=<id>" with {"url": imageUrl}.
    QCoro::Task<MyResult> requestImageDelete() const;
};
