#pragma once

class FakeMainService;
class FakeHubServer;
class QObject;

// The payment roads of the demo service: the invoices of the QR payment services (QPay,
// SocialPay, Digipay, Toki, Hipay), gift cards, the wallet, card sale reports and the
// e-receipt approval. Every payment is announced on the payment hub ("OnPaymentChanged"), so
// the program reloads the order as it would from the real service; a QR invoice is paid by the
// demo itself paidAfterMs after it was created. The QR methods are offered on every order. A card
// sale report (POST "databank/bt") is recorded once per rrn and trace number: a copy sent again
// after a lost answer is acknowledged without paying the order a second time.
namespace DemoPayments {

// The gift-card code the demo accepts, and the wallet's balance.
inline constexpr const char *giftCardCode = "DEMO26";
inline constexpr double walletBalance = 50000;

void install(FakeMainService &service, FakeHubServer *hubs, int paidAfterMs, QObject *context);

} // namespace DemoPayments
