#pragma once

#include "memberSaleItem.h"
#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// A category of a product group.
struct ProductCategory
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString groupId MEMBER groupId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 order MEMBER order)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QString id;
    QString groupId;
    QString name;
    qint64 order = 0;
    // Chosen on screen; never read or written.
    bool selected = false;

    // All four keys are required.
    static std::optional<ProductCategory> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"id", "groupId", "name", "order"}.
    QJsonObject toMap() const;

    // The sum of the whole quantities of the cart lines whose categoryId is this record's id.
    // Without an argument: the shared cart (DataProvider).
    int itemsQty(const QList<MemberSaleItem> &cart) const;
    Q_INVOKABLE int itemsQty() const;

    // GET "product/categories?masterId=<masterId>&groupId=<groupId>".
    static QCoro::Task<MyResult> requestItems(const QString &masterId, const QString &groupId);
    // POST "product/category?masterId=<masterId>" with toMap.
    QCoro::Task<MyResult> requestCreate(const QString &masterId) const;
    // PUT "product/category?field=" with toMap.
    QCoro::Task<MyResult> requestUpdate() const;
    // DELETE "product/category?id=<id>".
    QCoro::Task<MyResult> requestDelete() const;
};
