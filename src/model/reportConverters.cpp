/*
 * Turns the data of a MyResult into report values. Each public function only picks the row type
 * and the label that opens its error texts; the single-object reports go through one(), the row
 * lists through list(). Both treat a reply without data as a success with an empty value, so
 * callers must tell failure by nullopt and not by emptiness.
 */
#include "reportConverters.h"

#include <QJsonArray>

namespace {
template <typename T>
std::optional<T> one(const MyResult &result, const char *what, QString *error)
{
    // A default T and not nullopt, which would read as a failure. This is how a ReportHome without
    // a totalPrice comes about.
    if (!result.hasData())
        return T{};
    if (!result.data.isObject()) {
        if (error)
            *error = QStringLiteral("%1: the data is not an object").arg(QLatin1String(what));
        return std::nullopt;
    }
    QString why;
    auto value = T::fromJson(result.data.toObject(), &why);
    if (!value && error)
        *error = QStringLiteral("%1: %2").arg(QLatin1String(what), why);
    return value;
}

// All or nothing: the first bad row ends the loop and the rows read before it are discarded. If
// the third branch payment does not read, the error begins "branch payments: [2]: ", the index
// counting from 0, and goes on with the row's own reason.
template <typename T>
std::optional<QList<T>> list(const MyResult &result, const char *what, QString *error)
{
    QList<T> out;
    if (!result.hasData())
        return out;
    // The two-argument arg() fills both places in one pass, so a "%1" inside `why` stays plain
    // text.
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what), why);
        return std::nullopt;
    };
    if (!result.data.isArray())
        return fail(QStringLiteral("the data is not a list"));
    const QJsonArray rows = result.data.toArray();
    out.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).isObject())
            return fail(QStringLiteral("[%1] is not an object").arg(i));
        QString why;
        auto row = T::fromJson(rows.at(i).toObject(), &why);
        if (!row)
            return fail(QStringLiteral("[%1]: %2").arg(i).arg(why));
        out.append(std::move(*row));
    }
    return out;
}
} // namespace

std::optional<ReportHome> dataToReportHome(const MyResult &result, QString *error)
{
    return one<ReportHome>(result, "report home", error);
}

std::optional<ReportProduct> dataToReportProduct(const MyResult &result, QString *error)
{
    return one<ReportProduct>(result, "product report", error);
}

std::optional<ReportRevenue> dataToReportRevenue(const MyResult &result, QString *error)
{
    return one<ReportRevenue>(result, "revenue report", error);
}

std::optional<QList<ReportRevenueItem>> dataToReportRevenueItems(const MyResult &result, QString *error)
{
    return list<ReportRevenueItem>(result, "revenue rows", error);
}

std::optional<QList<ReportMemberSaleProduct>> dataToReportSalePRoduct(const MyResult &result, QString *error)
{
    return list<ReportMemberSaleProduct>(result, "sold products", error);
}

std::optional<QList<ReportBranchSalePayment>> dataReportBranchSalePayments(const MyResult &result, QString *error)
{
    return list<ReportBranchSalePayment>(result, "branch payments", error);
}

std::optional<QList<ReportBranchSaleProduct>> dataReportBranchSaleProducts(const MyResult &result, QString *error)
{
    return list<ReportBranchSaleProduct>(result, "branch products", error);
}
