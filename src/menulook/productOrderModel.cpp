/*
 * Lets a branch's products be dragged into a new order and saves it. rebuild copies the products
 * of the selected group or category from the shared menu into m_products, and update shows them as
 * rows. A move changes only that copy; a single background sender then writes the places that
 * differ from m_stored, one product at a time. m_listKey names the list on show: rebuild replaces
 * the products only when the key changes, so choosing another group or category resets it first.
 */
#include "productOrderModel.h"

#include "appState.h"
#include "dataProvider.h"
#include "dialogs.h"
#include "lang.h"
#include "utils.h"

#include <QVariantMap>
#include <cmath>
#include <qcoro/qcorosignal.h>

ProductOrderRowsModel::ProductOrderRowsModel(QObject *parent)
    : FieldRows({{"id", [](const Row &r) { return QVariant(r.id); }},
                 {"name", [](const Row &r) { return QVariant(r.name); }},
                 {"price", [](const Row &r) { return QVariant(r.price); }},
                 {"discountedPrice", [](const Row &r) { return QVariant(r.discountedPrice); }}},
                parent)
{
}

ProductOrderModel::ProductOrderModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(new ProductOrderRowsModel(this))
{
    connect(DataProvider::instance(), &DataProvider::menuChanged, this, [this] {
        // While a load is on its way the menu stands empty; the list waits for the loaded one.
        if (!busy())
            rebuild();
    });
    rebuild();
}

void ProductOrderModel::setBranchId(const QString &id)
{
    if (m_branchId == id)
        return;
    m_branchId = id;
    emit branchIdChanged();
}

QVariantList ProductOrderModel::groups() const
{
    QVariantList out;
    const QList<ProductGroup> &all = DataProvider::instance()->menu().groups;
    // Ten at most, the same limit groupAreaHeight uses for its rows.
    for (qsizetype i = 0; i < all.size() && i < 10; ++i) {
        const ProductGroup &g = all.at(i);
        out << QVariantMap{{QStringLiteral("id"), g.id},
                           {QStringLiteral("name"), g.name},
                           {QStringLiteral("svgUrl"), g.svgUrl},
                           {QStringLiteral("selected"), m_hasSelectedGroup && g.id == m_selectedGroupId}};
    }
    return out;
}

QVariantList ProductOrderModel::categories() const
{
    QVariantList out;
    if (!m_hasSelectedGroup)
        return out;
    for (const ProductCategory &c : DataProvider::instance()->menu().selectedGroupCategories())
        out << QVariantMap{{QStringLiteral("id"), c.id}, {QStringLiteral("name"), c.name},
                           {QStringLiteral("selected"), c.selected}};
    return out;
}

void ProductOrderModel::update()
{
    QList<ProductOrderRow> rows;
    rows.reserve(m_products.size());
    for (const Product &p : std::as_const(m_products))
        rows << ProductOrderRow{p.id, p.name, p.price, p.discountedPrice};
    m_rows->setRows(rows);
    emit changed();
}

bool ProductOrderModel::showsGroupGrid() const
{
    return m_groupModel == MenuGroupModel::grid || m_groupModel == MenuGroupModel::gridText;
}

int ProductOrderModel::groupColumns(double width) const
{
    return MenuStyles::groupCrossAxisCount(m_groupModel, width);
}

double ProductOrderModel::groupAreaHeightFor(double width) const
{
    return groupAreaHeight(m_groupModel, m_fab, int(DataProvider::instance()->menu().groups.size()), m_style.groupPadding,
                           width);
}

double ProductOrderModel::groupAreaHeight(MenuGroupModel layout, bool fab, int groupCount, double padding, double safeWidth)
{
    if (groupCount <= 0)
        return 0;
    switch (layout) {
    case MenuGroupModel::stack: return 56;
    case MenuGroupModel::list:
    case MenuGroupModel::listIcon:
    case MenuGroupModel::listText: return 64;
    default: break;
    }
    if (fab)
        return 0;
    const int columns = std::max(1, MenuStyles::groupCrossAxisCount(layout, safeWidth));
    // The grid shows up to ten groups; its height makes room for all of them.
    const int shown = std::min(groupCount, 10);
    // Rounds up: 7 groups in 3 columns give (7 + 2) / 3 = 3 rows. With safeWidth 340 and padding
    // 10 a square cell is 100 wide, so the area is 300 + 20 + 20 = 340 high; a gridText cell is
    // 110 * 0.3 - 10 = 23 high and the area 109.
    const int rows = (shown + columns - 1) / columns;
    const double width = (safeWidth - 2 * padding - (columns - 1) * padding) / columns;
    const double height = layout == MenuGroupModel::gridText ? (width + padding) * 0.3 - padding : width;
    return rows * height + (rows - 1) * padding + 2 * padding;
}

int ProductOrderModel::droppedAt(int from, int to)
{
    // The target is a gap counted while the dragged row is still in the list, so a downward move
    // loses one: from 0 to 3 lands at 2, from 3 to 1 lands at 1.
    return from < to ? to - 1 : to;
}

void ProductOrderModel::rebuild()
{
    Menu menu = DataProvider::instance()->menu();
    m_style = menu.style;
    m_fab = m_style.groupModel == MenuGroupModel::fab;
    m_groupModel = Utils::state().appMode() == AppMode::kiosk ? MenuGroupModel::grid : m_style.groupModel;

    const QList<ProductCategory> categories = menu.selectedGroupCategories();
    const QList<Product> items = menu.selectedCategoryItems();
    QList<Product> source;
    QString key;
    const auto listed = [&](const QString &categoryId) {
        for (const ProductCategory &c : categories)
            if (c.id == categoryId)
                return true;
        return false;
    };
    // Items whose category is not in the selected group are passed over, and the group's whole
    // list is taken instead.
    if (m_hasSelectedGroup && !categories.isEmpty() && !items.isEmpty() && listed(items.first().categoryId)) {
        source = items;
        key = items.first().categoryId;
    } else {
        source = menu.selectedGroupItems();
        key = m_hasSelectedGroup ? m_selectedGroupId : QString();
    }
    // An unchanged key keeps m_products as it stands, so a menu change that arrives after a drag
    // does not undo the dragged order.
    if (key != m_listKey) {
        m_products = source;
        m_listKey = key;
    }
    update();
}

void ProductOrderModel::refresh()
{
    // The shared menu of the branch; a branch chosen during the load is loaded after it.
    load([branchId = m_branchId] { return DataProvider::instance()->reqMenu(branchId); },
         [this](const MyResult &reply) { menuLoaded(reply); });
}

void ProductOrderModel::menuLoaded(const MyResult &reply)
{
    if (!reply.status) {
        rebuild();
        // The page closes once the failure was told.
        Lifetime::deliver(Dialogs::instance().showInfoDialog(reply.messageWS()), this,
                          [this](DialogAnswer) { emit closeRequested(QString()); });
        return;
    }
    // Notes the order the loaded menu holds for each product; sendBatches compares against it.
    for (const Product &p : DataProvider::instance()->menu().products)
        m_stored.insert(p.id, p.order);
    const QList<ProductGroup> &groups = DataProvider::instance()->menu().groups;
    if (groups.isEmpty()) {
        m_hasSelectedGroup = false;
        m_selectedGroupId.clear();
        // With no group, rebuild works out an empty key too, finds it unchanged and leaves the
        // list alone, so the products must be emptied here.
        m_listKey.clear();
        m_products.clear();
        rebuild();
        return;
    }
    rebuild();
    tapGroup(groups.first().id);
}

void ProductOrderModel::tapGroup(const QString &groupId)
{
    if (m_hasSelectedGroup && groupId == m_selectedGroupId)
        return;
    m_hasSelectedGroup = true;
    m_selectedGroupId = groupId;
    m_listKey.clear();
    // The shared menu selects the group first, so the list is taken from the group's products.
    if (!DataProvider::instance()->setMenuGroupItemSelected(groupId))
        rebuild();
}

void ProductOrderModel::tapCategory(const QString &categoryId)
{
    // The listed category tapped again gives the menu's own order afresh.
    if (categoryId == m_listKey)
        m_listKey = m_selectedGroupId;
    else
        m_listKey.clear();
    // Both branches leave a key other than the category's, so a rebuild that settles on a category
    // copies its products again.
    if (!DataProvider::instance()->setMenuCategoryItemSelected(categoryId))
        rebuild();
}

void ProductOrderModel::move(int from, int to)
{
    const int size = int(m_products.size());
    // The target may equal size, the gap after the last row, while the source must name a row.
    if (from < 0 || from >= size || to < 0 || to > size)
        return;
    const int at = droppedAt(from, to);
    if (at == from)
        return;
    m_products.move(from, at);
    for (int i = 0; i < size; ++i)
        m_products[i].order = i;
    update();
    startBatch();
}

void ProductOrderModel::startBatch()
{
    // Counted up even while a sender runs: that is how it learns its batch is out of date.
    ++m_generation;
    if (m_sending)
        return;
    // Set before the sender starts, since with nothing to send it runs through at once and clears
    // the flag itself.
    m_sending = true;
    emit savingChanged();
    Lifetime::deliver(sendBatches(), this, [] {});
}

QCoro::Task<> ProductOrderModel::sendBatches()
{
    for (;;) {
        const int generation = m_generation;
        const QList<Product> batch = m_products;
        for (qsizetype i = 0; i < batch.size(); ++i) {
            Product product = batch.at(i);
            product.order = i;
            // Skips products already in place: when A, B, C, D, stored as 0 to 3, becomes B, C, A,
            // D, only B, C and A are sent.
            if (m_stored.contains(product.id) && m_stored.value(product.id) == i)
                continue;
            auto update = product.requestUpdate(Product::updateOrder);
            const auto reply = co_await Lifetime::whileAlive(this, std::move(update));
            // The model is gone, so no member may be touched any more.
            if (!reply)
                co_return;
            if (!reply->status) {
                // The rest of the batch is dropped. m_stored keeps the refused product's old
                // place, so the next batch tries it again if it still differs.
                setError(reply->messageWS());
                Lifetime::deliver(Dialogs::instance().showInfoDialog(reply->messageWS()), this, [](DialogAnswer) {});
                break;
            }
            // Noted before the check for a newer move, since the service holds this place even
            // when the batch is given up.
            m_stored.insert(product.id, i);
            if (generation != m_generation)
                break;
        }
        // A newer move starts another round with the new order. No wait lies between this check
        // and clearing m_sending, so a move cannot slip in unsent.
        if (generation == m_generation)
            break;
    }
    m_sending = false;
    emit savingChanged();
    emit batchDone();
}

QCoro::Task<> ProductOrderModel::idle()
{
    // Without a running sender no batchDone is due, and waiting for it would last until some later
    // move.
    if (m_sending)
        co_await qCoro(this, &ProductOrderModel::batchDone);
}
