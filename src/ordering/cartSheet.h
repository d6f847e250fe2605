#pragma once

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The cart sheet: the last step of ordering on the menu screen.
namespace CartSheet {
// Opens the sheet for the menu's branch and the number of cart lines, and completes with its
// answer: "back" after a table-service order was sent to the service; none when it was closed
// in any other way or did not open.
QCoro::Task<std::optional<QString>> cartModal(QString branchId, int itemCount);
} // namespace CartSheet
