/*
 * Gives the names to show and the ids to send for the current choice. An unset master or branch
 * becomes the "all" text in the names and an empty string in the ids.
 */
#include "reportFilter.h"

#include "lang.h"

ReportFilter::ReportFilter(QList<Master> masters)
    : masters(std::move(masters))
{
}

QString ReportFilter::masterName() const
{
    return master ? master->name : Lang::get(QStringLiteral("all"));
}

QString ReportFilter::branchName() const
{
    return branch ? branch->name : Lang::get(QStringLiteral("all"));
}

QList<Branch> ReportFilter::branches() const
{
    Branch all;
    all.name = Lang::get(QStringLiteral("all"));
    QList<Branch> out{all};
    // With no master chosen, the "all" entry is the whole list.
    if (master)
        out.append(master->branches);
    return out;
}

QString ReportFilter::masterId() const
{
    return master ? master->id : QString();
}

QString ReportFilter::branchId() const
{
    return branch ? branch->id : QString();
}
