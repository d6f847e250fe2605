/*
 * Serves a list of variant rows to views under a single role.
 */
#include "inventoryRowModel.h"

#include <QVariantMap>

void InventoryRowModel::setRows(const QVariantList &rows)
{
    // Goes through replaceRows rather than assigning m_rows, so views are told which rows changed
    // and keep the rest.
    replaceRows(m_rows, QList<QVariant>(rows));
}

QVariant InventoryRowModel::get(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariant(QVariantMap());
}

int InventoryRowModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children in a flat list.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant InventoryRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != rowRole)
        return QVariant();
    return m_rows.at(index.row());
}

QHash<int, QByteArray> InventoryRowModel::roleNames() const
{
    return {{rowRole, QByteArrayLiteral("modelData")}};
}
