#pragma once

#include "gadgetListModel.h"
#include "masterPublic.h"
#include "paging.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The public restaurant list (the user's restaurant finder): page by page, 20 a page, with a
// search field; the next page is loaded when the list is scrolled to its end, and a tapped
// restaurant opens its menu for a pickup order, at once with one branch, through the branch
// sheet with several, not at all without one.
//
// The list lives in DataProvider (publicMasters), so it outlives the screen. Every page is asked
// through the base's load: the newest ask wins (a search typed, a refresh or a further page while
// a page is on its way waits for it, and the older reply is dropped), and busy holds until the
// newest reply. A page's reply is merged into the list as it stands when the reply arrives:
// appended without the restaurants whose id the list already holds, or replacing it on a
// refresh; only then does page move to the page that answered. A failed page leaves the list and
// paging as they were, silently, so the next ask asks the same page again.
class MastersModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GadgetListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY listChanged)
    Q_PROPERTY(int page READ page NOTIFY pagingChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY pagingChanged)
    // One loading row follows the restaurants while a further page may come.
    Q_PROPERTY(bool hasLoadingRow READ hasLoadingRow NOTIFY pagingChanged)
    // The loading row shows its bar when the list is not empty and stands at its end.
    Q_PROPERTY(bool loadingBarShown READ loadingBarShown NOTIFY atEndChanged)
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY atEndChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)

public:
    static constexpr int pageSize = 20;

    explicit MastersModel(QObject *parent = nullptr);

    GadgetListModel *rows() const;
    int count() const;
    int page() const { return m_page; }
    int totalPages() const { return m_paging.totalPages; }
    bool hasLoadingRow() const { return m_page < m_paging.totalPages; }
    bool loadingBarShown() const { return count() > 0 && m_atEnd; }
    bool atEnd() const { return m_atEnd; }
    QString searchText() const { return m_searchText; }

    // Pull-to-refresh: page 1 replaces the list.
    Q_INVOKABLE void refresh();
    QCoro::Task<> refreshTask();
    // The next page (the same one again on the last page), appended; page 1, replacing the list,
    // when not isNext. The task ends when the newest ask has answered.
    Q_INVOKABLE void fetchNext();
    QCoro::Task<> fetch(bool isNext = true);

    // Every scroll event: the list's offset and its largest offset. Reaching the end loads the
    // next page; leaving it clears the end mark.
    Q_INVOKABLE void scrolled(double offset, double maxExtent);
    // The search field's text changed: a new text empties the list and asks page 1 of it.
    Q_INVOKABLE void searchEdited(const QString &text);
    QCoro::Task<> search(QString text);
    // The clear button: the search text is emptied and page 1 without search is asked.
    Q_INVOKABLE void clearSearch();
    // A tap on the list area: with a search text, the next page of the search.
    Q_INVOKABLE void listTapped();

    // A tap on a restaurant row: its branches decide the road.
    Q_INVOKABLE void open(int row);
    QCoro::Task<> openRestaurant(MasterPublic restaurant);

signals:
    void listChanged();
    void pagingChanged();
    void atEndChanged();
    void searchTextChanged();
    // Open the menu of the branch for a pickup order.
    void menuRequested(const QString &branchId);

private:
    // Asks the next page (appended) or page 1 (replacing) through the load.
    void ask(bool isNext);
    // A page's reply merged into the list (see the class comment).
    void merge(const MyResult &reply, int page, bool isAdd);
    void setAtEnd(bool atEnd);
    void setSearch(const QString &text);

    // The page of the last reply merged (1 before the first).
    int m_page = 1;
    // Before the first reply: two pages, so that the list starts with its loading row.
    Paging m_paging{1, pageSize, 1, 2};
    bool m_atEnd = false;
    QString m_searchText;
};
