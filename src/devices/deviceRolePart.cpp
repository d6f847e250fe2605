/*
 * Keeps a part bound to one device detail, passes that detail's changes on as its own, and
 * searches the detail for its role on each call.
 */
#include "deviceRolePart.h"

DeviceRolePart::DeviceRolePart(BranchMemberType type, QObject *parent)
    : ViewModel(parent)
    , m_type(type)
{
}

void DeviceRolePart::setDetail(DeviceDetailModel *detail)
{
    if (m_detail == detail)
        return;
    // Without this, a former detail still alive would keep raising changed() here.
    if (m_detail)
        disconnect(m_detail, nullptr, this, nullptr);
    m_detail = detail;
    if (m_detail)
        connect(m_detail, &DeviceDetailModel::changed, this, &DeviceRolePart::changed);
    emit detailChanged();
    emit changed();
}

BranchMember *DeviceRolePart::role() const
{
    if (!m_detail)
        return nullptr;
    for (BranchMember &r : m_detail->device().branchMembers) {
        if (r.memberType == m_type)
            return &r;
    }
    return nullptr;
}
