/*
 * Pages, searches and opens restaurants over a list that DataProvider owns. Refreshing, scrolling
 * and searching all go through ask, which fixes the page number and search text at the call; the
 * reply goes to merge, which updates the paging and writes the list back. DataProvider's change
 * signal then returns as listChanged, so views follow changes made elsewhere too. The end mark
 * m_atEnd keeps a run of scroll events from asking the same page repeatedly.
 */
#include "mastersModel.h"

#include "branch.h"
#include "branchesSheet.h"
#include "converters.h"
#include "dataProvider.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "masterPublicPaging.h"
#include "recordCall.h"
#include "utils.h"

#include <QSet>

MastersModel::MastersModel(QObject *parent)
    : ViewModel(parent)
{
    // loadingBarShown depends on the count as well as on the end mark but notifies through
    // atEndChanged, so a list change has to emit both signals.
    connect(DataProvider::instance(), &DataProvider::publicMastersChanged, this, [this] {
        emit listChanged();
        emit atEndChanged();
    });
}

GadgetListModel *MastersModel::rows() const
{
    return DataProvider::instance()->publicMasterModel();
}

int MastersModel::count() const
{
    return int(DataProvider::instance()->publicMasters().size());
}

void MastersModel::refresh()
{
    ask(false);
}

QCoro::Task<> MastersModel::refreshTask()
{
    return fetch(false);
}

void MastersModel::fetchNext()
{
    ask(true);
}

QCoro::Task<> MastersModel::fetch(bool isNext)
{
    ask(isNext);
    QCoro::Task<bool> answer = untilLoaded();
    co_await std::move(answer);
}

// The page is worked out here, not when the reply comes: at page 2 of 5 the next ask is for 3, at
// 5 of 5 for 5 again, and a refresh asks 1.
void MastersModel::ask(bool isNext)
{
    // On the last page the same page is asked again.
    const int page = !isNext ? 1 : m_page < m_paging.totalPages ? m_page + 1 : m_page;
    const QString search = m_searchText;
    load([page, search] { return MasterPublicPaging::request(page, search); },
         [this, page, isNext](const MyResult &reply) {
             merge(reply, page, isNext);
             // Cleared after a failed or unreadable page too; otherwise a list still standing at
             // its end would ignore further scroll events and never ask again.
             setAtEnd(false);
         });
}

void MastersModel::merge(const MyResult &reply, int page, bool isAdd)
{
    if (!reply.status) {
        // A page that did not come is not told: the list waits for the next scroll.
        clearError();
        return;
    }
    const std::optional<MasterPublicPaging> read = dataToMasterPublicPaging(reply);
    if (!read)
        return;
    DataProvider *state = DataProvider::instance();
    QList<MasterPublic> list;
    if (isAdd) {
        list = state->publicMasters();
        QSet<QString> ids;
        for (const MasterPublic &m : std::as_const(list))
            ids.insert(m.idText());
        for (const MasterPublic &m : read->items) {
            if (ids.contains(m.idText()))
                continue;
            // Adding the id here also drops repeats within the page itself: a list of A, B and a
            // page of B, C, C give A, B, C.
            ids.insert(m.idText());
            list.append(m);
        }
    } else {
        list = read->items;
    }
    // Page and paging are set before the list, so whoever reacts to the list change already reads
    // the matching hasLoadingRow.
    m_page = page;
    m_paging = read->paging;
    emit pagingChanged();
    state->setPublicMasters(list);
}

void MastersModel::setAtEnd(bool atEnd)
{
    if (m_atEnd == atEnd)
        return;
    m_atEnd = atEnd;
    emit atEndChanged();
}

void MastersModel::scrolled(double offset, double maxExtent)
{
    // With a largest offset of 800, the first event at 800 sets the mark and asks, a second at 800
    // stops at the next check, and one at 790 clears the mark without asking.
    if (m_atEnd && offset < maxExtent)
        setAtEnd(false);
    if (m_atEnd)
        return;
    const bool reached = offset >= maxExtent;
    setAtEnd(reached);
    if (reached)
        ask(true);
}

void MastersModel::setSearch(const QString &text)
{
    m_searchText = text;
    // Page 1 of 1 makes the following ask(true) choose page 1, and the emptied list below means
    // its rows are appended to nothing from the old search.
    m_page = 1;
    m_paging.totalPages = 1;
    emit searchTextChanged();
    emit pagingChanged();
    DataProvider::instance()->setPublicMasters({});
}

void MastersModel::searchEdited(const QString &text)
{
    if (text == m_searchText)
        return;
    setSearch(text);
    ask(true);
}

QCoro::Task<> MastersModel::search(QString text)
{
    searchEdited(text);
    QCoro::Task<bool> answer = untilLoaded();
    co_await std::move(answer);
}

void MastersModel::clearSearch()
{
    m_page = 1;
    if (!m_searchText.isEmpty())
        setSearch(QString());
    else
        emit pagingChanged();
    ask(true);
}

void MastersModel::listTapped()
{
    if (!m_searchText.isEmpty())
        ask(true);
}

void MastersModel::open(int row)
{
    const QList<MasterPublic> &list = DataProvider::instance()->publicMasters();
    if (row < 0 || row >= list.size())
        return;
    // The restaurant is passed by value, so the coroutine keeps its own copy even if the list
    // changes while the branches are fetched.
    openRestaurant(list.at(row));
}

QCoro::Task<> MastersModel::openRestaurant(MasterPublic restaurant)
{
    const QString masterId = restaurant.idText();
    auto call = showLoadingWithRequest([masterId] { return Branch::requestBranches(masterId); });
    auto guardedCall = Lifetime::whileAlive(this, std::move(call));
    // Two levels: the outer value is empty when this model has gone, the inner one when the
    // request failed.
    const auto reply = co_await std::move(guardedCall);
    // A failure was shown by the loading overlay.
    if (!reply || !reply->has_value())
        co_return;
    QString why;
    const std::optional<QList<Branch>> branches = dataToBranches(**reply, &why);
    if (!branches) {
        // The overlay shows only failed requests: a list that does not read is told here.
        setError(Utils::unreadableData(why).message);
        co_return;
    }
    setError(QString());
    if (branches->isEmpty())
        co_return;
    if (branches->size() == 1) {
        // Set before the signal, so the menu opened in answer to it already finds the pickup order
        // type.
        Utils::state().setSelectedOrderType(OrderType::pickup);
        emit menuRequested(branches->first().id);
        co_return;
    }
    // Several branches: the branch list opens the menu of a tapped branch itself.
    BranchesModalOptions options;
    options.branches = *branches;
    options.subTitle = restaurant.nameText();
    options.isShowMenu = true;
    options.isShowCreateButton = false;
    options.isShowTimes = true;
    auto sheet = branchesModal(masterId, options);
    co_await Lifetime::whileAlive(this, std::move(sheet));
}
