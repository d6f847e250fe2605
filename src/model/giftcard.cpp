/*
 * Reads gift cards from JSON, maps their state number to a label and a colour, and builds the
 * calls that list the cards of a batch, set one state on many cards and use a card on a sale. The
 * state is kept as a plain int, so both switches carry a default for numbers outside the enum.
 * Only requestUse checks its inputs first, and it can answer without calling Utils::request.
 */
#include "giftcard.h"

#include "idShape.h"

#include "jsonReader.h"
#include "lang.h"
#include "recordTime.h"
#include "request.h"

std::optional<Giftcard> Giftcard::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Giftcard"));
    Giftcard card;
    card.id = r.text(QStringLiteral("id"));
    card.promoCode = r.text(QStringLiteral("promoCode"));
    card.amount = r.real(QStringLiteral("amount"));
    card.status = int(r.integer(QStringLiteral("status")));
    // The values from here on are dropped, but they are read ahead of report(), so what the reader
    // notes about them still counts for the card.
    r.text(QStringLiteral("masterId"));
    RecordTime::readDateTime(r, QStringLiteral("date"));
    RecordTime::readDateTime(r, QStringLiteral("endDate"));
    r.maybeText(QStringLiteral("qr"));
    if (!r.report(error))
        return std::nullopt;
    return card;
}

QString Giftcard::statusKey() const
{
    switch (status) {
    case active: return QStringLiteral("active");
    case locked: return QStringLiteral("locked");
    case used: return QStringLiteral("used");
    case invalid: return QStringLiteral("invalid");
    case cancelled: return QStringLiteral("cancelled");
    default: return QStringLiteral("none");
    }
}

QString Giftcard::statusText() const
{
    return Lang::get(statusKey());
}

QColor Giftcard::statusColor(const QColor &outline) const
{
    switch (status) {
    case locked: return QColor::fromRgba(0xFF9C27B0);
    case used: return QColor::fromRgba(0xFF4CAF50);
    case invalid: return outline;
    // fromRgba takes 0xAARRGGBB, so this red is slightly see-through (alpha 0xDD, 221 of 255),
    // while the other fixed colours are opaque.
    case cancelled: return QColor::fromRgba(0xDDD10606);
    // An unknown number shares the active colour: a status of 9 has the label key "none" but looks
    // like an active card.
    case active:
    default: return QColor::fromRgba(0xFFF4841A);
    }
}

QJsonArray Giftcard::toMapItems(const QList<Giftcard> &cards, int status)
{
    QJsonArray out;
    // The status sent is the argument; the cards' own status is neither read nor changed.
    for (const auto &card : cards)
        out.append(QJsonObject{{QStringLiteral("id"), card.id}, {QStringLiteral("status"), status}});
    return out;
}

QCoro::Task<MyResult> Giftcard::request(QString groupId)
{
    return Utils::request(
        myUrl(QStringLiteral("giftcard/group/item"), queryOf({{QStringLiteral("id"), groupId}})));
}

QCoro::Task<MyResult> Giftcard::requestUpdate(QList<Giftcard> cards, int status)
{
    return Utils::request(myUrl(QStringLiteral("giftcards")),
                                      {.data = toMapItems(cards, status), .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> Giftcard::requestUse(QString promoCode, QString memberSaleId)
{
    // Both texts are checked before the query is built. A refusal becomes the call's result, and
    // no request is made.
    if (auto refused = IdShape::check({{IdShape::Kind::giftCardCode, promoCode}, {IdShape::Kind::objectId, memberSaleId}}))
        return IdShape::done(*refused);
    // Although a GET, this redeems the card and so is no plain read; it is the one call here that
    // sets sentOnce.
    return Utils::request(myUrl(QStringLiteral("member/sale/giftcard/use"),
                                            queryOf({{QStringLiteral("promoCode"), promoCode},
                                                     {QStringLiteral("memberSaleId"), memberSaleId},
                                                     {QStringLiteral("qr"), QString()}})),
                          {.sentOnce = true});
}
