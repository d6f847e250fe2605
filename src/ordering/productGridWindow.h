#pragma once

#include "productGridModel.h"

#include <QSortFilterProxyModel>
#include <qqmlintegration.h>

// The tiles of a product grid that lie in a band of the grid's height: the product area makes
// cards only for the tiles near what it shows (its view and a margin above and below), so a
// category of a thousand products costs no more than a screenful of cards. The rows keep the
// grid's order and roles; "row" names a tile's row in the grid, for the cart operations.
// While not active (the product area is hidden) it holds no rows.
class ProductGridWindow : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProductGridModel *grid READ grid WRITE setGrid NOTIFY gridChanged)
    // The band in the grid's pixels: tiles that reach into [top, bottom] are held.
    Q_PROPERTY(double top READ top WRITE setTop NOTIFY bandChanged)
    Q_PROPERTY(double bottom READ bottom WRITE setBottom NOTIFY bandChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY bandChanged)

public:
    explicit ProductGridWindow(QObject *parent = nullptr);

    ProductGridModel *grid() const { return qobject_cast<ProductGridModel *>(sourceModel()); }
    void setGrid(ProductGridModel *grid);
    double top() const { return m_top; }
    void setTop(double top);
    double bottom() const { return m_bottom; }
    void setBottom(double bottom);
    bool active() const { return m_active; }
    void setActive(bool active);

    // Whether a tile from y, this high, reaches into the band [top, bottom].
    static bool inBand(double y, double height, double top, double bottom);

signals:
    void gridChanged();
    void bandChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    double m_top = 0;
    double m_bottom = 0;
    bool m_active = true;
};
