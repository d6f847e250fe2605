/*
 * Opens the real dialogs, sheets and pickers behind the LoyaltyPrompts interface. Each override
 * starts its overlay, awaits it and, where the overlay answers in another form, translates the
 * answer into the interface's type. Callers come in through instance, which prefers installed
 * prompts to the built-in ones; send goes the same way and flattens the optional reply into a
 * plain MyResult.
 */
#include "loyaltyPrompts.h"

#include "datePickers.h"
#include "lang.h"
#include "overlayBridge.h"
#include "pickerSheets.h"
#include "smallUtils.h"
#include "textEntrySheets.h"
#include "timeOfDayPicker.h"

#include <QVariantMap>

namespace {

const QString weekdaysDialog = QStringLiteral("qrc:/Vurn/Loyalty/qml/WeekdaysDialog.qml");
const QString cardStateSheet = QStringLiteral("qrc:/Vurn/Loyalty/qml/CouponStatusSheet.qml");

class ProgramPrompts final : public LoyaltyPrompts
{
public:
    QCoro::Task<DialogAnswer> info(QString note) override
    {
        auto shown = Dialogs::instance().showInfo({.note = note});
        co_return co_await std::move(shown);
    }
    QCoro::Task<DialogAnswer> confirmDelete() override
    {
        // fromRgba reads the colour as AARRGGBB: alpha 221, red 209, green 6 and blue 6, a
        // slightly transparent red.
        auto asked = Dialogs::instance().showYesNo({.note = Lang::get(QStringLiteral("be_sure_to_delete")),
                                                    .yesBtnTitle = Lang::get(QStringLiteral("yes")),
                                                    .noBtnTitle = Lang::get(QStringLiteral("no")),
                                                    .yesBtnTitleColor = QColor::fromRgba(0xDDD10606)});
        co_return co_await std::move(asked);
    }
    QCoro::Task<DialogAnswer> confirm(QString note) override
    {
        auto asked = Dialogs::instance().showYesNo({.note = note});
        co_return co_await std::move(asked);
    }
    QCoro::Task<std::optional<QString>> text(LoyaltyEntry entry) override
    {
        TextFieldModalOptions options;
        options.text = entry.text;
        options.isNotZero = entry.isNotZero;
        if (entry.numeric) {
            options.keyboardType = Qt::ImhFormattedNumbersOnly;
            options.allowedCharacters = QStringLiteral("[0-9.]");
        }
        // The length limit is a mask with one # per character: maxLength 6 gives "######". Each #
        // takes a digit or a point in a numeric entry and any character otherwise. With 0 no mask
        // is set.
        if (entry.maxLength > 0) {
            InputMask mask;
            mask.pattern = QString(entry.maxLength, QLatin1Char('#'));
            mask.filter.insert(QLatin1Char('#'), QRegularExpression(entry.numeric ? QStringLiteral("[0-9.]")
                                                                                  : QStringLiteral(".")));
            options.mask = mask;
        }
        auto sheet = textFieldModal(entry.hint, entry.title, options);
        co_return co_await std::move(sheet);
    }
    // The tapped days arrive only through onTap; the returned answer tells how the dialog closed.
    // Whatever onTap captures must therefore live as long as the dialog can be tapped.
    QCoro::Task<DialogAnswer> day(QDate marked, std::function<void(QDate)> onTap) override
    {
        auto dialog = showDateDialog(marked, std::move(onTap));
        co_return co_await std::move(dialog);
    }
    QCoro::Task<std::optional<QTime>> timeOfDay(QTime initial) override
    {
        auto picker = timeOfDayPicker(initial);
        co_return co_await std::move(picker);
    }
    QCoro::Task<std::optional<int>> weekdays(int mask) override
    {
        QVariantMap properties;
        properties.insert(QStringLiteral("mask"), mask);
        auto asked = OverlayBridge::instance()->ask(weekdaysDialog, properties, true);
        const QString answer = co_await std::move(asked);
        // The dialog answers in text. "5" gives mask 5 and "0" is a real answer with no day
        // ticked; text that is not a number counts as cancelled, which is why ok is tested and not
        // the value.
        bool ok = false;
        const int chosen = answer.toInt(&ok);
        co_return ok ? std::optional<int>(chosen) : std::nullopt;
    }
    QCoro::Task<std::optional<QList<Branch>>> branches(QString masterId, QList<Branch> chosen) override
    {
        // The catalogue's branch picker over the restaurant's branches; "clear" is no branch.
        auto asked = branchModal(std::move(chosen), std::move(masterId));
        const std::optional<BranchPick> answer = co_await std::move(asked);
        // A dismissed picker stays apart from a cleared one: the first gives no list, the second
        // an empty list.
        if (!answer)
            co_return std::nullopt;
        co_return answer->clear ? QList<Branch>() : answer->branches;
    }
    // productModal is given only the chosen products, so the first list has no effect on what this
    // picker shows.
    QCoro::Task<std::optional<QList<Product>>> product(QList<Product>, QList<Product> chosen) override
    {
        // The catalogue's product picker over the shared catalogue.
        auto asked = productModal(std::move(chosen));
        co_return co_await std::move(asked);
    }
    QCoro::Task<std::optional<CardStateAnswer>> cardState(int current, bool showClear) override
    {
        QVariantMap properties{{QStringLiteral("current"), current}, {QStringLiteral("showClearIcon"), showClear}};
        auto asked = OverlayBridge::instance()->ask(cardStateSheet, properties, true);
        const QString answer = co_await std::move(asked);
        // "clear" is tested before the number is read, since toInt would reject it and it would
        // pass for a dismissal. After that "3" gives state 3, while "5" or other text gives none.
        if (answer == QLatin1String("clear"))
            co_return CardStateAnswer{.clear = true};
        bool ok = false;
        const int state = answer.toInt(&ok);
        if (!ok || state < 0 || state > 4)
            co_return std::nullopt;
        co_return CardStateAnswer{.state = state};
    }
    QCoro::Task<std::optional<MyResult>> withLoading(RequestCall call) override
    {
        auto run = showLoadingWithRequest(std::move(call));
        co_return co_await std::move(run);
    }
};

// Returns a reference to the pointer itself, so that install can assign through it and instance
// can read it. Null means that nothing is installed.
LoyaltyPrompts *&installedPrompts()
{
    static LoyaltyPrompts *prompts = nullptr;
    return prompts;
}

} // namespace

LoyaltyPrompts &LoyaltyPrompts::instance()
{
    static ProgramPrompts program;
    LoyaltyPrompts *prompts = installedPrompts();
    return prompts ? *prompts : program;
}

void LoyaltyPrompts::install(LoyaltyPrompts *prompts)
{
    // Only the pointer is kept: prompts must be uninstalled before they are destroyed, or instance
    // would hand out a dangling reference.
    installedPrompts() = prompts;
}

// The prompts are looked up when send starts, so installing others later does not move a call that
// is already running.
QCoro::Task<MyResult> LoyaltyPrompts::send(RequestCall call)
{
    // Named first: no temporary lives across the co_await.
    QCoro::Task<std::optional<MyResult>> shown = instance().withLoading(std::move(call));
    const std::optional<MyResult> reply = co_await std::move(shown);
    co_return reply ? *reply : MyResult::error(QString(QLatin1String("")));
}
