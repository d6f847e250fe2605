#pragma once

#include "menuStyles.h"
#include "product.h"
#include "productCards.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <qqmlintegration.h>

// The products of one category as the menu's product grid shows them: each product with its
// card, its tile in grid cells (a grid 120 cells wide) and that tile's place in pixels, and its
// cart quantity, which follows every change of the shared cart. Tiles are placed one after the
// other, each at the highest free place of the grid (the leftmost of equals).
class ProductGridModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The grid's width in pixels and the gap between tiles (also around them).
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(double gap READ gap NOTIFY layoutChanged)
    // The window that the tile sizes depend on (the screen metrics unless set).
    Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool portrait READ portrait WRITE setPortrait NOTIFY layoutChanged)
    Q_PROPERTY(MenuStyles style READ style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(double radius READ radius NOTIFY styleChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY styleChanged)
    Q_PROPERTY(bool fill READ fill NOTIFY styleChanged)
    // The height the placed tiles take, gaps included.
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY layoutChanged)
    // Some product has the list layout: the category shows as rows instead of tiles.
    Q_PROPERTY(bool isList READ isList NOTIFY layoutChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY layoutChanged)
    // The number of cell columns across the grid (120 unless the screen sets another); a tile
    // wider than the grid is as wide as the grid.
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY layoutChanged)

public:
    enum Role {
        ProductRole = Qt::UserRole + 1,
        CardRole,
        CrossCellsRole,
        MainCellsRole,
        XRole,
        YRole,
        TileWidthRole,
        TileHeightRole,
        QtyRole,
        DiscountedRole,
        NoteLinesRole,
        IngredsRole,
        // The row itself (a view over some of the rows passes it to the cart operations).
        RowRole,
    };

    // The ingredient icons of a product as {name, url, size} maps, in list order.
    static QVariantList ingredsOf(const Product &product);

    explicit ProductGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setProducts(const QList<Product> &products);
    const QList<Product> &products() const { return m_products; }

    double width() const { return m_width; }
    void setWidth(double width);
    double gap() const { return m_style.productPadding; }
    double screenWidth() const;
    void setScreenWidth(double width);
    bool portrait() const;
    void setPortrait(bool portrait);
    MenuStyles style() const { return m_style; }
    void setStyle(const MenuStyles &style);
    double radius() const { return m_style.productRadius; }
    QColor textColor() const { return ProductCards::textColor(m_style.textColor); }
    bool fill() const { return m_style.menuFillType == MenuFillType::fill; }
    double contentHeight() const { return m_contentHeight; }
    bool isList() const;
    int columns() const { return m_columns; }
    void setColumns(int columns);

    // A tile's place in pixels.
    struct Tile
    {
        int cross = 120;
        int main = 120;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };
    const QList<Tile> &tiles() const { return m_tiles; }

    // The places of tiles of these spans in a grid of this width and gap: one cell is
    // (width - gap) / 120 wide and high; a tile spans its cells less one gap; tiles go one by
    // one to the highest free place. The last value is the height they take.
    static QList<Tile> place(const QList<QPair<int, int>> &spans, double width, double gap, double *height = nullptr,
                             int columns = 120);

    // The cart operations of the cards (the shared cart's).
    Q_INVOKABLE void add(int row);
    Q_INVOKABLE void remove(int row);
    Q_INVOKABLE void removeAll(int row);

signals:
    void layoutChanged();
    void styleChanged();

private:
    void relayout();
    void cartChanged();

    QList<Product> m_products;
    QList<Tile> m_tiles;
    QList<int> m_qty;
    MenuStyles m_style;
    double m_width = 0;
    double m_screenWidth = -1;
    int m_portrait = -1;
    double m_contentHeight = 0;
    int m_columns = 120;
};
