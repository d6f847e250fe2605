/*
 * Carries groups and categories through one common record, so that list code can treat both alike,
 * and turns that record back into the type of its kind to send it to the service. The order
 * helpers change the list in memory alone; OrderSaver awaits the calls built from it one after the
 * other. One saver per kind is shared through of(), and a batch handed over while another runs
 * waits in m_next for the loop to reach it.
 */
#include "catalogueEntry.h"

#include "lifetime.h"

#include <algorithm>

CatalogueEntry CatalogueEntry::fromGroup(const ProductGroup &group)
{
    CatalogueEntry out;
    out.id = group.id;
    out.name = group.name;
    // An absent icon name and an empty one both become an empty string here; the flag below is
    // what tells them apart for toGroup().
    out.svgName = group.svgName.value_or(QString());
    out.svgNameAbsent = !group.svgName.has_value();
    out.svgUrl = group.svgUrl;
    out.order = group.order;
    out.masterName = group.masterName;
    out.hasPin = group.hasPin;
    return out;
}

CatalogueEntry CatalogueEntry::fromCategory(const ProductCategory &category)
{
    CatalogueEntry out;
    out.id = category.id;
    out.groupId = category.groupId;
    out.name = category.name;
    out.order = category.order;
    return out;
}

ProductGroup CatalogueEntry::toGroup() const
{
    ProductGroup out;
    out.id = id;
    out.name = name;
    if (svgNameAbsent)
        out.svgName.reset();
    else
        out.svgName = svgName;
    out.svgUrl = svgUrl;
    out.order = order;
    out.masterName = masterName;
    out.hasPin = hasPin;
    return out;
}

ProductCategory CatalogueEntry::toCategory() const
{
    ProductCategory out;
    out.id = id;
    out.groupId = groupId;
    out.name = name;
    out.order = order;
    return out;
}

QCoro::Task<MyResult> CatalogueEntry::requestUpdate(CatalogueKind kind) const
{
    if (kind == CatalogueKind::groups) {
        // The named record and task stay in this coroutine's frame until the reply is in, so the
        // group outlives the request called on it.
        const ProductGroup group = toGroup();
        auto call = group.requestUpdate();
        co_return co_await std::move(call);
    }
    const ProductCategory category = toCategory();
    auto call = category.requestUpdate();
    co_return co_await std::move(call);
}

QCoro::Task<MyResult> CatalogueEntry::requestCreate(CatalogueKind kind, const QString &masterId) const
{
    if (kind == CatalogueKind::groups) {
        const ProductGroup group = toGroup();
        auto call = group.requestCreate(masterId);
        co_return co_await std::move(call);
    }
    const ProductCategory category = toCategory();
    auto call = category.requestCreate(masterId);
    co_return co_await std::move(call);
}

QCoro::Task<MyResult> CatalogueEntry::requestDelete(CatalogueKind kind) const
{
    if (kind == CatalogueKind::groups) {
        const ProductGroup group = toGroup();
        auto call = group.requestDelete();
        co_return co_await std::move(call);
    }
    const ProductCategory category = toCategory();
    auto call = category.requestDelete();
    co_return co_await std::move(call);
}

namespace CatalogueOrder {

void sortByOrder(QList<CatalogueEntry> &list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const CatalogueEntry &a, const CatalogueEntry &b) { return a.order < b.order; });
}

void renumber(QList<CatalogueEntry> &list)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i].order = i;
}

bool move(QList<CatalogueEntry> &list, int from, int to)
{
    if (from < 0 || from >= list.size() || to < 0 || to > list.size())
        return false;
    // Taking the record out first shifts the later gaps down by one. In A, B, C a drag from 0 to 3
    // becomes 2 and gives B, C, A; a drag from 0 to 1 becomes 0, its own place, and is refused
    // below.
    if (from < to)
        --to;
    if (from == to)
        return false;
    CatalogueEntry moved = list.takeAt(from);
    list.insert(to, moved);
    return true;
}

} // namespace CatalogueOrder

OrderSaver::OrderSaver(QObject *parent) : QObject(parent) {}

OrderSaver *OrderSaver::of(CatalogueKind kind)
{
    static OrderSaver groups;
    static OrderSaver categories;
    return kind == CatalogueKind::groups ? &groups : &categories;
}

void OrderSaver::send(QList<Call> batch)
{
    // Replaces a batch that is still waiting. A running drain() picks this one up itself; starting
    // a second would put two batches on the way at once.
    m_next = std::move(batch);
    if (!m_running)
        Lifetime::deliver(drain(), this, [] {});
}

QCoro::Task<> OrderSaver::drain()
{
    m_running = true;
    while (m_next) {
        const QList<Call> batch = std::move(*m_next);
        // Moving the list out leaves the optional engaged, so without this reset the check below
        // would take the old batch for a newer one.
        m_next.reset();
        for (const Call &call : batch) {
            // A newer renumbering supersedes what is left of this one.
            if (m_next)
                break;
            auto task = call();
            const MyResult reply = co_await std::move(task);
            if (!reply.status) {
                // The break ends this batch alone: the outer loop still takes a newer one that
                // came during the request.
                emit failed(reply.messageWS());
                break;
            }
        }
    }
    // Cleared before idle(), so that a slot that calls send() from there starts a new drain().
    m_running = false;
    emit idle();
}
