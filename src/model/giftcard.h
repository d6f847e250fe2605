#pragma once

#include "myResult.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One gift card of a batch.
struct Giftcard
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString promoCode MEMBER promoCode)
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(int status MEMBER status)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    // The card states that `status` holds; any other number has no state ("none").
    enum State { active = 0, locked = 1, used = 2, invalid = 3, cancelled = 4 };

    QString id;
    QString promoCode;  // the code the customer types at payment
    double amount = 0;  // the card's value
    int status = active;
    bool selected = false; // marked in the batch's card list on this device; never sent

    bool operator==(const Giftcard &) const = default;

    static std::optional<Giftcard> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The translation key of the state's label: "active", "locked", "used", "invalid",
    // "cancelled", or "none" for any other number.
    QString statusKey() const;
    // The label in the current language.
    QString statusText() const;
    // The state's colour; an invalid card takes the theme's outline colour, given by the caller.
    QColor statusColor(const QColor &outline) const;

    // One {"id", "status"} per card, in list order, all with the given status.
    static QJsonArray toMapItems(const QList<Giftcard> &cards, int status);

    // GET "giftcard/group/item?id=..."; the reply's data is the batch's cards.
    static QCoro::Task<MyResult> request(QString groupId);
    // PUT "giftcards" with toMapItems(cards, status): one state for many cards at once.
    static QCoro::Task<MyResult> requestUpdate(QList<Giftcard> cards, int status);
    // GET "member/sale/giftcard/use?promoCode=...&memberSaleId=...&qr=": redeems the card on the order.
    static QCoro::Task<MyResult> requestUse(QString promoCode, QString memberSaleId);
};
