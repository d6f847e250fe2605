/*
 * Opens the three sheets for whichever restaurant is the default at the moment of the call. The
 * open functions are the entries for QML: each starts the matching coroutine and passes it to
 * Lifetime::deliver with an empty handler, so an answer is dropped. C++ code can await the static
 * coroutines instead.
 */
#include "restaurantSheets.h"

#include "bankInfoSheet.h"
#include "branchesSheet.h"
#include "dataProvider.h"
#include "lifetime.h"
#include "vatInfoSheet.h"

QCoro::Task<> RestaurantSheets::branches()
{
    const Master master = DataProvider::instance()->defaultMaster();
    // The list is loaded afresh: another device may have changed the branches.
    auto sheet = branchesModal(master.id, {});
    co_await std::move(sheet);
}

QCoro::Task<QString> RestaurantSheets::bankInfo()
{
    auto sheet = bankInfoModal(DataProvider::instance()->defaultMaster());
    const QString answer = co_await std::move(sheet);
    co_return answer;
}

QCoro::Task<> RestaurantSheets::vatInfo()
{
    auto sheet = vatInfoModal(DataProvider::instance()->defaultMaster());
    co_await std::move(sheet);
}

void RestaurantSheets::openBranches()
{
    Lifetime::deliver(branches(), this, [] {});
}

void RestaurantSheets::openBankInfo()
{
    Lifetime::deliver(bankInfo(), this, [](const QString &) {});
}

void RestaurantSheets::openVatInfo()
{
    Lifetime::deliver(vatInfo(), this, [] {});
}
