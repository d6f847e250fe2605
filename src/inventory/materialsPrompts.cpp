/*
 * Opens the dialogs and sheets of the material screens on the overlay host and turns their outcome
 * into typed results. The three QML files opened here get their view model under the property
 * sheetModel. For the two variant prompts the overlay's text only tells a confirmed answer from a
 * dismissed one, and the result itself is then read from the model. Screens reach these prompts
 * through instance(), which gives way to an installed replacement, and sendUnderLoading passes a
 * request through whichever prompts are current.
 */
#include "materialsPrompts.h"

#include "dialogs.h"
#include "inventoryCore.h"
#include "lang.h"
#include "lifetime.h"
#include "materialItemDialogModel.h"
#include "materialItemsSheetModel.h"
#include "materialSheetModel.h"
#include "overlayBridge.h"

#include <QVariantMap>

namespace {

const QString sheetFile = QStringLiteral("qrc:/Vurn/Inventory/qml/MaterialBottomModal.qml");
const QString dialogFile = QStringLiteral("qrc:/Vurn/Inventory/qml/MaterialItemDialog.qml");
const QString variantsFile = QStringLiteral("qrc:/Vurn/Inventory/qml/MaterialItemsModal.qml");

QVariantMap modelProperty(QObject *model)
{
    return {{QStringLiteral("sheetModel"), QVariant::fromValue(model)}};
}

class ProgramPrompts final : public MaterialsPrompts
{
public:
    QCoro::Task<std::optional<MyResult>> withLoading(RequestCall call) override
    {
        auto running = showLoadingWithRequest(std::move(call));
        co_return co_await std::move(running);
    }
    QCoro::Task<bool> askDelete() override
    {
        auto asked = Dialogs::instance().showYesNoDialog(Lang::get(QStringLiteral("inventory_sure_to_delete")));
        co_return co_await std::move(asked) == DialogAnswer::yes;
    }
    QCoro::Task<> info(QString title, QString note) override
    {
        auto shown = Dialogs::instance().showInfo({.title = title, .note = note});
        co_await std::move(shown);
    }
    QCoro::Task<> materialSheet(MaterialSheetModel *model) override
    {
        auto asked = OverlayBridge::instance()->ask(sheetFile, modelProperty(model), true);
        co_await std::move(asked);
    }
    QCoro::Task<std::optional<Imaterialitem>> variantDialog(MaterialItemDialogModel *model) override
    {
        auto asked = OverlayBridge::instance()->ask(dialogFile, modelProperty(model), true);
        // The model can be destroyed while the dialog is open, so alive has to be tested before
        // model is touched again. An empty text counts as a dismissal.
        const Lifetime::Awaited<QString> answer = co_await Lifetime::awaitFor(model, std::move(asked));
        if (!answer.alive || answer.value.isEmpty())
            co_return std::nullopt;
        co_return model->answer();
    }
    QCoro::Task<std::optional<QList<Imaterialitem>>> variantsSheet(MaterialItemsSheetModel *model) override
    {
        auto asked = OverlayBridge::instance()->ask(variantsFile, modelProperty(model), true);
        const Lifetime::Awaited<QString> answer = co_await Lifetime::awaitFor(model, std::move(asked));
        if (!answer.alive || answer.value.isEmpty())
            co_return std::nullopt;
        co_return model->answer();
    }
};

MaterialsPrompts *installedPrompts = nullptr;

} // namespace

MaterialsPrompts &MaterialsPrompts::instance()
{
    static ProgramPrompts program;
    // The pointer is looked up on each call, so an install or a reset takes effect from the next
    // call on.
    return installedPrompts ? *installedPrompts : program;
}

void MaterialsPrompts::install(MaterialsPrompts *prompts)
{
    // The bare pointer is kept, so the installed object must stay alive until another one or null
    // replaces it.
    installedPrompts = prompts;
}

QCoro::Task<MyResult> sendUnderLoading(RequestCall call)
{
    QCoro::Task<MyResult> sending = sendUnderOverlay(
        std::move(call), [](RequestCall c) { return MaterialsPrompts::instance().withLoading(std::move(c)); });
    co_return co_await std::move(sending);
}
