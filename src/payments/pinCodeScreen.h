#pragma once

#include "pinEntry.h"
#include "viewModel.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>
#include <qqmlintegration.h>

// The PIN pad's state: the amount to pay, the digits typed (at most twelve, shown as dots) and
// the pad's sizes for the area it is given: the pad is as wide as the smaller side of the area
// less 20, and beside the PIN view no wider than the area less the view's width. "=" hands back
// the PIN enciphered with the card link's cipher; the cancel button, and leaving the page any
// other way, give no PIN. The typed digits are wiped once the pad is done.
class PinCodeScreenModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double amount READ amount WRITE setAmount NOTIFY changed)
    // "₮ " and the amount as "#,###,###,##0.00".
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(int digitCount READ digitCount NOTIFY changed)
    // One "●" per digit typed.
    Q_PROPERTY(QString dots READ dots NOTIFY changed)
    Q_PROPERTY(bool landscape READ landscape NOTIFY changed)
    Q_PROPERTY(double keyWidth READ keyWidth NOTIFY changed)
    Q_PROPERTY(double keyHeight READ keyHeight NOTIFY changed)
    Q_PROPERTY(double keypadWidth READ keypadWidth NOTIFY changed)
    Q_PROPERTY(double keypadHeight READ keypadHeight NOTIFY changed)
    Q_PROPERTY(bool done READ isDone NOTIFY changed)

public:
    static constexpr int maxDigits = 12;
    // The width the PIN view keeps beside the pad in a page wider than high: the amount's row
    // and the cancel button fit in it.
    static constexpr double pinViewMinWidth = 380;

    explicit PinCodeScreenModel(QObject *parent = nullptr);
    ~PinCodeScreenModel() override;

    double amount() const { return m_amount; }
    void setAmount(double amount);
    QString amountText() const;
    int digitCount() const { return int(m_digits.size()); }
    QString dots() const;
    bool landscape() const { return m_width > m_height; }
    double keypadWidth() const;
    double keyWidth() const;
    double keyHeight() const;
    double keypadHeight() const;
    bool isDone() const { return m_done; }

    // The space the page has.
    Q_INVOKABLE void setArea(double width, double height);
    // A key's label: "0" … "9", "<", "C" or "=".
    Q_INVOKABLE void press(const QString &label);
    // The page is left without confirming (the back action, or the wait ended).
    Q_INVOKABLE void leave();

    // The formatted amount without the currency sign.
    static QString formatAmount(double amount);

signals:
    void changed();
    // The pad is done: {"result": true, "pin": …} after "=", none when it was left.
    void finished(const std::optional<QJsonObject> &result);

private:
    void wipe();

    double m_amount = 0;
    QString m_digits;
    double m_width = 0;
    double m_height = 0;
    bool m_done = false;
};

// The payment area's pages that logic opens by route.
namespace PaymentScreens {
// "PinCodeScreen": the PIN pad (argument "model", a PinCodeScreenModel); Routes::paymentWidget:
// the payment screen; empty for other routes.
QUrl forRoute(const QString &route);
} // namespace PaymentScreens

// The PIN pad as the card sale asks for it: opens the page on the navigator and waits for the
// customer, at most the PIN time-out of the card link's settings. The pad's enciphered PIN is
// deciphered into the entry's buffer (pin()) for the sale, which overwrites it; a PIN that does
// not decipher counts as not given.
class PinPadPrompt final : public CardPinEntry
{
public:
    static inline const QString route = QStringLiteral("PinCodeScreen");
    QCoro::Task<bool> ask(double amount) override;
};
