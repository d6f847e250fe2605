/*
 * Loads the branch under the loading overlay, prepares the pick-up slots, opens the cart sheet and
 * waits for its answer. The loader and cartModal share the slot that carries the branch, because
 * the overlay's reply holds only the envelope.
 */
#include "cartSheet.h"

#include "cartSheetModel.h"
#include "loadingOverlay.h"
#include "overlayBridge.h"
#include "pickUpTime.h"
#include "recordCall.h"
#include "utils.h"

#include <QVariantMap>

namespace CartSheet {

QCoro::Task<MyResult> loadBranch(QString branchId, std::shared_ptr<std::optional<Branch>> slot)
{
    auto call = Branch::requestBranch(branchId);
    const Result<Branch> result = co_await std::move(call);
    if (result.ok())
        *slot = result.value();
    co_return Utils::envelopeOf(result);
}

QCoro::Task<std::optional<QString>> cartModal(QString branchId, int itemCount)
{
    // The list is shared by the whole program, so slots of an earlier sheet would otherwise remain
    // for an order that is not a pick-up.
    PickUpTime::times.clear();

    auto slot = std::make_shared<std::optional<Branch>>();
    auto load = showLoadingWithRequest([branchId, slot] { return loadBranch(branchId, slot); });
    const std::optional<MyResult> reply = co_await std::move(load);
    // The overlay shows why the branch did not load; no sheet opens.
    if (!reply || !*slot)
        co_return std::nullopt;
    const Branch branch = **slot;

    // Must come before the sheet opens: CartSheetModel copies the slots when it is constructed.
    if (Utils::state().orderType() == OrderType::pickup)
        PickUpTime::setTimes(branch.pickupClosedHour);

    const QVariantMap properties{{QStringLiteral("branch"), QVariant::fromValue(branch)},
                                 {QStringLiteral("itemCount"), itemCount}};
    auto ask = OverlayBridge::instance()->ask(sheet, properties, true);
    const QString answer = co_await std::move(ask);
    if (answer == CartSheetModel::backAnswer)
        co_return answer;
    co_return std::nullopt;
}

} // namespace CartSheet
