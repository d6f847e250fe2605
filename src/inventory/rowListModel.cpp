/*
 * Feeds a flat list of values to views through one role, modelData, handing a delegate its whole
 * row; setRows leaves the move from old rows to new to replaceRows.
 */
#include "rowListModel.h"

#include <QVariantMap>

void RowListModel::setRows(const QVariantList &rows)
{
    replaceRows(m_rows, QList<QVariant>(rows));
}

QVariant RowListModel::get(int row) const
{
    // Out of range yields an empty map, not an invalid value.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariant(QVariantMap());
}

int RowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != rowRole)
        return QVariant();
    return m_rows.at(index.row());
}

QHash<int, QByteArray> RowListModel::roleNames() const
{
    return {{rowRole, QByteArrayLiteral("modelData")}};
}
