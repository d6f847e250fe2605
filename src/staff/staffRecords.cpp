/*
 * Runs the save shared by the record lists: the subclass supplies the check, the call and the
 * reload, and this code fixes their order.
 */
#include "staffRecords.h"

#include "lifetime.h"

StaffRecordsModel::StaffRecordsModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(GadgetListModel::of<StaffRow>(this))
{
}

void StaffRecordsModel::save()
{
    if (!isActive())
        return;
    Lifetime::deliver(saveTask(), this, [](bool) {});
}

QCoro::Task<bool> StaffRecordsModel::saveTask()
{
    // Checked again because saveTask() can be called without save().
    if (!isActive())
        co_return false;
    auto request = showLoadingWithRequest(saveCall());
    const auto reply = co_await Lifetime::whileAlive(this, std::move(request));
    if (!reply || !*reply)
        co_return false;
    refresh();
    emit saved();
    co_return true;
}
