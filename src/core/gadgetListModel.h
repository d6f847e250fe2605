#pragma once

#include "recordListModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlintegration.h>

// A small fixed list of records as a list QML reads (a QList of gadgets is not one).
template <typename T>
QVariantList toVariantList(const QList<T> &records)
{
    QVariantList out;
    out.reserve(records.size());
    for (const T &r : records)
        out.append(QVariant::fromValue(r));
    return out;
}

// A list of records (Q_GADGETs) as QML reads it: one role per property of the record, by the
// property's name, and "record" for the whole record. Rows change one by one (see
// RecordListModel) when a new list is set.
class GadgetListModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("lists of records are held by the shared state objects")

public:
    // The role of the whole record.
    static constexpr int recordRole = Qt::UserRole;

    // A list of the records of one gadget type.
    template <typename T>
    static GadgetListModel *of(QObject *parent)
    {
        return new GadgetListModel(T::staticMetaObject, parent);
    }

    GadgetListModel(const QMetaObject &record, QObject *parent = nullptr);

    template <typename T>
    void setRecords(const QList<T> &records)
    {
        Q_ASSERT(&T::staticMetaObject == m_record);
        QList<QVariant> next;
        next.reserve(records.size());
        for (const T &r : records)
            next.append(QVariant::fromValue(r));
        replaceRows(m_rows, next);
    }

    // The record of a row (invalid outside the list).
    Q_INVOKABLE QVariant get(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const QMetaObject *m_record;
    QList<QVariant> m_rows;
};
