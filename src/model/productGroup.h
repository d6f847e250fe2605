#pragma once

#include "memberSaleItem.h"
#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// A product group: one section of a menu.
struct ProductGroup
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString masterName MEMBER masterName)
    Q_PROPERTY(QString svgUrl MEMBER svgUrl)
    Q_PROPERTY(QString svgNameText READ svgNameText)
    Q_PROPERTY(qint64 order MEMBER order)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool hasPin MEMBER hasPin)
    Q_PROPERTY(bool svgIsEmpty READ svgIsEmpty)

public:
    QString id;
    QString name;
    QString masterName;
    // The address of the group's icon and its file name.
    QString svgUrl;
    std::optional<QString> svgName{std::in_place};
    qint64 order = 0;
    // Chosen on screen; never read or written.
    bool selected = false;
    // Guests in user mode do not see the group.
    bool hasPin = false;

    // "id", "name", "svgUrl" and "order" are required. "categories", when present, is read
    // element by element as categories (a malformed one fails the group) and not kept.
    static std::optional<ProductGroup> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"id", "name", "svgName", "order"}.
    QJsonObject toMap() const;

    // The sum of the whole quantities of the cart lines whose groupId is this record's id.
    // Without an argument: the shared cart (DataProvider).
    int itemsQty(const QList<MemberSaleItem> &cart) const;
    Q_INVOKABLE int itemsQty() const;

    bool svgIsEmpty() const { return !svgName || svgName->isEmpty(); }
    QString svgNameText() const { return svgName.value_or(QString()); }

    // GET "product/groups?masterId=<masterId>".
    static QCoro::Task<MyResult> requestItems(const QString &masterId);
    // POST "product/group?masterId=<masterId>" with toMap.
    QCoro::Task<MyResult> requestCreate(const QString &masterId) const;
    // PUT "product/group?field=" with toMap.
    QCoro::Task<MyResult> requestUpdate() const;
    // DELETE "product/group?id=<id>".
    QCoro::Task<MyResult> requestDelete() const;
};
