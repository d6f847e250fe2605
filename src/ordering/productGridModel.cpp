/*
 * Turns a category's products into rows with a card, a place in pixels and a cart quantity. New
 * products, sizes, columns or style all lead to relayout(), which has each product's span worked
 * out and lets place() turn the spans into tiles. The products, tiles and quantities are three
 * lists that share the row number, so they must be refilled together. Cart changes take a shorter
 * path: cartChanged() compares the quantities and reports only the rows that differ, without a new
 * layout.
 */
#include "productGridModel.h"

#include "dataProvider.h"
#include "productTile.h"
#include "utils.h"

#include <algorithm>

ProductGridModel::ProductGridModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // The gap until setStyle() brings another style; gap() reads it from there.
    m_style.productPadding = 8;
    connect(DataProvider::instance(), &DataProvider::changed, this, &ProductGridModel::cartChanged);
}

int ProductGridModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a row has no children.
    return parent.isValid() ? 0 : int(m_products.size());
}

QVariant ProductGridModel::data(const QModelIndex &index, int role) const
{
    // An index that is invalid, out of range or has a parent ends here, so the reads by row below
    // stay inside the lists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Product &product = m_products.at(index.row());
    const Tile &tile = m_tiles.at(index.row());
    switch (role) {
    case ProductRole: return QVariant::fromValue(product);
    case CardRole: return ProductCards::cardName(ProductCards::cardFor(product.model));
    case CrossCellsRole: return tile.cross;
    case MainCellsRole: return tile.main;
    case XRole: return tile.x;
    case YRole: return tile.y;
    case TileWidthRole: return tile.width;
    case TileHeightRole: return tile.height;
    case QtyRole: return m_qty.at(index.row());
    case DiscountedRole: return ProductCards::isDiscounted(product.price, product.discountedPrice);
    case NoteLinesRole: return ProductCards::noteLineLimit(product.model);
    case IngredsRole: return ingredsOf(product);
    case RowRole: return index.row();
    default: return {};
    }
}

QHash<int, QByteArray> ProductGridModel::roleNames() const
{
    return {{ProductRole, "product"}, {CardRole, "card"}, {CrossCellsRole, "crossCells"},
            {MainCellsRole, "mainCells"}, {XRole, "tileX"}, {YRole, "tileY"},
            {TileWidthRole, "tileWidth"}, {TileHeightRole, "tileHeight"}, {QtyRole, "qty"},
            {DiscountedRole, "discounted"}, {NoteLinesRole, "noteLines"}, {IngredsRole, "ingreds"},
            {RowRole, "row"}};
}

QVariantList ProductGridModel::ingredsOf(const Product &product)
{
    QVariantList out;
    for (const ProductIngred &ingred : product.ingreds)
        out.append(QVariantMap{{QStringLiteral("name"), ingred.name},
                               {QStringLiteral("url"), ingred.url},
                               {QStringLiteral("size"), ingred.sizeText()}});
    return out;
}

// Quantities and tiles are filled before the reset ends, because views read the new rows as soon
// as it does. The layoutChanged() here is this class's own signal, which hides the one of
// QAbstractItemModel: it notifies the properties, while the rows are announced by the reset or by
// dataChanged.
void ProductGridModel::setProducts(const QList<Product> &products)
{
    beginResetModel();
    m_products = products;
    m_qty.clear();
    for (const Product &product : m_products)
        m_qty.append(product.qty());
    m_tiles.clear();
    relayout();
    endResetModel();
    emit layoutChanged();
}

void ProductGridModel::setWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    relayout();
    // Without products there is no first or last row to name. No roles are given, so views take
    // every role as changed.
    if (!m_products.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1));
    emit layoutChanged();
}

void ProductGridModel::setColumns(int columns)
{
    // Raised to 1 before the comparison, so asking for 0 when the grid has 1 column changes
    // nothing.
    columns = std::max(columns, 1);
    if (m_columns == columns)
        return;
    m_columns = columns;
    relayout();
    if (!m_products.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1));
    emit layoutChanged();
}

double ProductGridModel::screenWidth() const
{
    // A negative value means that no width was set; the screen's own is then read anew at each
    // call.
    return m_screenWidth >= 0 ? m_screenWidth : Utils::screenWidth();
}

void ProductGridModel::setScreenWidth(double width)
{
    if (m_screenWidth == width)
        return;
    m_screenWidth = width;
    relayout();
    if (!m_products.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1));
    emit layoutChanged();
}

// The field has three states: -1 not set, 0 landscape, 1 portrait.
bool ProductGridModel::portrait() const
{
    return m_portrait >= 0 ? m_portrait == 1 : Utils::isPortrait(ScreenMetrics::current());
}

void ProductGridModel::setPortrait(bool portrait)
{
    // While nothing is set the field is -1 and equals neither value, so the first call is stored
    // even if it matches the screen.
    if (m_portrait == int(portrait))
        return;
    m_portrait = int(portrait);
    relayout();
    if (!m_products.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1));
    emit layoutChanged();
}

void ProductGridModel::setStyle(const MenuStyles &style)
{
    if (m_style == style)
        return;
    m_style = style;
    // The style carries the gap between tiles, so the places depend on it. Both signals are
    // needed: radius, text colour and fill follow styleChanged, the gap follows layoutChanged.
    relayout();
    if (!m_products.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1));
    emit styleChanged();
    emit layoutChanged();
}

bool ProductGridModel::isList() const
{
    return std::any_of(m_products.cbegin(), m_products.cend(), [](const Product &p) { return p.model == MenuModel::list; });
}

// Keeps the lower edge of every cell column and sets each tile where that edge is highest. With
// width 968, gap 8 and 120 columns a cell is 8 px. Spans 60x60, 60x30 and 60x60 then give a tile
// at (8, 8) of 472 x 472, one at (488, 8) of 472 x 232, and a third at (488, 248), since the right
// half is free from 248 and the left only from 488. The height is 248 + 472 + 8 = 728.
QList<ProductGridModel::Tile> ProductGridModel::place(const QList<QPair<int, int>> &spans, double width, double gap, double *height,
                                                      int columns)
{
    columns = std::max(columns, 1);
    // One gap is taken off for the left margin; the right margin is the gap that the last tile
    // leaves free in its own cells.
    const double cell = std::max(0.0, width - gap) / columns;
    // The lowest free edge of each column of cells, in pixels (a gap from the top).
    QList<double> edge(columns, gap);
    QList<Tile> tiles;
    double bottom = gap;
    for (const auto &[crossIn, mainIn] : spans) {
        Tile tile;
        // A span wider than the grid is cut to it, so the search below has at least the start at
        // 0.
        tile.cross = std::clamp(crossIn, 1, columns);
        tile.main = std::max(mainIn, 1);
        int best = 0;
        double bestTop = -1;
        for (int start = 0; start + tile.cross <= columns; ++start) {
            // A tile must clear every column it covers, so the lowest of their edges decides its
            // top.
            const double top = *std::max_element(edge.cbegin() + start, edge.cbegin() + start + tile.cross);
            // The tolerance keeps edges that differ only by rounding equal, so the leftmost of
            // them wins.
            if (bestTop < 0 || top < bestTop - 0.001) {
                bestTop = top;
                best = start;
            }
        }
        tile.x = gap + best * cell;
        tile.y = bestTop;
        tile.width = std::max(0.0, tile.cross * cell - gap);
        tile.height = std::max(0.0, tile.main * cell - gap);
        // All covered columns move to the tile's bottom, also those that were free higher up; a
        // hole left above a tile is not filled later.
        for (int c = best; c < best + tile.cross; ++c)
            edge[c] = tile.y + tile.height + gap;
        bottom = std::max(bottom, tile.y + tile.height + gap);
        tiles.append(tile);
    }
    // No tiles take no height, not even the top gap.
    if (height)
        *height = spans.isEmpty() ? 0 : bottom;
    return tiles;
}

void ProductGridModel::relayout()
{
    const TileContext context{screenWidth(), portrait(), ProductTile::isFullScreen()};
    // One product with a subtitle sets this for the height of every tile in the category.
    const bool anySubtitle = std::any_of(m_products.cbegin(), m_products.cend(),
                                         [](const Product &p) { return !p.subTitle.isEmpty(); });
    QList<QPair<int, int>> spans;
    for (const Product &product : m_products)
        spans.append({ProductTile::crossAxisCellCount(product, context), ProductTile::mainAxisCellCount(product, anySubtitle, context)});
    m_tiles = place(spans, m_width, gap(), &m_contentHeight, m_columns);
}

void ProductGridModel::cartChanged()
{
    for (int row = 0; row < m_products.size(); ++row) {
        const int qty = m_products.at(row).qty();
        if (qty != m_qty.at(row)) {
            // Stored before the signal, because a view that answers it reads the quantity back
            // through data().
            m_qty[row] = qty;
            emit dataChanged(index(row), index(row), {QtyRole});
        }
    }
}

// The row is one of this model, not of a filtered view over it; a row outside the list is ignored.
void ProductGridModel::add(int row)
{
    if (row >= 0 && row < m_products.size())
        DataProvider::instance()->addMemberSaleItem(m_products.at(row));
}

void ProductGridModel::remove(int row)
{
    if (row >= 0 && row < m_products.size())
        DataProvider::instance()->removeMemberSaleItem(m_products.at(row));
}

void ProductGridModel::removeAll(int row)
{
    if (row >= 0 && row < m_products.size())
        DataProvider::instance()->removeAllMemberSaleItem(m_products.at(row));
}
