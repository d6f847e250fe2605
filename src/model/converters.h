#pragma once

#include "appBanner.h"
#include "appVersion.h"
#include "attendance.h"
#include "attendanceItem.h"
#include "bank.h"
#include "bankIban.h"
#include "branch.h"
#include "branchFloor.h"
#include "branchProduct.h"
#include "customNotificationPaging.h"
#include "defaultTime.h"
#include "discount.h"
#include "employee.h"
#include "employeeSalary.h"
#include "giftCardGroup.h"
#include "giftcard.h"
#include "help.h"
#include "master.h"
#include "masterPublicPaging.h"
#include "member.h"
#include "memberSale.h"
#include "memberSalesPaging.h"
#include "myImage.h"
#include "myResult.h"
#include "position.h"
#include "product.h"
#include "productCategory.h"
#include "productGroup.h"
#include "productIngred.h"
#include "walletModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Readers of a reply's data into typed records (the menu's own is dataToMenu in menu.h).
//
// Every converter takes the envelope and gives the records, or nothing with the reason in
// *error when the data has the wrong shape. A missing payload (no data, or null) never fails:
// it gives the converter's default value. Shapes:
// - list: the data must be an array of objects, each read by the record's reader, in order;
//   a missing payload gives an empty list.
// - one: the data must be an object read by the record's reader; a missing payload gives the
//   default named on the converter.
// - page: the data must be an object holding "paging" and the page's list; a missing payload
//   gives the page {totalItems 0, pageSize 5, currentPage 1, totalPages 1} without items.
// - map: the data must be an array of objects; see AttendanceItemMap.
// An array where an object is expected or the reverse, an element that is not an object, or a
// record that does not read fails the whole conversion; nothing partial is given.

// Shifts grouped by employee id; the employees keep the order in which they first appear and
// each employee's shifts the order in which they were added.
class AttendanceItemMap
{
public:
    // Appends the shift to the list of its employee, adding the employee when new.
    void append(const QString &employeeId, const AttendanceItem &item);

    // The employee ids in first-appearance order.
    QStringList keys() const;
    // The employee's shifts; empty for an id the map does not hold.
    QList<AttendanceItem> value(const QString &employeeId) const;
    bool contains(const QString &employeeId) const { return m_index.contains(employeeId); }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    bool operator==(const AttendanceItemMap &other) const { return m_entries == other.m_entries; }

private:
    QList<QPair<QString, QList<AttendanceItem>>> m_entries;
    QHash<QString, qsizetype> m_index;
};

// ---- list ----
std::optional<QList<AppVersion>> dataToAppVersions(const MyResult &result, QString *error = nullptr);
std::optional<QList<AppBanner>> dataToAppBanners(const MyResult &result, QString *error = nullptr);
std::optional<QList<AttendanceItem>> dataToAttendanceItems(const MyResult &result, QString *error = nullptr);
std::optional<QList<Attendance>> dataToAttendances(const MyResult &result, QString *error = nullptr);
std::optional<QList<Bank>> dataToBanks(const MyResult &result, QString *error = nullptr);
std::optional<QList<Branch>> dataToBranches(const MyResult &result, QString *error = nullptr);
std::optional<QList<BranchProduct>> dataToBranchProducts(const MyResult &result, QString *error = nullptr);
// The product groups of the reports' category tab.
std::optional<QList<ProductGroup>> dataToCategorys(const MyResult &result, QString *error = nullptr);
std::optional<QList<DefaultTime>> dataToDefaultTimes(const MyResult &result, QString *error = nullptr);
std::optional<QList<Discount>> dataToDiscounts(const MyResult &result, QString *error = nullptr);
std::optional<QList<Employee>> dataToEmployees(const MyResult &result, QString *error = nullptr);
std::optional<QList<Giftcard>> dataToGiftCards(const MyResult &result, QString *error = nullptr);
std::optional<QList<GiftCardGroup>> dataToGiftcardGroup(const MyResult &result, QString *error = nullptr);
std::optional<QList<Help>> dataToHelps(const MyResult &result, QString *error = nullptr);
std::optional<QList<Master>> dataToMasters(const MyResult &result, QString *error = nullptr);
std::optional<QList<MyImage>> dataToMyImages(const MyResult &result, QString *error = nullptr);
std::optional<QList<Position>> dataToPositions(const MyResult &result, QString *error = nullptr);
std::optional<QList<Product>> dataToProducts(const MyResult &result, QString *error = nullptr);
std::optional<QList<ProductCategory>> dataToProductCategories(const MyResult &result, QString *error = nullptr);
std::optional<QList<ProductGroup>> dataToProductGroups(const MyResult &result, QString *error = nullptr);
std::optional<QList<ProductIngredGroup>> dataToProductIngredGroups(const MyResult &result, QString *error = nullptr);
std::optional<QList<EmployeeSalary>> dataToSalaries(const MyResult &result, QString *error = nullptr);
std::optional<QList<WalletModel>> dataToWallets(const MyResult &result, QString *error = nullptr);

// ---- one ----
// Missing: iban and name "".
std::optional<BankIban> dataToBankIban(const MyResult &result, QString *error = nullptr);
// Missing: a new branch (id "" and the values of a branch made on this device).
std::optional<Branch> dataToBranch(const MyResult &result, QString *error = nullptr);
// Missing: floor 1 with tables 1 to 99, id and branch id "".
std::optional<BranchFloor> dataToBranchFloor(const MyResult &result, QString *error = nullptr);
// Missing: branch id, branch name and product id "", not matched, price 0, inactive.
std::optional<BranchProduct> dataToBranchProduct(const MyResult &result, QString *error = nullptr);
// Missing: a new restaurant without branches.
std::optional<Master> dataToMaster(const MyResult &result, QString *error = nullptr);
// Missing: the empty member.
std::optional<Member> dataToMember(const MyResult &result, QString *error = nullptr);
// Missing: no order. The outer optional is the conversion's success, the inner one the order,
// so a missing payload gives an engaged outer value holding none.
std::optional<std::optional<MemberSale>> dataToMemberSale(const MyResult &result, QString *error = nullptr);
// Missing: id, name and address "".
std::optional<MyImage> dataToMyImage(const MyResult &result, QString *error = nullptr);
// Missing: a new product.
std::optional<Product> dataToProduct(const MyResult &result, QString *error = nullptr);
// Missing: id, group id and name "", order 0, not selected.
std::optional<ProductCategory> dataToProductCategory(const MyResult &result, QString *error = nullptr);
// Missing: a new group.
std::optional<ProductGroup> dataToProductGroup(const MyResult &result, QString *error = nullptr);

// ---- page ----
std::optional<CustomNotificationPaging> dataToCustomNotificationPaging(const MyResult &result, QString *error = nullptr);
std::optional<MasterPublicPaging> dataToMasterPublicPaging(const MyResult &result, QString *error = nullptr);
std::optional<MemberSalesPaging> dataToMemberSalesPaging(const MyResult &result, QString *error = nullptr);

// ---- map ----
// Each row read as a shift and appended to the list of its "employeeId".
std::optional<AttendanceItemMap> dataToSubAttendanceItems(const MyResult &result, QString *error = nullptr);
// Each row read as an attendance sheet; every shift of the sheet, in its order, is appended to
// the list of its employee.
std::optional<AttendanceItemMap> dataToSubAttendanceItemss(const MyResult &result, QString *error = nullptr);
