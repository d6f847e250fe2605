/*
 * Prepares the rows for the language and restaurant sheets and opens the choice and keypad dialogs
 * as coroutines. A dialog function packs its inputs into a property map, asks OverlayBridge for a
 * kind of sheet, suspends until a text answer arrives and translates that text into a typed
 * result. The language sheet is the exception: its answer is dropped, because the choice takes
 * effect through chooseLanguage, which stores the code, switches the texts and signals through the
 * shared instance.
 */
#include "choiceSheets.h"

#include "keypads.h"
#include "lang.h"
#include "overlayBridge.h"
#include "preferences.h"
#include "utils.h"

#include <QQmlEngine>
#include <QVariantMap>

ChoiceSheets::ChoiceSheets(QObject *parent)
    : QObject(parent)
{
}

ChoiceSheets *ChoiceSheets::instance()
{
    // The static local runs the lambda once, on first use. create() hands this same object to QML,
    // and C++ ownership keeps the engine from deleting it while instance() still returns it.
    static ChoiceSheets *object = [] {
        auto *o = new ChoiceSheets(nullptr);
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

QVariantList ChoiceSheets::languageRows()
{
    QVariantList rows;
    for (const Language &language : Lang::languagesa()) {
        // The current code is read again on each call, so rows fetched before a language change
        // keep the old active flag.
        const bool active = language.code == Utils::state().langCode();
        QVariantMap row;
        row.insert(QStringLiteral("code"), language.code);
        row.insert(QStringLiteral("name"), language.name);
        row.insert(QStringLiteral("subTitle"), active ? QString() : Lang::get(language.nameKey));
        row.insert(QStringLiteral("icon"), QStringLiteral("flag-") + language.code);
        row.insert(QStringLiteral("active"), active);
        rows.append(row);
    }
    return rows;
}

void ChoiceSheets::chooseLanguage(const QString &code)
{
    Preferences::instance().setString(languageKey, code);
    LangObject::instance()->setLanguage(code);
    // The signal goes out last, so listeners find the language already stored and applied. This
    // function is static and therefore needs the instance to emit.
    emit instance()->languageChosen(code);
}

QVariantList ChoiceSheets::masterRows(const Master &current, const QList<Master> &masters)
{
    QVariantList rows;
    for (const Master &master : masters) {
        QVariantMap row;
        row.insert(QStringLiteral("id"), master.id);
        row.insert(QStringLiteral("name"), master.name);
        // Without the empty check, a restaurant with no id would show as active whenever the
        // current one has no id either.
        row.insert(QStringLiteral("active"), !master.id.isEmpty() && master.id == current.id);
        rows.append(row);
    }
    return rows;
}

namespace {
QVariantMap masterProperties(const Master &current, const QList<Master> &masters)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("rows"), ChoiceSheets::masterRows(current, masters));
    return properties;
}

QVariantMap conusProperties(int startNo, int endNo, bool cashDesk)
{
    QVariantMap properties;
    // The number is taken from the shared state when the dialog is opened, not passed in by the
    // caller.
    properties.insert(QStringLiteral("number"), Utils::state().orderTableNo());
    properties.insert(QStringLiteral("startNo"), startNo);
    properties.insert(QStringLiteral("endNo"), endNo);
    properties.insert(QStringLiteral("cashDesk"), cashDesk);
    return properties;
}

QVariantMap pinProperties(const QString &pin)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("pin"), pin);
    return properties;
}
} // namespace

QCoro::Task<> languageModal()
{
    auto asked = OverlayBridge::instance()->ask(OverlayBridge::Kind::LanguageSheet, QVariantMap(), true);
    co_await std::move(asked);
}

// The parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle once the caller goes on while the sheet is open.
QCoro::Task<std::optional<Master>> masterModal(Master current, QList<Master> masters)
{
    const QVariantMap properties = masterProperties(current, masters);
    const QString answer = co_await OverlayBridge::instance()->ask(OverlayBridge::Kind::MasterSheet, properties, true);
    bool ok = false;
    // The answer is a row number as text, and rows follow the order of masters: "2" picks the
    // third. Dismissal, text that is no number and a row outside the list all give no choice.
    const int index = answer.toInt(&ok);
    std::optional<Master> chosen;
    if (ok && index >= 0 && index < masters.size())
        chosen = masters.at(index);
    co_return chosen;
}

QCoro::Task<std::optional<QString>> showNumberDialog(QString title, QString value, int maxLength, QString suffix,
                                                    bool allowLeadingZero)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), title);
    properties.insert(QStringLiteral("value"), value);
    properties.insert(QStringLiteral("maxLength"), maxLength);
    properties.insert(QStringLiteral("suffix"), suffix);
    properties.insert(QStringLiteral("allowLeadingZero"), allowLeadingZero);
    auto asked = OverlayBridge::instance()->ask(OverlayBridge::Kind::Number, properties, true);
    const QString answer = co_await std::move(asked);
    // Keypads tells an empty entry from a dismissed dialog, so callers must test the optional
    // itself and not just its text.
    co_return Keypads::enteredNumber(answer);
}

QCoro::Task<bool> showConusNumberDialog(int startNo, int endNo, bool cashDesk)
{
    const QVariantMap properties = conusProperties(startNo, endNo, cashDesk);
    const QString answer = co_await OverlayBridge::instance()->ask(OverlayBridge::Kind::Conus, properties, true);
    // Only success is reported here; the caller reads the number from Utils::state(). Any other
    // answer counts as not stored.
    const bool stored = answer == Keypads::successAnswer;
    co_return stored;
}

QCoro::Task<bool> showPinDialog(QString pin)
{
    const QVariantMap properties = pinProperties(pin);
    const QString answer = co_await OverlayBridge::instance()->ask(OverlayBridge::Kind::Pin, properties, true);
    // The entry is compared with the pin on the dialog's side, and just the outcome comes back as
    // an answer text.
    const bool matched = answer == Keypads::pinMatchedAnswer;
    co_return matched;
}
