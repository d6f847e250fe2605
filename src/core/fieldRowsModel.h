#pragma once

#include "recordListModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>

// A list QML reads whose rows are plain records: one role per field, named when the list is
// made (the first field is also the display role), roles numbered from Qt::UserRole + 1 in the
// fields' order. A new list changes the rows one by one (RecordListModel).
class FieldRowsModel : public RecordListModel
{
    Q_OBJECT

public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    FieldRowsModel(QList<QByteArray> roles, QObject *parent);
    // The number of rows, and one field of a row (column: the field's place among the roles).
    virtual int size() const = 0;
    virtual QVariant field(int row, int column) const = 0;

private:
    QList<QByteArray> m_roles;
};

// FieldRowsModel over a list of Row (comparable with ==): each field reads one value of a row.
template <typename Row>
class FieldRows : public FieldRowsModel
{
public:
    struct Field
    {
        QByteArray role;
        QVariant (*read)(const Row &);
    };

    FieldRows(const QList<Field> &fields, QObject *parent)
        : FieldRowsModel(rolesOf(fields), parent)
        , m_fields(fields)
    {
    }

    const QList<Row> &rows() const { return m_rows; }
    void setRows(const QList<Row> &rows) { replaceRows(m_rows, rows); }

protected:
    int size() const override { return int(m_rows.size()); }
    QVariant field(int row, int column) const override { return m_fields.at(column).read(m_rows.at(row)); }

private:
    static QList<QByteArray> rolesOf(const QList<Field> &fields)
    {
        QList<QByteArray> roles;
        for (const Field &f : fields)
            roles << f.role;
        return roles;
    }

    QList<Field> m_fields;
    QList<Row> m_rows;
};
