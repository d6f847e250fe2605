/*
 * Page moves are written both to the asked page and to the last page's paging, which wins in
 * inForce, so a request built from it carries the choice before a reply arrives.
 */
#include "salesPages.h"

#include "pagination.h"

Paging SalesPages::inForce() const
{
    if (last)
        return last->paging;
    Paging p;
    p.totalItems = 1;
    p.pageSize = pageSize;
    p.currentPage = page;
    p.totalPages = 1;
    return p;
}

void SalesPages::toFirstPage()
{
    page = 1;
    if (last)
        last->paging.currentPage = 1;
}

bool SalesPages::choosePage(int answer)
{
    const Paging paging = inForce();
    const std::optional<int> target = Pager::pageChoice(answer, paging.currentPage, paging.totalPages);
    // Choosing the page already in force answers false, which spares the caller a reload.
    if (!target || *target == paging.currentPage)
        return false;
    if (last)
        last->paging.currentPage = *target;
    page = *target;
    return true;
}

std::optional<int> SalesPages::choosePageSize(const QString &text)
{
    const std::optional<int> size = Pager::pageSizeChoice(text, inForce().pageSize);
    if (!size)
        return std::nullopt;
    if (last)
        last->paging.pageSize = *size;
    toFirstPage();
    return size;
}
