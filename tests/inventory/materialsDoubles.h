#pragma once

#include "callsUnderWay.h"
#include "materialItemDialogModel.h"
#include "materialItemsSheetModel.h"
#include "materialSheetModel.h"
#include "materialsPrompts.h"
#include "overlayBridge.h"

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <qcoro/qcorosignal.h>

// Material prompts that answer from queues and record what they were asked. The loading
// overlay runs the call and keeps the failure it would have told; a sheet stays open until its
// model closes it or the test dismisses it.
class ScriptedMaterialsPrompts final : public MaterialsPrompts
{
public:
    ScriptedMaterialsPrompts() { MaterialsPrompts::install(this); }
    ~ScriptedMaterialsPrompts() override
    {
        // A reload sent as a test ended (the drawer closed, say) still answers into these prompts.
        underWay.waitForNone("ScriptedMaterialsPrompts");
        MaterialsPrompts::install(nullptr);
        for (OverlayWaiter *w : std::as_const(waiters))
            delete w;
        for (OverlayWaiter *w : std::as_const(held))
            delete w;
    }

    TestSupport::CallsUnderWay underWay;
    int loadings = 0;
    QStringList failures;
    int deleteQuestions = 0;
    QQueue<bool> deleteAnswers;
    QList<QPair<QString, QString>> infos;
    QList<QPointer<MaterialSheetModel>> sheets;
    int sheetsClosed = 0;
    // The variant dialogs opened: their title and button.
    QList<QPair<QString, QString>> dialogs;
    QQueue<std::optional<Imaterialitem>> dialogAnswers;
    // The rows to tap in the next variants sheet before its button (none: dismissed).
    QQueue<QList<int>> variantTaps;
    int variantSheets = 0;

    MaterialSheetModel *sheet() const { return sheets.isEmpty() ? nullptr : sheets.last().data(); }
    bool sheetOpen() const { return sheets.size() > sheetsClosed; }
    void dismissSheet()
    {
        if (!waiters.isEmpty())
            waiters.last()->finish(QString());
    }

    QCoro::Task<std::optional<MyResult>> withLoading(RequestCall call) override
    {
        const TestSupport::CallsUnderWay::Held held(underWay);
        ++loadings;
        auto sent = call();
        const MyResult result = co_await std::move(sent);
        if (!result.status) {
            failures << result.messageWS();
            co_return std::nullopt;
        }
        co_return result;
    }
    // While set, the delete question and the variant dialog stay open until releaseHeld().
    bool holdPrompts = false;
    void releaseHeld()
    {
        for (OverlayWaiter *w : std::as_const(held))
            w->finish(QString());
    }

    QCoro::Task<bool> askDelete() override
    {
        ++deleteQuestions;
        co_await untilReleased();
        co_return deleteAnswers.isEmpty() ? false : deleteAnswers.dequeue();
    }
    QCoro::Task<> info(QString title, QString note) override
    {
        infos << qMakePair(title, note);
        co_return;
    }
    QCoro::Task<> materialSheet(MaterialSheetModel *model) override
    {
        sheets << QPointer<MaterialSheetModel>(model);
        auto *waiter = new OverlayWaiter;
        waiters << waiter;
        QObject::connect(model, &MaterialSheetModel::closeRequested, waiter, [waiter] { waiter->finish(QString()); });
        co_await qCoro(waiter, &OverlayWaiter::done);
        ++sheetsClosed;
    }
    QCoro::Task<std::optional<Imaterialitem>> variantDialog(MaterialItemDialogModel *model) override
    {
        dialogs << qMakePair(model->title(), model->buttonLabel());
        co_await untilReleased();
        co_return dialogAnswers.isEmpty() ? std::nullopt : dialogAnswers.dequeue();
    }
    QCoro::Task<std::optional<QList<Imaterialitem>>> variantsSheet(MaterialItemsSheetModel *model) override
    {
        ++variantSheets;
        if (variantTaps.isEmpty())
            co_return std::nullopt;
        for (int row : variantTaps.dequeue())
            model->tap(row);
        model->press();
        co_return model->answer();
    }

private:
    QCoro::Task<> untilReleased()
    {
        if (!holdPrompts)
            co_return;
        auto *waiter = new OverlayWaiter;
        held << waiter;
        co_await qCoro(waiter, &OverlayWaiter::done);
    }

    QList<OverlayWaiter *> waiters;
    QList<OverlayWaiter *> held;
};
