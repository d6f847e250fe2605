/*
 * Turns the payload of a MyResult into typed records by handing its JSON objects to each model's
 * fromJson. Lists go through listOf, single records through oneOf and pages through pageOf, while
 * the two attendance maps drive eachObject themselves. A missing payload is no error: it gives an
 * empty list or map, or a default record, and dataToMemberSale reports it as no sale. A payload of
 * the wrong shape, or one refused record, gives nullopt and a reason that starts with the
 * converter's own label.
 */
#include "converters.h"

#include <QJsonArray>

namespace {

// The shape of the static fromJson functions. A plain function pointer is enough, as they need no
// captured state.
template <typename T>
using Reader = std::optional<T> (*)(const QJsonObject &, QString *);

void setError(QString *error, const QString &what, const QString &why)
{
    // Callers may pass no error pointer when the reason does not matter to them.
    if (error)
        *error = what + QStringLiteral(": ") + why;
}

// Walks the data as an array of objects, handing each to `take`; false (with the reason) when
// the data is not an array, an element is not an object, or `take` refuses an element.
template <typename Take>
bool eachObject(const MyResult &result, const QString &what, QString *error, Take take)
{
    // A missing payload would be refused here as well, so callers test hasData() first.
    if (!result.data.isArray()) {
        setError(error, what, QStringLiteral("the data is not an array"));
        return false;
    }
    const QJsonArray rows = result.data.toArray();
    // The walk stops at the first bad row, so the reason names that one only.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).isObject()) {
            setError(error, what, QStringLiteral("[%1] is not an object").arg(i));
            return false;
        }
        // A fresh text for each row; it is filled by the reader and gets its place and label
        // below.
        QString why;
        if (!take(rows.at(i).toObject(), &why)) {
            // Places count from zero: a bad third branch reads "branches: [2]: ..." followed by
            // the reader's reason. The reason is inserted last, so a percent sign in it is not
            // taken for a placeholder.
            setError(error, what, QStringLiteral("[%1]: %2").arg(i).arg(why));
            return false;
        }
    }
    return true;
}

template <typename T>
std::optional<QList<T>> listOf(const MyResult &result, const QString &what, Reader<T> read, QString *error)
{
    QList<T> out;
    // An engaged but empty list, which callers can tell from the nullopt of a failed read.
    if (!result.hasData())
        return out;
    const bool ok = eachObject(result, what, error, [&](const QJsonObject &row, QString *why) {
        // The row's reason goes to eachObject's own text, not to the caller's pointer, so that the
        // row number can be added.
        auto item = read(row, why);
        if (!item)
            return false;
        out.append(std::move(*item));
        return true;
    });
    // Rows read before the failure are dropped with the list; a partial list is not returned.
    if (!ok)
        return std::nullopt;
    return out;
}

// One record; `missing` is the value of a missing payload.
template <typename T>
std::optional<T> oneOf(const MyResult &result, const QString &what, Reader<T> read, const T &missing, QString *error)
{
    // The missing value skips the reader, so the rules on required keys do not apply to it.
    if (!result.hasData())
        return missing;
    if (!result.data.isObject()) {
        setError(error, what, QStringLiteral("the data is not an object"));
        return std::nullopt;
    }
    // Kept apart from the caller's text so that the label can be put before it.
    QString why;
    auto record = read(result.data.toObject(), &why);
    if (!record)
        setError(error, what, why);
    // Serves both outcomes: after a failed read the record is already nullopt.
    return record;
}

// A page: a missing payload gives the default page (the record's default value).
template <typename T>
std::optional<T> pageOf(const MyResult &result, const QString &what, Reader<T> read, QString *error)
{
    // Page types must therefore be default constructible.
    return oneOf<T>(result, what, read, T{}, error);
}

} // namespace

// ---- AttendanceItemMap ----

void AttendanceItemMap::append(const QString &employeeId, const AttendanceItem &item)
{
    // The index holds each employee's place in m_entries, which keeps the employees in the order
    // they first appear. The two must change together, and entries must not be moved or removed
    // without renewing the index.
    const auto found = m_index.constFind(employeeId);
    if (found != m_index.cend()) {
        m_entries[*found].second.append(item);
        return;
    }
    // The index is filled before the entry is added, so the current size is the place the new
    // entry will take: 0 for the first employee, 1 for the second. Swapping these two lines would
    // make every place one too high.
    m_index.insert(employeeId, m_entries.size());
    m_entries.append({employeeId, {item}});
}

QStringList AttendanceItemMap::keys() const
{
    QStringList out;
    out.reserve(m_entries.size());
    // Walks the entries, not the index, to give the employees in order of first appearance.
    for (const auto &entry : m_entries)
        out.append(entry.first);
    return out;
}

QList<AttendanceItem> AttendanceItemMap::value(const QString &employeeId) const
{
    const auto found = m_index.constFind(employeeId);
    // An unknown employee gives an empty list. That cannot be confused with a known one, since
    // append() starts each entry with an item.
    return found == m_index.cend() ? QList<AttendanceItem>() : m_entries.at(*found).second;
}

// ---- list ----

std::optional<QList<AppVersion>> dataToAppVersions(const MyResult &result, QString *error)
{
    // The pattern of all the list converters: the text serves only as the label in errors, and the
    // reader decides which keys are required.
    return listOf<AppVersion>(result, QStringLiteral("app versions"), &AppVersion::fromJson, error);
}

std::optional<QList<AppBanner>> dataToAppBanners(const MyResult &result, QString *error)
{
    return listOf<AppBanner>(result, QStringLiteral("banners"), &AppBanner::fromJson, error);
}

std::optional<QList<AttendanceItem>> dataToAttendanceItems(const MyResult &result, QString *error)
{
    return listOf<AttendanceItem>(result, QStringLiteral("attendance items"), &AttendanceItem::fromJson, error);
}

std::optional<QList<Attendance>> dataToAttendances(const MyResult &result, QString *error)
{
    return listOf<Attendance>(result, QStringLiteral("attendances"), &Attendance::fromJson, error);
}

std::optional<QList<Bank>> dataToBanks(const MyResult &result, QString *error)
{
    return listOf<Bank>(result, QStringLiteral("banks"), &Bank::fromJson, error);
}

std::optional<QList<Branch>> dataToBranches(const MyResult &result, QString *error)
{
    // A branch that fails to read fails the whole list, and with it the restaurant's other
    // branches.
    return listOf<Branch>(result, QStringLiteral("branches"), &Branch::fromJson, error);
}

std::optional<QList<BranchProduct>> dataToBranchProducts(const MyResult &result, QString *error)
{
    return listOf<BranchProduct>(result, QStringLiteral("branch products"), &BranchProduct::fromJson, error);
}

std::optional<QList<ProductGroup>> dataToCategorys(const MyResult &result, QString *error)
{
    // Reads ProductGroup records, just as dataToProductGroups does; only the error label differs.
    // ProductCategory records are read by dataToProductCategories.
    return listOf<ProductGroup>(result, QStringLiteral("categories"), &ProductGroup::fromJson, error);
}

std::optional<QList<DefaultTime>> dataToDefaultTimes(const MyResult &result, QString *error)
{
    return listOf<DefaultTime>(result, QStringLiteral("default times"), &DefaultTime::fromJson, error);
}

std::optional<QList<Discount>> dataToDiscounts(const MyResult &result, QString *error)
{
    return listOf<Discount>(result, QStringLiteral("discounts"), &Discount::fromJson, error);
}

std::optional<QList<Employee>> dataToEmployees(const MyResult &result, QString *error)
{
    return listOf<Employee>(result, QStringLiteral("employees"), &Employee::fromJson, error);
}

std::optional<QList<Giftcard>> dataToGiftCards(const MyResult &result, QString *error)
{
    return listOf<Giftcard>(result, QStringLiteral("gift cards"), &Giftcard::fromJson, error);
}

std::optional<QList<GiftCardGroup>> dataToGiftcardGroup(const MyResult &result, QString *error)
{
    // Expects an array and gives a list, although the name is singular.
    return listOf<GiftCardGroup>(result, QStringLiteral("gift card groups"), &GiftCardGroup::fromJson, error);
}

std::optional<QList<Help>> dataToHelps(const MyResult &result, QString *error)
{
    return listOf<Help>(result, QStringLiteral("helps"), &Help::fromJson, error);
}

std::optional<QList<Master>> dataToMasters(const MyResult &result, QString *error)
{
    return listOf<Master>(result, QStringLiteral("masters"), &Master::fromJson, error);
}

std::optional<QList<MyImage>> dataToMyImages(const MyResult &result, QString *error)
{
    return listOf<MyImage>(result, QStringLiteral("images"), &MyImage::fromJson, error);
}

std::optional<QList<Position>> dataToPositions(const MyResult &result, QString *error)
{
    return listOf<Position>(result, QStringLiteral("positions"), &Position::fromJson, error);
}

std::optional<QList<Product>> dataToProducts(const MyResult &result, QString *error)
{
    return listOf<Product>(result, QStringLiteral("products"), &Product::fromJson, error);
}

std::optional<QList<ProductCategory>> dataToProductCategories(const MyResult &result, QString *error)
{
    return listOf<ProductCategory>(result, QStringLiteral("product categories"), &ProductCategory::fromJson, error);
}

std::optional<QList<ProductGroup>> dataToProductGroups(const MyResult &result, QString *error)
{
    return listOf<ProductGroup>(result, QStringLiteral("product groups"), &ProductGroup::fromJson, error);
}

std::optional<QList<ProductIngredGroup>> dataToProductIngredGroups(const MyResult &result, QString *error)
{
    return listOf<ProductIngredGroup>(result, QStringLiteral("ingredient groups"), &ProductIngredGroup::fromJson,
                                      error);
}

std::optional<QList<EmployeeSalary>> dataToSalaries(const MyResult &result, QString *error)
{
    return listOf<EmployeeSalary>(result, QStringLiteral("salaries"), &EmployeeSalary::fromJson, error);
}

std::optional<QList<WalletModel>> dataToWallets(const MyResult &result, QString *error)
{
    return listOf<WalletModel>(result, QStringLiteral("wallets"), &WalletModel::fromJson, error);
}

// ---- one ----

std::optional<BankIban> dataToBankIban(const MyResult &result, QString *error)
{
    // A missing payload gives a holder with empty iban and name, so success alone does not mean
    // that an account was found.
    return oneOf<BankIban>(result, QStringLiteral("bank iban"), &BankIban::fromJson, BankIban{}, error);
}

std::optional<Branch> dataToBranch(const MyResult &result, QString *error)
{
    // The default branch has an empty id, no floor list and a location of 0, 0. The fallback
    // location belongs to fromJson, which is not run for a missing payload.
    return oneOf<Branch>(result, QStringLiteral("branch"), &Branch::fromJson, Branch{}, error);
}

std::optional<BranchFloor> dataToBranchFloor(const MyResult &result, QString *error)
{
    // The default is floor 1 with tables 1 to 99 and empty ids, equal to
    // BranchFloor::defaultFloor().
    return oneOf<BranchFloor>(result, QStringLiteral("branch floor"), &BranchFloor::fromJson, BranchFloor{}, error);
}

std::optional<BranchProduct> dataToBranchProduct(const MyResult &result, QString *error)
{
    BranchProduct missing;
    // Makes productId present but empty, where a default BranchProduct has none. toMap() on this
    // record would send "" instead of null.
    missing.productId = QString();
    return oneOf<BranchProduct>(result, QStringLiteral("branch product"), &BranchProduct::fromJson, missing, error);
}

std::optional<Master> dataToMaster(const MyResult &result, QString *error)
{
    return oneOf<Master>(result, QStringLiteral("master"), &Master::fromJson, Master{}, error);
}

std::optional<Member> dataToMember(const MyResult &result, QString *error)
{
    return oneOf<Member>(result, QStringLiteral("member"), &Member::fromJson, Member{}, error);
}

std::optional<std::optional<MemberSale>> dataToMemberSale(const MyResult &result, QString *error)
{
    // Two levels of optional separate three outcomes: the outer one is empty when the read fails,
    // the inner one when there is no sale. This test must come before oneOf, which would turn a
    // missing payload into a default sale.
    if (!result.hasData())
        return std::optional<MemberSale>();
    // The MemberSale{} only fills the parameter; a payload is known to be present here.
    auto sale = oneOf<MemberSale>(result, QStringLiteral("member sale"), &MemberSale::fromJson, MemberSale{}, error);
    if (!sale)
        return std::nullopt;
    // Wrapped explicitly so that the inner level is visibly filled.
    return std::optional<MemberSale>(std::move(*sale));
}

std::optional<MyImage> dataToMyImage(const MyResult &result, QString *error)
{
    return oneOf<MyImage>(result, QStringLiteral("image"), &MyImage::fromJson, MyImage{}, error);
}

std::optional<Product> dataToProduct(const MyResult &result, QString *error)
{
    return oneOf<Product>(result, QStringLiteral("product"), &Product::fromJson, Product{}, error);
}

std::optional<ProductCategory> dataToProductCategory(const MyResult &result, QString *error)
{
    return oneOf<ProductCategory>(result, QStringLiteral("product category"), &ProductCategory::fromJson,
                                  ProductCategory{}, error);
}

std::optional<ProductGroup> dataToProductGroup(const MyResult &result, QString *error)
{
    return oneOf<ProductGroup>(result, QStringLiteral("product group"), &ProductGroup::fromJson, ProductGroup{},
                               error);
}

// ---- page ----

std::optional<CustomNotificationPaging> dataToCustomNotificationPaging(const MyResult &result, QString *error)
{
    // A missing payload gives a default page, so a caller sees a page value and not a failure.
    return pageOf<CustomNotificationPaging>(result, QStringLiteral("notification page"),
                                            &CustomNotificationPaging::fromJson, error);
}

std::optional<MasterPublicPaging> dataToMasterPublicPaging(const MyResult &result, QString *error)
{
    return pageOf<MasterPublicPaging>(result, QStringLiteral("public master page"), &MasterPublicPaging::fromJson,
                                      error);
}

std::optional<MemberSalesPaging> dataToMemberSalesPaging(const MyResult &result, QString *error)
{
    return pageOf<MemberSalesPaging>(result, QStringLiteral("member sales page"), &MemberSalesPaging::fromJson,
                                     error);
}

// ---- map ----

std::optional<AttendanceItemMap> dataToSubAttendanceItems(const MyResult &result, QString *error)
{
    // Filled row by row through the lambda's reference, and returned only when every row was read.
    AttendanceItemMap out;
    if (!result.hasData())
        return out;
    const bool ok = eachObject(result, QStringLiteral("attendance items by employee"), error,
                               [&](const QJsonObject &row, QString *why) {
                                   const auto item = AttendanceItem::fromJson(row, why);
                                   if (!item)
                                       return false;
                                   // Rows of one employee need not stand together: rows for A, B,
                                   // A give the keys A, B, with both rows of A in their order.
                                   out.append(item->employeeId, *item);
                                   return true;
                               });
    if (!ok)
        return std::nullopt;
    return out;
}

std::optional<AttendanceItemMap> dataToSubAttendanceItemss(const MyResult &result, QString *error)
{
    // The result has the same form as in dataToSubAttendanceItems, but each row here is a whole
    // Attendance whose items are spread over the map.
    AttendanceItemMap out;
    if (!result.hasData())
        return out;
    const bool ok = eachObject(result, QStringLiteral("attendances by employee"), error,
                               [&](const QJsonObject &row, QString *why) {
                                   const auto sheet = Attendance::fromJson(row, why);
                                   if (!sheet)
                                       return false;
                                   // The key is the employeeId of the item, not anything on the
                                   // sheet, so one sheet can feed several employees. A sheet
                                   // without items adds no key.
                                   for (const AttendanceItem &item : sheet->items)
                                       out.append(item.employeeId, item);
                                   return true;
                               });
    // Items of the sheets before the bad one are dropped too.
    if (!ok)
        return std::nullopt;
    return out;
}
