/*
 * Keeps the laid-out tiles as rows and turns each new layout into removals, moves, inserts and
 * data changes instead of a reset. setTiles() first drops the orders that went, then walks the new
 * list, so that after step i the rows 0 to i match it. From A, B, C to C, A, D it removes B, moves
 * C from row 1 to 0 and inserts D at row 2.
 */
#include "chefTileModel.h"

#include <QSet>

ChefTileModel::ChefTileModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ChefTileModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant ChefTileModel::data(const QModelIndex &index, int role) const
{
    // The check includes the row's range, so at() below is never reached with a stale or foreign
    // index.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChefTile &tile = m_tiles.at(index.row());
    switch (role) {
    case OrderRole: return QVariant::fromValue(tile.order);
    case Qt::DisplayRole:
    case OrderNoRole: return tile.order.no;
    case TileXRole: return tile.x;
    case TileYRole: return tile.y;
    case TileWidthRole: return tile.width;
    case TileHeightRole: return tile.height;
    default: return {};
    }
}

QHash<int, QByteArray> ChefTileModel::roleNames() const
{
    return {{OrderRole, "order"},        {OrderNoRole, "orderNo"},       {TileXRole, "tileX"},
            {TileYRole, "tileY"},        {TileWidthRole, "tileWidth"},   {TileHeightRole, "tileHeight"}};
}

void ChefTileModel::setTiles(const QList<ChefTile> &tiles)
{
    const qsizetype before = m_tiles.size();
    // The orders are told apart by their number (the rows of one number are one order).
    QSet<QString> kept;
    for (const ChefTile &tile : tiles)
        kept.insert(tile.order.no);

    // 1. Rows whose order went, from the last, in runs.
    for (qsizetype row = m_tiles.size() - 1; row >= 0;) {
        if (kept.contains(m_tiles.at(row).order.no)) {
            --row;
            continue;
        }
        // Going from the end keeps the numbers of rows still to be visited valid. Both ends of the
        // run are inclusive, so rows 3 to 5 are removed as 3 rows from 3.
        qsizetype first = row;
        while (first > 0 && !kept.contains(m_tiles.at(first - 1).order.no))
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(row));
        m_tiles.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }

    // 2. Row by row: the same order in place (changed or not), one that moved up from further
    // down, or a new one.
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const ChefTile &tile = tiles.at(i);
        qsizetype at = -1;
        // Rows before i are settled, so the search starts at i and a match can only lie in place
        // or further down.
        for (qsizetype j = i; j < m_tiles.size(); ++j) {
            if (m_tiles.at(j).order.no == tile.order.no) {
                at = j;
                break;
            }
        }
        if (at < 0) {
            beginInsertRows(QModelIndex(), int(i), int(i));
            m_tiles.insert(i, tile);
            endInsertRows();
            continue;
        }
        if (at != i) {
            // Rows only move up, which lets the model's destination and the list's index be the
            // same i; a move down would need one more.
            beginMoveRows(QModelIndex(), int(at), int(at), QModelIndex(), int(i));
            m_tiles.move(at, i);
            endMoveRows();
        }
        if (!(m_tiles.at(i) == tile)) {
            // OrderNoRole is not listed, because the row was matched by that very number.
            QList<int> roles;
            if (!(m_tiles.at(i).order == tile.order))
                roles << OrderRole;
            if (m_tiles.at(i).x != tile.x)
                roles << TileXRole;
            if (m_tiles.at(i).y != tile.y)
                roles << TileYRole;
            if (m_tiles.at(i).width != tile.width)
                roles << TileWidthRole;
            if (m_tiles.at(i).height != tile.height)
                roles << TileHeightRole;
            m_tiles[i] = tile;
            const QModelIndex changed = index(int(i));
            emit dataChanged(changed, changed, roles);
        }
    }
    // A list with two rows of the same number leaves extra rows behind: they go.
    if (m_tiles.size() > tiles.size()) {
        beginRemoveRows(QModelIndex(), int(tiles.size()), int(m_tiles.size() - 1));
        m_tiles.resize(tiles.size());
        endRemoveRows();
    }
    // Compares the totals, so one order replaced by another does not signal a new count.
    if (m_tiles.size() != before)
        emit countChanged();
}
