/*
 * Filters a kitchen section's products by group, category and search text, and assigns or
 * unassigns them one at a time or all together. The products stay in the device detail's role and
 * are edited there; the model holds only the filter and a list of display rows. Changes to the
 * filter or the products are followed by changed(), which rebuilds the rows. Row numbers are
 * positions in the filtered result, so toggle() has to run the same filter as showRows() to find
 * the product.
 */
#include "sectionProductsModel.h"

#include "dialogs.h"
#include "extensions.h"
#include "loadingOverlay.h"

#include <algorithm>
#include <chrono>
#include <qcoro/qcorotimer.h>

namespace SectionProductFilter {
namespace {
QString chipOf(const QString &name)
{
    // Trimming only decides whether the name is blank. Other names are returned with their spaces,
    // which keeps them equal to the text that inGroup() and inCategory() compare.
    return name.trimmed().isEmpty() ? none : name;
}

bool inGroup(const SectionProduct &p, const QString &group)
{
    // An empty group puts no limit on the products, the same as the all chip.
    if (group.isEmpty() || group == all)
        return true;
    if (group == none)
        return p.groupName.trimmed().isEmpty();
    return p.groupName == group;
}

bool inCategory(const SectionProduct &p, const QString &category)
{
    if (category.isEmpty() || category == all)
        return true;
    if (category == none)
        return p.categoryName.trimmed().isEmpty();
    return p.categoryName == category;
}
} // namespace

QStringList groups(const QList<SectionProduct> &products)
{
    QStringList out;
    for (const SectionProduct &p : products) {
        const QString chip = chipOf(p.groupName);
        // A group that happens to be named like the all chip is skipped, as that chip is appended
        // once at the end.
        if (chip != all && !out.contains(chip))
            out.append(chip);
    }
    out.append(all);
    return out;
}

QStringList categories(const QList<SectionProduct> &products, const QString &group)
{
    QStringList out;
    for (const SectionProduct &p : products) {
        if (!inGroup(p, group))
            continue;
        const QString chip = chipOf(p.categoryName);
        if (!out.contains(chip))
            out.append(chip);
    }
    // A category may carry the same text as the all chip, and then it must not appear twice.
    if (!out.contains(all))
        out.append(all);
    // Plain character-code order (QString's operator<), not the language's collation.
    std::sort(out.begin(), out.end());
    return out;
}

QList<int> filtered(const QList<SectionProduct> &products, const QString &group, const QString &category,
                    const QString &search)
{
    QList<int> out;
    const QString needle = search.toLower();
    for (int i = 0; i < products.size(); ++i) {
        const SectionProduct &p = products.at(i);
        // An empty search text is contained in every name and so hides nothing. For Tea, Coffee
        // and Green tea, the search "TEA" gives the indexes 0 and 2.
        if (inGroup(p, group) && inCategory(p, category) && p.name.toLower().contains(needle))
            out.append(i);
    }
    return out;
}
} // namespace SectionProductFilter

SectionProductsModel::SectionProductsModel(QObject *parent)
    : DeviceRolePart(BranchMemberType::chef, parent)
    , m_rows(GadgetListModel::of<SectionProductRow>(this))
{
    // Every change of the detail, a row or the filter.
    connect(this, &DeviceRolePart::changed, this, &SectionProductsModel::showRows);
}

QList<SectionProduct> *SectionProductsModel::products() const
{
    BranchMember *chef = role();
    // The pointer leads into the role's own list, so writing through it changes the device detail.
    // It is null without a chef role and should be fetched again after a wait.
    return chef ? &chef->section.products : nullptr;
}

QString SectionProductsModel::title() const
{
    // Taken from the role type and not from the detail, so the title does not need a loaded
    // device.
    return BranchMember::onlyType(BranchMemberType::chef).deviceTypeName().toUpper();
}

QStringList SectionProductsModel::groups() const
{
    const QList<SectionProduct> *list = products();
    return SectionProductFilter::groups(list ? *list : QList<SectionProduct>());
}

QStringList SectionProductsModel::categories() const
{
    const QList<SectionProduct> *list = products();
    return SectionProductFilter::categories(list ? *list : QList<SectionProduct>(), m_group);
}

void SectionProductsModel::showRows()
{
    QList<SectionProductRow> rows;
    if (const QList<SectionProduct> *list = products()) {
        const QList<int> shown = SectionProductFilter::filtered(*list, m_group, m_category, m_search);
        rows.reserve(shown.size());
        for (int i : shown) {
            const SectionProduct &p = list->at(i);
            rows.append({p.productId, p.name, ExtendedDouble::toMoneyWithCurrency(p.price), p.isMatched, p.isLoading});
        }
    }
    m_rows->setRecords(rows);
}

void SectionProductsModel::chooseGroup(const QString &group)
{
    m_group = group;
    // The old category may not occur in the new group, which would leave the list empty.
    m_category = SectionProductFilter::all;
    emit changed();
}

void SectionProductsModel::chooseCategory(const QString &category)
{
    m_category = category;
    emit changed();
}

void SectionProductsModel::setSearch(const QString &text)
{
    // Unchanged text does not rebuild the rows.
    if (m_search == text)
        return;
    m_search = text;
    emit changed();
}

void SectionProductsModel::toggle(int row)
{
    QList<SectionProduct> *list = products();
    if (!list)
        return;
    // Turns the tapped row back into a list index: with 0 and 2 shown, row 1 is product 2.
    const QList<int> shown = SectionProductFilter::filtered(*list, m_group, m_category, m_search);
    if (row < 0 || row >= shown.size() || list->at(shown.at(row)).isLoading)
        return;
    // The product id is passed on and not the index, since positions can shift while the request
    // runs.
    Lifetime::deliver(change(list->at(shown.at(row)).productId), this, [] {});
}

QCoro::Task<> SectionProductsModel::change(QString productId)
{
    const std::function<void(const SectionProduct &, const MyResult &)> failed = [](const SectionProduct &,
                                                                                   const MyResult &reply) {
        Dialogs::instance().showInfoDialog(reply.messageWS());
    };
    // The list is given as a function so that it can be looked up anew instead of being held
    // across the wait.
    co_await toggleMatched<SectionProduct>([this] { return products(); }, &SectionProduct::productId, productId, failed,
                                           spinnerTailMs);
}

void SectionProductsModel::setAll(bool isAdd)
{
    if (!busy())
        Lifetime::deliver(changeAll(isAdd), this, [](bool) {});
}

QCoro::Task<bool> SectionProductsModel::changeAll(bool isAdd)
{
    QList<SectionProduct> *list = products();
    // The products of the list are taken to share one section, so the first one supplies its id.
    const QString sectionId = list && !list->isEmpty() ? list->first().sectionId : QString();
    QString branchId;
    if (detail()) {
        for (const BranchMember &r : detail()->device().branchMembers) {
            if (r.memberType == BranchMemberType::chef)
                branchId = r.branchId;
        }
    }
    RequestCall call = [sectionId, branchId, isAdd]() {
        return SectionProduct::requestAllProductsAddOrDelete(sectionId, branchId, isAdd);
    };
    auto sending = whileBusy(showLoadingWithRequest(call));
    const auto sent = co_await std::move(sending);
    // Either way of failing leaves the matched marks as they were.
    if (!sent || !*sent)
        co_return false;
    // Every product of the list, also those the filter hides.
    if (QList<SectionProduct> *now = products()) {
        for (SectionProduct &p : *now)
            p.isMatched = isAdd;
    }
    emit changed();
    co_return true;
}
