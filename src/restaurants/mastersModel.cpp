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
    refreshTask();
}

QCoro::Task<> MastersModel::refreshTask()
{
    m_page = 1;
    emit pagingChanged();
    auto task = fetch(false);
    co_await std::move(task);
}

void MastersModel::fetchNext()
{
    fetch(true);
}

QCoro::Task<> MastersModel::fetch(bool isNext)
{
    if (isNext && m_page < m_paging.totalPages) {
        ++m_page;
        emit pagingChanged();
    }
    auto request = fetchRequest(isNext);
    auto guardedRequest = Lifetime::whileAlive(this, std::move(request));
    const bool alive = co_await std::move(guardedRequest);
    if (alive)
        setAtEnd(false);
}

QCoro::Task<> MastersModel::fetchRequest(bool isAdd)
{
    const QString search = m_searchText;
    auto request = MasterPublicPaging::request(m_page, search);
    auto guardedRequest = Lifetime::whileAlive(this, std::move(request));
    const std::optional<MyResult> reply = co_await std::move(guardedRequest);
    if (reply)
        merge(*reply, isAdd, search);
}

void MastersModel::merge(const MyResult &reply, bool isAdd, const QString &search)
{
    if (!reply.status)
        return;
    // The answer of a search the customer has since changed belongs to no list on screen.
    if (search != m_searchText)
        return;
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
            ids.insert(m.idText());
            list.append(m);
        }
    } else {
        list = read->items;
    }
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
    if (m_atEnd && offset < maxExtent)
        setAtEnd(false);
    if (m_atEnd)
        return;
    const bool reached = offset >= maxExtent;
    setAtEnd(reached);
    if (reached)
        fetch(true);
}

void MastersModel::setSearch(const QString &text)
{
    m_searchText = text;
    m_page = 1;
    m_paging.totalPages = 1;
    emit searchTextChanged();
    emit pagingChanged();
    DataProvider::instance()->setPublicMasters({});
}

QCoro::Task<> MastersModel::search(QString text)
{
    if (text == m_searchText)
        co_return;
    setSearch(text);
    auto task = fetch(true);
    co_await std::move(task);
}

void MastersModel::clearSearch()
{
    m_page = 1;
    if (!m_searchText.isEmpty())
        setSearch(QString());
    else
        emit pagingChanged();
    fetch(true);
}

void MastersModel::listTapped()
{
    if (!m_searchText.isEmpty())
        fetch(true);
}

void MastersModel::open(int row)
{
    const QList<MasterPublic> &list = DataProvider::instance()->publicMasters();
    if (row < 0 || row >= list.size())
        return;
    openRestaurant(list.at(row));
}

QCoro::Task<> MastersModel::openRestaurant(MasterPublic restaurant)
{
    const QString masterId = restaurant.idText();
    auto call = showLoadingWithRequest([masterId] { return Branch::requestBranches(masterId); });
    auto guardedCall = Lifetime::whileAlive(this, std::move(call));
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
