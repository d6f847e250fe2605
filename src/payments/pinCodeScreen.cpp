/*
 * Collects a PIN on a keypad and hands it to the card sale. PinPadPrompt::ask() creates the pad's
 * model, opens its page and suspends until the model emits finished. press() gathers digits until
 * "=" enciphers them, while leave() drops them. Both endings set m_done first, so finished comes
 * once per model, and later keys, time-outs or back actions change nothing.
 */
#include "pinCodeScreen.h"

#include "dtbLinkCrypto.h"
#include "dtbLinkSettings.h"
#include "navigator.h"
#include "paymentsLogging.h"
#include "textFormat.h"

#include <QTimer>
#include <memory>
#include <qcoro/qcorosignal.h>

PinCodeScreenModel::PinCodeScreenModel(QObject *parent) : ViewModel(parent) {}

PinCodeScreenModel::~PinCodeScreenModel()
{
    wipe();
}

void PinCodeScreenModel::wipe()
{
    // Overwrites the characters before releasing them, since clear() alone would drop the buffer
    // with the digits still in it.
    m_digits.fill(QChar(u'\0'));
    m_digits.clear();
}

void PinCodeScreenModel::setAmount(double amount)
{
    if (amount == m_amount)
        return;
    m_amount = amount;
    emit changed();
}

QString PinCodeScreenModel::formatAmount(double amount)
{
    if (!std::isfinite(amount))
        return TextFormat::notAnAmount;
    const QString fixed = QString::number(std::abs(amount), 'f', 2);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    // The sign is decided on the rounded text: -0.004 rounds to "0.00" and shows no minus, while
    // -1234.5 gives "-1,234.50".
    const bool negative = amount < 0 && fixed != QLatin1String("0.00");
    return (negative ? QStringLiteral("-") : QString()) + TextFormat::groupThousands(fixed.left(dot)) + fixed.mid(dot);
}

QString PinCodeScreenModel::amountText() const
{
    return QStringLiteral("₮ ") + formatAmount(m_amount);
}

QString PinCodeScreenModel::dots() const
{
    return QString(m_digits.size(), QChar(0x25CF));
}

double PinCodeScreenModel::keypadWidth() const
{
    // Beside the PIN view, the pad leaves the view its width.
    const double side = landscape() ? std::min(m_height, m_width - pinViewMinWidth) : std::min(m_width, m_height);
    // An area not set yet, or smaller than the margins, gives 0 rather than a negative size. An
    // area of 800 by 600 leaves min(600, 800 - 380) = 420, so the pad is 400 wide.
    return std::max(0.0, side - 20);
}

double PinCodeScreenModel::keyWidth() const
{
    // A 400 wide pad gives keys of (400 - 30) / 4 = 92.5, from which keyHeight() and
    // keypadHeight() follow: about 66 and 294.
    return std::max(0.0, (keypadWidth() - 30) / 4);
}

double PinCodeScreenModel::keyHeight() const
{
    return keyWidth() / 1.4;
}

double PinCodeScreenModel::keypadHeight() const
{
    return keyHeight() * 4 + 30;
}

void PinCodeScreenModel::setArea(double width, double height)
{
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    emit changed();
}

// Labels other than the four kinds handled here are ignored without a signal. The check below 128
// keeps out non-ASCII digits, which isDigit() also accepts.
void PinCodeScreenModel::press(const QString &label)
{
    if (m_done)
        return;
    if (label == QLatin1String("<")) {
        if (m_digits.isEmpty())
            return;
        // chop() only shortens the string, so the removed digit is overwritten first.
        m_digits[m_digits.size() - 1] = QChar(u'\0');
        m_digits.chop(1);
    } else if (label == QLatin1String("C")) {
        wipe();
    } else if (label == QLatin1String("=")) {
        const QString cipher = DtbLinkCrypto::encrypt(m_digits);
        wipe();
        // Set before the signals, so that a slot which calls leave() or press() in answer cannot
        // end the pad twice.
        m_done = true;
        emit changed();
        emit finished(QJsonObject{{QStringLiteral("result"), true}, {QStringLiteral("pin"), cipher}});
        return;
    } else if (label.size() == 1 && label.at(0).isDigit() && label.at(0).unicode() < 128) {
        if (m_digits.size() >= maxDigits)
            return;
        m_digits.append(label);
    } else {
        return;
    }
    emit changed();
}

void PinCodeScreenModel::leave()
{
    if (m_done)
        return;
    wipe();
    m_done = true;
    emit changed();
    emit finished(std::nullopt);
}

namespace {
// Deletes a pad's model with the next turn of the event loop.
struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};
} // namespace

QCoro::Task<bool> PinPadPrompt::ask(double amount)
{
    // An earlier PIN is dropped before the pad opens, so a cancelled or timed-out ask leaves none
    // behind for the sale.
    wipePin();
    m_pin.clear();
    // The prompt alone owns the pad's model (the page only shows it): it goes with the next turn
    // after the pad is done, so that the closing page never reads a destroyed model.
    const std::unique_ptr<PinCodeScreenModel, LaterDeleter> model(new PinCodeScreenModel());
    model->setAmount(amount);
    std::optional<QJsonObject> result;
    // Connected before the co_await below, so the answer is already stored when the coroutine
    // resumes.
    QObject::connect(model.get(), &PinCodeScreenModel::finished, model.get(),
                     [&result](const std::optional<QJsonObject> &answer) { result = answer; });
    QTimer limit;
    limit.setSingleShot(true);
    // Running out of time takes the same way as leaving the page: finished without an answer, and
    // ask() returns false.
    QObject::connect(&limit, &QTimer::timeout, model.get(), &PinCodeScreenModel::leave);
    limit.start(DtbLinkSettings::instance().pinEntryTimeoutMs);
    Navigator::instance().open(route, {{QStringLiteral("model"), QVariant::fromValue<QObject *>(model.get())}});
    // The pad may already be done when open() returns; waiting then would never end, because
    // finished is not emitted again.
    if (!model->isDone())
        co_await qCoro(model.get(), &PinCodeScreenModel::finished);
    limit.stop();
    if (!result || result->value(QStringLiteral("result")) != QJsonValue(true))
        co_return false;
    const QString cipher = result->value(QStringLiteral("pin")).toString();
    result.reset();
    // The pad's PIN deciphered into the entry's buffer, where the sale takes it from.
    QString why;
    if (!cipher.isEmpty() && !DtbLinkCrypto::decryptInto(cipher, m_pin, &why)) {
        qCInfo(lcPayments) << "the PIN pad's answer does not read:" << why;
        co_return false;
    }
    co_return true;
}

QUrl PaymentScreens::forRoute(const QString &route)
{
    if (route == PinPadPrompt::route)
        return QUrl(QStringLiteral("qrc:/Vurn/Payments/qml/PinCodeScreen.qml"));
    if (route == Routes::paymentWidget)
        return QUrl(QStringLiteral("qrc:/Vurn/Payments/qml/PaymentWidget.qml"));
    return QUrl();
}
