#pragma once

#include <QJsonArray>
#include <QString>

class FakeMainService;

// The demo's account pages: the owner's wallet movements at three restaurants and the support
// topics with their pictures.
namespace DemoAccount {

// The wallet movements GET "member/wallet/history" answers (every member sees the same): at
// "M1" (Демо ресторан) a bonus, a payment and a return, at "M2" (Кофе шоп) a gift card and a
// payment, at "M3" (Наран пицца ресторан) a bonus.
QJsonArray walletMovements();

// The support topics GET "helps" answers: three topics of two or three steps (one step without
// a picture), and one topic with no steps. Pictures are served under "demo/helps/" of the base
// address.
QJsonArray helps(const QString &baseUrl);

// GET "member/wallet/history" and GET "helps" with the data above, and the help pictures.
void install(FakeMainService &service);

} // namespace DemoAccount
