/*
 * Loads notifications page by page into the list held by DataProvider. refresh() and loadNext()
 * note the round number before they suspend and use their reply only if the number is unchanged
 * afterwards; refresh() and reset() raise it. apply() does the list work for both, replacing or
 * appending.
 */
#include "notificationFeed.h"

#include "converters.h"
#include "customNotificationPaging.h"
#include "dataProvider.h"
#include "lifetime.h"

#include <QSet>

NotificationFeed::NotificationFeed(DataProvider *state)
    : QObject(state)
    , m_state(state)
{
}

NotificationFeed *NotificationFeed::of(DataProvider *state)
{
    // Searching the state's direct children finds the feed made earlier, so no separate pointer to
    // it has to be kept.
    if (auto *feed = state->findChild<NotificationFeed *>(QString(), Qt::FindDirectChildrenOnly))
        return feed;
    return new NotificationFeed(state);
}

NotificationFeed *NotificationFeed::instance()
{
    return of(DataProvider::instance());
}

void NotificationFeed::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit changed();
}

QCoro::Task<MyResult> NotificationFeed::refresh()
{
    const int round = ++m_round;
    m_page = 1;
    setLoading(true);
    // setLoading() is silent when a load was already under way, so this signal is needed to
    // announce the page number going back to 1.
    emit changed();
    auto request = Lifetime::whileAlive(this, CustomNotificationPaging::request(1));
    const std::optional<MyResult> reply = co_await std::move(request);
    if (!reply)
        co_return MyResult();
    // A stale reply must leave the loading flag alone as well, because the flag then belongs to
    // the newer load.
    if (round == m_round) {
        apply(*reply, false);
        setLoading(false);
        emit changed();
    }
    co_return *reply;
}

QCoro::Task<std::optional<MyResult>> NotificationFeed::loadNext()
{
    if (m_loading || !hasMore())
        co_return std::nullopt;
    const int round = m_round;
    const int page = ++m_page;
    setLoading(true);
    auto request = Lifetime::whileAlive(this, CustomNotificationPaging::request(page));
    const std::optional<MyResult> reply = co_await std::move(request);
    if (!reply)
        co_return std::nullopt;
    if (round == m_round) {
        // With page 3 loaded, page 4 is asked; if it fails, m_page returns to 3.
        if (!apply(*reply, true))
            m_page = page - 1;
        setLoading(false);
        emit changed();
    }
    co_return reply;
}

bool NotificationFeed::apply(const MyResult &reply, bool append)
{
    if (!reply.status)
        return false;
    const std::optional<CustomNotificationPaging> read = dataToCustomNotificationPaging(reply);
    if (!read)
        return false;
    m_paging = read->paging;
    QList<CustomNotification> list;
    if (append) {
        list = m_state->notifications();
        QSet<QString> ids;
        for (const CustomNotification &n : std::as_const(list))
            ids.insert(n.id);
        for (const CustomNotification &n : read->items) {
            if (ids.contains(n.id))
                continue;
            // Recording the id here also drops a repeat within the same page.
            ids.insert(n.id);
            list.append(n);
        }
    } else {
        list = read->items;
    }
    m_state->setNotifications(list);
    return true;
}

void NotificationFeed::reset()
{
    // Raising the round keeps a pending load from touching the paging or the flag later, so both
    // can be set back at once.
    ++m_round;
    m_page = 1;
    m_paging = Paging{1, pageSize, 1, 2};
    m_loading = false;
    emit changed();
}

void NotificationFeed::setRead(const QString &id)
{
    QList<CustomNotification> list = m_state->notifications();
    bool changedAny = false;
    for (CustomNotification &n : list) {
        // An entry already read does not count as a change, so the list is not set again for it.
        if (n.id == id && !n.isRead) {
            n.isRead = true;
            changedAny = true;
        }
    }
    if (changedAny)
        m_state->setNotifications(list);
}

void NotificationFeed::toggleFullDate(const QString &id)
{
    QList<CustomNotification> list = m_state->notifications();
    bool changedAny = false;
    for (CustomNotification &n : list) {
        if (n.id == id) {
            n.showFullDate = !n.showFullDate;
            changedAny = true;
        }
    }
    if (changedAny)
        m_state->setNotifications(list);
}
