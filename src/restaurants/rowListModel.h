#pragma once

#include "recordListModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <qqmlintegration.h>

// The rows of a restaurant sheet's list as QML reads them: one role per key of the rows' maps
// (named when the list is made), and a new list changes the rows one by one, so the view keeps
// its rows and its place while the list grows or changes.
class RowListModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sheets' models")

public:
    explicit RowListModel(QStringList keys, QObject *parent = nullptr);

    void setRows(const QList<QVariantMap> &rows) { replaceRows(m_rows, rows); }
    const QList<QVariantMap> &rows() const { return m_rows; }
    // The row's map (empty outside the list).
    Q_INVOKABLE QVariantMap get(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QStringList m_keys;
    QList<QVariantMap> m_rows;
};
