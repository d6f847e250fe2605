#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class FakeMainService;

// The demo's loyalty tools of the restaurant "M1": gift-card batches with their cards (cards in
// every state, one state outside the known ones), and timed percentage discounts on its products.
//
// Collections of the store: "giftcard.groups" (batches with "masterId" and "branches" named),
// "giftcard.cards" (cards with their "groupId"), "product.discounts".
namespace DemoLoyalty {

// The refusals the fake answers with.
namespace Refusals {
inline constexpr const char *negativeAmount = "Купоны дүн сөрөг байж болохгүй.";
inline constexpr const char *badPercent = "Хөнгөлөлтийн хувь 0-100 байх ёстой.";
inline constexpr const char *notFound = "Олдсонгүй.";
} // namespace Refusals

// Fills the store with the demo batches, cards and discounts (replacing what is there).
void seed(FakeMainService &service);

// seed() and the handlers:
// - GET "giftcard/group?masterId": the restaurant's batches, newest first.
// - POST "giftcard/group" (the creation body): a new batch and its cards ("qty" of them, at most
//   500 made), branch names read from the store's "branches"; a negative amount or count is
//   refused.
// - DELETE "giftcard/group?id": the batch and its cards.
// - GET "giftcard/group/item?id": the batch's cards.
// - PUT "giftcards" [{"id", "status"}]: the cards' new states.
// - GET "product/discounts?masterId": the restaurant's discounts.
// - POST and PUT "product/discount" (the discount body): stores it (a new id on POST); a percent
//   outside 0..100 is refused.
// - DELETE "product/discount?id".
void install(FakeMainService &service);

} // namespace DemoLoyalty
