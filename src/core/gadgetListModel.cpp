/*
 * Serves gadgets held in variants to QML, using the record type's meta-object both to name the
 * roles and to read the values.
 */
#include "gadgetListModel.h"

#include <QMetaProperty>

GadgetListModel::GadgetListModel(const QMetaObject &record, QObject *parent)
    : RecordListModel(parent)
    , m_record(&record)
{
}

QVariant GadgetListModel::get(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariant();
}

int GadgetListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GadgetListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant &row = m_rows.at(index.row());
    if (role == recordRole)
        return row;
    // The first property has role recordRole + 1, which gives index 0; roleNames must number them
    // the same way.
    const int property = role - recordRole - 1;
    if (property < 0 || property >= m_record->propertyCount())
        return {};
    // Reads through a raw pointer, so the row must hold the type m_record describes, as setRecords
    // asserts.
    return m_record->property(property).readOnGadget(row.constData());
}

QHash<int, QByteArray> GadgetListModel::roleNames() const
{
    QHash<int, QByteArray> names{{recordRole, "record"}};
    for (int i = 0; i < m_record->propertyCount(); ++i)
        names.insert(recordRole + 1 + i, m_record->property(i).name());
    return names;
}
