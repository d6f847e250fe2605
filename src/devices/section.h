#pragma once

#include "gadgetListModel.h"
#include "myResult.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>

// A product that a kitchen section prepares.
struct SectionProduct
{
    Q_GADGET
    Q_PROPERTY(QString sectionId MEMBER sectionId)
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString categoryName MEMBER categoryName)
    Q_PROPERTY(QString groupName MEMBER groupName)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(bool isMatched MEMBER isMatched)
    Q_PROPERTY(bool isLoading MEMBER isLoading)

public:
    QString sectionId;
    QString productId;
    QString name;
    QString imageUrl;
    QString categoryName;
    QString groupName;
    double price = 0;
    bool isMatched = false; // the product belongs to the section
    bool isLoading = false; // not read

    // The texts may be missing or null (empty); "price" (number) and "isMatched" are required.
    friend bool operator==(const SectionProduct &, const SectionProduct &) = default;

    static std::optional<SectionProduct> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"sectionId", "productId"}.
    QJsonObject toMap() const;

    // POST "section/product" with toMap(): the section prepares the product.
    QCoro::Task<MyResult> requestAdd() const;
    // DELETE "section/product" with toMap(): it no longer does.
    QCoro::Task<MyResult> requestRemove() const;
    // GET "section/product?sectionId=..&branchId=..&isAdd=true|false": every product of the
    // branch added to the section, or every one removed.
    static QCoro::Task<MyResult> requestAllProductsAddOrDelete(const QString &sectionId, const QString &branchId, bool isAdd);
};

// The settings of a kitchen section (a chef role).
struct Section
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(QString branchMemberId MEMBER branchMemberId)
    Q_PROPERTY(int floorNo MEMBER floorNo)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString hint MEMBER hint)
    Q_PROPERTY(bool isPrint MEMBER isPrint)
    Q_PROPERTY(QString printerName MEMBER printerName)
    // A list QML reads (a QList of records is not one).
    Q_PROPERTY(QVariantList products READ productsList)

public:
    QVariantList productsList() const { return toVariantList(products); }
    QString id;
    QString branchId;
    QString branchMemberId;
    int floorNo = 0;
    QString name;
    QString hint;
    bool isPrint = false;
    QString printerName;
    QList<SectionProduct> products;

    // "id", "branchId", "branchMemberId", "floorNo", "name", "hint", "isPrint", "printerName"
    // required; "products" missing or null: empty.
    friend bool operator==(const Section &, const Section &) = default;

    static std::optional<Section> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"id", "branchId", "branchMemberId", "floorNo", "name", "hint", "isPrint", "printerName"}.
    QJsonObject toMap() const;

    // PUT "section?field=<field>" with toMap(): the service applies the named field ("name",
    // "isPrint", "printerName").
    QCoro::Task<MyResult> requestUpdate(const QString &field) const;
};

// A reply's data as a section; without data the empty section.
std::optional<Section> dataToSection(const MyResult &result, QString *error = nullptr);
