#pragma once

#include "branchMember.h"
#include "branchMemberModel.h"
#include "viewModel.h"
#include "enums.h"

#include <QObject>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The role sheet's state: one row per branch role of this installation (as the device hub holds
// them), the radio mark on the role whose mode is the current one, and the switch to another
// role's mode after a yes/no question. The sheet closes itself when the hub has no roles left,
// and after a switch (the home shell then starts over in the new mode).
class RoleSheetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // The hub's roles (BranchMemberModel: title, icon, active per row).
    Q_PROPERTY(BranchMemberModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged)

public:
    explicit RoleSheetModel(QObject *parent = nullptr);

    BranchMemberModel *rows() const;
    bool empty() const;

    // The row's icon name in the icon set, for a role type.
    static QString iconOf(BranchMemberType type) { return BranchMemberModel::iconOf(type); }

    // A tap on a row: nothing for the current mode's role; otherwise the question, and on "yes"
    // the switch, after which switched() is emitted.
    Q_INVOKABLE void choose(int index);
    QCoro::Task<bool> chooseRole(BranchMember role);

signals:
    void rowsChanged();
    void switched();
};

// Opens the role sheet (no answer: the effect is the switched mode). A device without roles does
// not open it.
QCoro::Task<> deviceMembersModal();
