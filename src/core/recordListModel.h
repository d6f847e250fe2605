#pragma once

#include <QAbstractListModel>
#include <QList>
#include <algorithm>

// The base of the list models QML reads: a count property and the row-level change of a held
// list into a new one (rows that differ are changed in place, extra rows removed, new rows
// inserted), so views keep their rows, positions and delegates instead of being reset.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    // Makes `rows` equal to `next`, one row signal per changed, removed or inserted row.
    template <typename T>
    void replaceRows(QList<T> &rows, const QList<T> &next)
    {
        const qsizetype kept = std::min(rows.size(), next.size());
        for (qsizetype i = 0; i < kept; ++i) {
            if (!(rows.at(i) == next.at(i))) {
                rows[i] = next.at(i);
                const QModelIndex changed = index(int(i));
                emit dataChanged(changed, changed);
            }
        }
        if (rows.size() > next.size()) {
            beginRemoveRows(QModelIndex(), int(next.size()), int(rows.size() - 1));
            rows.resize(next.size());
            endRemoveRows();
            emit countChanged();
        } else if (next.size() > rows.size()) {
            beginInsertRows(QModelIndex(), int(rows.size()), int(next.size() - 1));
            for (qsizetype i = rows.size(); i < next.size(); ++i)
                rows.append(next.at(i));
            endInsertRows();
            emit countChanged();
        }
    }

    // Every row's values may read differently (the language or the mode changed).
    void refreshAllRows()
    {
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    }
};
