/*
 * Feeds the notifications tab from the shared state. Changes there arrive as signals: a changed
 * list rebuilds the rows, while paging and sign-in changes only make the properties read their
 * values again. User actions go the other way, to the feed, and come back as such signals. The end
 * mark is the one piece of paging state kept here.
 */
#include "notificationsModel.h"

#include "dataProvider.h"
#include "lifetime.h"
#include "notificationFeed.h"
#include "notificationModal.h"
#include "utils.h"

NotificationsModel::NotificationsModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(GadgetListModel::of<NotificationRow>(this))
{
    DataProvider *state = DataProvider::instance();
    connect(state, &DataProvider::notificationsChanged, this, &NotificationsModel::rebuild);
    connect(NotificationFeed::instance(), &NotificationFeed::changed, this, &NotificationsModel::pagingChanged);
    connect(this, &ViewModel::busyChanged, this, &NotificationsModel::refreshingChanged);
    connect(&Utils::state(), &AppState::userTokenChanged, this, [this] {
        emit signedInChanged();
        emit pagingChanged();
    });
    rebuild();
}

void NotificationsModel::rebuild()
{
    m_list = NotificationLook::rowsOf(DataProvider::instance()->notificationGroups());
    m_rows->setRecords(m_list);
    emit listChanged();
    // loadingBarShown also depends on whether there are groups, so it has to be read again
    // although the mark itself did not move.
    emit atEndChanged();
}

int NotificationsModel::count() const
{
    return int(m_list.size());
}

bool NotificationsModel::signedIn() const
{
    return !Utils::state().tokenIsEmpty();
}

bool NotificationsModel::hasLoadingRow() const
{
    return signedIn() && NotificationFeed::instance()->hasMore();
}

bool NotificationsModel::loadingBarShown() const
{
    return m_atEnd && !DataProvider::instance()->notificationGroups().isEmpty();
}

void NotificationsModel::start()
{
    if (DataProvider::instance()->notificationGroups().isEmpty())
        refresh();
}

void NotificationsModel::refresh()
{
    if (!signedIn()) {
        // Nothing to ask; the paging starts afresh all the same.
        NotificationFeed::instance()->reset();
        return;
    }
    // The result is ignored: the end mark is cleared after a failed refresh too.
    run(NotificationFeed::instance()->refresh(), [this](const MyResult &) { setAtEnd(false); });
}

void NotificationsModel::setAtEnd(bool atEnd)
{
    if (m_atEnd == atEnd)
        return;
    m_atEnd = atEnd;
    emit atEndChanged();
}

void NotificationsModel::scrolled(double offset, double maxExtent)
{
    // With a largest offset of 900, an event at 900 sets the mark and loads, one at 910 sets it
    // without loading, and one at 899 clears it.
    if (!m_atEnd)
        setAtEnd(offset >= maxExtent);
    else if (offset < maxExtent)
        setAtEnd(false);
    if (offset == maxExtent)
        loadNextTask();
}

QCoro::Task<> NotificationsModel::loadNextTask()
{
    if (!signedIn())
        co_return;
    auto request = Lifetime::whileAlive(this, NotificationFeed::instance()->loadNext());
    const std::optional<std::optional<MyResult>> reply = co_await std::move(request);
    // Nothing was asked: the end mark stays while the load under way runs.
    if (!reply || !*reply)
        co_return;
    setAtEnd(false);
}

const NotificationRow *NotificationsModel::rowAt(int row) const
{
    if (row < 0 || row >= m_list.size() || m_list.at(row).isHeader)
        return nullptr;
    // Points into m_list, so it is valid only until the next rebuild.
    return &m_list.at(row);
}

void NotificationsModel::open(int row)
{
    // The task takes its own copy of the notification, so a rebuild while the sheet is open does
    // not affect it.
    if (const NotificationRow *r = rowAt(row))
        notificationModal(r->notification);
}

void NotificationsModel::toggleDate(int row)
{
    if (const NotificationRow *r = rowAt(row))
        NotificationFeed::instance()->toggleFullDate(r->notificationId);
}
