#include "roleSheet.h"

#include "deviceHub.h"
#include "dialogs.h"
#include "lang.h"
#include "overlayBridge.h"
#include "utils.h"

#include <QPointer>
#include <QVariantMap>
#include <qcoro/qcorosignal.h>

RoleSheetModel::RoleSheetModel(QObject *parent)
    : QObject(parent)
{
    connect(DeviceHub::instance(), &DeviceHub::changed, this, &RoleSheetModel::rowsChanged);
}

QString RoleSheetModel::iconOf(BranchMemberType type)
{
    switch (type) {
    case BranchMemberType::chef: return QStringLiteral("chef");
    case BranchMemberType::manager: return QStringLiteral("manager");
    case BranchMemberType::kiosk: return QStringLiteral("kiosk");
    case BranchMemberType::waiter: return QStringLiteral("waiter");
    case BranchMemberType::none: break;
    }
    return QStringLiteral("phone");
}

QVariantList RoleSheetModel::rows() const
{
    QVariantList rows;
    for (const BranchMember &role : DeviceHub::instance()->branchMembers()) {
        QVariantMap row;
        row.insert(QStringLiteral("title"), role.deviceTypeName());
        row.insert(QStringLiteral("icon"), iconOf(role.memberType));
        row.insert(QStringLiteral("active"), role.isActive());
        rows.append(row);
    }
    return rows;
}

bool RoleSheetModel::empty() const
{
    return DeviceHub::instance()->branchMembers().isEmpty();
}

void RoleSheetModel::choose(int index)
{
    const QList<BranchMember> roles = DeviceHub::instance()->branchMembers();
    if (index < 0 || index >= roles.size() || m_busy)
        return;
    QPointer<RoleSheetModel> self(this);
    [](QPointer<RoleSheetModel> self, BranchMember role) -> QCoro::Task<> {
        const bool switched = co_await self->chooseRole(role);
        if (switched && self)
            emit self->switched();
    }(self, roles.at(index));
}

QCoro::Task<bool> RoleSheetModel::chooseRole(BranchMember role)
{
    const AppMode mode = role.appMode();
    if (mode == Utils::state().appMode())
        co_return false;
    QPointer<RoleSheetModel> self(this);
    m_busy = true;
    emit busyChanged();
    YesNoDialogOptions options;
    options.title = role.deviceTypeName().toUpper();
    options.note = Lang::get(QStringLiteral("answer_switch_system_mode"));
    const QString answer = co_await Dialogs::instance().showYesNo(options);
    bool switched = false;
    if (answer == Dialogs::yes) {
        // The root hears of the switch and starts the home shell over.
        co_await DeviceHub::instance()->switchAppMode(mode);
        switched = true;
    }
    if (self) {
        m_busy = false;
        emit busyChanged();
    }
    co_return switched;
}

QCoro::Task<> deviceMembersModal()
{
    if (DeviceHub::instance()->branchMembers().isEmpty())
        co_return;
    co_await OverlayBridge::instance()->ask(QStringLiteral("qrc:/Vurn/Devices/qml/DeviceMembersSheet.qml"), QVariantMap(), true);
}
