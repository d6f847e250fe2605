/*
 * Opens the branch sheet with one of two sets of options; both calls pass through open, which
 * starts it.
 */
#include "menuLookRoads.h"

#include "branchesSheet.h"

#include <QCoreApplication>

namespace {
void open(const QString &masterId, const BranchesModalOptions &options)
{
    // Tied to the application object, since no object of this class waits for the sheet; the
    // returned branch is ignored.
    QCoro::connect(branchesModal(masterId, options), QCoreApplication::instance(), [](const std::optional<Branch> &) {});
}
} // namespace

void MenuLookRoads::openProductOrderBranches(const QString &masterId)
{
    BranchesModalOptions options;
    options.isMaster = true;
    options.isShowCreateButton = false;
    open(masterId, options);
}

void MenuLookRoads::openMenuPreviewBranches(const QString &masterId)
{
    BranchesModalOptions options;
    options.isShowMenu = true;
    options.isShowCreateButton = true;
    open(masterId, options);
}
