/*
 * Maps role numbers to columns and leaves the row count and the values to the subclass's size and
 * field.
 */
#include "fieldRowsModel.h"

FieldRowsModel::FieldRowsModel(QList<QByteArray> roles, QObject *parent)
    : RecordListModel(parent)
    , m_roles(std::move(roles))
{
}

int FieldRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : size();
}

QVariant FieldRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Qt::UserRole + 1 is column 0 and Qt::UserRole + 3 column 2; Qt::UserRole itself gives -1 and
    // is refused below.
    const int column = role == Qt::DisplayRole ? 0 : role - (Qt::UserRole + 1);
    if (column < 0 || column >= m_roles.size())
        return {};
    return field(index.row(), column);
}

QHash<int, QByteArray> FieldRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}
