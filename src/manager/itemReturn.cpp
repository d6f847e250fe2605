/*
 * Runs the return of one order line, from the dialog to the request. ItemReturnEntry holds what is
 * typed and, on confirm, checks the code and the quantity before it emits finished with a JSON
 * text. That text passes through the overlay bridge back to ItemReturn::dialog, where answerOf
 * reads it into an ItemReturnAnswer again. ItemReturn::run joins the steps: ask, check against
 * what is left on the line, send.
 */
#include "itemReturn.h"

#include "appSettings.h"
#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "managerScreens.h"
#include "overlayBridge.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

QString ItemReturnAnswer::toAnswer() const
{
    // The key names and types have to match what answerOf looks for, or a confirmed return would
    // read as a dismissal.
    const QJsonObject json{{QStringLiteral("qty"), qty}, {QStringLiteral("note"), note}};
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

std::optional<ItemReturnAnswer> ItemReturnAnswer::answerOf(const QString &answer)
{
    if (answer.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(answer.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject json = doc.object();
    const QJsonValue qty = json.value(QStringLiteral("qty"));
    const QJsonValue note = json.value(QStringLiteral("note"));
    if (!qty.isDouble() || !note.isString())
        return std::nullopt;
    const double value = qty.toDouble();
    // Whole numbers from 1 to 1e9 convert to qint64 exactly; 2.5, 0 and anything larger are
    // refused before the cast.
    if (value != std::floor(value) || value < 1 || value > 1e9)
        return std::nullopt;
    return ItemReturnAnswer{qint64(value), note.toString()};
}

void ItemReturnEntry::setQty(const QString &text)
{
    if (m_qty == text)
        return;
    m_qty = text;
    emit changed();
}

void ItemReturnEntry::setNote(const QString &text)
{
    if (m_note == text)
        return;
    m_note = text;
    emit changed();
}

void ItemReturnEntry::setCode(const QString &text)
{
    if (m_code == text)
        return;
    m_code = text;
    emit changed();
}

std::optional<qint64> ItemReturnEntry::readQty(const QString &text, double left)
{
    // Digits only, so signs, decimals and separators do not pass, and at most nine of them, so the
    // conversion below cannot overflow.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,9}$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    const qint64 qty = trimmed.toLongLong();
    if (qty < 1 || double(qty) > left)
        return std::nullopt;
    return qty;
}

void ItemReturnEntry::close()
{
    // An empty answer text is what answerOf reads as no answer.
    setQty(QString());
    emit finished(QString());
}

void ItemReturnEntry::confirm()
{
    Lifetime::deliver(confirmTask(), this, [](bool) {});
}

QCoro::Task<bool> ItemReturnEntry::confirmTask()
{
    // While a refusal is being shown, a second confirm does nothing, so the messages do not stack.
    if (m_asking)
        co_return false;
    QString refusal;
    std::optional<qint64> qty;
    // The code is checked first; with a wrong one the quantity is not read and only the code is
    // reported.
    if (m_code != m_pin) {
        refusal = Lang::get(QStringLiteral("verification_code_incorrect"));
    } else {
        qty = readQty(m_qty, m_left);
        if (!qty) {
            // The largest quantity named in the message: 2.5 left gives 2, and a negative rest
            // gives 0.
            const qint64 most = qint64(std::floor(std::max(0.0, m_left)));
            refusal = Lang::getDynamic(QStringLiteral("return_qty_range"), QString::number(most));
        }
    }
    if (!refusal.isEmpty()) {
        m_asking = true;
        auto told = Dialogs::instance().showInfoDialog(refusal);
        // A false result means this object was destroyed during the wait, so the flag may be
        // touched only on true.
        if (co_await Lifetime::whileAlive(this, std::move(told)))
            m_asking = false;
        co_return false;
    }
    emit finished(ItemReturnAnswer{*qty, m_note}.toAnswer());
    co_return true;
}

namespace ItemReturn {
double leftOf(const MemberSaleItem &line)
{
    // Returns are stored as negative numbers: 5 sold with -2 returned leaves 3.
    return line.qty + line.returnedQty;
}

QCoro::Task<std::optional<ItemReturnAnswer>> dialog(MemberSaleItem line, QString pin)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("name"), line.itemName);
    properties.insert(QStringLiteral("pin"), pin);
    properties.insert(QStringLiteral("left"), leftOf(line));
    auto asked = OverlayBridge::instance()->ask(ManagerScreens::itemReturnDialog().toString(), properties, true);
    const QString answer = co_await std::move(asked);
    co_return ItemReturnAnswer::answerOf(answer);
}

QCoro::Task<bool> send(MemberSaleItem line, ItemReturnAnswer answer)
{
    if (answer.qty < 1 || double(answer.qty) > leftOf(line))
        co_return false;
    // The line and the answer are captured by value, so the call does not depend on this
    // function's own variables.
    RequestCall call = [line, answer]() { return line.requestReturn(answer.qty, answer.note); };
    auto sending = showLoadingWithRequest(call);
    const std::optional<MyResult> sent = co_await std::move(sending);
    co_return sent.has_value();
}

QCoro::Task<bool> run(MemberSaleItem line)
{
    auto asked = dialog(line, AppSettings::instance().itemReturnCode);
    const std::optional<ItemReturnAnswer> answer = co_await std::move(asked);
    // Repeats the test that send makes, so that true comes back only when send really got as far
    // as its request.
    if (!answer || answer->qty < 1 || double(answer->qty) > leftOf(line))
        co_return false;
    auto sending = send(line, *answer);
    // The result is dropped on purpose: a failed request still counts as sent.
    co_await std::move(sending);
    co_return true;
}
} // namespace ItemReturn
