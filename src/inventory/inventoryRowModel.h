#pragma once

#include "recordListModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QVariantList>
#include <qqmlintegration.h>

// A list of rows (each a map of the texts and flags a delegate shows) as a list model: one role,
// "modelData", holding the row, so a delegate reads modelData.title as it would from a plain
// list. A new list changes only the rows that differ (RecordListModel), so a view keeps its
// delegates, their state and its position while the list grows, shrinks or changes.
class InventoryRowModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows are held by the view models")

public:
    static constexpr int rowRole = Qt::UserRole;

    using RecordListModel::RecordListModel;

    void setRows(const QVariantList &rows);
    const QList<QVariant> &rows() const { return m_rows; }
    // The row (an empty map outside the list).
    Q_INVOKABLE QVariant get(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<QVariant> m_rows;
};
