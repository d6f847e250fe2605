#pragma once

#include "branch.h"
#include "myResult.h"

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The cart sheet: the last step of ordering on the menu screen.
namespace CartSheet {
// Opens the sheet for the menu's branch and the number of cart lines, and completes with its
// answer: "back" after a table-service order was sent to the service; none when it was closed
// in any other way or did not open.
QCoro::Task<std::optional<QString>> cartModal(QString branchId, int itemCount);

inline const QString sheet = QStringLiteral("qrc:/Vurn/Ordering/qml/CartSheet.qml");

// Loads the branch into the slot and gives the call's envelope for the loading overlay (a
// branch that does not read is a failure with the reason).
QCoro::Task<MyResult> loadBranch(QString branchId, std::shared_ptr<std::optional<Branch>> slot);
} // namespace CartSheet
