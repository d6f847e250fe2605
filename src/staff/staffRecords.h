#pragma once

#include "lifetime.h"
#include "loadingOverlay.h"
#include "myResult.h"

#include <qcoro/qcorotask.h>

namespace StaffRecords {

// Sends the record of a sheet under the loading overlay (which tells a failure): one without an
// id yet is created, a known one is changed. Then the model loads its list again. True when both
// happened while the model lived (the caller may then touch it); false when the call failed or
// the model went meanwhile.
template <typename Model, typename Record>
QCoro::Task<bool> saveThenReload(Model *model, Record record)
{
    auto request = showLoadingWithRequest([record]() -> QCoro::Task<MyResult> {
        if (record.id.isEmpty())
            return record.requestPost();
        return record.requestPut();
    });
    const auto reply = co_await Lifetime::whileAlive(model, std::move(request));
    if (!reply || !*reply)
        co_return false;
    auto reload = model->load();
    co_return co_await Lifetime::whileAlive(model, std::move(reload));
}

} // namespace StaffRecords
