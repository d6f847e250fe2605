/*
 * Serves the installation's branch roles to QML as a flat list of rows. The rows live in
 * m_members, which setMembers swaps as a whole through replaceRows. Title and active mark are
 * computed at each read in data, so they go stale on screen until refresh announces the rows
 * again.
 */
#include "branchMemberModel.h"

#include "lang.h"

BranchMemberModel::BranchMemberModel(QObject *parent)
    : RecordListModel(parent)
{
    // Only the language is wired here; after a change of mode the owner must call refresh itself.
    connect(LangObject::instance(), &LangObject::languageChanged, this, &BranchMemberModel::refresh);
}

void BranchMemberModel::setMembers(const QList<BranchMember> &members)
{
    replaceRows(m_members, members);
}

QString BranchMemberModel::iconOf(BranchMemberType type)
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

int BranchMemberModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_members.size());
}

QVariant BranchMemberModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, out-of-range and child indexes, so at() below gets an existing row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BranchMember &member = m_members.at(index.row());
    switch (role) {
    case IdRole: return member.id;
    case MemberTypeRole: return QVariant::fromValue(member.memberType);
    case Qt::DisplayRole:
    case TitleRole: return member.deviceTypeName();
    case IconRole: return iconOf(member.memberType);
    case ActiveRole: return member.isActive();
    case HasPinRole: return member.hasPin;
    default: return {};
    }
}

QHash<int, QByteArray> BranchMemberModel::roleNames() const
{
    // These names replace the base model's defaults, so QML reads "title", not "display".
    return {{IdRole, "id"},       {MemberTypeRole, "memberType"}, {TitleRole, "title"},
            {IconRole, "icon"},   {ActiveRole, "active"},         {HasPinRole, "hasPin"}};
}
