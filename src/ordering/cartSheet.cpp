#include "cartSheet.h"

namespace CartSheet {

// Not built yet: the sheet does not open.
QCoro::Task<std::optional<QString>> cartModal(QString branchId, int itemCount)
{
    Q_UNUSED(branchId)
    Q_UNUSED(itemCount)
    co_return std::nullopt;
}

} // namespace CartSheet
