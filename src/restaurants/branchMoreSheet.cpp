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
    beginTask();
    YesNoDialogOptions options;
    options.note = Lang::getDynamic(QStringLiteral("are_you_remove_branch"), m_branch.name.toUpper());
    options.yesBtnTitle = Lang::get(QStringLiteral("delete"));
    options.yesBtnTitleColor = QColor::fromRgba(0xDDD10606u);
    auto question = Dialogs::instance().showYesNo(options);
    const auto yes = co_await Lifetime::whileAlive(this, std::move(question));
    if (!yes)
        co_return false;
    if (*yes != DialogAnswer::yes) {
        endTask();
        co_return false;
    }
    const Branch sent = m_branch;
    RequestCall call = [sent]() { return sent.requestDelete(); };
    auto deleting = showLoadingWithRequest(call);
    const auto deleted = co_await Lifetime::whileAlive(this, std::move(deleting));
    if (!deleted)
        co_return false;
    endTask();
    if (!*deleted)
        co_return false;
    DataProvider::instance()->deleteMasterBranch(m_branch.masterId, m_branch.id);
    emit finished(popAnswer);
    co_return true;
}

QCoro::Task<std::optional<QString>> branchMoreModal(Branch branch)
{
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
