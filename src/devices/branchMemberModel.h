#pragma once

#include "branchMember.h"
#include "recordListModel.h"

#include <QHash>
#include <QList>
#include <qqmlintegration.h>

// The branch roles of this installation as QML reads them: one row per role, in the hub's order,
// with its type, its app name in the current language, its icon name and whether its mode is the
// current one.
class BranchMemberModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the device hub holds the roles")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        MemberTypeRole,
        TitleRole,
        IconRole,
        ActiveRole,
        HasPinRole,
    };
    Q_ENUM(Role)

    explicit BranchMemberModel(QObject *parent = nullptr);

    const QList<BranchMember> &members() const { return m_members; }
    void setMembers(const QList<BranchMember> &members);
    // The mode or the language changed: every row's active mark and title are read again.
    void refresh() { refreshAllRows(); }

    // The icon name in the icon set of a role type.
    static QString iconOf(BranchMemberType type);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<BranchMember> m_members;
};
