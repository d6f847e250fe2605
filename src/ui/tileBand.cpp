/*
 * Filters a tile model down to the rows that reach into a vertical band and adds each row's place
 * in the source as an extra role. The view's edges come to the filter through follow(), the role
 * names through findRoles(), and filterAcceptsRow() reads what those two left behind. Role numbers
 * belong to the present source, so they are found again after a change of source or name, before
 * the filter is invalidated.
 */
#include "tileBand.h"

#include <algorithm>
#include <cmath>

TileBand::TileBand(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // A tile whose place changed is filtered again, and one that moved out of the band goes.
    setDynamicSortFilter(true);
    const auto counted = [this] { emit countChanged(); };
    connect(this, &QAbstractItemModel::rowsInserted, this, counted);
    connect(this, &QAbstractItemModel::rowsRemoved, this, counted);
    connect(this, &QAbstractItemModel::modelReset, this, counted);
    connect(this, &QAbstractItemModel::layoutChanged, this, counted);
}

void TileBand::setSource(QAbstractItemModel *source)
{
    if (source == sourceModel())
        return;
    // An old source still connected would go on making the band announce changes for rows that are
    // not its own.
    for (const QMetaObject::Connection &c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    setSourceModel(source);
    findRoles();
    // A tile's row in the source moves when a tile before it comes or goes: the band's rows are
    // told their new "tileIndex". Connected after the proxy's own handlers, so it runs once the
    // band has taken the change in.
    if (source) {
        // Only the index role is named, as this leaves the tiles' other data alone. An empty band
        // has no first and last index to report.
        const auto renumber = [this] {
            if (rowCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {m_tileIndexRole});
        };
        m_sourceConnections << connect(source, &QAbstractItemModel::rowsInserted, this, renumber)
                            << connect(source, &QAbstractItemModel::rowsRemoved, this, renumber)
                            << connect(source, &QAbstractItemModel::rowsMoved, this, renumber);
    }
    // setSourceModel() ran before the new source's roles were looked up, so its rows are judged
    // again with the right numbers.
    invalidateFilter();
    emit sourceChanged();
}

void TileBand::setYRole(const QByteArray &name)
{
    if (name == m_yRoleName)
        return;
    m_yRoleName = name;
    findRoles();
    invalidateFilter();
    emit rolesChanged();
}

void TileBand::setHeightRole(const QByteArray &name)
{
    if (name == m_heightRoleName)
        return;
    m_heightRoleName = name;
    findRoles();
    invalidateFilter();
    emit rolesChanged();
}

void TileBand::setTop(double top)
{
    if (top == m_top)
        return;
    m_top = top;
    follow();
    emit bandChanged();
}

void TileBand::setBottom(double bottom)
{
    if (bottom == m_bottom)
        return;
    m_bottom = bottom;
    follow();
    emit bandChanged();
}

void TileBand::setMargin(double margin)
{
    margin = std::max(0.0, margin);
    if (margin == m_margin)
        return;
    m_margin = margin;
    // Forced, since a new margin can shift the edges by less than a step: from 400 to 500 they
    // move 100, within the new step of 250.
    follow(true);
    emit bandChanged();
}

void TileBand::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    invalidateFilter();
    emit bandChanged();
}

void TileBand::follow(bool force)
{
    const double from = m_top - m_margin;
    const double to = m_bottom + m_margin;
    // Half the margin is still made on either side when the band lags behind by this much.
    const double step = m_margin / 2;
    // With a view from 0 to 800 and a margin of 400 the edges are -400 and 1200: a scroll of 150
    // leaves them, one of 250 moves them to -150 and 1450. Edges that enclose nothing, as at the
    // start, are set whatever the distance.
    if (!force && std::abs(from - m_from) <= step && std::abs(to - m_to) <= step && m_to > m_from)
        return;
    m_from = from;
    m_to = to;
    invalidateFilter();
}

void TileBand::findRoles()
{
    // -1 marks a role the source lacks: without y no row passes, without a height tiles count as 0
    // high.
    m_yRole = -1;
    m_heightRole = -1;
    m_tileIndexRole = Qt::UserRole + 1;
    if (!sourceModel())
        return;
    const QHash<int, QByteArray> names = sourceModel()->roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == m_yRoleName)
            m_yRole = it.key();
        else if (it.value() == m_heightRoleName)
            m_heightRole = it.key();
        m_tileIndexRole = std::max(m_tileIndexRole, it.key() + 1);
    }
}

bool TileBand::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_active || !sourceModel() || m_yRole < 0 || sourceParent.isValid())
        return false;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const double y = index.data(m_yRole).toDouble();
    const double height = m_heightRole < 0 ? 0.0 : index.data(m_heightRole).toDouble();
    // Both ends are inclusive: with edges -400 and 1200, a tile at -500 that is 100 high still
    // passes.
    return y + height >= m_from && y <= m_to;
}

QVariant TileBand::data(const QModelIndex &index, int role) const
{
    if (role == m_tileIndexRole)
        return index.isValid() ? QVariant(mapToSource(index).row()) : QVariant();
    return QSortFilterProxyModel::data(index, role);
}

QHash<int, QByteArray> TileBand::roleNames() const
{
    QHash<int, QByteArray> names = QSortFilterProxyModel::roleNames();
    names.insert(m_tileIndexRole, QByteArrayLiteral("tileIndex"));
    return names;
}
