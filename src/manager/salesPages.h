#pragma once

#include "memberSalesPaging.h"

#include <QString>
#include <optional>

// Which page of the member sales a list shows: the last page read and, until one is, the page and
// size asked for. The pager's choices move both.
struct SalesPages
{
    int page = 1;
    // The page size asked for until a page is read.
    int pageSize = 10;
    std::optional<MemberSalesPaging> last;

    // The last page's paging, or one made of the asked page and size: 1 item, 1 page.
    Paging inForce() const;
    // Back to the first page (a filter or the page size changed).
    void toFirstPage();
    // The pager's answer (a page number, -1 previous, -2 next): true when it moved to another
    // page.
    bool choosePage(int answer);
    // The pager's page-size choice, in force from the first page on; none when the text is not a
    // size or the size is the one in force.
    std::optional<int> choosePageSize(const QString &text);
};
