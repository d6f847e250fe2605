/*
 * Keeps the state behind two picker sheets and opens them. Each model changes only its own copy of
 * the choice; a tap edits that copy, then update() rebuilds the rows and emits changed. Rows and
 * taps index the same list, from shown() or branches(), so a row number means the same entry in
 * both. The modal coroutine owns the model across the wait and reads the choice from it only after
 * the choose word.
 */
#include "pickerSheets.h"

#include "catalogueSheetHost.h"
#include "dataProvider.h"

#include <algorithm>

namespace {
bool holds(const QList<Product> &list, const QString &id)
{
    return std::any_of(list.begin(), list.end(), [&id](const Product &p) { return p.id == id; });
}
bool holds(const QList<Branch> &list, const QString &id)
{
    return std::any_of(list.begin(), list.end(), [&id](const Branch &b) { return b.id == id; });
}
} // namespace

PickerRowsModel::PickerRowsModel(QObject *parent)
    : FieldRows({{"name", [](const PickerRow &r) { return QVariant(r.name); }},
                 {"id", [](const PickerRow &r) { return QVariant(r.id); }},
                 {"chosen", [](const PickerRow &r) { return QVariant(r.chosen); }}},
                parent)
{
}

// ---- products ----

ProductPickerModel::ProductPickerModel(QList<Product> chosen, QObject *parent)
    : QObject(parent)
    , m_catalogue(DataProvider::instance()->products())
    , m_chosen(std::move(chosen))
    , m_rows(new PickerRowsModel(this))
{
    // The order is settled here once: later taps change m_chosen but leave m_catalogue as sorted,
    // so a row does not move when it is tapped.
    const QList<Product> atOpening = m_chosen;
    std::stable_sort(m_catalogue.begin(), m_catalogue.end(), [&atOpening](const Product &a, const Product &b) {
        return customComparator(a, b, atOpening);
    });
    update();
}

// Equal marks fall through to the name, and equal names answer false both ways, as stable_sort
// requires; such products keep their catalogue order. With only B chosen, A, B, C becomes B, A, C.
bool ProductPickerModel::customComparator(const Product &a, const Product &b, const QList<Product> &chosen)
{
    const bool aChosen = holds(chosen, a.id);
    const bool bChosen = holds(chosen, b.id);
    if (aChosen != bChosen)
        return aChosen;
    return a.name < b.name;
}

QList<Product> ProductPickerModel::shown() const
{
    if (m_search.isEmpty())
        return m_catalogue;
    // Both sides are lowered, so the match ignores case and may sit anywhere in the name. The
    // result keeps the order of m_catalogue.
    const QString wanted = m_search.toLower();
    QList<Product> out;
    for (const Product &p : m_catalogue) {
        if (p.name.toLower().contains(wanted))
            out.append(p);
    }
    return out;
}

void ProductPickerModel::update()
{
    QList<PickerRow> rows;
    for (const Product &p : shown())
        rows.append({p.id, p.name, holds(m_chosen, p.id)});
    m_rows->setRows(rows);
    emit changed();
}

void ProductPickerModel::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    update();
}

void ProductPickerModel::tap(int row)
{
    // The index counts filtered rows, so it is looked up in shown() and not in m_catalogue.
    const QList<Product> list = shown();
    if (row < 0 || row >= list.size())
        return;
    const Product tapped = list.at(row);
    const bool wasChosen = holds(m_chosen, tapped.id);
    // Clearing first keeps the choice to one product: with A chosen, a tap on B leaves B, and a
    // second tap on B leaves none. A chosen product hidden by the search is dropped too.
    m_chosen.clear();
    if (!wasChosen)
        m_chosen.append(tapped);
    update();
}

void ProductPickerModel::choose()
{
    emit finished(PickerSheets::chooseAnswer);
}

// ---- branches ----

BranchPickerModel::BranchPickerModel(QList<Branch> chosen, QString masterId, QObject *parent)
    : QObject(parent)
    , m_chosen(std::move(chosen))
    , m_masterId(std::move(masterId))
    , m_rows(new PickerRowsModel(this))
{
    // branches() reads the shared state at each call, so a change there needs only a rebuild of
    // the rows.
    connect(DataProvider::instance(), &DataProvider::mastersChanged, this, &BranchPickerModel::update);
    update();
}

QList<Branch> BranchPickerModel::branches() const
{
    DataProvider *data = DataProvider::instance();
    if (!m_masterId.isEmpty()) {
        for (const Master &m : data->masters()) {
            if (m.id == m_masterId)
                return m.branches;
        }
    }
    return data->defaultMaster().branches;
}

void BranchPickerModel::update()
{
    QList<PickerRow> rows;
    for (const Branch &b : branches())
        rows.append({b.id, b.name, holds(m_chosen, b.id)});
    m_rows->setRows(rows);
    emit changed();
}

void BranchPickerModel::tap(int row)
{
    const QList<Branch> list = branches();
    if (row < 0 || row >= list.size())
        return;
    const Branch tapped = list.at(row);
    // Matching goes by id, so a branch counts as chosen even if its other fields differ from the
    // caller's copy.
    if (holds(m_chosen, tapped.id))
        m_chosen.removeIf([&tapped](const Branch &b) { return b.id == tapped.id; });
    else
        m_chosen.append(tapped);
    update();
}

void BranchPickerModel::choose()
{
    emit finished(PickerSheets::chooseAnswer);
}

// ---- opening ----

QCoro::Task<std::optional<QList<Product>>> productModal(QList<Product> chosen)
{
    CatalogueSheetHost::ModelPtr<ProductPickerModel> model(new ProductPickerModel(std::move(chosen)));
    auto asking = CatalogueSheetHost::ask(PickerSheets::productSheet, model.get());
    const QString answer = co_await std::move(asking);
    // A dismissal gives no value, which the caller can tell from an empty list, the answer when
    // nothing is chosen.
    if (answer != PickerSheets::chooseAnswer)
        co_return std::nullopt;
    co_return model->chosen();
}

QCoro::Task<std::optional<BranchPick>> branchModal(QList<Branch> chosen, QString masterId)
{
    CatalogueSheetHost::ModelPtr<BranchPickerModel> model(new BranchPickerModel(std::move(chosen), std::move(masterId)));
    auto asking = CatalogueSheetHost::ask(PickerSheets::branchSheet, model.get());
    const QString answer = co_await std::move(asking);
    if (answer != PickerSheets::chooseAnswer)
        co_return std::nullopt;
    if (model->chosen().isEmpty())
        co_return BranchPick{true, {}};
    co_return BranchPick{false, model->chosen()};
}
