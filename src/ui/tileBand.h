#pragma once

#include <QByteArray>
#include <QList>
#include <QSortFilterProxyModel>
#include <qqmlintegration.h>

// The rows of a tile model (each row a tile placed by its own y and height roles) that reach
// into a band of the view: from `top` to `bottom`, widened by `margin` on each side. A
// Repeater over the band makes items only for the tiles near the view, however many the model
// holds; as the view scrolls, the tiles that come near are made and those left far behind go.
// The band follows the view in steps of half its margin, so a scroll moves no tile in or out
// until the view has gone that far. Rows keep the source's order and roles, and add "tileIndex",
// the tile's row in the source. While not active (its view is hidden) it holds no rows.
class TileBand : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *source READ sourceModel WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QByteArray yRole READ yRole WRITE setYRole NOTIFY rolesChanged)
    Q_PROPERTY(QByteArray heightRole READ heightRole WRITE setHeightRole NOTIFY rolesChanged)
    Q_PROPERTY(double top READ top WRITE setTop NOTIFY bandChanged)
    Q_PROPERTY(double bottom READ bottom WRITE setBottom NOTIFY bandChanged)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY bandChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY bandChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit TileBand(QObject *parent = nullptr);

    void setSource(QAbstractItemModel *source);
    QByteArray yRole() const { return m_yRoleName; }
    void setYRole(const QByteArray &name);
    QByteArray heightRole() const { return m_heightRoleName; }
    void setHeightRole(const QByteArray &name);
    double top() const { return m_top; }
    void setTop(double top);
    double bottom() const { return m_bottom; }
    void setBottom(double bottom);
    double margin() const { return m_margin; }
    void setMargin(double margin);
    bool active() const { return m_active; }
    void setActive(bool active);
    int count() const { return rowCount(); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceChanged();
    void rolesChanged();
    void bandChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // Looks the role names up in the source again.
    void findRoles();
    // Moves the band's edges when the view has gone far enough from where they were set.
    void follow(bool force = false);

    QByteArray m_yRoleName = QByteArrayLiteral("tileY");
    QByteArray m_heightRoleName = QByteArrayLiteral("tileHeight");
    int m_yRole = -1;
    int m_heightRole = -1;
    // The added role: one past the source's highest.
    int m_tileIndexRole = Qt::UserRole + 1;
    double m_top = 0;
    double m_bottom = 0;
    double m_margin = 400;
    bool m_active = true;
    // The band the rows are filtered by: the view's edges when it was last set, widened by the
    // margin.
    double m_from = 0;
    double m_to = 0;
    QList<QMetaObject::Connection> m_sourceConnections;
};
