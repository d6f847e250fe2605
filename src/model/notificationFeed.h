#pragma once

#include "customNotification.h"
#include "myResult.h"
#include "paging.h"

#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class DataProvider;

// The member's notifications page by page, 20 a page, into the shared list of DataProvider.
//
// The paging state lives here, beside the list it describes, so a notifications tab made again
// goes on from where the list stands instead of asking a page a second time. One load runs at a
// time: a next page is not asked while a page is under way. A refresh (page 1, replacing the
// list) always runs; a load that was under way when it started, or when reset() ran, is dropped
// when it answers. A next page that fails, or whose data does not read, leaves the list as it
// was and the page number where it stood, so the same page is asked again next time. A page's
// notifications are appended without those whose id the list already holds (a page that moved
// because new notifications arrived repeats a few).
class NotificationFeed : public QObject
{
    Q_OBJECT

public:
    static constexpr int pageSize = 20;

    // The feed of a shared state, made on first use as its child.
    static NotificationFeed *of(DataProvider *state);
    // The feed of the program's shared state.
    static NotificationFeed *instance();

    // The last page loaded (1 before any).
    int page() const { return m_page; }
    // The paging of the last page that read; before any, two pages, so that a list starts with
    // its loading row.
    const Paging &paging() const { return m_paging; }
    bool loading() const { return m_loading; }
    // A further page may come.
    bool hasMore() const { return m_page < m_paging.totalPages; }

    // Page 1, whose notifications replace the list. Answers the reply; a failure changes nothing.
    QCoro::Task<MyResult> refresh();
    // The page after the last one, appended. None when nothing was asked (a load is under way, or
    // the last page is loaded).
    QCoro::Task<std::optional<MyResult>> loadNext();

    // Back to the start (the list was cleared): paging as new, a load under way dropped.
    void reset();

    // The notification with the id is read: the service accepted its read mark.
    void setRead(const QString &id);
    // The notification with the id switches between its relative and its full date.
    void toggleFullDate(const QString &id);

signals:
    // The page, the paging or the loading flag changed.
    void changed();

private:
    explicit NotificationFeed(DataProvider *state);
    // Applies a reply to the list; false when it failed or did not read.
    bool apply(const MyResult &reply, bool append);
    void setLoading(bool loading);

    DataProvider *m_state;
    int m_page = 1;
    Paging m_paging{1, pageSize, 1, 2};
    bool m_loading = false;
    // Counts refreshes and resets: a reply of an earlier round is dropped.
    int m_round = 0;
};
