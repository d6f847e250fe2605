/*
 * Backs the sheet on which a device's role, and with it the app mode, is chosen. The rows come
 * from the device hub's own model, and a tap goes through choose() to chooseRole(), which asks
 * first and then has the hub switch the mode. switched() is emitted only when chooseRole() returns
 * true.
 */
#include "roleSheet.h"

#include "deviceHub.h"
#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "overlayBridge.h"
#include "utils.h"

#include <QVariantMap>
#include <qcoro/qcorosignal.h>

RoleSheetModel::RoleSheetModel(QObject *parent)
    : ViewModel(parent)
{
    BranchMemberModel *roles = rows();
    // empty() is computed from the row count, so its notify signal follows the model's
    // countChanged.
    connect(roles, &BranchMemberModel::countChanged, this, &RoleSheetModel::rowsChanged);
}

BranchMemberModel *RoleSheetModel::rows() const
{
    return DeviceHub::instance()->branchMemberModel();
}

bool RoleSheetModel::empty() const
{
    return rows()->count() == 0;
}

void RoleSheetModel::choose(int index)
{
    const QList<BranchMember> roles = DeviceHub::instance()->branchMembers();
    // The index is used on branchMembers(), so the model's rows must stand in that same order. A
    // tap is dropped while the model is busy.
    if (index < 0 || index >= roles.size() || busy())
        return;
    Lifetime::deliver(chooseRole(roles.at(index)), this, [this](bool switched) {
        if (switched)
            emit this->switched();
    });
}

QCoro::Task<bool> RoleSheetModel::chooseRole(BranchMember role)
{
    const AppMode mode = role.appMode();
    // The role of the current mode ends here without a question.
    if (mode == Utils::state().appMode())
        co_return false;
    YesNoDialogOptions options;
    options.title = role.deviceTypeName().toUpper();
    options.note = Lang::get(QStringLiteral("answer_switch_system_mode"));
    auto asked = whileBusy(Dialogs::instance().showYesNo(options));
    const std::optional<DialogAnswer> answer = co_await std::move(asked);
    // A question that ends without an answer counts as a no.
    if (!answer || *answer != DialogAnswer::yes)
        co_return false;
    // The root hears of the switch and starts the home shell over; the sheet may close during
    // the switch, the new mode is set all the same.
    auto change = whileBusy(DeviceHub::instance()->switchAppMode(mode));
    co_await std::move(change);
    co_return true;
}

QCoro::Task<> deviceMembersModal()
{
    // With no roles the sheet would have no rows, so the call finishes at once.
    if (DeviceHub::instance()->branchMembers().isEmpty())
        co_return;
    co_await OverlayBridge::instance()->ask(QStringLiteral("qrc:/Vurn/Devices/qml/DeviceMembersSheet.qml"), QVariantMap(), true);
}
