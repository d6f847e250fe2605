/*
 * Holds the shared helpers of the inventory's controls: display names, sizes, number filtering,
 * toasts and the choice sheet. Toasts go through one InventoryControls object, whose signal
 * carries the message and its duration. BranchChooser::choose() calls chooseBranch(), which shows
 * the branches through chooseRadioButtonModal() and turns the returned key back into a branch. A
 * dismissed sheet comes back through these layers as none.
 */
#include "inventoryControls.h"

#include "inventoryProvider.h"
#include "lang.h"
#include "lifetime.h"
#include "overlayBridge.h"
#include "parentItemModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QRegularExpression>

namespace {
const QString choiceSheetFile = QStringLiteral("qrc:/Vurn/Inventory/qml/ChooseRadioButtonSheet.qml");
const QString keyField = QStringLiteral("key");
} // namespace

InventoryControls::InventoryControls(QObject *parent)
    : QObject(parent)
{
}

InventoryControls *InventoryControls::instance()
{
    static InventoryControls *object = [] {
        auto *o = new InventoryControls(nullptr);
        // The object has no parent, so without this the QML engine could take ownership and
        // garbage-collect it while C++ still holds the pointer.
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

QString InventoryControls::valueName(const QString &text)
{
    // Keeps what follows the last dot: "PermissionType.read" gives "read", a text without a dot is
    // returned whole, and one ending in a dot gives an empty text.
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.mid(dot + 1);
}

QStringList InventoryControls::permissionNames()
{
    QStringList out;
    // The levels are listed by hand and in this order, so a new enum value does not appear until
    // it is added here.
    for (PermissionType p : {PermissionType::read, PermissionType::write, PermissionType::editAndDelete, PermissionType::admin})
        out << enumValueName(p);
    return out;
}

QStringList InventoryControls::measureNames()
{
    QStringList out;
    for (IMeasureType m : {IMeasureType::gramm, IMeasureType::miloliter, IMeasureType::kilogram, IMeasureType::liter,
                           IMeasureType::unit})
        out << enumValueName(m);
    return out;
}

double InventoryControls::titleRowFontSize(double screenWidth)
{
    return screenWidth >= titleRowWideFrom ? 20 : 18;
}

double InventoryControls::choiceSheetShare(int itemCount, double safeAreaHeight)
{
    return choiceSheetHeightShare(itemCount, safeAreaHeight);
}

double InventoryControls::choiceSheetMinimum(int itemCount, double safeAreaHeight)
{
    return choiceSheetMinShare(itemCount, safeAreaHeight);
}

QString InventoryControls::numberFilter(const QString &typed)
{
    // Keeps the longest leading number: "12.5.3" becomes "12.5" and "1,5" becomes "1". Each part
    // is optional, so "5." and ".5" survive while being typed, and "abc" or "-3" becomes an empty
    // text.
    static const QRegularExpression leading(QStringLiteral("^\\d*\\.?\\d*"));
    const QRegularExpressionMatch match = leading.match(typed);
    return match.hasMatch() ? match.captured(0) : QString();
}

void InventoryControls::toast(const QString &message)
{
    requestToast(message);
}

void InventoryControls::requestToast(const QString &message)
{
    // Stored before the signal, so a directly connected handler already sees the new message as
    // the last one.
    m_lastToast = message;
    emit toastRequested(message, toastDurationMs);
}

void showToast(const QString &message)
{
    InventoryControls::instance()->requestToast(message);
}

QCoro::Task<std::optional<QVariantMap>> chooseRadioButtonModal(QVariantList items, std::optional<QVariantMap> selection,
                                                              QString title)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("items"), items);
    properties.insert(QStringLiteral("selectedKey"), selection ? selection->value(keyField) : QVariant());
    properties.insert(QStringLiteral("title"),
                      title.isEmpty() ? Lang::get(QStringLiteral("inventory_choose_branch")) : title);
    const QString answer = co_await OverlayBridge::instance()->ask(choiceSheetFile, properties, true);
    // The sheet answers {"key": ...} on its button; "" is a dismissal.
    const QJsonObject confirmed = QJsonDocument::fromJson(answer.toUtf8()).object();
    if (answer.isEmpty() || !confirmed.contains(keyField))
        co_return std::nullopt;
    // Starts from the caller's selection so that its other fields survive: {key: a, size: 1}
    // answered with b gives {key: b, size: 1}.
    QVariantMap out = selection.value_or(QVariantMap());
    const QJsonValue key = confirmed.value(keyField);
    // A key that is not a string, such as null, becomes an invalid QVariant, which chooseBranch()
    // takes as no choice.
    out.insert(keyField, key.isString() ? QVariant(key.toString()) : QVariant());
    co_return out;
}

QCoro::Task<std::optional<IBranch>> chooseBranch(QList<IBranch> branches, std::optional<IBranch> chosen,
                                                 std::function<QCoro::Task<>(IBranch)> onChange)
{
    QVariantList items;
    for (const IBranch &branch : branches) {
        items.append(QVariantMap{{QStringLiteral("title"), branch.name.value_or(QString())},
                                 {keyField, branch.oid.value_or(QString())}});
    }
    // Left invalid when no branch is chosen yet, so the comparison below cannot mistake a first
    // choice for an unchanged one.
    const QVariant chosenKey = chosen && chosen->oid ? QVariant(*chosen->oid) : QVariant();
    QVariantMap given;
    given.insert(keyField, chosenKey);
    const std::optional<QVariantMap> selection = co_await chooseRadioButtonModal(items, given);
    if (!selection)
        co_return std::nullopt;
    const QVariant key = selection->value(keyField);
    // Confirming the branch that is already chosen gives none, just like a dismissal, and onChange
    // is not called.
    if (!key.isValid() || key.isNull() || (chosenKey.isValid() && key.toString() == chosenKey.toString()))
        co_return std::nullopt;
    for (const IBranch &branch : branches) {
        if (branch.oid.value_or(QString()) != key.toString())
            continue;
        // Awaited before returning, so the caller gets the branch after onChange has finished.
        if (onChange)
            co_await onChange(branch);
        co_return branch;
    }
    co_return std::nullopt;
}

void BranchChooser::choose()
{
    const InventoryProvider *provider = InventoryProvider::instance();
    // Told only while the chooser lives.
    std::function<void(const QString &)> tell = Lifetime::bound(this, [this](const QString &oid) { emit chosen(oid); });
    auto task = chooseBranch(provider->iBranches(), provider->branch(), [tell](IBranch branch) -> QCoro::Task<> {
        // Used before the first suspension, while the closure surely lives.
        tell(branch.oid.value_or(QString()));
        co_return;
    });
    // The result needs no handling here, because tell has already passed the new branch on. A
    // dismissal or an unchanged choice emits nothing.
    Lifetime::deliver(std::move(task), this, [](const std::optional<IBranch> &) {});
}
