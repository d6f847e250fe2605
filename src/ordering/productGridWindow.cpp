/*
 * Lets through only the grid rows whose tiles reach into a vertical band. A changed top, bottom or
 * active flag runs the filter again, and filterAcceptsRow() takes each tile's place straight from
 * the grid and asks inBand(). No tile is copied, so the rows follow the grid's latest layout.
 */
#include "productGridWindow.h"

ProductGridWindow::ProductGridWindow(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // A change of the grid's rows (a new width moves every tile) is filtered again at once.
    setDynamicSortFilter(true);
}

void ProductGridWindow::setGrid(ProductGridModel *grid)
{
    if (this->grid() == grid)
        return;
    setSourceModel(grid);
    emit gridChanged();
}

void ProductGridWindow::setTop(double top)
{
    if (m_top == top)
        return;
    m_top = top;
    invalidateFilter();
    emit bandChanged();
}

void ProductGridWindow::setBottom(double bottom)
{
    if (m_bottom == bottom)
        return;
    m_bottom = bottom;
    invalidateFilter();
    emit bandChanged();
}

void ProductGridWindow::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    invalidateFilter();
    emit bandChanged();
}

// Touching an edge counts: a tile at 100 that is 50 high is in the band from 150 to 300, but not
// in one from 151.
bool ProductGridWindow::inBand(double y, double height, double top, double bottom)
{
    return y <= bottom && y + height >= top;
}

bool ProductGridWindow::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const ProductGridModel *source = grid();
    if (!m_active || !source || sourceParent.isValid())
        return false;
    const QList<ProductGridModel::Tile> &tiles = source->tiles();
    // A row without a tile is left out instead of being read past the end of the list.
    if (sourceRow < 0 || sourceRow >= tiles.size())
        return false;
    const ProductGridModel::Tile &tile = tiles.at(sourceRow);
    return inBand(tile.y, tile.height, m_top, m_bottom);
}
