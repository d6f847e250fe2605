#include "pickerSheets.h"

#include "catalogueSheetHost.h"
#include "dataProvider.h"

#include <QVariantMap>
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

// ---- products ----

ProductPickerModel::ProductPickerModel(QList<Product> chosen, QObject *parent)
    : QObject(parent)
    , m_catalogue(DataProvider::instance()->products())
    , m_chosen(std::move(chosen))
{
    const QList<Product> atOpening = m_chosen;
    std::stable_sort(m_catalogue.begin(), m_catalogue.end(), [&atOpening](const Product &a, const Product &b) {
        return customComparator(a, b, atOpening);
    });
}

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
    const QString wanted = m_search.toLower();
    QList<Product> out;
    for (const Product &p : m_catalogue) {
        if (p.name.toLower().contains(wanted))
            out.append(p);
    }
    return out;
}

QVariantList ProductPickerModel::rows() const
{
    QVariantList out;
    for (const Product &p : shown())
        out.append(QVariantMap{{QStringLiteral("id"), p.id},
                               {QStringLiteral("name"), p.name},
                               {QStringLiteral("chosen"), holds(m_chosen, p.id)}});
    return out;
}

void ProductPickerModel::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    emit changed();
}

void ProductPickerModel::tap(int row)
{
    const QList<Product> list = shown();
    if (row < 0 || row >= list.size())
        return;
    const Product tapped = list.at(row);
    const bool wasChosen = holds(m_chosen, tapped.id);
    m_chosen.clear();
    if (!wasChosen)
        m_chosen.append(tapped);
    emit changed();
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
{
    connect(DataProvider::instance(), &DataProvider::mastersChanged, this, &BranchPickerModel::changed);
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

QVariantList BranchPickerModel::rows() const
{
    QVariantList out;
    for (const Branch &b : branches())
        out.append(QVariantMap{{QStringLiteral("id"), b.id},
                               {QStringLiteral("name"), b.name},
                               {QStringLiteral("chosen"), holds(m_chosen, b.id)}});
    return out;
}

void BranchPickerModel::tap(int row)
{
    const QList<Branch> list = branches();
    if (row < 0 || row >= list.size())
        return;
    const Branch tapped = list.at(row);
    if (holds(m_chosen, tapped.id))
        m_chosen.removeIf([&tapped](const Branch &b) { return b.id == tapped.id; });
    else
        m_chosen.append(tapped);
    emit changed();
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
