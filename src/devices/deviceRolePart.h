#pragma once

#include "branchMember.h"
#include "deviceDetailModel.h"
#include "viewModel.h"

#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

// A part of the device detail that edits one of the device's roles (the kiosk's settings, the
// kitchen's section): it follows the detail it is given and finds its role there.
class DeviceRolePart : public ViewModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(DeviceDetailModel *detail READ detail WRITE setDetail NOTIFY detailChanged)

public:
    DeviceDetailModel *detail() const { return m_detail; }
    void setDetail(DeviceDetailModel *detail);

signals:
    void detailChanged();
    // The detail or the role changed.
    void changed();

protected:
    DeviceRolePart(BranchMemberType type, QObject *parent);
    // The device's role of this part's type; none without a detail or such a role.
    BranchMember *role() const;

private:
    BranchMemberType m_type;
    QPointer<DeviceDetailModel> m_detail;
};
