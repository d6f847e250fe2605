#include "loyaltyPrompts.h"

#include "converters.h"
#include "datePickers.h"
#include "lang.h"
#include "overlayBridge.h"
#include "smallUtils.h"
#include "textEntrySheets.h"
#include "timeOfDayPicker.h"

#include <QJsonArray>
#include <algorithm>
#include <QJsonDocument>
#include <QVariantList>
#include <QVariantMap>

namespace {

const QString choiceSheet = QStringLiteral("qrc:/Vurn/Loyalty/qml/LoyaltyChoiceSheet.qml");
const QString weekdaysDialog = QStringLiteral("qrc:/Vurn/Loyalty/qml/WeekdaysDialog.qml");
const QString cardStateSheet = QStringLiteral("qrc:/Vurn/Loyalty/qml/CouponStatusSheet.qml");

// The choice sheet answers the ids marked when its button was pressed, as a JSON list; nothing
// when it was dismissed.
std::optional<QStringList> idsOf(const QString &answer)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8());
    if (!document.isArray())
        return std::nullopt;
    QStringList ids;
    for (const QJsonValue &value : document.array()) {
        if (value.isString())
            ids << value.toString();
    }
    return ids;
}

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
        bool ok = false;
        const int chosen = answer.toInt(&ok);
        co_return ok ? std::optional<int>(chosen) : std::nullopt;
    }
    QCoro::Task<std::optional<QList<Branch>>> branches(QString masterId, QList<Branch> chosen) override
    {
        // The restaurant's own branches, read afresh: another device may have changed them.
        auto load = showLoadingWithRequest([masterId] { return Branch::requestBranches(masterId); });
        const std::optional<MyResult> loaded = co_await std::move(load);
        if (!loaded)
            co_return std::nullopt;
        QString error;
        const std::optional<QList<Branch>> all = dataToBranches(*loaded, &error);
        if (!all) {
            auto told = info(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + error + QLatin1Char(')'));
            co_await std::move(told);
            co_return std::nullopt;
        }
        QVariantList rows;
        for (const Branch &branch : *all) {
            bool marked = false;
            for (const Branch &c : chosen)
                marked = marked || c.id == branch.id;
            rows << QVariantMap{{QStringLiteral("id"), branch.id},
                                {QStringLiteral("name"), branch.name},
                                {QStringLiteral("marked"), marked}};
        }
        QVariantMap properties{{QStringLiteral("rows"), rows},
                               {QStringLiteral("title"), Lang::get(QStringLiteral("branches"))},
                               {QStringLiteral("multiple"), true}};
        auto asked = OverlayBridge::instance()->ask(choiceSheet, properties, true);
        const QString answer = co_await std::move(asked);
        const std::optional<QStringList> ids = idsOf(answer);
        if (!ids)
            co_return std::nullopt;
        // In the order the marks were made.
        QList<Branch> picked;
        for (const QString &id : *ids) {
            for (const Branch &branch : *all) {
                if (branch.id == id)
                    picked << branch;
            }
        }
        co_return picked;
    }
    QCoro::Task<std::optional<QList<Product>>> product(QList<Product> products, QList<Product> chosen) override
    {
        // The chosen product first, the rest by name.
        QList<Product> ordered = products;
        std::stable_sort(ordered.begin(), ordered.end(), [&chosen](const Product &a, const Product &b) {
            const bool aChosen = !chosen.isEmpty() && chosen.first().id == a.id;
            const bool bChosen = !chosen.isEmpty() && chosen.first().id == b.id;
            if (aChosen != bChosen)
                return aChosen;
            return a.name.localeAwareCompare(b.name) < 0;
        });
        QVariantList rows;
        for (const Product &p : ordered) {
            rows << QVariantMap{{QStringLiteral("id"), p.id},
                                {QStringLiteral("name"), p.name},
                                {QStringLiteral("marked"), !chosen.isEmpty() && chosen.first().id == p.id}};
        }
        QVariantMap properties{{QStringLiteral("rows"), rows},
                               {QStringLiteral("title"), Lang::get(QStringLiteral("product"))},
                               {QStringLiteral("multiple"), false},
                               {QStringLiteral("searchable"), true}};
        auto asked = OverlayBridge::instance()->ask(choiceSheet, properties, true);
        const QString answer = co_await std::move(asked);
        const std::optional<QStringList> ids = idsOf(answer);
        if (!ids)
            co_return std::nullopt;
        QList<Product> picked;
        for (const Product &p : products) {
            if (ids->contains(p.id) && picked.isEmpty())
                picked << p;
        }
        co_return picked;
    }
    QCoro::Task<std::optional<CardStateAnswer>> cardState(int current, bool showClear) override
    {
        QVariantMap properties{{QStringLiteral("current"), current}, {QStringLiteral("showClearIcon"), showClear}};
        auto asked = OverlayBridge::instance()->ask(cardStateSheet, properties, true);
        const QString answer = co_await std::move(asked);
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

LoyaltyPrompts *&installed()
{
    static LoyaltyPrompts *prompts = nullptr;
    return prompts;
}

} // namespace

LoyaltyPrompts &LoyaltyPrompts::instance()
{
    static ProgramPrompts program;
    LoyaltyPrompts *prompts = installed();
    return prompts ? *prompts : program;
}

void LoyaltyPrompts::install(LoyaltyPrompts *prompts)
{
    installed() = prompts;
}
