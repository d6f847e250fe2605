#pragma once

#include "gadgetListModel.h"
#include "notificationRows.h"
#include "viewModel.h"

#include <QObject>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class NotificationFeed;

// The notifications tab: the member's notifications grouped by age (see
// DataProvider::groupByAge), the next page at the end of the scroll, the pull to refresh, and
// a notification's sheet on a tap.
//
// The list and its paging live in the shared state (DataProvider and its NotificationFeed), so
// they outlive the tab: a tab made again shows what was loaded and asks nothing until the member
// pulls or scrolls. A failed load shows no message.
class NotificationsModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GadgetListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY listChanged)
    // Somebody is signed in; otherwise the tab shows its empty picture and asks nothing.
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    // A refresh started here is under way (the pull indicator shows): the base's busy.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // One loading row follows the groups while a further page may come.
    Q_PROPERTY(bool hasLoadingRow READ hasLoadingRow NOTIFY pagingChanged)
    // The loading row shows its bar while the list stands at its end and holds a group.
    Q_PROPERTY(bool loadingBarShown READ loadingBarShown NOTIFY atEndChanged)
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY atEndChanged)

public:
    explicit NotificationsModel(QObject *parent = nullptr);

    GadgetListModel *rows() const { return m_rows; }
    int count() const;
    bool signedIn() const;
    bool refreshing() const { return busy(); }
    bool hasLoadingRow() const;
    bool loadingBarShown() const;
    bool atEnd() const { return m_atEnd; }

    // After the tab's first frame: a refresh when the shared state holds no groups.
    Q_INVOKABLE void start();
    // Pull to refresh: page 1 replaces the list (busy, and refreshing, while it is under way).
    Q_INVOKABLE void refresh();
    // Every scroll event: the list's offset and its largest offset. Reaching the end exactly
    // loads the next page; leaving it clears the end mark.
    Q_INVOKABLE void scrolled(double offset, double maxExtent);
    QCoro::Task<> loadNextTask();
    // A tap on a notification row: its sheet (notificationModal).
    Q_INVOKABLE void open(int row);
    // A tap on a row's date: the relative text or the full date.
    Q_INVOKABLE void toggleDate(int row);

signals:
    void listChanged();
    void signedInChanged();
    void refreshingChanged();
    void pagingChanged();
    void atEndChanged();

private:
    void rebuild();
    void setAtEnd(bool atEnd);
    const NotificationRow *rowAt(int row) const;

    GadgetListModel *m_rows;
    QList<NotificationRow> m_list;
    bool m_atEnd = false;
};
