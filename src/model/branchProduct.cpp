/*
 * Reads a product's place in a branch and builds the calls that list, add and remove it. The body
 * sent is smaller than the record read: branchName and matched come from the service and are not
 * sent back.
 */
#include "branchProduct.h"

#include "jsonReader.h"
#include "request.h"

std::optional<BranchProduct> BranchProduct::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("branchProduct"));
    BranchProduct b;
    b.branchId = r.text(QStringLiteral("branchId"));
    b.branchName = r.text(QStringLiteral("branchName"));
    b.productId = r.maybeText(QStringLiteral("productId"));
    b.matched = r.boolean(QStringLiteral("matched"));
    b.price = r.real(QStringLiteral("price"));
    b.isActive = r.boolean(QStringLiteral("isActive"));
    if (!r.report(error))
        return std::nullopt;
    return b;
}

QJsonObject BranchProduct::toMap() const
{
    // A missing productId keeps its key and travels as null.
    return {{QStringLiteral("branchId"), branchId},
            {QStringLiteral("productId"), productId ? QJsonValue(*productId) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("price"), price},
            {QStringLiteral("isActive"), isActive}};
}

QCoro::Task<MyResult> BranchProduct::requestProductBranches(const QString &productId)
{
    return Utils::request(myUrl(QStringLiteral("product/branches"), queryOf({{QStringLiteral("productId"), productId}})));
}

QCoro::Task<MyResult> BranchProduct::requestCreate() const
{
    return Utils::request(myUrl(QStringLiteral("branch/product")),
                          {.data = toMap(), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> BranchProduct::requestDelete() const
{
    // The pair of ids names the membership, since the record has no id of its own. A missing
    // productId becomes empty text here, where toMap() sends null.
    return Utils::request(myUrl(QStringLiteral("branch/product"),
                                queryOf({{QStringLiteral("branchId"), branchId},
                                         {QStringLiteral("productId"), productIdText()}})),
                          {.requestType = HttpRequestType::delete_});
}
