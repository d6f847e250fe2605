/*
 * Reads and writes one floor and builds the calls that store or remove it. The id steers the
 * saving: defaultFloor() leaves it empty, and requestSave() picks create or update by that alone.
 */
#include "branchFloor.h"

#include "jsonReader.h"
#include "request.h"

BranchFloor BranchFloor::defaultFloor(const QString &branchId)
{
    BranchFloor f;
    f.branchId = branchId;
    return f;
}

std::optional<BranchFloor> BranchFloor::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("floor"));
    BranchFloor f;
    f.id = r.text(QStringLiteral("id"));
    f.branchId = r.text(QStringLiteral("branchId"));
    f.floorNo = r.integer(QStringLiteral("floorNo"));
    f.startTableNo = r.integer(QStringLiteral("startTableNo"));
    f.endTableNo = r.integer(QStringLiteral("endTableNo"));
    // One missing key refuses the floor; the member defaults do not fill in for it.
    if (!r.report(error))
        return std::nullopt;
    return f;
}

QJsonObject BranchFloor::toMap() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("branchId"), branchId},
            {QStringLiteral("floorNo"), floorNo},
            {QStringLiteral("startTableNo"), startTableNo},
            {QStringLiteral("endTableNo"), endTableNo}};
}

QCoro::Task<MyResult> BranchFloor::requestCreate() const
{
    return Utils::request(myUrl(QStringLiteral("branch/floor")), {.data = toMap(), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> BranchFloor::requestUpdate() const
{
    return Utils::request(myUrl(QStringLiteral("branch/floor")), {.data = toMap(), .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> BranchFloor::requestDelete() const
{
    return Utils::request(myUrl(QStringLiteral("branch/floor"), queryOf({{QStringLiteral("id"), id}})),
                          {.requestType = HttpRequestType::delete_});
}

QCoro::Task<MyResult> BranchFloor::requestSave() const
{
    // The method is const, so a create leaves the id here empty. Take the stored floor from the
    // reply before saving again, or the second save is another POST.
    return id.isEmpty() ? requestCreate() : requestUpdate();
}
