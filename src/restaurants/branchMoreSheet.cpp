/*
 * Opens the branch's sheet and carries out its actions: showing the products and deleting the
 * branch. A deletion is confirmed and sent first, then the branch leaves DataProvider, and
 * finished() is emitted with popAnswer. branchMoreModal() passes on that one answer and gives none
 * for any other.
 */
#include "branchMoreSheet.h"

#include "dataProvider.h"
#include "dialogs.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "navigator.h"
#include "overlayBridge.h"

#include <QColor>
#include <QQmlEngine>
#include <QVariantMap>
#include <memory>

BranchMoreModel::BranchMoreModel(QObject *parent)
    : ViewModel(parent)
{
}

void BranchMoreModel::openProducts()
{
    Navigator::instance().open(Routes::products, {{QStringLiteral("masterId"), m_branch.masterId},
                                                  {QStringLiteral("branchId"), m_branch.id}});
}

void BranchMoreModel::remove()
{
    if (busy())
        return;
    Lifetime::deliver(removeBranch(), this, [](bool) {});
}

QCoro::Task<bool> BranchMoreModel::removeBranch()
{
    YesNoDialogOptions options;
    options.note = Lang::getDynamic(QStringLiteral("are_you_remove_branch"), m_branch.name.toUpper());
    options.yesBtnTitle = Lang::get(QStringLiteral("delete"));
    // fromRgba() reads 0xAARRGGBB: alpha DD with red D1, a slightly see-through red.
    options.yesBtnTitleColor = QColor::fromRgba(0xDDD10606u);
    // The call holds its own copy of the branch, so it does not read the model when it runs.
    const Branch sent = m_branch;
    RequestCall call = [sent]() { return sent.requestDelete(); };
    // Named first: no temporary lives across the co_await.
    auto asking = confirmAndSend(options, call);
    const std::optional<bool> deleted = co_await std::move(asking);
    // No value and false both end here, so the local data changes only after a deletion that went
    // through.
    if (!deleted.value_or(false))
        co_return false;
    DataProvider::instance()->deleteMasterBranch(m_branch.masterId, m_branch.id);
    emit finished(popAnswer);
    co_return true;
}

QCoro::Task<std::optional<QString>> branchMoreModal(Branch branch)
{
    // Used in place of a plain delete because the sheet may still be bound to the model when this
    // coroutine ends, whichever way it ends.
    struct LaterDelete
    {
        void operator()(QObject *object) const { object->deleteLater(); }
    };
    std::unique_ptr<BranchMoreModel, LaterDelete> model(new BranchMoreModel);
    QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    model->setBranch(branch);
    const QVariantMap properties{{QStringLiteral("sheetModel"), QVariant::fromValue<QObject *>(model.get())}};
    const QString answer = co_await OverlayBridge::instance()->ask(BranchMoreSheet::sheet, properties, true);
    if (answer == BranchMoreModel::popAnswer)
        co_return answer;
    co_return std::nullopt;
}
