/*
 * Reads gift card batches with their branches from JSON, writes the creation body and builds the
 * calls that list, create and delete batches. A batch leaves its branches to the branch type's own
 * fromJson and toMap, so each type deals only with its own keys. More is read than written: the
 * batch's id and the branch names come in and are not sent back.
 */
#include "giftCardGroup.h"

#include "jsonReader.h"
#include "recordTime.h"
#include "request.h"

std::optional<GiftCardGroupBranch> GiftCardGroupBranch::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("GiftCardGroupBranch"));
    GiftCardGroupBranch branch;
    branch.groupId = r.text(QStringLiteral("groupId"));
    branch.branchId = r.text(QStringLiteral("branchId"));
    branch.branchName = r.text(QStringLiteral("branchName"));
    if (!r.report(error))
        return std::nullopt;
    return branch;
}

QJsonObject GiftCardGroupBranch::toMap() const
{
    return QJsonObject{{QStringLiteral("groupId"), groupId}, {QStringLiteral("branchId"), branchId}};
}

std::optional<GiftCardGroup> GiftCardGroup::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("GiftCardGroup"));
    GiftCardGroup group;
    group.id = r.text(QStringLiteral("id"));
    group.masterId = r.text(QStringLiteral("masterId"));
    group.date = RecordTime::readDateTime(r, QStringLiteral("date"));
    group.endDate = RecordTime::readDateTime(r, QStringLiteral("endDate"));
    group.amount = r.real(QStringLiteral("amount"));
    group.qty = int(r.integer(QStringLiteral("qty")));
    group.branches = r.list<GiftCardGroupBranch>(QStringLiteral("branches"), &GiftCardGroupBranch::fromJson);
    // The value is dropped, but it is asked for with text(), as the ids are, so it is held to the
    // same rule and counts in the report below.
    r.text(QStringLiteral("imageUrl"));
    if (!r.report(error))
        return std::nullopt;
    return group;
}

QJsonArray GiftCardGroup::toMapbranches() const
{
    QJsonArray out;
    // List order is kept. A batch without branches gives an empty array, so the "branches" key is
    // still in the body.
    for (const auto &branch : branches)
        out.append(branch.toMap());
    return out;
}

QJsonObject GiftCardGroup::toMap() const
{
    // RecordTime makes the date texts here and also reads them in fromJson, which keeps the date
    // format out of this type.
    return QJsonObject{
        {QStringLiteral("masterId"), masterId},
        {QStringLiteral("date"), RecordTime::dateTimeText(date)},
        {QStringLiteral("endDate"), RecordTime::dateTimeText(endDate)},
        {QStringLiteral("qty"), qty},
        {QStringLiteral("amount"), amount},
        {QStringLiteral("branches"), toMapbranches()},
    };
}

QCoro::Task<MyResult> GiftCardGroup::request(QString masterId)
{
    return Utils::request(
        myUrl(QStringLiteral("giftcard/group"), queryOf({{QStringLiteral("masterId"), masterId}})));
}

QCoro::Task<MyResult> GiftCardGroup::requestCreate() const
{
    // The body is built at the moment of the call, so later changes to the record do not reach it.
    const QJsonObject body = toMap();
    return Utils::request(myUrl(QStringLiteral("giftcard/group")),
                                      {.data = body, .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> GiftCardGroup::requestDelete(QString id)
{
    return Utils::request(myUrl(QStringLiteral("giftcard/group"), queryOf({{QStringLiteral("id"), id}})),
                                      {.requestType = HttpRequestType::delete_});
}
