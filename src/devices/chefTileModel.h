#pragma once

#include "chefOrder.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <qqmlintegration.h>

// One tile of the kitchen grid: where it stands and the order it holds.
struct ChefTile
{
    ChefOrder order;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const ChefTile &, const ChefTile &) = default;
};

// The tiles of the kitchen grid as a list model, one row per order, keyed by the order's
// number. setTiles() changes the rows in place: an order that went is removed, a new one
// inserted, one that moved in the list moved, and a row whose order or place changed is told
// changed; a row that stays as it was is left alone, so its card (and a dialog it opened) lives
// on across pushes.
class ChefTileModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the kitchen grid's models make it")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { OrderRole = Qt::UserRole + 1, OrderNoRole, TileXRole, TileYRole, TileWidthRole, TileHeightRole };
    Q_ENUM(Role)

    explicit ChefTileModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_tiles.size()); }
    QList<ChefTile> tiles() const { return m_tiles; }
    void setTiles(const QList<ChefTile> &tiles);

signals:
    void countChanged();

private:
    QList<ChefTile> m_tiles;
};
