/*
 * Two flat list models feed the menu's selector, one with groups and one with categories. Each
 * holds its own list of entries and a parallel list of cart quantities, filled together when the
 * entries are set. A change in the shared DataProvider makes them recount and announce only the
 * rows whose quantity moved. A tap goes through select, which updates the selected flags, tells
 * the views and then emits the tapped entry's id. The group model also derives its header, tile
 * positions and sizes from the style, the window and the app mode through GroupLayouts.
 */
#include "groupStripModel.h"

#include "appSettings.h"
#include "dataProvider.h"
#include "utils.h"

// The connection names this model as receiver, so Qt drops it when the model is destroyed.
GroupStripModel::GroupStripModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(DataProvider::instance(), &DataProvider::changed, this, &GroupStripModel::cartChanged);
}

int GroupStripModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant GroupStripModel::data(const QModelIndex &index, int role) const
{
    // Rejects an invalid index, a row out of range or another model's index, so the at() calls
    // below stay within both lists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const ProductGroup &group = m_groups.at(row);
    const GroupLayouts::Staggered grid = staggered();
    const int count = int(m_groups.size());
    switch (role) {
    case GroupRole: return QVariant::fromValue(group);
    case NameRole: return group.name;
    case SvgUrlRole: return group.svgUrl;
    case IconEmptyRole: return GroupLayouts::iconIsEmpty(group.svgUrl, AppSettings::instance().baseUrl);
    case SelectedRole: return group.selected;
    case QtyRole: return m_qty.at(row);
    case InGridRole: return row < grid.shown;
    case TileXRole: return gap() + (row % grid.columns) * (grid.tileWidth + gap());
    case TileYRole: return gap() + (row / grid.columns) * (grid.tileHeight + gap());
    case LeftMarginRole: return GroupLayouts::listLeftMargin(row, gap());
    case RightMarginRole: return GroupLayouts::listRightMargin(row, count);
    case TopRightRole: return GroupLayouts::stackCorners(row, count).topRight;
    case BottomRightRole: return GroupLayouts::stackCorners(row, count).bottomRight;
    case HasPinRole: return group.hasPin;
    default: return {};
    }
}

QHash<int, QByteArray> GroupStripModel::roleNames() const
{
    return {{GroupRole, "group"}, {NameRole, "name"}, {SvgUrlRole, "svgUrl"}, {IconEmptyRole, "iconEmpty"},
            {SelectedRole, "selected"}, {QtyRole, "qty"}, {InGridRole, "inGrid"}, {TileXRole, "tileX"},
            {TileYRole, "tileY"}, {LeftMarginRole, "leftMargin"}, {RightMarginRole, "rightMargin"},
            {TopRightRole, "topRightRadius"}, {BottomRightRole, "bottomRightRadius"}, {HasPinRole, "hasPin"}};
}

// Replaces the whole list inside a model reset, so views drop their old rows. The quantities are
// rebuilt before the reset ends, because views may ask for QtyRole as soon as it does, and data()
// reads m_qty by the same row number.
void GroupStripModel::setGroups(const QList<ProductGroup> &groups)
{
    beginResetModel();
    m_groups = groups;
    m_qty.clear();
    for (const ProductGroup &group : m_groups)
        m_qty.append(group.itemsQty());
    endResetModel();
    emit layoutChanged();
    emit selectionChanged();
}

void GroupStripModel::setStyle(const MenuStyles &style)
{
    if (m_style == style)
        return;
    m_style = style;
    changedAll();
}

double GroupStripModel::safeWidth() const
{
    // A negative stored width means none is set, and the current screen is measured instead.
    return m_safeWidth >= 0 ? m_safeWidth : Utils::getSafeWidth(ScreenMetrics::current());
}

void GroupStripModel::setSafeWidth(double width)
{
    if (m_safeWidth == width)
        return;
    m_safeWidth = width;
    changedAll();
}

bool GroupStripModel::portrait() const
{
    // Three states in one number: negative for not set, which asks the current screen, 0 for
    // landscape and 1 for portrait.
    return m_portrait >= 0 ? m_portrait == 1 : Utils::isPortrait(ScreenMetrics::current());
}

void GroupStripModel::setPortrait(bool portrait)
{
    if (m_portrait == int(portrait))
        return;
    m_portrait = int(portrait);
    changedAll();
}

MenuGroupModel GroupStripModel::layout() const
{
    // Kiosk mode overrides the style's layout, so the header, its height and the tile positions
    // all follow the grid there.
    return Utils::state().appMode() == AppMode::kiosk ? MenuGroupModel::grid : m_style.groupModel;
}

GroupLayouts::Header GroupStripModel::header() const
{
    return GroupLayouts::headerFor(layout(), int(m_groups.size()));
}

QString GroupStripModel::headerName() const
{
    switch (header()) {
    case GroupLayouts::Header::none: return QStringLiteral("none");
    case GroupLayouts::Header::staggered: return QStringLiteral("staggered");
    case GroupLayouts::Header::horizontalList: return QStringLiteral("list");
    case GroupLayouts::Header::stackTitle: return QStringLiteral("stack");
    }
    return QStringLiteral("none");
}

double GroupStripModel::menuHeight() const
{
    return GroupLayouts::menuHeight(layout(), int(m_groups.size()), safeWidth(), gap());
}

double GroupStripModel::iconSize() const
{
    return GroupLayouts::gridIconSize(portrait(), safeWidth());
}

double GroupStripModel::nameSize() const
{
    return GroupLayouts::gridNameSize(Utils::state().appMode() == AppMode::kiosk);
}

QColor GroupStripModel::iconAccent() const
{
    return GroupLayouts::colorOr(m_style.groupIconColor, GroupLayouts::defaultAccent);
}

QColor GroupStripModel::defaultAccent() const
{
    return GroupLayouts::colorOr(m_style.defaultColor, GroupLayouts::defaultAccent);
}

QColor GroupStripModel::borderColor() const
{
    return GroupLayouts::colorOr(m_style.groupIconColor, QColor(Qt::white));
}

// Falls back to the first group's name when no group is marked selected, and to an empty text when
// there are no groups.
QString GroupStripModel::selectedName() const
{
    for (const ProductGroup &group : m_groups) {
        if (group.selected)
            return group.name;
    }
    return m_groups.isEmpty() ? QString() : m_groups.first().name;
}

void GroupStripModel::select(int row)
{
    if (row < 0 || row >= m_groups.size())
        return;
    // Rewrites every flag, so exactly one group is selected afterwards, whatever flags the list
    // arrived with.
    for (int i = 0; i < m_groups.size(); ++i)
        m_groups[i].selected = i == row;
    // GroupRole is announced too, because the group value handed to views carries the selected
    // flag itself.
    emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole, GroupRole});
    emit selectionChanged();
    emit groupTapped(m_groups.at(row).id);
}

GroupLayouts::Staggered GroupStripModel::staggered() const
{
    return GroupLayouts::staggered(layout(), int(m_groups.size()), safeWidth(), gap());
}

// Used when the style, width or orientation changes. Naming no roles marks all of them as changed,
// which is needed because positions and margins depend on these inputs. An empty list has no first
// or last index to announce, but the layout signal is still sent.
void GroupStripModel::changedAll()
{
    if (!m_groups.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1));
    emit layoutChanged();
}

// Compares each group's fresh quantity with the one last announced. If quantities 2, 0, 1 become
// 2, 1, 1, only row 1 is updated and signalled, so the other entries are not refreshed.
void GroupStripModel::cartChanged()
{
    for (int row = 0; row < m_groups.size(); ++row) {
        const int qty = m_groups.at(row).itemsQty();
        if (qty != m_qty.at(row)) {
            m_qty[row] = qty;
            emit dataChanged(index(row), index(row), {QtyRole});
        }
    }
}

GroupCategoryModel::GroupCategoryModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Same arrangement as in the group model: quantities are recounted whenever the shared data
    // reports a change.
    connect(DataProvider::instance(), &DataProvider::changed, this, &GroupCategoryModel::cartChanged);
}

int GroupCategoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_categories.size());
}

QVariant GroupCategoryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProductCategory &category = m_categories.at(index.row());
    switch (role) {
    case CategoryRole: return QVariant::fromValue(category);
    case NameRole: return category.name;
    case SelectedRole: return category.selected;
    case QtyRole: return m_qty.at(index.row());
    // The margin depends on the row being last, so it is worked out from the current row count on
    // each request.
    case RightMarginRole: return GroupLayouts::categoryRightMargin(index.row(), rowCount(), gap());
    default: return {};
    }
}

QHash<int, QByteArray> GroupCategoryModel::roleNames() const
{
    return {{CategoryRole, "category"}, {NameRole, "name"}, {SelectedRole, "selected"}, {QtyRole, "qty"},
            {RightMarginRole, "rightMargin"}};
}

// Entries and quantities are replaced within one reset, keeping both lists the same length for
// data() and cartChanged().
void GroupCategoryModel::setCategories(const QList<ProductCategory> &categories)
{
    beginResetModel();
    m_categories = categories;
    m_qty.clear();
    for (const ProductCategory &category : m_categories)
        m_qty.append(category.itemsQty());
    endResetModel();
    emit layoutChanged();
}

void GroupCategoryModel::setStyle(const MenuStyles &style)
{
    if (m_style == style)
        return;
    m_style = style;
    // The index range exists only when there are rows; the layout signal goes out either way.
    if (!m_categories.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1));
    emit layoutChanged();
}

void GroupCategoryModel::select(int row)
{
    // A row outside the list is ignored: no flag changes and no signal is sent.
    if (row < 0 || row >= m_categories.size())
        return;
    for (int i = 0; i < m_categories.size(); ++i)
        m_categories[i].selected = i == row;
    emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole, CategoryRole});
    // Sent last, so a listener that reads the model already finds the new selection.
    emit categoryTapped(m_categories.at(row).id);
}

// Stores the new quantity before signalling, since views answer dataChanged by reading QtyRole
// back from m_qty.
void GroupCategoryModel::cartChanged()
{
    for (int row = 0; row < m_categories.size(); ++row) {
        const int qty = m_categories.at(row).itemsQty();
        if (qty != m_qty.at(row)) {
            m_qty[row] = qty;
            emit dataChanged(index(row), index(row), {QtyRole});
        }
    }
}
